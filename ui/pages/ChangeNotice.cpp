/*
 * Takes a baseline id of the newest class-history entry for the current term whenever the class
 * list is read. On each timer tick or application activation it asks how many classes other
 * workstations changed since then, and advances the baseline. Counts add up in the bar until the
 * list is read again, which resets them and hides the bar. A baseline of -1 means it is not known
 * yet, so the next check reads it instead of counting.
 */
#include "ui/pages/ChangeNotice.h"

#include "db/QueryDataSet.h"
#include "schedule/ClassHistory.h"
#include "schedule/DataModule.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kidora {

ChangeNotice::ChangeNotice(TdmData &dm, QWidget *parent)
    : QFrame(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("ChangeNotice"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#ChangeNotice { background: #fff4c2; }"));
    label_ = new QLabel(this);
    refresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    refresh_->setAccessibleName(QStringLiteral("Refresh daftar kelas"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(label_, 1);
    layout->addWidget(refresh_);
    hide();

    timer_ = new QTimer(this);
    timer_->setInterval(30 * 1000);
    connect(timer_, &QTimer::timeout, this, &ChangeNotice::check);
    timer_->start();
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) check();
        });
    connect(refresh_, &QPushButton::clicked, this, &ChangeNotice::refreshList);
    connect(&dm.qryKelas, &QueryDataSet::resetDone, this, &ChangeNotice::listRead);
    connect(&dm.qryKelas, &QueryDataSet::stateChanged, this, &ChangeNotice::updateButton);
}

QString ChangeNotice::text() const
{
    return label_->text();
}

QString ChangeNotice::failedNote()
{
    return QStringLiteral("Perubahan dari komputer lain belum dapat diperiksa; dicoba lagi nanti.");
}

void ChangeNotice::checkFailed()
{
    // Emitted on every failing check, while checkWorked emits the empty note only when leaving the
    // failing state.
    failing_ = true;
    emit note(failedNote());
}

void ChangeNotice::checkWorked()
{
    if (!failing_) return;
    failing_ = false;
    emit note(QString());
}

void ChangeNotice::listRead()
{
    // What the list now shows is the baseline: later changes of others count.
    // When it cannot be read, the next check reads it again.
    const TermContext &c = dm_.context();
    seen_ = -1;
    changed_ = 0;
    hide();
    if (!dm_.qryKelas.isOpen()) return;
    seen_ = newestHistoryId(dm_.database(), c.ThnAjar, c.SmtAjar);
    if (seen_ < 0)
        checkFailed();
    else
        checkWorked();
}

void ChangeNotice::check()
{
    if (!dm_.qryKelas.isOpen()) return;
    const TermContext &c = dm_.context();
    if (seen_ < 0) {
        // The baseline of the list could not be read: this check reads it.
        seen_ = newestHistoryId(dm_.database(), c.ThnAjar, c.SmtAjar);
        if (seen_ < 0)
            checkFailed();
        else
            checkWorked();
        return;
    }
    const int changed
        = classesChangedElsewhere(dm_.database(), c.ThnAjar, c.SmtAjar, seen_, &seen_);
    if (changed < 0) {
        checkFailed();
        return;
    }
    checkWorked();
    if (changed == 0) return;
    // Counts add up between reads of the list: 2 changes and then 3 more show 5.
    changed_ += changed;
    label_->setText(QStringLiteral("%1 kelas diubah di komputer lain").arg(changed_));
    label_->setAccessibleName(label_->text());
    updateButton();
    show();
}

void ChangeNotice::updateButton()
{
    // A row in Insert or Edit state is being typed, and refreshing would reread the list under it.
    const bool typing = dm_.qryKelas.state() == QueryDataSet::State::Insert
        || dm_.qryKelas.state() == QueryDataSet::State::Edit;
    refresh_->setEnabled(!typing);
    refresh_->setToolTip(typing
            ? QStringLiteral("Simpan atau batalkan kelas yang sedang diubah dahulu")
            : QString());
}

void ChangeNotice::refreshList()
{
    QueryDataSet &ds = dm_.qryKelas;
    if (ds.state() != QueryDataSet::State::Browse) return;
    // The current class's code is taken before the refresh so locate can return to the same row; a
    // failed refresh returns before locating.
    const QString code = ds.text(QStringLiteral("KODEKLS"));
    if (!ds.refresh()) return;
    ds.locate(QStringLiteral("KODEKLS"), code);
}

} // namespace kidora
