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

void ChangeNotice::listRead()
{
    // What the list now shows is the baseline: later changes of others count.
    const TermContext &c = dm_.context();
    seen_ = newestHistoryId(dm_.database(), c.ThnAjar, c.SmtAjar);
    changed_ = 0;
    hide();
}

void ChangeNotice::check()
{
    if (seen_ < 0 || !dm_.qryKelas.isOpen()) return;
    const TermContext &c = dm_.context();
    const int changed
        = classesChangedElsewhere(dm_.database(), c.ThnAjar, c.SmtAjar, seen_, &seen_);
    if (changed <= 0) return;
    changed_ += changed;
    label_->setText(QStringLiteral("%1 kelas diubah di komputer lain").arg(changed_));
    label_->setAccessibleName(label_->text());
    updateButton();
    show();
}

void ChangeNotice::updateButton()
{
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
    const QString code = ds.text(QStringLiteral("KODEKLS"));
    if (!ds.refresh()) return;
    ds.locate(QStringLiteral("KODEKLS"), code);
}

} // namespace kidora
