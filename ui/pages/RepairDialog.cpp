/*
 * Proposes class moves that remove schedule clashes and applies the ones the user leaves ticked.
 * start reads the time limit and lookup lists, loads the problem for the scope, and runs
 * repair::propose on a QThread that shares only a result and a cancel flag through shared
 * pointers, while a 250 ms timer repaints the elapsed time. When the thread finishes, solved takes
 * the result and showProposal fills the list with checkable move rows first, then uncheckable
 * stuck rows. "Usulkan Ulang" adds the unticked classes to the pinned set before starting again,
 * and "Batal" while solving only raises the cancel flag.
 */
#include "ui/pages/RepairDialog.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "schedule/RepairStore.h"
#include "schedule/Settings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kidora {

namespace {
// Column indexes of the proposal list; ColCount doubles as the column count, so it has to stay
// last.
enum Column { ColClass, ColFrom, ColTo, ColKind, ColWhy, ColCount };

// Opens a lookup list only when it is not open already; false when that open fails.
bool ensureOpen(QueryDataSet &ds)
{
    return ds.isOpen() || OpenList(ds);
}
} // namespace

RepairDialog::RepairDialog(TdmData &dm, TdmLookUp &lookup, const ClashScope &scope, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , lookup_(lookup)
    , scope_(scope)
{
    setObjectName(QStringLiteral("RepairDialog"));
    setWindowTitle(QStringLiteral("Usulkan Perbaikan"));
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setAccessibleName(QStringLiteral("Kemajuan pencarian usulan"));
    // A 0..0 range turns the bar into a busy indicator, because the solver reports no fraction
    // done.
    progress_->setRange(0, 0);
    auto *listCaption = new QLabel(QStringLiteral("Usula&n (centang yang diterapkan):"), this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("tvUsulan"));
    list_->setAccessibleName(QStringLiteral("Usulan perpindahan kelas"));
    // The buddy lets the caption's "n" mnemonic move the focus to the list.
    listCaption->setBuddy(list_);
    list_->setColumnCount(ColCount);
    list_->setHeaderLabels({ QStringLiteral("Kelas"), QStringLiteral("Dari"), QStringLiteral("Ke"),
        QStringLiteral("Perubahan"), QStringLiteral("Alasan") });
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    again_ = new QPushButton(QStringLiteral("Usulkan U&lang"), this);
    again_->setToolTip(QStringLiteral("Kelas yang tidak dicentang tetap di tempatnya"));
    apply_ = new QPushButton(QStringLiteral("&Terapkan"), this);
    close_ = new QPushButton(QStringLiteral("&Batal"), this);
    tick_ = new QTimer(this);
    tick_->setInterval(250);
    connect(tick_, &QTimer::timeout, this, &RepairDialog::showProgress);
    // The pinned set only grows: earlier pins plus the classes unticked now, so a class unticked
    // once stays pinned in every later run.
    connect(again_, &QPushButton::clicked, this, [this] {
        pinned_ = pinned();
        start();
    });
    connect(apply_, &QPushButton::clicked, this, &RepairDialog::applyTicked);
    connect(close_, &QPushButton::clicked, this, &RepairDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(again_);
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addWidget(listCaption);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(900, 480);
}

RepairDialog::~RepairDialog()
{
    // Cancels and waits, so no solver thread is still running once the dialog is destroyed.
    if (worker_) {
        cancel_->store(true);
        worker_->wait();
    }
}

// Only checkable rows can add a pin; stuck rows are made uncheckable, so they never become pinned.
QSet<QString> RepairDialog::pinned() const
{
    QSet<QString> out = pinned_;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list_->topLevelItem(i);
        if ((item->flags() & Qt::ItemIsUserCheckable)
            && item->checkState(ColClass) == Qt::Unchecked)
            out.insert(item->text(ColClass));
    }
    return out;
}

bool RepairDialog::start()
{
    // One solve at a time; a second start while the worker runs returns false and changes nothing.
    if (worker_) return false;
    QString setting;
    // The limit is 10 seconds unless PERBAIKAN_DETIK parses as a positive number; "0", "-3" or
    // "abc" all keep 10.
    seconds_ = 10.0;
    if (ReadSetting(dm_, QStringLiteral("PERBAIKAN_DETIK"), &setting)) {
        bool ok = false;
        const double value = setting.trimmed().toDouble(&ok);
        if (ok && value > 0) seconds_ = value;
    }
    // The || chain stops at the first list that cannot be opened, and the later ones are not
    // tried.
    if (!ensureOpen(lookup_.qryRuang) || !ensureOpen(lookup_.qryHariNama)
        || !ensureOpen(lookup_.qryHariJamTDet))
        return false;
    dayNames_ = repair::dayNames(lookup_.qryHariNama);
    // A scope with no class (or one that could not be read) proposes nothing;
    // the whole institution's is every class.
    if (!scope_.everyClass && scope_.classes.isEmpty()) {
        status_->setText(QStringLiteral("Tidak ada kelas dalam cakupan Anda."));
        return false;
    }
    repair::Problem problem;
    if (!repair::loadProblem(dm_.database(), dm_.context(), lookup_.qryRuang, lookup_.qryHariNama,
            lookup_.qryHariJamTDet, scope_.everyClass ? QSet<QString>() : scope_.classes, pinned_,
            &problem)) {
        status_->setText(QStringLiteral("Data jadwal tidak dapat dibaca; tidak ada usulan."));
        return false;
    }
    // The old proposal is cleared and both buttons disabled, so nothing from a previous run can be
    // applied while this one runs.
    list_->clear();
    apply_->setEnabled(false);
    again_->setEnabled(false);
    progress_->show();
    close_->setText(QStringLiteral("&Batal"));
    repair::Options options;
    options.seconds = seconds_;
    // A fresh flag and result per run; options gets the raw flag pointer, and the lambda's copies
    // of the shared pointers keep both alive while the thread runs.
    cancel_ = std::make_shared<std::atomic_bool>(false);
    result_ = std::make_shared<repair::Proposal>();
    options.cancel = cancel_.get();
    // The worker holds its own copies: no database handle, no widget.
    auto result = result_;
    auto cancel = cancel_;
    worker_ = QThread::create(
        [problem, options, result, cancel] { *result = repair::propose(problem, options); });
    // finished is emitted from the worker thread, so the connection queues it and solved runs on
    // the dialog's thread.
    connect(worker_, &QThread::finished, this, &RepairDialog::solved);
    clock_.start();
    tick_->start();
    // Shows the text at once instead of after the first 250 ms tick.
    showProgress();
    worker_->start();
    return true;
}

void RepairDialog::showProgress()
{
    // Whole seconds by integer division: 2750 ms shows as 2.
    status_->setText(QStringLiteral("Mencari usulan... %1 detik (batas %2 detik)")
                         .arg(clock_.elapsed() / 1000)
                         .arg(seconds_));
}

void RepairDialog::solved()
{
    tick_->stop();
    // deleteLater because this runs from the thread's own finished signal; clearing worker_ makes
    // solving() false and lets reject close the dialog again.
    worker_->deleteLater();
    worker_ = nullptr;
    // After a cancel this is whatever propose returned when it stopped.
    proposal_ = *result_;
    progress_->hide();
    again_->setEnabled(true);
    close_->setText(QStringLiteral("T&utup"));
    showProposal();
}

void RepairDialog::showProposal()
{
    list_->clear();
    // Move rows come first, in proposal order, because applyTicked pairs row i with moves[i].
    for (const repair::Move &m : qAsConst(proposal_.moves)) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(ColClass, m.code);
        item->setToolTip(ColClass, m.description);
        item->setText(ColFrom, repair::placementText(m.from, dayNames_));
        item->setText(ColTo, repair::placementText(m.to, dayNames_));
        item->setText(ColKind, repair::moveKindText(m.kind));
        item->setText(ColWhy, m.why);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ColClass, Qt::Checked);
    }
    // Stuck classes get rows after the moves, with no checkbox, so they can be neither applied nor
    // pinned.
    for (const auto &s : qAsConst(proposal_.stuck)) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(ColClass, s.first);
        item->setText(ColKind, QStringLiteral("Tidak ada tempat"));
        item->setText(ColWhy, s.second);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    // Example: 3 moves, 1 of them in time, out of 5 clashing classes gives "3 kelas dipindah (1
    // pindah waktu) dari 5 kelas yang bentrok; " followed by the outcome text.
    QString text = QStringLiteral("%1 kelas dipindah (%2 pindah waktu) dari %3 kelas yang"
                                  " bentrok; %4.")
                       .arg(proposal_.moves.size())
                       .arg(proposal_.timeMoves())
                       .arg(proposal_.classes)
                       .arg(proposal_.outcomeText(seconds_));
    if (proposal_.studentClashesRemoved > 0)
        text += QStringLiteral(" Bentrok mahasiswa yang hilang: %1.")
                    .arg(proposal_.studentClashesRemoved);
    if (!proposal_.stuck.isEmpty())
        text += QStringLiteral(" %1 kelas tidak mendapat tempat.").arg(proposal_.stuck.size());
    status_->setText(text);
    // Apply stays disabled when the proposal has only stuck classes or nothing at all.
    apply_->setEnabled(!proposal_.moves.isEmpty());
}

bool RepairDialog::applyTicked()
{
    QVector<repair::Move> ticked;
    // The bound on the move count keeps the stuck rows after the moves out of the loop.
    for (int i = 0; i < list_->topLevelItemCount() && i < proposal_.moves.size(); ++i)
        if (list_->topLevelItem(i)->checkState(ColClass) == Qt::Checked)
            ticked.append(proposal_.moves.at(i));
    if (ticked.isEmpty()) return false;
    // When storing fails the dialog stays open with the list as it was.
    if (!repair::applyMoves(dm_, ticked)) return false;
    dm_.database().prompter()->info(
        QStringLiteral("%1 kelas dipindah. Perbaikan dapat dibatalkan sebagai satu kesatuan"
                       " dari Riwayat.")
            .arg(ticked.size()));
    // Listeners hear of the change before the dialog closes.
    emit applied();
    accept();
    return true;
}

void RepairDialog::reject()
{
    // Escape also ends up here, so while solving it cancels too instead of closing the dialog.
    if (worker_) {
        // Cancel: the solver stops at its next check and the best proposal
        // found so far, if any, is shown.
        cancel_->store(true);
        status_->setText(QStringLiteral("Membatalkan..."));
        return;
    }
    QDialog::reject();
}

} // namespace kidora
