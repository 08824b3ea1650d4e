/*
 * Builds the "Eksport Kalender" dialog, where the user picks a scope (lecturer, room, student
 * group or programme) and fills in the fields that scope needs. scopeChanged enables only the
 * fields the chosen scope uses, and choice gathers them into a CalendarChoice. updateOk asks that
 * choice what is still missing, which decides whether "Simpan..." is enabled and sets the waiting
 * label, the tooltip and the accessible description. Picking a programme re-queries the
 * concentration list held in concentrations_.
 */
#include "ui/CalendarExportDialog.h"

#include "db/SqlHelpers.h"
#include "schedule/ClassLists.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/widgets/LookupCombo.h"
#include "ui/widgets/MaskedEntry.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kidora {

CalendarExportDialog::CalendarExportDialog(
    TdmData &dm, TdmLookUp &lookup, const QString &termText, const QString &thnKur, QWidget *parent)
    : QDialog(parent)
    , concentrations_(&dm.database(), QStringLiteral("qryKalenderKons"))
    , thnKur_(thnKur)
{
    setObjectName(QStringLiteral("frmEksportKalender"));
    setWindowTitle(QStringLiteral("Eksport Kalender"));
    auto *layout = new QVBoxLayout(this);
    auto *term
        = new QLabel(QStringLiteral("Semester %1, kurikulum %2").arg(termText, thnKur), this);
    term->setObjectName(QStringLiteral("lblSemester"));
    layout->addWidget(term);

    auto *box = new QGroupBox(QStringLiteral("Kalender untuk"), this);
    auto *boxLayout = new QVBoxLayout(box);
    scopes_ = new QButtonGroup(this);
    const std::pair<CalendarScope, const char *> captions[] = {
        { CalendarScope::Lecturer, "Dosen" },
        { CalendarScope::Room, "Ruangan" },
        { CalendarScope::StudentGroup, "Kelas mahasiswa" },
        { CalendarScope::Programme, "Program studi" },
    };
    for (const auto &c : captions) {
        auto *button = new QRadioButton(QString::fromLatin1(c.second), box);
        // Each button's id is the int value of its scope, which lets scope() turn checkedId
        // straight back into a CalendarScope.
        scopes_->addButton(button, int(c.first));
        boxLayout->addWidget(button);
    }
    // Lecturer is checked before idToggled is connected, so this sets the starting state without
    // running scopeChanged; the explicit call at the end of the constructor does that.
    scopes_->button(int(CalendarScope::Lecturer))->setChecked(true);
    layout->addWidget(box);

    auto lookupCombo = [this](QueryDataSet *list, const QString &key, const QStringList &shown) {
        auto *combo = new LookupCombo(this);
        combo->setList(list, key, shown);
        combo->setVisibleRows(15);
        combo->setMinimumWidth(360);
        return combo;
    };
    lkpDosen = lookupCombo(
        &lookup.qryDsn, QStringLiteral("TEACHERNUMBER"), { QStringLiteral("NAMADOSEN") });
    lkpRuang = lookupCombo(&lookup.qryRuang, QStringLiteral("KODERUANG"),
        { QStringLiteral("KODERUANG"), QStringLiteral("NAMARUANG"), QStringLiteral("KODELOKASI") });
    lkpProdi
        = lookupCombo(&lookup.qryPst, QStringLiteral("KODEPST"), { QStringLiteral("KODENAMA") });
    lkpKonsentrasi
        = lookupCombo(&concentrations_, QStringLiteral("KODEPST2"), { QStringLiteral("KODENAMA") });
    lkpKonsentrasi->setKeysTrimmed(true);
    edtAngkatan = new QLineEdit(this);
    // The mask "9999" limits the intake year to digits, at most four of them.
    edtAngkatan->setInputMask(QStringLiteral("9999"));
    keepCursorWithinTyped(edtAngkatan);
    edtKelas = new QLineEdit(this);
    edtKelas->setMaxLength(30);

    auto *form = new QFormLayout;
    auto addRow = [this, form](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        // The buddy sends the shortcut of each "&" caption to its field; the R of "&Ruang", for
        // example, moves focus to the room combo.
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(QStringLiteral("&Dosen"), lkpDosen);
    addRow(QStringLiteral("&Ruang"), lkpRuang);
    addRow(QStringLiteral("&Program Studi"), lkpProdi);
    addRow(QStringLiteral("&Konsentrasi"), lkpKonsentrasi);
    addRow(QStringLiteral("&Angkatan"), edtAngkatan);
    addRow(QStringLiteral("&Nama Kelas"), edtKelas);
    layout->addLayout(form);

    // What "Simpan..." waits for while it is disabled.
    waiting_ = new QLabel(this);
    waiting_->setObjectName(QStringLiteral("lblMenunggu"));
    waiting_->setWordWrap(true);
    layout->addWidget(waiting_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton()->setText(QStringLiteral("Simpan..."));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Batal"));
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // idToggled fires for the button turned off as well as for the one turned on. Only the one
    // turned on calls scopeChanged, so each switch runs it once.
    connect(scopes_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) scopeChanged();
    });
    // The programme combo has its own slot because choosing a programme also refills the
    // concentration list. The other combos and both text fields only re-check the choice.
    connect(lkpProdi, &LookupCombo::keyChosen, this, &CalendarExportDialog::programmeChosen);
    for (LookupCombo *combo : { lkpDosen, lkpRuang, lkpKonsentrasi })
        connect(combo, &LookupCombo::keyChosen, this, &CalendarExportDialog::updateOk);
    for (QLineEdit *edit : { edtAngkatan, edtKelas })
        connect(edit, &QLineEdit::textChanged, this, &CalendarExportDialog::updateOk);
    // Sets the fields and the button for the starting lecturer scope.
    scopeChanged();
}

QPushButton *CalendarExportDialog::okButton() const
{
    return buttons_->button(QDialogButtonBox::Ok);
}

QString CalendarExportDialog::waitingFor() const
{
    return waiting_->text();
}

QRadioButton *CalendarExportDialog::scopeButton(CalendarScope scope) const
{
    return qobject_cast<QRadioButton *>(scopes_->button(int(scope)));
}

CalendarScope CalendarExportDialog::scope() const
{
    return CalendarScope(scopes_->checkedId());
}

void CalendarExportDialog::scopeChanged()
{
    const CalendarScope s = scope();
    lkpDosen->setEnabled(s == CalendarScope::Lecturer);
    lkpRuang->setEnabled(s == CalendarScope::Room);
    const bool group = s == CalendarScope::StudentGroup;
    // The programme combo serves both the student-group and the programme scope, because a student
    // group is chosen within a programme.
    lkpProdi->setEnabled(group || s == CalendarScope::Programme);
    for (QWidget *w : std::initializer_list<QWidget *> { lkpKonsentrasi, edtAngkatan, edtKelas })
        w->setEnabled(group);
    updateOk();
}

void CalendarExportDialog::programmeChosen(const QString &kodePst)
{
    // The concentrations follow the programme; " - " (none) is chosen first.
    OpenSQL(concentrations_, classlists::concentrations(kodePst));
    lkpKonsentrasi->showKey(QStringLiteral("-"));
    updateOk();
}

CalendarChoice CalendarExportDialog::choice() const
{
    CalendarChoice c;
    c.scope = scope();
    c.thnKur = thnKur_;
    switch (c.scope) {
    case CalendarScope::Lecturer:
        c.code = lkpDosen->key();
        break;
    case CalendarScope::Room:
        c.code = lkpRuang->key();
        break;
    case CalendarScope::StudentGroup:
        c.kodePstk = lkpKonsentrasi->key().trimmed();
        c.tahunMsk = edtAngkatan->text().trimmed();
        c.namaKelas = edtKelas->text().trimmed();
        // A student group falls through to take the programme code as well, so its choice holds
        // the programme, concentration, intake and class name. Fields that belong to other scopes
        // stay empty.
        Q_FALLTHROUGH();
    case CalendarScope::Programme:
        c.code = lkpProdi->key();
        break;
    }
    return c;
}

void CalendarExportDialog::updateOk()
{
    // missing() is empty when the choice is complete; otherwise its text says what "Simpan..." is
    // waiting for.
    const QString missing = choice().missing();
    okButton()->setEnabled(missing.isEmpty());
    waiting_->setText(missing);
    // The label is hidden when nothing is missing, so it takes up no space then.
    waiting_->setVisible(!missing.isEmpty());
    okButton()->setToolTip(missing);
    okButton()->setAccessibleDescription(missing);
}

} // namespace kidora
