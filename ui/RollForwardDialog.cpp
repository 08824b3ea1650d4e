/*
 * Builds the dialog that copies classes from one term into another, with selectors for term, scope
 * and curriculum, check boxes for what the copies keep, and a read-only preview. Every change of a
 * selector or check box goes through choiceChanged, which disables Salin and shows either the
 * schedule layer's refusal or a prompt to preview. preview and write both read the current choice
 * through plan and pass it to the schedule layer under a wait cursor. Salin is enabled only by a
 * preview that finds classes to copy. runRollForward runs the dialog modally and reports whether
 * the shown term received classes.
 */
#include "ui/RollForwardDialog.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kidora {

namespace {
// A wait cursor while the statements run.
struct WaitCursor
{
    // Each WaitCursor is held in an inner block, so the cursor is restored as soon as the
    // statements end, before any message and on an early return.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
} // namespace

RollForwardDialog::RollForwardDialog(
    TdmData &dm, const QStringList &terms, const QString &currentTerm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("frmSalinJadwal"));
    setWindowTitle(QStringLiteral("Salin Jadwal"));
    cmbDari = new QComboBox(this);
    cmbDari->setObjectName(QStringLiteral("cmbDari"));
    cmbDari->addItems(terms);
    // The source starts at previousYearTerm of the shown term; findText gives -1 when that term is
    // not listed, which leaves the combo with no selection.
    cmbDari->setCurrentIndex(cmbDari->findText(previousYearTerm(currentTerm)));
    cmbKe = new QComboBox(this);
    cmbKe->setObjectName(QStringLiteral("cmbKe"));
    cmbKe->addItems(terms);
    cmbKe->setCurrentIndex(cmbKe->findText(currentTerm));
    cmbCakupan = new QComboBox(this);
    cmbCakupan->setObjectName(QStringLiteral("cmbCakupan"));
    fillScope();
    cmbKurikulum = new QComboBox(this);
    cmbKurikulum->setObjectName(QStringLiteral("cmbKurikulum"));
    // Empty data stands for each class's own curriculum; plan copies the data, so p.curriculum is
    // either empty or holds the year.
    cmbKurikulum->addItem(QStringLiteral("Kurikulum masing-masing kelas"), QString());
    for (const char *year : { "2024", "2018" })
        cmbKurikulum->addItem(QLatin1String(year), QLatin1String(year));

    auto *form = new QFormLayout;
    // The label is the field's buddy, so its & mnemonic focuses the field. The caption without &
    // becomes the accessible name, e.g. "&Dari Tahun-Smt" gives "Dari Tahun-Smt".
    auto addRow = [this, form](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        field->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        form->addRow(label, field);
    };
    addRow(QStringLiteral("&Dari Tahun-Smt"), cmbDari);
    addRow(QStringLiteral("&Ke Tahun-Smt"), cmbKe);
    addRow(QStringLiteral("&Cakupan"), cmbCakupan);
    addRow(QStringLiteral("K&urikulum"), cmbKurikulum);

    auto *keep = new QGroupBox(QStringLiteral("Yang ikut disalin"), this);
    chkDosen = new QCheckBox(QStringLiteral("D&osen"), keep);
    chkRuang = new QCheckBox(QStringLiteral("&Ruang"), keep);
    chkHariJam = new QCheckBox(QStringLiteral("&Hari dan jam"), keep);
    chkTahunMasuk = new QCheckBox(QStringLiteral("&Tahun masuk tetap (tidak digeser)"), keep);
    auto *keepLayout = new QVBoxLayout(keep);
    for (QCheckBox *box : { chkDosen, chkRuang, chkHariJam, chkTahunMasuk }) {
        // Every box starts checked except the intake-year one.
        box->setChecked(box != chkTahunMasuk);
        keepLayout->addWidget(box);
    }

    auto *previewCaption = new QLabel(QStringLiteral("&Pratinjau"), this);
    txtPratinjau = new QPlainTextEdit(this);
    txtPratinjau->setObjectName(QStringLiteral("txtPratinjau"));
    txtPratinjau->setReadOnly(true);
    txtPratinjau->setAccessibleName(QStringLiteral("Pratinjau"));
    txtPratinjau->setMinimumSize(560, 200);
    previewCaption->setBuddy(txtPratinjau);

    auto *buttons = new QDialogButtonBox(this);
    btnPratinjau
        = buttons->addButton(QStringLiteral("&Lihat Pratinjau"), QDialogButtonBox::ActionRole);
    btnPratinjau->setObjectName(QStringLiteral("btnPratinjau"));
    btnSalin = buttons->addButton(QStringLiteral("&Salin"), QDialogButtonBox::AcceptRole);
    btnSalin->setObjectName(QStringLiteral("btnSalin"));
    buttons->addButton(QStringLiteral("Tutup"), QDialogButtonBox::RejectRole);
    // Enter runs the preview, not the write.
    btnPratinjau->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(keep);
    layout->addWidget(previewCaption);
    layout->addWidget(txtPratinjau, 1);
    layout->addWidget(buttons);

    connect(btnPratinjau, &QPushButton::clicked, this, &RollForwardDialog::preview);
    connect(btnSalin, &QPushButton::clicked, this, [this] {
        if (write()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // These connections are made only after every widget exists: choiceChanged touches btnSalin
    // and the preview, and filling the combos above would otherwise call it too early.
    for (QComboBox *combo : { cmbDari, cmbKe, cmbCakupan, cmbKurikulum })
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RollForwardDialog::choiceChanged);
    for (QCheckBox *box : { chkDosen, chkRuang, chkHariJam, chkTahunMasuk })
        connect(box, &QCheckBox::toggled, this, &RollForwardDialog::choiceChanged);
    // Sets the starting state for the initial choice: Salin is disabled and either the prompt or a
    // refusal is shown.
    choiceChanged();
}

void RollForwardDialog::fillScope()
{
    // Empty data means no narrowing, so plan then leaves both faculty and programme unset.
    cmbCakupan->addItem(QStringLiteral("Semua kelas dalam cakupan pengguna"), QString());
    const Session &session = dm_.session();
    QueryDataSet list(&dm_.database(), QStringLiteral("qrySalinCakupan"));
    // A whole-institution user may narrow the copy to a faculty; every user
    // to a programme of the own scope.
    if (isWholeInstitution(session.group) && OpenSQL(list, statements::faculties())) {
        for (int r = 0; r < list.rowCount(); ++r) {
            const QString code = list.valueAt(r, QStringLiteral("FAK")).toString();
            // The item data is "F:" plus the faculty code, and plan reads it back.
            cmbCakupan->addItem(
                QStringLiteral("Fakultas %1 - %2")
                    .arg(code, list.valueAt(r, QStringLiteral("NAMAFAK3")).toString()),
                QStringLiteral("F:") + code);
        }
    }
    // The same data set is opened again, now for the programmes, whatever the user's group.
    if (OpenSQL(list, statements::programmes(session.group, dm_.context()))) {
        for (int r = 0; r < list.rowCount(); ++r)
            cmbCakupan->addItem(
                QStringLiteral("Prodi ") + list.valueAt(r, QStringLiteral("KODENAMA")).toString(),
                QStringLiteral("P:") + list.valueAt(r, QStringLiteral("KODEPST")).toString());
    }
}

RollForwardPlan RollForwardDialog::plan() const
{
    RollForwardPlan p;
    takeTerm(cmbDari->currentText(), &p.fromYear, &p.fromSemester);
    takeTerm(cmbKe->currentText(), &p.toYear, &p.toSemester);
    // The prefix picks the field: "F:" fills faculty and "P:" fills programme, with mid(2) cutting
    // the prefix off, e.g. "P:55201" gives programme "55201". The first item's empty data fills
    // neither.
    const QString scope = cmbCakupan->currentData().toString();
    if (scope.startsWith(QLatin1String("F:"))) p.faculty = scope.mid(2);
    if (scope.startsWith(QLatin1String("P:"))) p.programme = scope.mid(2);
    p.curriculum = cmbKurikulum->currentData().toString();
    p.keepLecturers = chkDosen->isChecked();
    p.keepRooms = chkRuang->isChecked();
    p.keepSlots = chkHariJam->isChecked();
    p.keepIntake = chkTahunMasuk->isChecked();
    return p;
}

void RollForwardDialog::choiceChanged()
{
    // "Salin" follows a preview of the choice as it stands.
    btnSalin->setEnabled(false);
    // A refusal of the plan as it stands replaces the prompt and also disables the preview.
    const QString refusal = rollForwardRefusal(dm_.session(), plan());
    txtPratinjau->setPlainText(refusal.isEmpty()
            ? QStringLiteral("Pilih \"Lihat Pratinjau\" untuk melihat kelas yang akan disalin.")
            : refusal);
    btnPratinjau->setEnabled(refusal.isEmpty());
}

bool RollForwardDialog::preview()
{
    const RollForwardPlan p = plan();
    RollForwardSummary summary;
    bool previewed = false;
    {
        WaitCursor wait;
        previewed = previewRollForward(dm_, p, &summary);
    }
    // On failure the summary is not shown, and Salin stays disabled from choiceChanged.
    if (!previewed) {
        txtPratinjau->setPlainText(QStringLiteral("Pratinjau gagal."));
        return false;
    }
    txtPratinjau->setPlainText(summary.text(p));
    // A preview with nothing to copy leaves Salin disabled, so a write needs at least one class to
    // copy.
    btnSalin->setEnabled(summary.copied > 0);
    if (summary.copied > 0) btnSalin->setFocus();
    return true;
}

bool RollForwardDialog::write()
{
    const RollForwardPlan p = plan();
    RollForwardSummary summary;
    QString batch;
    {
        WaitCursor wait;
        // On failure, write returns false, so the lambda does not accept; the dialog stays open
        // and writtenTerm_ keeps its earlier value.
        if (!rollForward(dm_, p, &summary, &batch)) return false;
    }
    // Set only after a successful write, built from the target year and semester.
    writtenTerm_ = termTextOf(p.toYear, p.toSemester);
    dm_.database().prompter()->info(
        QStringLiteral("%1 kelas disalin ke %2.").arg(summary.copied).arg(writtenTerm_));
    return true;
}

bool runRollForward(
    QWidget *parent, TdmData &dm, const QStringList &terms, const QString &currentTerm)
{
    RollForwardDialog dialog(dm, terms, currentTerm, parent);
    // True only when classes went into the term the caller shows; a copy into another term returns
    // false, because the shown lists are unchanged.
    return dialog.exec() == QDialog::Accepted && dialog.writtenTerm() == currentTerm;
}

} // namespace kidora
