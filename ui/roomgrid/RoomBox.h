#pragma once

#include "schedule/RoomTimetable.h"

#include <QGroupBox>

#include <functional>

namespace kidora {

class RoomTimetableGrid;

// One room on the rooms page: a box "Grp" + room key with the caption
// "<ordinal>. Ruang <code>" holding the grid "Grid" + room key. The box knows
// its week from the moment the refresh deals it out, but builds and fills its
// grid only when it is first needed (scrolled into view, located, asked for),
// so a refresh of hundreds of rooms does not build hundreds of tables.
class RoomBox : public QGroupBox
{
    Q_OBJECT
public:
    // header must outlive the box (the rooms page keeps it).
    RoomBox(const QString &roomKey, const QString &caption, const RoomHeader *header,
        const QSize &gridSize, QWidget *parent = nullptr);

    QString roomKey() const { return roomKey_; }
    void setWeek(const RoomWeek &week);
    const RoomWeek &week() const { return week_; }

    bool hasGrid() const { return grid_ != nullptr; }
    // The grid, built and filled on first use; refilled when the week changed.
    RoomTimetableGrid *grid();
    // Run on the grid once it is built (at once when it is already).
    void setGridSetup(const std::function<void(RoomTimetableGrid *)> &setup);

    static QSize boxSize(const QSize &gridSize) { return gridSize + QSize(8, 28); }
    // Widens (never narrows below its grid's natural width) the box and its
    // grid; the day columns share the extra width.
    void setBoxWidth(int width);

private:
    QString roomKey_;
    const RoomHeader *header_;
    QSize gridSize_;
    RoomWeek week_;
    bool stale_ = true;
    RoomTimetableGrid *grid_ = nullptr;
    std::function<void(RoomTimetableGrid *)> gridSetup_;
};

} // namespace kidora
