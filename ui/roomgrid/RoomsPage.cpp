/*
 * Builds the rooms panel: a bar with Refresh, Batal, a status text and a progress bar, a room list
 * over qryRuang, and a tab widget of RoomSubPages with its tabs hidden and a RoomRangeBar choosing
 * between them instead. refresh reads the header once, measuring a probe grid to size every box,
 * then reads the room list and all their weeks. It deals each room by its ordinal into a RoomBox
 * kept in boxes_ under its faculty-and-room key, adding sub-pages as ordinals need them. The loop
 * runs on the GUI thread and lets events through at most once per kPaintEveryMs, so cancelRefresh
 * from the button or Esc only sets a flag that is checked after each room. reloadRooms,
 * scrollToRoom and neighbourGrid all work on those same boxes.
 */
#include "ui/roomgrid/RoomsPage.h"

#include "db/DataSetModel.h"
#include "schedule/DataModule.h"
#include "ui/roomgrid/RoomBox.h"
#include "ui/roomgrid/RoomRangeBar.h"
#include "ui/roomgrid/RoomSubPage.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kidora {

namespace rt = roomtimetable;

namespace {
// The four sub-pages the rooms page has always had; more are added when a
// refresh lists more than two hundred rooms.
constexpr int kInitialSubPages = 4;
// How often the status text and progress bar are repainted (and input is
// let through) while the boxes are dealt out.
constexpr qint64 kPaintEveryMs = 30;
} // namespace

RoomsPage::RoomsPage(TdmData &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("KidoraRuangan"));
    setAccessibleName(QStringLiteral("Kidora Ruangan"));
    buildLayout();
    // The first sub-pages exist before any refresh, so the range bar already shows them.
    for (int n = 1; n <= kInitialSubPages; ++n)
        ensureSubPage(n);
}

void RoomsPage::buildLayout()
{
    refreshButton_ = new QPushButton(QStringLiteral("Refresh"), this);
    refreshButton_->setObjectName(QStringLiteral("btnRefresh"));
    cancelButton_ = new QPushButton(QStringLiteral("Batal"), this);
    cancelButton_->setObjectName(QStringLiteral("btnBatal"));
    cancelButton_->setToolTip(QStringLiteral("Hentikan refresh (Esc)"));
    cancelButton_->setEnabled(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    // Read by its text (the room being refreshed); the caption is the description.
    status_->setAccessibleDescription(QStringLiteral("Status refresh"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("pbRefresh"));
    progress_->setAccessibleName(QStringLiteral("Kemajuan refresh"));
    // A range of 0..1 at 0 shows an empty bar until a refresh sets the real range.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFixedWidth(220);

    auto *bar = new QHBoxLayout;
    bar->addWidget(refreshButton_);
    bar->addWidget(cancelButton_);
    bar->addWidget(status_, 1);
    bar->addWidget(progress_);

    roomModel_ = new DataSetModel(&dm_.qryRuang, this);
    roomList_ = new QTableView(this);
    roomList_->setObjectName(QStringLiteral("grdRuang"));
    roomList_->setAccessibleName(QStringLiteral("Daftar ruang"));
    roomList_->setModel(roomModel_);
    roomList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roomList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    roomList_->setSelectionMode(QAbstractItemView::SingleSelection);
    roomList_->verticalHeader()->hide();
    roomList_->verticalHeader()->setDefaultSectionSize(20);
    roomList_->horizontalHeader()->setStretchLastSection(true);
    roomList_->setMinimumWidth(180);
    hideRoomListColumns();
    // A model reset makes the header forget hidden sections and their order, so the columns are
    // set again after each reset.
    connect(roomModel_, &QAbstractItemModel::modelReset, this, &RoomsPage::hideRoomListColumns);
    connect(roomList_, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { onRoomListDoubleClicked(index.row()); });

    subPages_ = new QTabWidget(this);
    subPages_->setObjectName(QStringLiteral("pcRuang"));
    subPages_->setAccessibleName(QStringLiteral("Jadwal ruang"));
    subPages_->setDocumentMode(true);
    // With hundreds of rooms the tabs would run off under scroll arrows; the
    // range bar above shows every sub-page at once and wraps instead.
    subPages_->tabBar()->hide();
    rangeBar_ = new RoomRangeBar(this);
    // The bar and the tab widget update each other, so choosing a range and changing pages in code
    // stay in step.
    connect(rangeBar_, &RoomRangeBar::rangeChosen, subPages_, &QTabWidget::setCurrentIndex);
    connect(subPages_, &QTabWidget::currentChanged, rangeBar_, &RoomRangeBar::setCurrent);

    // The sub-pages are hidden while a refresh deals out the rooms; their host
    // keeps the place in the splitter meanwhile.
    auto *pagesHost = new QWidget(this);
    auto *hostLayout = new QVBoxLayout(pagesHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(rangeBar_);
    hostLayout->addWidget(subPages_, 1);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(roomList_);
    split->addWidget(pagesHost);
    // The pages host cannot be collapsed and takes any extra width.
    split->setCollapsible(1, false);
    split->setStretchFactor(1, 1);
    split->setSizes({ 220, 600 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(split, 1);

    connect(refreshButton_, &QPushButton::clicked, this, &RoomsPage::refresh);
    connect(cancelButton_, &QPushButton::clicked, this, &RoomsPage::cancelRefresh);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc only works while focus is inside this page.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &RoomsPage::cancelRefresh);
}

void RoomsPage::hideRoomListColumns()
{
    // Code, name and faculty are enough to pick a room.
    static const QStringList shown { QStringLiteral("KODERUANG"), QStringLiteral("NAMARUANG"),
        QStringLiteral("NAMAFAK3") };
    static const QStringList captions { QStringLiteral("Kode"), QStringLiteral("Nama"),
        QStringLiteral("Fakultas") };
    // Every column is hidden first; a wanted column the data set lacks (column -1) simply stays
    // hidden.
    for (int c = 0; c < roomModel_->columnCount(); ++c)
        roomList_->setColumnHidden(c, true);
    for (int i = 0; i < shown.size(); ++i) {
        const int c = roomModel_->column(shown.at(i));
        if (c < 0) continue;
        // The caption is replaced only while the display label still equals the field name, so a
        // label set elsewhere is kept.
        if (dm_.qryRuang.displayLabel(c) == dm_.qryRuang.fieldNames().value(c))
            dm_.qryRuang.setDisplayLabel(shown.at(i), captions.at(i));
        roomList_->setColumnHidden(c, false);
        // Moving each column to visual index i orders them as Kode, Nama, Fakultas.
        roomList_->horizontalHeader()->moveSection(
            roomList_->horizontalHeader()->visualIndex(c), i);
    }
}

void RoomsPage::setRoomListVisible(bool visible)
{
    roomList_->setVisible(visible);
}

void RoomsPage::onRoomListDoubleClicked(int row)
{
    // The view's row is used directly as the data set row.
    const QString kodeFak = dm_.qryRuang.valueAt(row, QStringLiteral("KODEFAK")).toString();
    const QString kodeRuang = dm_.qryRuang.valueAt(row, QStringLiteral("KODERUANG")).toString();
    emit roomActivated(kodeFak, kodeRuang);
    // The signal goes out first; scrollToRoom then does nothing if this room has no box yet.
    scrollToRoom(kodeFak, kodeRuang);
}

RoomSubPage *RoomsPage::ensureSubPage(int number)
{
    // Missing sub-pages are created in order up to number, each captioned by rt::subPageCaption of
    // its 1-based index.
    while (subPageList_.size() < number) {
        auto *page = new RoomSubPage(rt::subPageCaption(subPageList_.size() + 1), subPages_);
        subPages_->addTab(page, page->caption());
        rangeBar_->addRange(page->caption());
        subPageList_.append(page);
    }
    return subPageList_.at(number - 1);
}

RoomSubPage *RoomsPage::subPage(int number) const
{
    return number >= 1 && number <= subPageList_.size() ? subPageList_.at(number - 1) : nullptr;
}

RoomBox *RoomsPage::box(const QString &kodeFak, const QString &kodeRuang) const
{
    return boxes_.value(rt::roomKey(kodeFak, kodeRuang));
}

RoomTimetableGrid *RoomsPage::grid(const QString &kodeFak, const QString &kodeRuang)
{
    RoomBox *b = box(kodeFak, kodeRuang);
    return b ? b->grid() : nullptr;
}

bool RoomsPage::refresh()
{
    // A second call while one runs, for example through events let in by keepResponsive, returns
    // false at once.
    if (refreshing_) return false;
    refreshing_ = true;
    cancelled_ = false;
    refreshButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    cancelButton_->setFocus();
    subPages_->hide();

    // The header is read only once for the page's life; a failed read leaves headerRead_ false, so
    // the next refresh tries again.
    if (!headerRead_) {
        if (!rt::loadHeader(dm_, &header_)) {
            finishRefresh(false);
            return false;
        }
        headerRead_ = true;
        // Every room grid has the size of a grid with this header.
        RoomTimetableGrid probe;
        probe.setHeaderFrom(header_);
        gridSize_ = probe.contentSize();
    }
    const QString &group = dm_.session().group;
    QVector<RoomListEntry> rooms;
    QHash<QString, RoomWeek> weeks;
    // If either read fails, the refresh ends with an empty status because cancelled_ is still
    // false.
    if (!rt::loadRoomList(dm_, group, &rooms)
        || !rt::loadListedRooms(dm_, group, header_, rooms, &weeks)) {
        finishRefresh(false);
        return false;
    }

    roomCount_ = rooms.size();
    // qMax keeps the range at least 0..1, because an empty list would give 0..0, which Qt shows as
    // a busy indicator.
    progress_->setRange(0, qMax(1, rooms.size()));
    progress_->setValue(0);
    lastPaint_ = 0;
    // processEvents inside keepResponsive can destroy the page; the guard then returns without
    // touching any member.
    QPointer<RoomsPage> alive(this);
    for (int k = 1; k <= rooms.size(); ++k) {
        const RoomListEntry &room = rooms.at(k - 1);
        status_->setText(rt::refreshStatus(room.kodeRuang));
        // A room without classes gets an empty RoomWeek from value().
        placeRoom(room, k, weeks.value(room.kodeRuang));
        progress_->setValue(k);
        emit refreshProgress(k, rooms.size());
        keepResponsive();
        if (!alive) return false;
        // Cancelling stops after the current room, so later rooms keep the week from the previous
        // refresh.
        if (cancelled_) break;
    }
    const bool completed = !cancelled_;
    finishRefresh(completed);
    return completed;
}

void RoomsPage::placeRoom(const RoomListEntry &room, int ordinal, const RoomWeek &week)
{
    // The key joins faculty and room code, so the same room code under two faculties gets two
    // boxes.
    const QString key = rt::roomKey(room.kodeFak, room.kodeRuang);
    RoomBox *b = boxes_.value(key);
    if (!b) {
        // The box receives a pointer to header_, which lives as long as the page and its boxes.
        b = new RoomBox(key, rt::boxCaption(ordinal, room.kodeRuang), &header_, gridSize_);
        // A box is placed only when it is first created; if a later refresh lists rooms in another
        // order, existing boxes keep their old page and position.
        ensureSubPage(rt::subPageOf(ordinal))->addBox(b, rt::positionOnSubPage(ordinal));
        boxes_.insert(key, b);
        // A grid setup set before this box existed is handed on here.
        if (gridSetup_) b->setGridSetup(gridSetup_);
    }
    b->setWeek(week);
}

void RoomsPage::keepResponsive()
{
    // Painting after every one of several hundred rooms would cost more than
    // the rooms themselves; a few times a second still shows steady progress
    // and lets "Batal" and Esc through.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // lastPaint_ is zeroed at the start of a refresh, so the first room always paints.
    if (now - lastPaint_ < kPaintEveryMs) return;
    lastPaint_ = now;
    status_->repaint();
    progress_->repaint();
    // Processing events here is what lets Batal clicks and Esc reach cancelRefresh during the
    // loop.
    QCoreApplication::processEvents();
}

void RoomsPage::cancelRefresh()
{
    // Outside a refresh this does nothing, so a stray Esc cannot cancel the next refresh.
    if (refreshing_) cancelled_ = true;
}

void RoomsPage::finishRefresh(bool completed)
{
    // Only a cancelled run says so; a completed run or a failed read clears the status.
    status_->setText(completed || !cancelled_ ? QString() : QStringLiteral("Refresh dibatalkan."));
    subPages_->show();
    subPages_->setCurrentIndex(0);
    refreshing_ = false;
    refreshButton_->setEnabled(true);
    // Keyboard users land back on "Refresh", not on a button that went grey.
    if (cancelButton_->hasFocus()) refreshButton_->setFocus();
    cancelButton_->setEnabled(false);
    emit refreshFinished(completed);
}

void RoomsPage::setGridSetup(const std::function<void(RoomTimetableGrid *)> &setup)
{
    gridSetup_ = setup;
    // The setup also applies to boxes that already exist.
    for (RoomBox *b : qAsConst(boxes_))
        b->setGridSetup(setup);
}

RoomTimetableGrid *RoomsPage::neighbourGrid(RoomTimetableGrid *grid, int step)
{
    // The order is page after page, each in its own box order.
    QVector<RoomBox *> order;
    for (RoomSubPage *page : qAsConst(subPageList_))
        order += page->boxes();
    int at = -1;
    for (int i = 0; i < order.size() && at < 0; ++i)
        if (order.at(i)->hasGrid() && order.at(i)->grid() == grid) at = i;
    // Only the sign of step matters; value() returns null at index -1 or past the end, which gives
    // null at either end.
    RoomBox *next = at < 0 ? nullptr : order.value(at + (step < 0 ? -1 : 1));
    if (!next) return nullptr;
    for (RoomSubPage *page : qAsConst(subPageList_)) {
        if (page->boxes().contains(next)) {
            subPages_->setCurrentWidget(page);
            page->scrollToBox(next);
        }
    }
    // The neighbour's grid is returned after its page is shown and the box scrolled into view.
    return next->grid();
}

bool RoomsPage::reloadRooms(const QStringList &kodeRuang)
{
    bool ok = true;
    for (const QString &room : kodeRuang) {
        QList<RoomBox *> shown;
        // Boxes are matched on room code alone, so the room is refilled under every faculty that
        // shows it.
        for (RoomBox *b : qAsConst(boxes_))
            if (b->week().kodeRuang == room) shown << b;
        // A room with no box is skipped without running a query.
        if (shown.isEmpty()) continue;
        RoomWeek week;
        // A failed read marks the result false, but the remaining rooms are still reloaded.
        if (!rt::loadRoom(dm_, header_, room, &week)) {
            ok = false;
            continue;
        }
        for (RoomBox *b : qAsConst(shown))
            b->setWeek(week);
    }
    return ok;
}

bool RoomsPage::scrollToRoom(const QString &kodeFak, const QString &kodeRuang)
{
    RoomBox *b = box(kodeFak, kodeRuang);
    if (!b) return false;
    for (RoomSubPage *page : subPageList_) {
        if (page->boxes().contains(b)) {
            subPages_->setCurrentWidget(page);
            page->scrollToBox(b);
            return true;
        }
    }
    return false;
}

} // namespace kidora
