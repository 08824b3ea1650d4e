#pragma once

#include <QList>

class QWidget;

namespace kidora {

class GridPage;
class RoomsPage;
class TdmData;

// The read-only pages of the reference lists: programmes, courses,
// curriculum, lecturers, rooms, days and periods. The pages are widgets of
// the parent given; this object only names them and is owned by the window.
class MasterPages
{
public:
    MasterPages(TdmData &dm, QWidget *parent);
    MasterPages(const MasterPages &) = delete;
    MasterPages &operator=(const MasterPages &) = delete;

    GridPage *programmes = nullptr; // "Program Studi"
    GridPage *courses = nullptr; // "Mata Kuliah"
    GridPage *curriculum = nullptr; // "Kurikulum"
    GridPage *lecturers = nullptr; // "Dosen"
    GridPage *rooms = nullptr; // "Ruangan"
    GridPage *days = nullptr; // "Hari dan Jam": days
    GridPage *periods = nullptr; // "Hari dan Jam": periods
    QWidget *roomsPage = nullptr; // the rooms grid with the room timetables beside it
    RoomsPage *roomTimetables = nullptr; // "Kidora Ruangan": one week grid per room
    QWidget *daysAndPeriods = nullptr;
};

} // namespace kidora
