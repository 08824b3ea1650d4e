/*
 * Builds the "Tambah Prodi" dialog, where the user ticks programmes from a list narrowed by
 * faculty and by level. The level boxes and the faculty controls all lead to fillList, which
 * re-queries dm_.QueryGen through classlists::shareProgrammes and rebuilds the list, each item
 * keeping its programme code in Qt::UserRole. The "Pilih" and "Hapus" links tick or untick every
 * row. "Tambah" runs accept, which gathers the ticked codes into chosen_ before the dialog closes.
 */
#include "ui/AddPstShareDialog.h"

#include "db/SqlHelpers.h"
#include "schedule/ClassLists.h"
#include "schedule/DataModule.h"
#include "ui/widgets/LookupCombo.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kidora {

TfrmAddPstShare::TfrmAddPstShare(TdmData &dm, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , dm_(dm)
{
    setWindowTitle(QStringLiteral("Tambah Prodi"));
    chkFakultas = new QCheckBox(QStringLiteral("Fakultas"), this);
    cmbFak = new LookupCombo(this);
    // The faculty list is opened before the combo is bound to it, so the combo has rows to show
    // from the start.
    OpenList(dm.qryFak);
    cmbFak->setList(&dm.qryFak, QStringLiteral("FAK"), QStringLiteral("NAMAFAK3"));
    cmbFak->setVisibleRows(20);
    cmbFak->setAccessibleName(QStringLiteral("Fakultas"));
    auto *top = new QHBoxLayout;
    top->addWidget(chkFakultas);
    top->addWidget(cmbFak, 1);
    auto *levels = new QHBoxLayout;
    for (const char *level : { "D3", "D4", "S1", "S2", "S3" }) {
        auto *box = new QCheckBox(QString::fromLatin1(level), this);
        // Only S1 starts ticked, so the first fill lists S1 programmes alone until the user ticks
        // more levels.
        box->setChecked(QLatin1String(level) == QLatin1String("S1"));
        // clicked fires only on the user's own clicks, not on setChecked, so the setChecked call
        // above does not refill the list while the dialog is still being built.
        connect(box, &QCheckBox::clicked, this, &TfrmAddPstShare::fillList);
        levelBoxes << box;
        levels->addWidget(box);
    }
    levels->addStretch();
    cxCheckListBox1 = new QListWidget(this);
    cxCheckListBox1->setAccessibleName(QStringLiteral("Program Studi"));
    auto *pick = new QLabel(QStringLiteral("<a href=\"pilih\">Pilih</a>"), this);
    auto *clear = new QLabel(QStringLiteral("<a href=\"hapus\">Hapus</a>"), this);
    pick->setAccessibleName(QStringLiteral("Pilih semua"));
    clear->setAccessibleName(QStringLiteral("Hapus semua pilihan"));
    // The links take the keyboard focus too (Tab, then Enter), not only clicks.
    for (QLabel *link : { pick, clear })
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(pick, &QLabel::linkActivated, this, [this] { setAllTicks(true); });
    connect(clear, &QLabel::linkActivated, this, [this] { setAllTicks(false); });
    auto *links = new QHBoxLayout;
    links->addWidget(pick);
    links->addWidget(clear);
    links->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Tambah"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAddPstShare::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(chkFakultas, &QCheckBox::clicked, this, &TfrmAddPstShare::refreshRule);
    connect(cmbFak, &LookupCombo::keyChosen, this, &TfrmAddPstShare::refreshRule);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(levels);
    layout->addWidget(cxCheckListBox1, 1);
    layout->addLayout(links);
    layout->addWidget(buttons);
    resize(415, 561);
    // The first fill runs only once every control exists, since fillList reads the level boxes,
    // the faculty box and the combo.
    fillList();
}

void TfrmAddPstShare::fillList()
{
    QStringList levels;
    for (QCheckBox *box : levelBoxes)
        if (box->isChecked()) levels << box->text();
    const QString faculty = chkFakultas->isChecked() ? cmbFak->key() : QString();
    // The list is rebuilt from the rows this query leaves in dm_.QueryGen, so ticks set earlier
    // are lost: every item starts unchecked below.
    OpenSQL(dm_.QueryGen, classlists::shareProgrammes(faculty, levels));
    // Updates stay off while the list is cleared and refilled, so it repaints once rather than
    // once per row.
    cxCheckListBox1->setUpdatesEnabled(false);
    cxCheckListBox1->clear();
    for (int row = 0; row < dm_.QueryGen.rowCount(); ++row) {
        auto *item = new QListWidgetItem(
            dm_.QueryGen.valueAt(row, QStringLiteral("NAMAPST")).toString(), cxCheckListBox1);
        // The programme code travels with the item rather than being cut out
        // of the shown text again.
        item->setData(Qt::UserRole, dm_.QueryGen.valueAt(row, QStringLiteral("KODEPST")));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    cxCheckListBox1->setUpdatesEnabled(true);
}

void TfrmAddPstShare::refreshRule()
{
    // The list is refilled when the faculty box is off, or when it is on and a faculty has been
    // chosen. Ticking the box before choosing a faculty keeps the current rows.
    if (!chkFakultas->isChecked() || !cmbFak->key().isEmpty()) fillList();
}

void TfrmAddPstShare::setAllTicks(bool ticked)
{
    for (int i = 0; i < cxCheckListBox1->count(); ++i)
        cxCheckListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TfrmAddPstShare::accept()
{
    // Cleared first so that pressing "Tambah" again does not append the codes twice. The codes are
    // read from Qt::UserRole in list order; ticking the second and the fourth row, for example,
    // gives those two codes in that order.
    chosen_.clear();
    for (int i = 0; i < cxCheckListBox1->count(); ++i)
        if (cxCheckListBox1->item(i)->checkState() == Qt::Checked)
            chosen_ << cxCheckListBox1->item(i)->data(Qt::UserRole).toString();
    QDialog::accept();
}

} // namespace kidora
