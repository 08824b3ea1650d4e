#pragma once

#include <QIcon>

namespace kidora {

// Small line icons drawn in code, so the grids need no image files and the
// icons stay sharp at any scale and follow the palette's text colour.
enum class GridIcon {
    First,
    PriorPage,
    Prior,
    Next,
    NextPage,
    Last,
    Refresh,
    Filter,
    Expand,
    Collapse
};

QIcon gridIcon(GridIcon kind);

} // namespace kidora
