#pragma once

#include "schedule/ClassMove.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;

namespace kidora {

class RoomShadeOverlay;
class RoomTimetableGrid;
class TdmData;
class TdmLookUp;

// Moving a class by dragging its block in a room grid, or by keyboard: a
// class cell selected, Ctrl+arrow keys move the target one period or one day,
// Ctrl+Shift+Up/Down to the previous or next room (where the page offers
// neighbours), Enter stores, Esc cancels.
//
// The grids attached to one controller take each other's drops (the rooms
// page's grids); the class page has its own, so its classes stay in its grid.
// While a target is hovered its cells are shaded with ClassMove's answer,
// asked once per target (answers are kept for the drag) and after the event
// loop has turned, so a fast mouse never waits for a statement per pixel.
// The status text and the target grid's accessible description say free, the
// clash or why the target is refused. Every rule is ClassMove's.
class ClassDragController : public QObject
{
    Q_OBJECT
public:
    ClassDragController(TdmData &dm, TdmLookUp &lookup, QObject *parent = nullptr);
    ~ClassDragController() override;

    // Lets the grid's classes be dragged and its cells take this controller's drops.
    void attach(RoomTimetableGrid *grid);

    // The grid of the room before (step -1) or after (+1) a grid's room, for
    // Ctrl+Shift+Up/Down; unset where a page has one grid.
    std::function<RoomTimetableGrid *(RoomTimetableGrid *from, int step)> neighbourGrid;

    static QString mimeType();

    // ---- the move in progress ------------------------------------------------------
    bool isMoving() const { return !code_.isEmpty(); }
    bool isKeyboardMove() const { return isMoving() && keyboard_; }
    QString movingClass() const { return code_; }
    MoveTarget target() const { return target_; }
    RoomTimetableGrid *targetGrid() const { return targetGrid_; }
    // The shade of the target; kind Refused with no text while not yet known.
    const TargetShade &shade() const { return shade_; }
    bool shadeKnown() const { return known_; }
    RoomShadeOverlay *overlay() const;

    // Starts a move of the class under a grid cell, as a mouse drag does
    // before the drag itself (tests drive the drag events after it). False,
    // with the reason in the status text, when the class may not be moved.
    bool beginMove(RoomTimetableGrid *grid, int period, int day, bool keyboard);
    void stepTarget(int periods, int days);
    void stepRoom(int step);
    // Enter: stores the move to the target unless the target is refused.
    void commit();
    // Esc, or a drag that ended without a drop.
    void cancel();

    // The mime data a drag of the moving class carries.
    QMimeData *dragData() const;

signals:
    void statusMessage(const QString &text);
    // A move was stored: the class, the room it left and the room it went to.
    void moved(const QString &kodeKls, const QString &fromRoom, const QString &toRoom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RoomTimetableGrid *gridOfViewport(QObject *viewport) const;
    bool viewportEvent(RoomTimetableGrid *grid, QEvent *event);
    bool keyEvent(RoomTimetableGrid *grid, QKeyEvent *event, bool override);
    bool takesDrag(const QMimeData *data) const;
    void hover(RoomTimetableGrid *grid, const QPoint &pos);
    void setTarget(RoomTimetableGrid *grid, const MoveTarget &target);
    void computeShade();
    void showShade();
    void startMouseDrag(RoomTimetableGrid *grid);
    void finish();
    void store(const QString &kodeKls, const MoveTarget &target, const MoveTarget &from,
        RoomTimetableGrid *grid);
    static QString key(const MoveTarget &target);

    ClassMove rules_;
    QList<QPointer<RoomTimetableGrid>> grids_;
    QPointer<RoomShadeOverlay> overlay_;
    QTimer shadeTimer_;
    QHash<QString, TargetShade> answers_;

    // The move in progress.
    QString code_;
    bool keyboard_ = false;
    QPointer<RoomTimetableGrid> source_;
    MoveTarget from_;
    int length_ = 1;
    int grabOffset_ = 0; // the grabbed period's distance from the class's first period
    QPointer<RoomTimetableGrid> targetGrid_;
    MoveTarget target_;
    TargetShade shade_;
    bool known_ = false;
    QString savedDescription_;

    // A mouse press that may become a drag.
    QPointer<RoomTimetableGrid> pressGrid_;
    QPoint pressPos_;
};

} // namespace kidora
