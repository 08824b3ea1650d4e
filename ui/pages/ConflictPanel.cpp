/*
 * Shows the scheduling conflicts of the class row in focus and offers free rooms or free
 * day-and-period ranges that can be written back into that row. Every change on the class data set
 * goes to scheduleRefresh, which either starts a short single-shot timer or, while the panel is
 * hidden, marks it stale. The timer or showEvent then calls refreshNow. The two finders fill the
 * offer list with items whose kValuesRole data maps columns to values, and applyOffer writes that
 * map through the data set. setEditAllowed stores the flag and the reason that mayOffer checks
 * before any offer is listed.
 */
#include "ui/pages/ConflictPanel.h"

#include "db/QueryDataSet.h"
#include "schedule/ClassConflicts.h"
#include "schedule/ClassRow.h"
#include "schedule/DataModule.h"
#include "schedule/FreeRooms.h"
#include "schedule/FreeSlots.h"
#include "schedule/LookupModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kidora {

namespace {
// What an offer writes into the row: column -> value.
const int kValuesRole = Qt::UserRole;
} // namespace

ConflictPanel::ConflictPanel(TdmData &dm, TdmLookUp &lookup, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , lookup_(lookup)
{
    // Each start() restarts the timer, so a burst of changes gives a single refresh. For example,
    // three keystrokes 100 ms apart give one refreshNow 250 ms after the third.
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(250);
    connect(debounce_, &QTimer::timeout, this, &ConflictPanel::refreshNow);

    auto *conflictCaption = new QLabel(QStringLiteral("&Bentrok kelas ini"), this);
    conflicts_ = new QListWidget(this);
    conflicts_->setObjectName(QStringLiteral("lstBentrok"));
    // The ampersand in the caption gives the label a mnemonic, and the buddy link sends that key
    // to the list.
    conflictCaption->setBuddy(conflicts_);
    conflicts_->setAccessibleName(QStringLiteral("Bentrok kelas ini"));
    freeRooms_ = new QPushButton(QStringLiteral("Cari &Ruang Kosong"), this);
    freeSlots_ = new QPushButton(QStringLiteral("Cari &Waktu Kosong"), this);
    // Kept as a member because each finder rewrites its text to say which kind of offer is listed.
    offerCaption_ = new QLabel(QStringLiteral("&Pilihan"), this);
    offers_ = new QListWidget(this);
    offers_->setObjectName(QStringLiteral("lstPilihan"));
    offerCaption_->setBuddy(offers_);
    offers_->setAccessibleName(QStringLiteral("Pilihan"));
    offers_->setToolTip(QStringLiteral("Enter atau klik dua kali untuk memakai pilihan"));

    connect(freeRooms_, &QPushButton::clicked, this, &ConflictPanel::showFreeRooms);
    connect(freeSlots_, &QPushButton::clicked, this, &ConflictPanel::showFreeSlots);
    // The bool from applyOffer is dropped here. An item that carries no values simply does
    // nothing.
    connect(offers_, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { applyOffer(item); });
    // Row, value, current-row and state changes all end in scheduleRefresh, so they share one
    // debounce.
    connect(&dm.qryKelas, &QueryDataSet::rowChanged, this, &ConflictPanel::scheduleRefresh);
    // Every field written into the row in focus, by typing, a lookup, an offer
    // or an undo, may change its conflicts.
    connect(&dm.qryKelas, &QueryDataSet::valueChanged, this, [this](int row) {
        // refreshNow reads only the current row, so writes to other rows cannot change what it
        // shows.
        if (row == dm_.qryKelas.currentRow()) scheduleRefresh();
    });
    connect(&dm.qryKelas, &QueryDataSet::currentRowChanged, this, [this] {
        // The offers were computed for the previous row, so they are dropped at once rather than
        // after the debounce.
        offers_->clear();
        scheduleRefresh();
    });
    connect(&dm.qryKelas, &QueryDataSet::stateChanged, this, &ConflictPanel::scheduleRefresh);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(freeRooms_);
    buttons->addWidget(freeSlots_);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(conflictCaption);
    layout->addWidget(conflicts_, 1);
    layout->addLayout(buttons);
    layout->addWidget(offerCaption_);
    layout->addWidget(offers_, 2);
}

void ConflictPanel::scheduleRefresh()
{
    // A hidden list is read when it is shown, so moving through the class
    // rows sends nothing for it.
    if (!isVisible()) {
        // showEvent reads this flag and refreshes at once, so a hidden panel costs no queries.
        stale_ = true;
        return;
    }
    debounce_->start();
}

void ConflictPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stale_) refreshNow();
}

void ConflictPanel::refreshNow()
{
    // Stopping the timer keeps a pending debounced refresh from running a second time right after
    // this one.
    debounce_->stop();
    stale_ = false;
    // The list is cleared before the guard, so a closed or empty data set leaves it empty.
    conflicts_->clear();
    if (!dm_.qryKelas.isOpen() || dm_.qryKelas.isEmpty()) return;
    bool ok = false;
    const QVector<ClassConflict> found = findClassConflicts(
        dm_.database(), dm_.context(), ClassRow::fromCurrent(dm_.qryKelas), &ok);
    for (const ClassConflict &c : found)
        conflicts_->addItem(c.text);
    // The "no conflict" line appears only when the search reported success. When ok is false, the
    // list holds only what was returned, possibly nothing.
    if (ok && found.isEmpty()) conflicts_->addItem(noConflictText());
}

void ConflictPanel::setEditAllowed(bool allowed, const QString &reason)
{
    offersAllowed_ = allowed;
    // The reason is emptied when editing is allowed, so the tooltips and descriptions below are
    // cleared as well.
    refusal_ = allowed ? QString() : reason;
    for (QPushButton *finder : { freeRooms_, freeSlots_ }) {
        finder->setEnabled(allowed);
        finder->setToolTip(refusal_);
        finder->setAccessibleDescription(refusal_);
    }
    // Offers already listed are dropped, so none can be applied after editing is refused.
    if (!allowed) offers_->clear();
}

bool ConflictPanel::mayOffer()
{
    if (offersAllowed_) return true;
    offers_->clear();
    // The refusal is an item without kValuesRole data, so activating it is rejected by applyOffer.
    offers_->addItem(refusal_);
    return false;
}

void ConflictPanel::showFreeRooms()
{
    offers_->clear();
    if (!mayOffer()) return;
    // The caption keeps its mnemonic, so the same key still reaches the offer list.
    offerCaption_->setText(QStringLiteral("&Pilihan ruang kosong"));
    const ClassRow row = ClassRow::fromCurrent(dm_.qryKelas);
    bool ok = false;
    const QVector<FreeRoom> rooms
        = findFreeRooms(dm_.database(), lookup_.qryRuang, dm_.context(), row, &ok);
    for (const FreeRoom &room : rooms) {
        auto *item = new QListWidgetItem(QStringLiteral("%1 - %2 - %3, lantai %4, kap. %5")
                                             .arg(room.code, room.name, room.building, room.floor)
                                             .arg(room.capacity),
            offers_);
        // Choosing a room writes only the room code into the row.
        item->setData(kValuesRole, QVariantMap { { QStringLiteral("KODERUANG"), room.code } });
    }
    // The hint line carries no values, so activating it changes nothing.
    if (ok && rooms.isEmpty())
        offers_->addItem(QStringLiteral("Tidak ada ruang kosong (isi Hari dan Jam dahulu)"));
    // Making row 0 current lets Enter apply the first offer straight away. On an empty list this
    // selects nothing.
    offers_->setCurrentRow(0);
    offers_->setFocus();
}

void ConflictPanel::showFreeSlots()
{
    offers_->clear();
    if (!mayOffer()) return;
    offerCaption_->setText(QStringLiteral("&Pilihan waktu kosong"));
    const ClassRow row = ClassRow::fromCurrent(dm_.qryKelas);
    bool ok = false;
    const QVector<FreeSlot> found = findFreeSlots(
        dm_.database(), lookup_.qryHariNama, lookup_.qryHariJamTDet, dm_.context(), row, &ok);
    for (const FreeSlot &slot : found) {
        auto *item = new QListWidgetItem(
            QStringLiteral("%1, jam %2-%3").arg(slot.dayName).arg(slot.first).arg(slot.last),
            offers_);
        // Periods are written as text. For example, a slot with first 3 and last 5 shows "..., jam
        // 3-5" and writes JAM1 "3" and JAM2 "5", together with the day code.
        item->setData(kValuesRole,
            QVariantMap { { QStringLiteral("KODEHR"), slot.day },
                { QStringLiteral("JAM1"), QString::number(slot.first) },
                { QStringLiteral("JAM2"), QString::number(slot.last) } });
    }
    if (ok && found.isEmpty())
        offers_->addItem(QStringLiteral(
            "Tidak ada waktu kosong (isi Jumlah Jam dan Ruang, Dosen atau Rombel dahulu)"));
    offers_->setCurrentRow(0);
    offers_->setFocus();
}

bool ConflictPanel::applyOffer(QListWidgetItem *item)
{
    if (!item) return false;
    // A missing role yields an empty map, so the hint and refusal lines are rejected on the next
    // line.
    const QVariantMap values = item->data(kValuesRole).toMap();
    if (values.isEmpty()) return false;
    QueryDataSet &ds = dm_.qryKelas;
    // Browsing: start an edit, which asks the edit rule and the guards.
    if (ds.state() == QueryDataSet::State::Browse && !ds.edit()) return false;
    // Values are written only while the row is inserting or editing. Any other state is refused.
    if (ds.state() != QueryDataSet::State::Insert && ds.state() != QueryDataSet::State::Edit)
        return false;
    // A QVariantMap iterates in key order, so the columns are written alphabetically, not in the
    // order they were listed.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ds.setValue(it.key(), it.value());
    offers_->clear();
    // Refreshes immediately instead of waiting for the debounce. Because refreshNow stops the
    // timer, a refresh that the writes may have scheduled does not run again.
    refreshNow();
    return true;
}

} // namespace kidora
