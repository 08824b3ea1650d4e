/*
 * Creates the class form's controls, ties each one to a column of the qryKelas data set, and keeps
 * controls and row in step in both directions. User edits go through write, which puts the value
 * into the row only while the row is editing, or after starting the edit itself with auto edit,
 * and otherwise reloads the row. Data-set signals go through loadRow and loadField, which fill the
 * controls. loading_ is set around every fill and every write, so handlers that check it ignore
 * the signals these raise. Changes to programme, course and start period leave the form as
 * signals.
 */
#include "ui/pages/ClassForm.h"

#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/widgets/LookupCombo.h"
#include "ui/widgets/MaskedEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace kidora {

ClassForm::ClassForm(TdmData &dm, TdmLookUp &lookup, QWidget *parent)
    : QWidget(parent)
    , ds_(dm.qryKelas)
{
    // build must run first, because layOut and bind use the controls it creates; bind runs last,
    // so no data-set signal reaches loadRow before the controls and their layout exist.
    build(dm, lookup);
    layOut();
    bind();
}

void ClassForm::build(TdmData &dm, TdmLookUp &lookup)
{
    lblTahun = new QLabel(this);
    lblSemester = new QLabel(this);
    edtMaksMhs = new QLineEdit(this);
    // Up to four digits, and the empty text is also accepted, so the maximum number of students
    // typed stays between 0 and 9999.
    edtMaksMhs->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    edtKelas = new QLineEdit(this);
    edtKelas->setMaxLength(30);
    edtAngkatan = new QLineEdit(this);
    // The mask "9999" asks for four digits for the intake year.
    edtAngkatan->setInputMask(QStringLiteral("9999"));
    keepCursorWithinTyped(edtAngkatan);
    cmbKet = new QComboBox(this);
    // Editable with one suggested item, so any remark of up to 50 characters can be typed as well
    // as PRAKTIKUM.
    cmbKet->setEditable(true);
    cmbKet->addItem(QStringLiteral("PRAKTIKUM"));
    cmbKet->lineEdit()->setMaxLength(50);
    cmbJenisKelas = new QComboBox(this);
    // showField selects by findText, so a stored KELASTIPE that matches neither item gives index
    // -1 and an empty selection.
    cmbJenisKelas->addItems({ QStringLiteral("Reguler"), QStringLiteral("Internasional") });
    buildLookups(dm, lookup);
    spnJmlJam = new QSpinBox(this);
    // At least one period; showField raises a stored 0 or negative count to 1 so it fits this
    // range.
    spnJmlJam->setRange(1, 15);
    spnJmlJam->setAccessibleName(QStringLiteral("Jumlah jam"));
    spnJmlJam->setToolTip(QStringLiteral("Jumlah jam"));
    chkMBKM = new QCheckBox(QStringLiteral("MBKM"), this);
    chkMBKM->setToolTip(QStringLiteral("Dicentang jika kelas MBKM"));
    chkPPG = new QCheckBox(QStringLiteral("PPG"), this);
    chkPPG->setToolTip(QStringLiteral("Dicentang jika kelas PPG"));
    chkKerjasama = new QCheckBox(QStringLiteral("Kerjasama"), this);
    chkKerjasama->setToolTip(QStringLiteral("Dicentang jika kelas Kerjasama"));
    rbTidakShare = new QRadioButton(QStringLiteral("Tidak Share"), this);
    rbShareTertentu = new QRadioButton(QStringLiteral("Share Ke Prodi Tertentu"), this);
    rbShareTertentu->setToolTip(
        QStringLiteral("dipilih hanya jika MK ini bisa dikontrak prodi lain, isi Prodi "
                       "ditab share ke Program Studi"));
    rbShareSemua = new QRadioButton(QStringLiteral("Share Ke Semua Prodi"), this);
    rbShareSemua->setToolTip(
        QStringLiteral("dipilih hanya jika MK ini bisa dikontrak oleh semua prodi"));
}

void ClassForm::buildLookups(TdmData &dm, TdmLookUp &lookup)
{
    // Each drop-down made here is filled from a list keyed by one column and shows the named
    // columns, with the given number of rows open.
    auto lookupCombo
        = [this](QueryDataSet *list, const QString &key, const QStringList &shown, int rows) {
              auto *combo = new LookupCombo(this);
              combo->setList(list, key, shown);
              combo->setVisibleRows(rows);
              return combo;
          };
    lkpProdi = lookupCombo(&lookup.qryPst, "KODEPST", { "KODENAMA" }, 10);
    lkpKonsentrasi = lookupCombo(&lookup.qryPstKons, "KODEPST2", { "KODENAMA" }, 10);
    lkpKonsentrasi->setKeysTrimmed(true);
    lkpMK = lookupCombo(&lookup.qryMKKur, "COURSECODE", { "NAMASKS" }, 15);
    lkpDosen = lookupCombo(&lookup.qryDsn, "TEACHERNUMBER", { "NAMADOSEN" }, 15);
    // All four lecturer drop-downs read the same list, qryDsn; bind ties each one to its own
    // column.
    lkpDosen2 = lookupCombo(&lookup.qryDsn, "TEACHERNUMBER", { "NAMADOSEN" }, 15);
    lkpDosen3 = lookupCombo(&lookup.qryDsn, "TEACHERNUMBER", { "NAMADOSEN" }, 15);
    lkpDosen4 = lookupCombo(&lookup.qryDsn, "TEACHERNUMBER", { "NAMADOSEN" }, 15);
    lkpRuang = new LookupCombo(this);
    lkpRuang->setListColumns(&lookup.qryRuang, "KODERUANG",
        { "KODERUANG", "NAMARUANG", "KODELOKASI" },
        { { "KODERUANG", "Kode" }, { "NAMARUANG", "Nama" }, { "KAPASITAS", "Kap." },
            { "KODELOKASI", "Gedung" }, { "LANTAI", "Lantai" }, { "KETERANGAN", "Keterangan" } });
    lkpRuang->setVisibleRows(15);
    lkpHari = lookupCombo(&lookup.qryHariNama, "KODEHR", { "NAMAHR" }, 10);
    // The start period reads dm's qryHariJamTDet, while the end period reads lookup's data set of
    // the same name.
    lkpJam1 = lookupCombo(&dm.qryHariJamTDet, "JAMKE", { "JAM1" }, 10);
    lkpJam2 = lookupCombo(&lookup.qryHariJamTDet, "JAMKE", { "JAM2" }, 10);
}

void ClassForm::bind()
{
    // Each bindLookup and bindText call also records the control in controls_, which control,
    // lookup and textField search by column name.
    bindLookup(lkpProdi, QStringLiteral("KODEPST"));
    bindLookup(lkpKonsentrasi, QStringLiteral("KODEPSTK"));
    bindLookup(lkpMK, QStringLiteral("KODEMK"));
    bindLookup(lkpDosen, QStringLiteral("KODEDSN"));
    bindLookup(lkpDosen2, QStringLiteral("KODEDSN2"));
    bindLookup(lkpDosen3, QStringLiteral("KODEDSN3"));
    bindLookup(lkpDosen4, QStringLiteral("KODEDSN4"));
    bindLookup(lkpRuang, QStringLiteral("KODERUANG"));
    bindLookup(lkpHari, QStringLiteral("KODEHR"));
    bindLookup(lkpJam1, QStringLiteral("JAM1"));
    bindLookup(lkpJam2, QStringLiteral("JAM2"));
    bindText(edtKelas, QStringLiteral("NAMAKELAS"), true);
    bindText(edtMaksMhs, QStringLiteral("JMLMHS"), true);
    bindText(edtAngkatan, QStringLiteral("TAHUNMSK"), false);
    // KET and JMLJAM are recorded only so that control() can find them; their writes are wired in
    // bindChoices.
    controls_.insert(QStringLiteral("KET"), cmbKet);
    controls_.insert(QStringLiteral("JMLJAM"), spnJmlJam);
    bindChoices();
    bindLecturerClearing();
    // Moving to another row, or reloading the set, refills every control.
    connect(&ds_, &QueryDataSet::currentRowChanged, this, &ClassForm::loadRow);
    connect(&ds_, &QueryDataSet::resetDone, this, &ClassForm::loadRow);
    // A change to the current row reloads it, unless the change came from this form's own write,
    // which runs with loading_ set.
    connect(&ds_, &QueryDataSet::rowChanged, this, [this](int row) {
        if (row == ds_.currentRow() && !loading_) loadRow();
    });
    // A field written by anything but this form (an offer, the end period, an
    // undo, a rule) shows at once; what the form writes itself is already shown.
    connect(&ds_, &QueryDataSet::valueChanged, this, [this](int row, int column) {
        if (row == ds_.currentRow() && !loading_)
            loadField(ds_.fieldNames().value(column).toUpper());
    });
}

// The drop-downs without a list, the periods, the ticks and the share options.
void ClassForm::bindChoices()
{
    connect(cmbKet, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!loading_) write(QStringLiteral("KET"), text);
    });
    connect(cmbJenisKelas, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!loading_) write(QStringLiteral("KELASTIPE"), text);
    });
    connect(spnJmlJam, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        // Only a write that succeeded announces the new period count; a refused write has already
        // reloaded the spin box.
        if (!loading_ && write(QStringLiteral("JMLJAM"), value)) emit startPeriodChanged();
    });
    for (auto pair :
        { qMakePair(chkMBKM, QStringLiteral("MBKM")), qMakePair(chkPPG, QStringLiteral("PPG")),
            qMakePair(chkKerjasama, QStringLiteral("KERJASAMA")) }) {
        QCheckBox *box = pair.first;
        const QString column = pair.second;
        connect(box, &QCheckBox::toggled, this, [this, column](bool on) {
            // Ticks are stored as 1 or 0; showField reads any nonzero value as ticked.
            if (!loading_) write(column, on ? 1 : 0);
        });
    }
    for (QRadioButton *radio : { rbTidakShare, rbShareTertentu, rbShareSemua })
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button being turned on reports, so one switch of option emits once, not
            // twice. The choice is not written to the row here.
            if (on && !loading_) emit shareChoiceChanged();
        });
}

// "Hapus" on the second to fourth lecturer empties it, only while editing.
void ClassForm::bindLecturerClearing()
{
    for (auto pair : { qMakePair(lkpDosen2, QStringLiteral("KODEDSN2")),
             qMakePair(lkpDosen3, QStringLiteral("KODEDSN3")),
             qMakePair(lkpDosen4, QStringLiteral("KODEDSN4")) }) {
        LookupCombo *combo = pair.first;
        const QString column = pair.second;
        combo->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(combo, &QWidget::customContextMenuRequested, this,
            [this, combo, column](const QPoint &at) {
                QMenu menu;
                QAction *hapus = menu.addAction(QStringLiteral("Hapus"));
                // The lecturer is cleared only when Hapus was picked and the row is editing.
                // setValue goes straight to the data set, not through write, so auto edit never
                // starts an edit from this menu.
                if (menu.exec(combo->mapToGlobal(at)) == hapus && ds_.isEditing()) {
                    ds_.setValue(column, QString());
                    combo->showKey(QString());
                }
            });
    }
}

void ClassForm::bindLookup(LookupCombo *combo, const QString &column)
{
    controls_.insert(column, combo);
    connect(combo, &LookupCombo::keyChosen, this, [this, column](const QString &key) {
        // A refused write has already reloaded the row, so no follow-up signal is sent.
        if (!write(column, key)) return;
        if (column == QLatin1String("KODEPST"))
            emit programmeChanged(key);
        else if (column == QLatin1String("KODEMK"))
            emit courseChanged();
        else if (column == QLatin1String("JAM1"))
            emit startPeriodChanged();
    });
}

void ClassForm::bindText(QLineEdit *edit, const QString &column, bool upper)
{
    controls_.insert(column, edit);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, column, upper](const QString &text) {
        // Columns bound with upper set keep their spaces but are upper-cased; the others keep
        // their case but are trimmed. For example, "ti a " is stored as "TI A ", and " 2021 " as
        // "2021".
        const QString value = upper ? text.toUpper() : text.trimmed();
        // setText would move the cursor to the end, so its position is saved and put back. The box
        // is rewritten only when the case actually changed.
        if (upper && value != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(value);
            edit->setCursorPosition(cursor);
        }
        write(column, value);
    });
}

bool ClassForm::write(const QString &column, const QVariant &value)
{
    if (!ds_.isEditing()) {
        // Without auto edit, or when edit() fails, the value is dropped and the control shows the
        // row's value again.
        if (!autoEdit_ || !ds_.edit()) {
            loadRow(); // the row is only shown: put the control back
            return false;
        }
    }
    // loading_ is held so that the valueChanged and rowChanged this raises do not reload the
    // control the user is typing in.
    loading_ = true;
    ds_.setValue(column, value);
    loading_ = false;
    return true;
}

void ClassForm::loadRow()
{
    // Every field is filled while loading_ is set, so the controls' change handlers that check it
    // write nothing back.
    loading_ = true;
    lblTahun->setText(ds_.text(QStringLiteral("THNAJAR")));
    lblSemester->setText(ds_.text(QStringLiteral("SMTAJAR")));
    // KODEPST and KODEPSTK are not in this list; loadField shows them after the loop.
    for (const char *column : { "JMLMHS", "NAMAKELAS", "TAHUNMSK", "KET", "KELASTIPE", "KODEMK",
             "KODEDSN", "KODEDSN2", "KODEDSN3", "KODEDSN4", "KODERUANG", "KODEHR", "JAM1", "JAM2",
             "JMLJAM", "MBKM", "PPG", "KERJASAMA" })
        showField(QString::fromLatin1(column));
    loading_ = false;
    // The dependent lists follow the programme of the row shown.
    loadField(QStringLiteral("KODEPST"));
}

void ClassForm::loadField(const QString &column)
{
    if (column == QLatin1String("KODEPST") || column == QLatin1String("KODEPSTK")) {
        const QString programme = ds_.text(QStringLiteral("KODEPST"));
        // programmeChanged goes out only when the row's programme differs from the drop-down's
        // current key, so moving between two rows of the same programme sends nothing.
        const bool programmeMoved = lkpProdi->key() != programme;
        lkpProdi->showKey(programme);
        if (programmeMoved) emit programmeChanged(programme);
        lkpKonsentrasi->showKey(ds_.text(QStringLiteral("KODEPSTK")));
        return;
    }
    // The caller's loading_ is restored rather than cleared, so a call made inside loadRow or
    // write does not end that caller's guard early.
    const bool wasLoading = loading_;
    loading_ = true;
    showField(column);
    loading_ = wasLoading;
}

void ClassForm::showField(const QString &column)
{
    const QString value = ds_.text(column);
    if (LookupCombo *combo = lookup(column)) {
        combo->showKey(value);
    } else if (QLineEdit *edit = textField(column)) {
        // An unchanged text is left alone, so the cursor and selection of a box being typed in
        // stay where they are.
        if (edit->text() == value) return;
        edit->setText(value);
    } else if (column == QLatin1String("KET")) {
        cmbKet->setEditText(value);
    } else if (column == QLatin1String("KELASTIPE")) {
        cmbJenisKelas->setCurrentIndex(cmbJenisKelas->findText(value));
    } else if (column == QLatin1String("JMLJAM")) {
        // A stored 0 or empty value shows as 1, the spin box's minimum.
        spnJmlJam->setValue(qMax(1, ds_.integer(column)));
    } else if (column == QLatin1String("MBKM")) {
        chkMBKM->setChecked(ds_.integer(column) != 0);
    } else if (column == QLatin1String("PPG")) {
        chkPPG->setChecked(ds_.integer(column) != 0);
    } else if (column == QLatin1String("KERJASAMA")) {
        chkKerjasama->setChecked(ds_.integer(column) != 0);
    }
}

LookupCombo *ClassForm::lookup(const QString &column) const
{
    // qobject_cast gives null when the column has no control or its control is of another kind;
    // for example, lookup("NAMAKELAS") gives null because that control is a text box.
    return qobject_cast<LookupCombo *>(control(column));
}

QLineEdit *ClassForm::textField(const QString &column) const
{
    return qobject_cast<QLineEdit *>(control(column));
}

QString ClassForm::shownText(const QString &column) const
{
    const LookupCombo *combo = lookup(column);
    // Empty for a column whose control is not a drop-down, or that has no control.
    return combo ? combo->shownText() : QString();
}

void ClassForm::showKey(const QString &column, const QString &key)
{
    // Changes only what the drop-down shows; the row keeps its value.
    if (LookupCombo *combo = lookup(column)) combo->showKey(key);
}

int ClassForm::periods() const
{
    return spnJmlJam->value();
}

void ClassForm::setPeriods(int periods)
{
    spnJmlJam->setValue(periods);
}

ClassForm::Share ClassForm::shareChoice() const
{
    // Checked in order; Share::None comes back when no button is on.
    if (rbTidakShare->isChecked()) return Share::NotShared;
    if (rbShareTertentu->isChecked()) return Share::SharedWithChosen;
    if (rbShareSemua->isChecked()) return Share::SharedWithAll;
    return Share::None;
}

void ClassForm::setShareChoice(Share choice)
{
    switch (choice) {
    case Share::NotShared:
        // Turning a button on from code emits shareChoiceChanged, just as a click does, unless
        // loading_ is set.
        rbTidakShare->setChecked(true);
        break;
    case Share::SharedWithChosen:
        rbShareTertentu->setChecked(true);
        break;
    case Share::SharedWithAll:
        rbShareSemua->setChecked(true);
        break;
    case Share::None:
        // None leaves whichever button is on still on.
        break;
    }
}

void ClassForm::setShareChoiceEnabled(bool enabled)
{
    // Only enables or disables the buttons; the checked option stays as it is.
    for (QRadioButton *radio : { rbTidakShare, rbShareTertentu, rbShareSemua })
        radio->setEnabled(enabled);
}

} // namespace kidora
