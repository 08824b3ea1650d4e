/*
 * Wires class drags and clash marks into the class page and the rooms page. One
 * ClassDragController serves the class page's grid. A second is attached to each rooms-page grid
 * as the page sets that grid up, so those grids share one controller and find their neighbours
 * through the page.
 */
#include "ui/ClassMovesSetup.h"

#include "ui/ClassClashMarks.h"
#include "ui/pages/ClassPage.h"
#include "ui/roomgrid/ClassDragController.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QPointer>
#include <QStatusBar>

namespace kidora {

ClassClashMarks *setUpClassMoves(TdmData &dm, TdmLookUp &lookup, ClassPage &classPage,
    RoomsPage &rooms, QStatusBar *status, QObject *owner)
{
    auto *marks = new ClassClashMarks(dm, owner);
    classPage.setClashMarks(marks);

    auto *pageMoves = new ClassDragController(dm, lookup, owner);
    pageMoves->attach(classPage.roomGrid()->grid());
    auto *roomMoves = new ClassDragController(dm, lookup, owner);
    // QPointer guards: if the page or the status bar is gone when a lambda runs, it gives no
    // neighbour or does nothing.
    QPointer<RoomsPage> page(&rooms);
    roomMoves->neighbourGrid = [page](RoomTimetableGrid *from, int step) {
        return page ? page->neighbourGrid(from, step) : nullptr;
    };
    rooms.setGridSetup([marks, roomMoves](RoomTimetableGrid *grid) {
        grid->setClashMarks(marks);
        roomMoves->attach(grid);
    });

    QPointer<ClassPage> classes(&classPage);
    QPointer<QStatusBar> bar(status);
    for (ClassDragController *moves : { pageMoves, roomMoves }) {
        QObject::connect(
            moves, &ClassDragController::statusMessage, owner, [bar](const QString &text) {
                // With 15000 ms, each message stays fifteen seconds.
                if (bar) bar->showMessage(text, 15000);
            });
        // Both grids that show the rooms follow the move.
        QObject::connect(moves, &ClassDragController::moved, owner,
            [page, classes](const QString &, const QString &from, const QString &to) {
                if (page) page->reloadRooms({ from, to });
                if (!classes) return;
                RoomTimetableGrid *grid = classes->roomGrid()->grid();
                // The class page's grid is reloaded only when it shows the room a class moved from
                // or to.
                if (grid->roomCode() == from || grid->roomCode() == to)
                    classes->roomGrid()->showCurrentClassRoom();
            });
    }
    return marks;
}

} // namespace kidora
