#pragma once

#include "schedule/RoomTimetable.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kidora {

class DataSetModel;
class RoomBox;
class RoomRangeBar;
class RoomSubPage;
class RoomTimetableGrid;
class TdmData;

// The room timetable panel of the rooms page ("Kidora Ruangan"): the room list
// (the data module's qryRuang), "Refresh", which shows every room of the
// user's faculty and every shared room (every room for the whole institution)
// in its own grid, boxed on sub-pages of fifty rooms, with the progress in a
// status text and a progress bar; "Batal" or Esc stops a long refresh.
//
// A refresh runs two statements (four on the first, which also reads the
// days and periods): the room list and the classes of all those rooms. The
// classes are dealt out to the boxes; a grid is built when its box is first
// seen. Boxes stay for the life of the page: a later refresh refills them.
class RoomsPage : public QWidget
{
    Q_OBJECT
public:
    explicit RoomsPage(TdmData &dm, QWidget *parent = nullptr);

    QPushButton *refreshButton() const { return refreshButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }
    QLabel *statusLabel() const { return status_; }
    QProgressBar *progressBar() const { return progress_; }
    QTableView *roomList() const { return roomList_; }
    QTabWidget *subPages() const { return subPages_; }
    // The buttons that choose a sub-page (the tabs themselves are not shown).
    RoomRangeBar *rangeBar() const { return rangeBar_; }
    // Hides the page's own room list when the main window's room grid serves
    // instead (it then calls scrollToRoom).
    void setRoomListVisible(bool visible);

    bool isRefreshing() const { return refreshing_; }
    int roomCount() const { return roomCount_; } // rooms in the last refresh list
    RoomBox *box(const QString &kodeFak, const QString &kodeRuang) const;
    // The room's grid, built on demand; null when the room has no box.
    RoomTimetableGrid *grid(const QString &kodeFak, const QString &kodeRuang);
    RoomSubPage *subPage(int number) const; // 1-based; null when absent

    // Run on every room grid once it is built (class moves, clash marks).
    void setGridSetup(const std::function<void(RoomTimetableGrid *)> &setup);
    // The grid of the room before (step < 0) or after a grid's room in the
    // refresh list, built and scrolled into view; null at either end.
    RoomTimetableGrid *neighbourGrid(RoomTimetableGrid *grid, int step);
    // Reads the classes of the rooms again (after a class moved) and refills
    // their boxes; rooms without a box are left out. False after a reported failure.
    bool reloadRooms(const QStringList &kodeRuang);

public slots:
    // Reads the rooms and their classes and fills the boxes. False when a
    // statement failed (reported) or the refresh was stopped.
    bool refresh();
    void cancelRefresh();
    // Shows the sub-page of the room's box and scrolls the box to the top.
    // False (nothing moves) when the room has no box yet.
    bool scrollToRoom(const QString &kodeFak, const QString &kodeRuang);

signals:
    // A room of the room list was double-clicked (the page then scrolls to it).
    void roomActivated(const QString &kodeFak, const QString &kodeRuang);
    void refreshProgress(int done, int total);
    void refreshFinished(bool completed);

private:
    void buildLayout();
    void onRoomListDoubleClicked(int row);
    void hideRoomListColumns();
    RoomSubPage *ensureSubPage(int number);
    void placeRoom(const RoomListEntry &room, int ordinal, const RoomWeek &week);
    void keepResponsive();
    void finishRefresh(bool completed);

    TdmData &dm_;
    RoomHeader header_;
    bool headerRead_ = false;
    QSize gridSize_;
    QHash<QString, RoomBox *> boxes_;
    std::function<void(RoomTimetableGrid *)> gridSetup_;
    QVector<RoomSubPage *> subPageList_;
    int roomCount_ = 0;
    bool refreshing_ = false;
    bool cancelled_ = false;
    qint64 lastPaint_ = 0;

    QPushButton *refreshButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QLabel *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTableView *roomList_ = nullptr;
    DataSetModel *roomModel_ = nullptr;
    QTabWidget *subPages_ = nullptr;
    RoomRangeBar *rangeBar_ = nullptr;
};

} // namespace kidora
