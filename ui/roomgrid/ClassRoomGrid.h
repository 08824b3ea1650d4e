#pragma once

#include <QWidget>

class QLabel;

namespace kidora {

class RoomTimetableGrid;
class TdmData;

// The class page's room timetable (side page "Ruangan"): the grid with the
// cell-detail label 4 pixels below it. It shows the room of the class row in
// focus; double-clicking a class moves the class grid (qryKelas) to it.
//
// The class page calls showRoom() when the row's room changes and after a
// store (ClassEditorView::redrawRoomTimetable), or switches following on
// while the page "Kelas" is shown. To blank the label use
// grid()->resetDetail(), which also gives it back the window colour.
class ClassRoomGrid : public QWidget
{
    Q_OBJECT
public:
    // detailLabel: the page's own label for the cell text, taken into this
    // widget below the grid; a new one when null.
    explicit ClassRoomGrid(TdmData &dm, QWidget *parent = nullptr, QLabel *detailLabel = nullptr);

    RoomTimetableGrid *grid() const { return grid_; }
    QLabel *detailLabel() const { return detail_; }

    // Reads the days and periods and builds the grid's header (once, at
    // window creation). False after a reported failure.
    bool buildHeader();
    // Fills the grid with the term's classes in the room; an empty code
    // leaves only the period times. False after a reported failure (the grid
    // then shows the period times).
    bool showRoom(const QString &kodeRuang);
    // The room of qryKelas's current row.
    bool showCurrentClassRoom();
    // While on, every move of qryKelas refills the grid and blanks the label.
    void setFollowClassRow(bool follow);
    bool followsClassRow() const { return follow_; }

signals:
    // After every fill: the room code the grid now shows ("" for none).
    void roomShown(const QString &kodeRuang);

private:
    void onClassRowChanged();

    TdmData &dm_;
    RoomTimetableGrid *grid_;
    QLabel *detail_;
    bool follow_ = false;
};

} // namespace kidora
