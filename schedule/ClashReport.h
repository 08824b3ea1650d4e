#pragma once

#include "schedule/ClassRow.h"

#include <QString>

namespace kidora {

class TdmData;
class TdmLookUp;

// Which clash checks reported a clash.
struct ClashFlags
{
    bool room = false;
    bool lecturer = false;
    bool lecturer2 = false;
    bool group = false;
    bool any() const { return room || lecturer || lecturer2 || group; }
};

enum class ClashCategory { Room, Lecturer, Lecturer2, Group };

// The category words of a set of clash flags ("RUANGAN DAN DOSEN", ...).
QString clashCategoryText(const ClashFlags &flags);
// The first true flag in the order room, lecturer, lecturer 2, student group.
ClashCategory leadingCategory(const ClashFlags &flags);

// Builds the clash message: the category, the class being stored and one
// stored class it clashes with, line by line, the lines that matter marked.
class ClashReport
{
public:
    ClashReport(TdmData &dm, TdmLookUp &lookup)
        : dm_(dm)
        , lookup_(lookup)
    { }

    QString BuildClashReport(const ClashFlags &flags, const ClassRow &row);
    // One stored class of the term that clashes with the row in the given
    // category (any overlap of the period ranges), or an empty row.
    ClassRow FindClashingClass(ClashCategory category, const ClassRow &row);

private:
    QString block(const ClassRow &row, ClashCategory category, const ClassRow *storing);

    TdmData &dm_;
    TdmLookUp &lookup_;
};

} // namespace kidora
