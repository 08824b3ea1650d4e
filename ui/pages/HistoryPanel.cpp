/*
 * Lists history entries either for the current class or, with the whole-term box ticked, for the
 * term, optionally filtered by user and day. It also offers undoing one entry or a whole copy or
 * repair batch. refresh rebuilds entries_ and list_ together, so while entries exist a list row is
 * an index into entries_. The "Belum ada perubahan" placeholder has no entry behind it. The
 * current-row handler enables the buttons from the chosen entry. undoChosen and undoChosenBatch
 * recheck the row and button visibility, act, and then call refresh.
 */
#include "ui/pages/HistoryPanel.h"

#include "schedule/RepairStore.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "schedule/DataModule.h"
#include "schedule/HistoryRestore.h"
#include "schedule/LookupModule.h"
#include "schedule/RollForwardUndo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kidora {

namespace {
// Passed to termHistory as its last argument, only in whole-term mode.
const int kTermRows = 200;
} // namespace

HistoryPanel::HistoryPanel(TdmData &dm, TdmLookUp &lookup, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , lookup_(lookup)
{
    wholeTerm_ = new QCheckBox(QStringLiteral("&Semua kelas Tahun-Smt ini"), this);
    auto *userCaption = new QLabel(QStringLiteral("Pen&gguna"), this);
    user_ = new QLineEdit(this);
    userCaption->setBuddy(user_);
    user_->setAccessibleName(QStringLiteral("Pengguna"));
    onDay_ = new QCheckBox(QStringLiteral("&Tanggal"), this);
    day_ = new QDateEdit(QDate::currentDate(), this);
    day_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    day_->setCalendarPopup(true);
    day_->setAccessibleName(QStringLiteral("Tanggal"));
    auto *listCaption = new QLabel(QStringLiteral("&Riwayat perubahan"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstRiwayat"));
    list_->setWordWrap(true);
    listCaption->setBuddy(list_);
    list_->setAccessibleName(QStringLiteral("Riwayat perubahan"));
    undo_ = new QPushButton(QStringLiteral("&Batalkan Perubahan"), this);
    undo_->setToolTip(QStringLiteral("Kembalikan nilai sebelum perubahan yang dipilih"));
    // Both undo buttons stay hidden until setEditAllowed(true) shows them.
    undo_->hide();
    undoBatch_ = new QPushButton(QStringLiteral("Batalkan &Salin"), this);
    undoBatch_->setToolTip(
        QStringLiteral("Hapus kelas hasil Salin Jadwal yang dipilih yang belum diubah"));
    undoBatch_->hide();

    connect(wholeTerm_, &QCheckBox::toggled, this, &HistoryPanel::refresh);
    // The user filter reloads on editingFinished rather than on each keystroke.
    connect(user_, &QLineEdit::editingFinished, this, &HistoryPanel::refresh);
    connect(onDay_, &QCheckBox::toggled, this, &HistoryPanel::refresh);
    connect(day_, &QDateEdit::dateChanged, this, &HistoryPanel::refresh);
    connect(undo_, &QPushButton::clicked, this, &HistoryPanel::undoChosen);
    connect(undoBatch_, &QPushButton::clicked, this, &HistoryPanel::undoChosenBatch);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The bounds check makes the placeholder line, row 0 with entries_ empty, count as nothing
        // chosen, which disables both buttons.
        const bool chosen = row >= 0 && row < entries_.size();
        undo_->setEnabled(chosen && canRestore(entries_.at(row)));
        const QString batch = chosen ? entries_.at(row).batch : QString();
        // A repair batch whose name ends in "-BATAL" is labelled as a copy instead. Its button is
        // then enabled only if the entry's kind is Copy and its batch is not empty.
        const bool repair
            = repair::isRepairBatch(batch) && !batch.endsWith(QLatin1String("-BATAL"));
        undoBatch_->setText(
            repair ? QStringLiteral("Batalkan &Perbaikan") : QStringLiteral("Batalkan &Salin"));
        undoBatch_->setToolTip(repair
                ? QStringLiteral("Kembalikan semua kelas dari perbaikan yang dipilih ke tempat"
                                 " semula")
                : QStringLiteral("Hapus kelas hasil Salin Jadwal yang dipilih yang belum diubah"));
        undoBatch_->setEnabled(
            chosen && (repair || (entries_.at(row).kind == HistoryKind::Copy && !batch.isEmpty())));
    });
    // A hidden list is read when it is shown, so moving through the class
    // rows sends nothing for it.
    connect(&dm.qryKelas, &QueryDataSet::currentRowChanged, this, [this] {
        // In whole-term mode the list does not depend on the class row, so a row move changes
        // nothing.
        if (wholeTerm_->isChecked()) return;
        if (isVisible())
            refresh();
        else
            stale_ = true;
    });

    auto *filters = new QHBoxLayout;
    filters->addWidget(userCaption);
    filters->addWidget(user_, 1);
    filters->addWidget(onDay_);
    filters->addWidget(day_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(wholeTerm_);
    layout->addLayout(filters);
    layout->addWidget(listCaption);
    layout->addWidget(list_, 1);
    layout->addWidget(undo_);
    layout->addWidget(undoBatch_);
}

void HistoryPanel::setEditAllowed(bool allowed)
{
    undo_->setVisible(allowed);
    undoBatch_->setVisible(allowed);
}

void HistoryPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Deferred: a switch of the side page refreshes the list itself right
    // after showing it, and the list is read once.
    if (stale_)
        QTimer::singleShot(0, this, [this] {
            // stale_ is checked again because a side-page switch may already have called refresh,
            // which clears it. That way the list is read only once.
            if (stale_) refresh();
        });
}

void HistoryPanel::refresh()
{
    stale_ = false;
    list_->clear();
    entries_.clear();
    const bool term = wholeTerm_->isChecked();
    // The user and day filters apply only to the whole term. The date edit also needs its box
    // ticked.
    user_->setEnabled(term);
    onDay_->setEnabled(term);
    day_->setEnabled(term && onDay_->isChecked());
    if (term) {
        const TermContext &c = dm_.context();
        entries_ = termHistory(dm_.database(), c.ThnAjar, c.SmtAjar, user_->text(),
            onDay_->isChecked() ? day_->date() : QDate(), kTermRows);
    } else if (dm_.qryKelas.isOpen() && !dm_.qryKelas.isEmpty()) {
        // When the class data set is closed or empty, neither branch runs, entries_ stays empty
        // and only the placeholder is shown.
        entries_ = classHistory(dm_.database(), dm_.qryKelas.text(QStringLiteral("KODEKLS")));
    }
    // Captions, day names and period times as the class form shows them.
    const HistoryWording wording = historyWording(lookup_.qryHariNama, lookup_.qryHariJamTDet);
    for (const HistoryEntry &e : qAsConst(entries_))
        list_->addItem(term ? e.code + QStringLiteral(": ") + e.line(wording) : e.line(wording));
    if (entries_.isEmpty()) list_->addItem(QStringLiteral("Belum ada perubahan"));
    // The rebuild leaves no line chosen by the user, so both buttons wait for the current-row
    // handler to enable them again.
    undo_->setEnabled(false);
    undoBatch_->setEnabled(false);
}

bool HistoryPanel::undoChosen()
{
    const int row = list_->currentRow();
    // The isHidden check refuses a direct call while editing is not allowed, just as the hidden
    // button would.
    if (undo_->isHidden() || row < 0 || row >= entries_.size()) return false;
    const bool restored = restoreBefore(dm_.qryKelas, entries_.at(row));
    // The list is refreshed whether or not the restore succeeded, so it shows the stored history.
    refresh();
    return restored;
}

} // namespace kidora

namespace kidora {

bool HistoryPanel::undoChosenBatch()
{
    const int row = list_->currentRow();
    // An entry without a batch cannot be undone as a batch.
    if (undoBatch_->isHidden() || row < 0 || row >= entries_.size()
        || entries_.at(row).batch.isEmpty())
        return false;
    Prompter *prompter = dm_.database().prompter();
    // Repair batches are recognised first. Any other batch goes to the copy undo below.
    if (repair::isRepairBatch(entries_.at(row).batch)) {
        if (!prompter->ask(QStringLiteral("Batalkan perbaikan ini? Semua kelas yang dipindah"
                                          " kembali ke tempat semula, bentroknya juga.")))
            return false;
        const bool undone = repair::undoRepair(dm_, entries_.at(row).batch);
        // Reloads the class data set so the moved classes show their restored places.
        if (undone && dm_.qryKelas.isOpen()) dm_.qryKelas.refresh();
        refresh();
        return undone;
    }
    if (!prompter->ask(QStringLiteral("Batalkan Salin Jadwal ini? Kelas salinan yang belum diubah"
                                      " akan dihapus.")))
        return false;
    // undoRollForward fills outcome. Its text is shown only when the undo succeeded.
    RollForwardUndo outcome;
    const bool undone = undoRollForward(dm_, entries_.at(row).batch, &outcome);
    if (undone) {
        // The class list loses the deleted copies.
        if (dm_.qryKelas.isOpen()) dm_.qryKelas.refresh();
        prompter->info(outcome.text());
    }
    // Refreshes on failure too, so the list matches what is now stored.
    refresh();
    return undone;
}

} // namespace kidora
