/*
 * Moves a class from its place in a room timetable grid to another room, day or period, by mouse
 * drag-and-drop or by keyboard, across every attached grid. attach installs event filters on each
 * grid and its viewport; viewport events drive the mouse drag, grid key and focus events drive the
 * keyboard move. beginMove records the class, its source place and length; setTarget then follows
 * the pointer or keys, and each target's verdict comes from rules_ on a zero-interval timer, is
 * cached per room, day and period, and is shown through the overlay, the grid's accessible
 * description and a status message. commit or a drop stores the move after finish has reset the
 * state; cancel and focus loss reset it without storing.
 */
#include "ui/roomgrid/ClassDragController.h"

#include "ui/roomgrid/RoomShadeOverlay.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace kidora {

namespace {

// A verdict not yet computed looks pending, and so does a Failed one.
RoomShadeOverlay::Look lookOf(const TargetShade &shade, bool known)
{
    if (!known) return RoomShadeOverlay::Look::Pending;
    switch (shade.kind) {
    case TargetShade::Kind::Free:
        return RoomShadeOverlay::Look::Free;
    case TargetShade::Kind::Clash:
        return RoomShadeOverlay::Look::Clash;
    case TargetShade::Kind::Refused:
        return RoomShadeOverlay::Look::Refused;
    case TargetShade::Kind::Failed:
        break;
    }
    return RoomShadeOverlay::Look::Pending;
}

// The keys of a keyboard move: Ctrl with an arrow, Ctrl+Shift with Up/Down.
bool isMoveKey(const QKeyEvent *event)
{
    // The keypad modifier is masked so the keypad's arrows count as well.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool arrow
        = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    // Ctrl with any arrow moves; Ctrl+Shift only with Up or Down, so Ctrl+Shift+Left is not a move
    // key.
    if (mods == Qt::ControlModifier) return arrow;
    return mods == (Qt::ControlModifier | Qt::ShiftModifier)
        && (key == Qt::Key_Up || key == Qt::Key_Down);
}

} // namespace

ClassDragController::ClassDragController(TdmData &dm, TdmLookUp &lookup, QObject *parent)
    : QObject(parent)
    , rules_(dm, lookup)
{
    // A single-shot timer of interval 0 defers the verdict until control returns to the event
    // loop; start() restarts it, so several target changes before then compute only the last.
    shadeTimer_.setSingleShot(true);
    shadeTimer_.setInterval(0);
    connect(&shadeTimer_, &QTimer::timeout, this, &ClassDragController::computeShade);
}

ClassDragController::~ClassDragController()
{
    delete overlay_;
}

RoomShadeOverlay *ClassDragController::overlay() const
{
    return overlay_;
}

QString ClassDragController::mimeType()
{
    return QStringLiteral("application/x-kidora-kelas");
}

void ClassDragController::attach(RoomTimetableGrid *grid)
{
    // Null and already attached grids are ignored, so the filters go on once per grid.
    if (!grid || grids_.contains(grid)) return;
    grids_.append(grid);
    grid->viewport()->setAcceptDrops(true);
    // The viewport receives the mouse and drag events, the grid itself the key and focus events.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
}

RoomTimetableGrid *ClassDragController::gridOfViewport(QObject *viewport) const
{
    for (const QPointer<RoomTimetableGrid> &grid : grids_)
        if (grid && grid->viewport() == viewport) return grid;
    return nullptr;
}

QMimeData *ClassDragController::dragData() const
{
    auto *data = new QMimeData;
    // The controller's address tells its own drags from another page's.
    data->setData(
        mimeType(), (code_ + QLatin1Char('|') + QString::number(quintptr(this), 16)).toUtf8());
    data->setText(code_);
    return data;
}

bool ClassDragController::takesDrag(const QMimeData *data) const
{
    if (!data || !isMoving() || !data->hasFormat(mimeType())) return false;
    return QString::fromUtf8(data->data(mimeType()))
        == code_ + QLatin1Char('|') + QString::number(quintptr(this), 16);
}

QString ClassDragController::key(const MoveTarget &target)
{
    // Room "A", day 2, period 3 gives "A|2|3", the key of answers_.
    return QStringLiteral("%1|%2|%3").arg(target.kodeRuang).arg(target.day).arg(target.firstPeriod);
}

bool ClassDragController::eventFilter(QObject *watched, QEvent *event)
{
    // Viewport events go to the mouse handling; the grid itself reaches only the key and focus
    // cases below.
    if (RoomTimetableGrid *grid = gridOfViewport(watched)) return viewportEvent(grid, event);
    auto *grid = qobject_cast<RoomTimetableGrid *>(watched);
    if (!grid || !grids_.contains(grid)) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // ShortcutOverride is only accepted so that a shortcut on the same key does not take the
        // press; the KeyPress that follows does the work, so one keystroke acts once.
        return keyEvent(grid, static_cast<QKeyEvent *>(event), true);
    case QEvent::KeyPress:
        return keyEvent(grid, static_cast<QKeyEvent *>(event), false);
    case QEvent::FocusOut:
        // Focus leaving the source grid cancels a keyboard move, unless a modal dialog has taken
        // the focus.
        if (isKeyboardMove() && source_ == grid && QApplication::activeModalWidget() == nullptr)
            cancel();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ClassDragController::keyEvent(RoomTimetableGrid *grid, QKeyEvent *event, bool override)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool moving = isKeyboardMove() && source_ == grid;
    // While this grid is moving by keyboard, Enter commits and Esc cancels, only with no modifier
    // held.
    if (moving && (enter || key == Qt::Key_Escape) && event->modifiers() == Qt::NoModifier) {
        // Before the page's own Esc and Enter.
        event->accept();
        if (override) return true;
        if (enter)
            commit();
        else
            cancel();
        return true;
    }
    if (!isMoveKey(event)) return false;
    const QModelIndex current = grid->currentIndex();
    // Model indexes are 0-based while cells are 1-based, hence the + 1.
    if (!moving
        && (!current.isValid() || grid->cellKey(current.row() + 1, current.column() + 1).isEmpty()))
        return false; // an empty period: the keys keep their usual meaning
    event->accept();
    if (override) return true;
    // A refused start still consumes the key; beginMove has already given the reason.
    if (!moving && !beginMove(grid, current.row() + 1, current.column() + 1, true)) return true;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // Ctrl+Shift+Up/Down steps to the neighbouring room's grid, Ctrl+Up/Down one period and
    // Ctrl+Left/Right one day.
    if (shift)
        stepRoom(key == Qt::Key_Up ? -1 : 1);
    else if (key == Qt::Key_Up || key == Qt::Key_Down)
        stepTarget(key == Qt::Key_Up ? -1 : 1, 0);
    else
        stepTarget(0, key == Qt::Key_Left ? -1 : 1);
    return true;
}

bool ClassDragController::viewportEvent(RoomTimetableGrid *grid, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressGrid_ = grid;
            // The press point is kept to measure the drag distance and to find the grabbed cell.
            pressPos_ = mouse->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag needs a left press on this same grid, the left button still held and no move
        // already running.
        if (pressGrid_ != grid || !(mouse->buttons() & Qt::LeftButton) || isMoving()) return false;
        if ((mouse->position().toPoint() - pressPos_).manhattanLength()
            < QApplication::startDragDistance())
            return false;
        // Cleared so that one press starts at most one drag.
        pressGrid_ = nullptr;
        // The cell is taken at the press point, not at the current one; rows are periods and
        // columns days.
        const int period = grid->rowAt(pressPos_.y()) + 1;
        const int day = grid->columnAt(pressPos_.x()) + 1;
        if (grid->week().cellAt(period, day) && beginMove(grid, period, day, false)) {
            startMouseDrag(grid);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        pressGrid_ = nullptr;
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Drags not from this move are ignored but still consumed here.
        if (!takesDrag(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        hover(grid, drag->position().toPoint());
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        // Only the overlay hides; the move goes on, and hovering again re-shows it because
        // setTarget's early return needs a visible overlay.
        if (overlay_ && targetGrid_ == grid) overlay_->hide();
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!takesDrag(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        hover(grid, drop->position().toPoint());
        // The timer may not have fired yet, so the verdict is computed now before deciding.
        if (!known_) computeShade();
        if (!targetGrid_ || shade_.kind == TargetShade::Kind::Refused) {
            drop->ignore();
            // The reason is saved first because finish inside cancel resets shade_.
            const QString why = shade_.text;
            cancel();
            emit statusMessage(why);
            return true;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        // The store may ask or tell the user; it waits until the drag has ended.
        const QString code = code_;
        const MoveTarget target = target_, from = from_;
        QPointer<RoomTimetableGrid> into = targetGrid_;
        finish();
        // Storing waits for the next event-loop turn, after the drag has ended; the QPointer skips
        // a grid destroyed in between.
        QTimer::singleShot(0, this, [this, code, target, from, into] {
            if (into) store(code, target, from, into);
        });
        return true;
    }
    default:
        return false;
    }
}

bool ClassDragController::beginMove(RoomTimetableGrid *grid, int period, int day, bool keyboard)
{
    const RoomCell *cell = grid->week().cellAt(period, day);
    if (!cell) return false;
    const QString refusal = rules_.dragRefusal(cell->kodeKls);
    if (!refusal.isEmpty()) {
        emit statusMessage(refusal);
        return false;
    }
    // A move still running is dropped silently before the new one starts.
    if (isMoving()) finish();
    code_ = cell->kodeKls;
    keyboard_ = keyboard;
    source_ = grid;
    from_ = MoveTarget { grid->roomCode(), cell->column, cell->row };
    ClassRow row;
    rules_.movedRow(code_, from_, &row);
    // Length counts from the cell's first period to the row's JAM2, at least 1: a cell starting at
    // period 3 with JAM2 5 spans 3 periods.
    length_ = qMax(1, row[QStringLiteral("JAM2")].toInt() - cell->row + 1);
    // Grabbing a class starting at period 3 by its period 4 gives offset 1, so hovering keeps the
    // grabbed period under the pointer; the keyboard uses 0.
    grabOffset_ = keyboard ? 0 : period - cell->row;
    // Verdicts cached for a previous class do not apply to this one.
    answers_.clear();
    savedDescription_ = grid->accessibleDescription();
    // The first target is the class's own place, so the shade starts where the class stands.
    setTarget(grid, from_);
    return true;
}

void ClassDragController::startMouseDrag(RoomTimetableGrid *grid)
{
    auto *drag = new QDrag(grid);
    drag->setMimeData(dragData());
    const RoomCell *cell = grid->week().cellAt(from_.firstPeriod, from_.day);
    if (cell) {
        // The cell's rectangle is taken from its 0-based model index.
        const QRect r = grid->visualRect(grid->model()->index(cell->row - 1, cell->column - 1));
        drag->setPixmap(grid->viewport()->grab(r));
        drag->setHotSpot(
            QPoint(r.width() / 2, qMin(r.height() - 1, grabOffset_ * grid->rowHeight(0) + 10)));
    }
    // exec blocks until the drag is dropped or abandoned.
    drag->exec(Qt::MoveAction);
    // A drop has already finished the move; anything else leaves the class where it was.
    if (isMoving() && !keyboard_) cancel();
}

void ClassDragController::hover(RoomTimetableGrid *grid, const QPoint &pos)
{
    const int row = grid->rowAt(pos.y()), column = grid->columnAt(pos.x());
    // A point outside the cells leaves the target as it was.
    if (row < 0 || column < 0) return;
    // A hover on period 6 with grab offset 1 targets first period 5.
    setTarget(grid, MoveTarget { grid->roomCode(), column + 1, row + 1 - grabOffset_ });
}

void ClassDragController::setTarget(RoomTimetableGrid *grid, const MoveTarget &target)
{
    // Returns early only when this same verdict is already on screen.
    if (known_ && targetGrid_ == grid && target_ == target && overlay_ && overlay_->isVisible())
        return;
    // Leaving a grid gives it back its own accessible description.
    if (targetGrid_ && targetGrid_ != grid)
        targetGrid_->setAccessibleDescription(savedDescription_);
    targetGrid_ = grid;
    target_ = target;
    const auto answer = answers_.constFind(key(target));
    known_ = answer != answers_.constEnd();
    if (known_) {
        shade_ = *answer;
    } else {
        // Until the verdict arrives, the shade spans the moved length from the target period, in
        // the pending look.
        shade_ = TargetShade();
        shade_.firstPeriod = target.firstPeriod;
        shade_.lastPeriod = target.firstPeriod + length_ - 1;
        shadeTimer_.start();
    }
    showShade();
}

void ClassDragController::computeShade()
{
    shadeTimer_.stop();
    // A timer firing after the move ended, or for a target already known, does nothing.
    if (!isMoving() || !targetGrid_ || known_) return;
    shade_ = rules_.shade(code_, target_, targetGrid_->roomHeader());
    // A first period of 0 means the rules gave no span, so the moved length from the target period
    // is used.
    if (shade_.firstPeriod == 0) {
        shade_.firstPeriod = target_.firstPeriod;
        shade_.lastPeriod = target_.firstPeriod + length_ - 1;
    }
    answers_.insert(key(target_), shade_);
    known_ = true;
    showShade();
}

void ClassDragController::showShade()
{
    if (!targetGrid_) return;
    // The overlay is made once, on the first target grid's viewport; showOn gets the current grid
    // each time.
    if (!overlay_) overlay_ = new RoomShadeOverlay(targetGrid_->viewport());
    overlay_->showOn(
        targetGrid_, target_.day, shade_.firstPeriod, shade_.lastPeriod, lookOf(shade_, known_));
    // A pending verdict changes only the overlay; description and status wait for the answer.
    if (!known_) return;
    targetGrid_->setAccessibleDescription(shade_.text);
    emit statusMessage(shade_.text);
}

void ClassDragController::stepTarget(int periods, int days)
{
    if (!isMoving() || !targetGrid_) return;
    MoveTarget next = target_;
    const RoomHeader &header = targetGrid_->roomHeader();
    // Day and period are clamped to the header's ranges, at least 1: stepping right from day 5 of
    // 5 stays on day 5.
    next.day = qBound(1, next.day + days, qMax(1, int(header.days.size())));
    next.firstPeriod = qBound(1, next.firstPeriod + periods, qMax(1, int(header.periods.size())));
    setTarget(targetGrid_, next);
}

void ClassDragController::stepRoom(int step)
{
    // Without a neighbourGrid callback room steps do nothing; a null neighbour ends the step too.
    if (!isMoving() || !targetGrid_ || !neighbourGrid) return;
    RoomTimetableGrid *next = neighbourGrid(targetGrid_, step);
    if (!next) return;
    MoveTarget target = target_;
    // Only the room changes; day and period are kept.
    target.kodeRuang = next->roomCode();
    setTarget(next, target);
}

void ClassDragController::commit()
{
    if (!isMoving()) return;
    if (!known_) computeShade();
    // A refused target keeps the move running so the user can step elsewhere.
    if (!targetGrid_ || shade_.kind == TargetShade::Kind::Refused) {
        emit statusMessage(shade_.text);
        return;
    }
    const QString code = code_;
    const MoveTarget target = target_, from = from_;
    QPointer<RoomTimetableGrid> into = targetGrid_;
    // The state is reset before store, so store runs with no move in progress.
    finish();
    store(code, target, from, into);
}

void ClassDragController::cancel()
{
    if (!isMoving()) return;
    finish();
    // The user is told that the move was dropped.
    emit statusMessage(QStringLiteral("Pemindahan kelas dibatalkan."));
}

void ClassDragController::finish()
{
    shadeTimer_.stop();
    if (overlay_) overlay_->hide();
    if (targetGrid_) targetGrid_->setAccessibleDescription(savedDescription_);
    code_.clear();
    keyboard_ = false;
    source_ = nullptr;
    targetGrid_ = nullptr;
    known_ = false;
    shade_ = TargetShade();
}

void ClassDragController::store(const QString &kodeKls, const MoveTarget &target,
    const MoveTarget &from, RoomTimetableGrid *grid)
{
    // Cached verdicts are cleared on every store, since a stored move can change them, even when
    // nothing is stored.
    answers_.clear();
    // A target equal to the source stores nothing and gives no message.
    if (target == from) return; // dropped where it stands
    if (!rules_.store(kodeKls, target, grid->roomHeader())) {
        emit statusMessage(QStringLiteral("Kelas %1 tidak dipindah.").arg(kodeKls));
        return;
    }
    emit moved(kodeKls, from.kodeRuang, target.kodeRuang);
    // Days are 1-based, so day 1 reads the header's first name; a day beyond the list shows its
    // number.
    const QString day = grid->roomHeader().days.value(target.day - 1, QString::number(target.day));
    emit statusMessage(QStringLiteral("Kelas %1 dipindah ke ruang %2, %3 jam %4.")
                           .arg(kodeKls, target.kodeRuang, day)
                           .arg(target.firstPeriod));
}

} // namespace kidora
