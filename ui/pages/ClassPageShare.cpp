/*
 * Builds the share tab over qryKelasPst: a list of shared programmes named from qryPstAll, a combo
 * that mirrors the focused share row, and five buttons bound straight to the data set. Two more
 * buttons go through the life-cycle rules' shares. All seven buttons land in shareButtons_, so
 * updateShareButtons enables or disables them together.
 */
#include "ui/pages/ClassPage.h"

#include "schedule/ClassLifeCycle.h"
#include "schedule/DataModule.h"
#include "ui/LookupDisplayModel.h"
#include "ui/pages/GridPage.h"
#include "ui/widgets/LookupCombo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The class page's side page "Share ke Program Studi": the shared programmes
// of the class in focus, added through the dialog or removed all at once.

namespace kidora {

void ClassPage::buildSharePage()
{
    auto *shareList = new GridPage(&dm_.qryKelasPst, { { "KODEPST", "Program Studi" } }, {}, side_);
    shareList->display()->addLookup(QStringLiteral("KODEPST"), &dm_.qryPstAll,
        QStringLiteral("KODEPST"), QStringLiteral("PSTNAMA"));
    auto *shareProgramme = new LookupCombo(shareList);
    shareProgramme->setList(&dm_.qryPstAll, QStringLiteral("KODEPST"), QStringLiteral("PSTNAMA"));
    shareProgramme->setAccessibleName(QStringLiteral("Program Studi share"));
    connect(
        &dm_.qryKelasPst, &QueryDataSet::currentRowChanged, shareProgramme, [this, shareProgramme] {
            // The combo follows the focused share row.
            shareProgramme->showKey(dm_.qryKelasPst.text(QStringLiteral("KODEPST")));
        });
    connect(
        shareProgramme, &LookupCombo::keyChosen, this, [this, shareProgramme](const QString &key) {
            // A key is written only while the share row is edited; otherwise the combo snaps back
            // to the stored key.
            if (dm_.qryKelasPst.isEditing())
                dm_.qryKelasPst.setValue(QStringLiteral("KODEPST"), key);
            else
                shareProgramme->showKey(dm_.qryKelasPst.text(QStringLiteral("KODEPST")));
        });
    QueryDataSet &list = dm_.qryKelasPst;
    auto *bar = new QHBoxLayout;
    const struct
    {
        const char *caption;
        std::function<void()> run;
    } buttons[] = {
        { "Tambah", [&list] { list.append(); } },
        { "Hapus", [&list] { list.remove(); } },
        { "Edit", [&list] { list.edit(); } },
        { "Simpan", [&list] { list.post(); } },
        { "Batal", [&list] { list.cancel(); } },
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), shareList);
        // The array is local to this method, so each connection gets its own copy of the handler;
        // the handlers hold the data set, not the array.
        const auto run = b.run;
        connect(button, &QPushButton::clicked, this, run);
        shareButtons_ << button;
        bar->addWidget(button);
    }
    btnShareAdd_ = new QPushButton(QStringLiteral("Tambah..."), shareList);
    btnShareRemoveAll_ = new QPushButton(QStringLiteral("Hapus Semua"), shareList);
    connect(btnShareAdd_, &QPushButton::clicked, this, &ClassPage::shareAdd);
    connect(btnShareRemoveAll_, &QPushButton::clicked, this, &ClassPage::shareRemoveAll);
    shareButtons_ << btnShareAdd_ << btnShareRemoveAll_;
    auto *bar2 = new QHBoxLayout;
    bar2->addWidget(btnShareAdd_);
    bar2->addWidget(btnShareRemoveAll_);
    bar2->addStretch();
    auto *programmeCaption = new QLabel(QStringLiteral("Program Studi"), shareList);
    programmeCaption->setBuddy(shareProgramme);
    auto *pick = new QHBoxLayout;
    pick->addWidget(programmeCaption);
    pick->addWidget(shareProgramme, 1);
    // Relies on GridPage's layout being a QVBoxLayout; the cast gives null otherwise.
    auto *layout = qobject_cast<QVBoxLayout *>(shareList->layout());
    layout->addLayout(pick);
    layout->addLayout(bar);
    layout->addLayout(bar2);
    side_->addTab(shareList, QStringLiteral("Share ke Program Studi"));
}

void ClassPage::shareAdd()
{
    // Nothing is added without rules, when the shares refuse an addition, without a chooser, or
    // when the chooser is cancelled.
    if (!lifeCycle_) return;
    ClassShares &shares = lifeCycle_->shares();
    if (!shares.mayAdd()) return;
    QStringList chosen;
    if (!choosePrograms || !choosePrograms(&chosen)) return;
    shares.addProgrammes(chosen);
}

void ClassPage::shareRemoveAll()
{
    // Without rules the button does nothing.
    if (lifeCycle_) lifeCycle_->shares().removeAll();
}

} // namespace kidora
