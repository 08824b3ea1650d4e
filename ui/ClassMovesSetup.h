#pragma once

class QObject;
class QStatusBar;

namespace kidora {

class ClassClashMarks;
class ClassPage;
class RoomsPage;
class TdmData;
class TdmLookUp;

// Puts class moves and clash marks into the window's room grids and class
// list: one set of marks read for all of them, a drag controller for the
// class page's grid and one for every grid of the rooms page (whose grids
// take each other's drops and step from room to room), their words in the
// status bar, and after a move the grids that show either room read again.
// The objects made belong to owner; the marks are returned.
ClassClashMarks *setUpClassMoves(TdmData &dm, TdmLookUp &lookup, ClassPage &classPage,
    RoomsPage &rooms, QStatusBar *status, QObject *owner);

} // namespace kidora
