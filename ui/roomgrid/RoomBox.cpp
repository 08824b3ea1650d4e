/*
 * A group box for one room that keeps its week and builds its grid lazily. setWeek marks the week
 * stale, and grid() builds the grid on first call, runs the setup hook and refills only while the
 * week is stale. The grid sits 4 pixels in from each side and 17 from the top, inside the 8 by 28
 * pixels that boxSize adds.
 */
#include "ui/roomgrid/RoomBox.h"

#include "ui/roomgrid/RoomTimetableGrid.h"

namespace kidora {

RoomBox::RoomBox(const QString &roomKey, const QString &caption, const RoomHeader *header,
    const QSize &gridSize, QWidget *parent)
    : QGroupBox(caption, parent)
    , roomKey_(roomKey)
    , header_(header)
    , gridSize_(gridSize)
{
    setObjectName(QStringLiteral("Grp") + roomKey);
    setAccessibleName(caption);
    setFixedSize(boxSize(gridSize));
}

void RoomBox::setWeek(const RoomWeek &week)
{
    week_ = week;
    stale_ = true;
    // A grid on screen shows the new week at once; the others when next seen.
    if (grid_ && grid_->isVisible() && !visibleRegion().isEmpty()) grid();
}

void RoomBox::setBoxWidth(int width)
{
    // For example, a grid 540 wide gives a box of at least 548, so a request for 500 becomes 548.
    const int boxWidth = qMax(width, boxSize(gridSize_).width());
    // An unchanged width returns here before any relayout of the grid.
    if (boxWidth == this->width()) return;
    setFixedWidth(boxWidth);
    if (grid_) grid_->setGeometry(4, 17, boxWidth - 8, gridSize_.height());
}

void RoomBox::setGridSetup(const std::function<void(RoomTimetableGrid *)> &setup)
{
    gridSetup_ = setup;
    if (grid_ && setup) setup(grid_);
}

RoomTimetableGrid *RoomBox::grid()
{
    if (!grid_) {
        grid_ = new RoomTimetableGrid(this);
        grid_->setObjectName(QStringLiteral("Grid") + roomKey_);
        grid_->setHeaderFrom(*header_);
        grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid_->setStretchColumns(true);
        grid_->setGeometry(4, 17, width() - 8, gridSize_.height());
        grid_->show();
        // The hook runs only once, when the grid is first built; setGridSetup covers a grid that
        // already exists.
        if (gridSetup_) gridSetup_(grid_);
    }
    if (stale_) {
        grid_->fill(week_);
        stale_ = false;
    }
    return grid_;
}

} // namespace kidora
