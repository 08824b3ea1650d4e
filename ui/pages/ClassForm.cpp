#include "ui/pages/ClassForm.h"

#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/widgets/LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace kidora {

namespace {
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    if (qobject_cast<QLabel *>(buddy)) {
        // A value shown in a label reads as its text; the caption describes it.
        buddy->setAccessibleDescription(text);
        return label;
    }
    buddy->setAccessibleName(text);
    // An editable drop-down's text field is a control of its own to a screen reader.
    if (auto *combo = qobject_cast<QComboBox *>(buddy); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(text);
    return label;
}
} // namespace

ClassForm::ClassForm(TdmData &dm, TdmLookUp &lookup, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , ds_(dm.qryKelas)
{
    lblTahun = new QLabel(this);
    lblSemester = new QLabel(this);
    edtMaksMhs = new QLineEdit(this);
    edtMaksMhs->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    edtKelas = new QLineEdit(this);
    edtKelas->setMaxLength(30);
    edtAngkatan = new QLineEdit(this);
    edtAngkatan->setInputMask(QStringLiteral("9999"));
    cmbKet = new QComboBox(this);
    cmbKet->setEditable(true);
    cmbKet->addItem(QStringLiteral("PRAKTIKUM"));
    cmbKet->lineEdit()->setMaxLength(50);
    cmbJenisKelas = new QComboBox(this);
    cmbJenisKelas->addItems({ QStringLiteral("Reguler"), QStringLiteral("Internasional") });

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
    lkpJam1 = lookupCombo(&dm.qryHariJamTDet, "JAMKE", { "JAM1" }, 10);
    lkpJam2 = lookupCombo(&lookup.qryHariJamTDet, "JAMKE", { "JAM2" }, 10);
    spnJmlJam = new QSpinBox(this);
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

    // Layout: two columns of captioned fields, in the order the user fills them.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    auto add = [&](int column, const QString &text, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(caption(text, field, this), row, column * 3);
        if (extra) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(field, 1);
            pair->addWidget(extra);
            grid->addLayout(pair, row, column * 3 + 1);
        } else {
            grid->addWidget(field, row, column * 3 + 1);
        }
    };
    add(0, QStringLiteral("Program Studi"), lkpProdi);
    add(1, QStringLiteral("Tahun"), lblTahun);
    ++row;
    add(0, QStringLiteral("Konsentrasi"), lkpKonsentrasi);
    add(1, QStringLiteral("Semester"), lblSemester);
    ++row;
    add(0, QStringLiteral("Mata Kuliah"), lkpMK, spnJmlJam);
    add(1, QStringLiteral("Kelas"), edtKelas);
    ++row;
    add(0, QStringLiteral("Dosen"), lkpDosen);
    add(1, QStringLiteral("Angkatan"), edtAngkatan);
    ++row;
    add(0, QStringLiteral("Dosen 2"), lkpDosen2);
    add(1, QStringLiteral("Maks. Mhs."), edtMaksMhs);
    ++row;
    add(0, QStringLiteral("Ruang"), lkpRuang);
    add(1, QStringLiteral("Ket."), cmbKet);
    ++row;
    add(0, QStringLiteral("Hari"), lkpHari);
    add(1, QStringLiteral("Jenis Kelas"), cmbJenisKelas);
    ++row;
    auto *jam2Caption = caption(QStringLiteral(" - "), lkpJam2, this);
    lkpJam2->setAccessibleName(QStringLiteral("Jam sampai"));
    lkpJam2->lineEdit()->setAccessibleName(QStringLiteral("Jam sampai"));
    auto *periods = new QHBoxLayout;
    periods->addWidget(lkpJam1, 1);
    periods->addWidget(jam2Caption);
    periods->addWidget(lkpJam2, 1);
    grid->addWidget(caption(QStringLiteral("Jam"), lkpJam1, this), row, 0);
    lkpJam1->setAccessibleName(QStringLiteral("Jam dari"));
    lkpJam1->lineEdit()->setAccessibleName(QStringLiteral("Jam dari"));
    grid->addLayout(periods, row, 1);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(chkMBKM);
    ticks->addWidget(chkPPG);
    ticks->addWidget(chkKerjasama);
    ticks->addStretch();
    grid->addLayout(ticks, row, 4);
    ++row;
    auto *hidden1 = caption(QStringLiteral("Dosen 3"), lkpDosen3, this);
    auto *hidden2 = caption(QStringLiteral("Dosen 4"), lkpDosen4, this);
    for (QWidget *w : { static_cast<QWidget *>(hidden1), static_cast<QWidget *>(hidden2),
             static_cast<QWidget *>(lkpDosen3), static_cast<QWidget *>(lkpDosen4) })
        w->hide();
    auto *share = new QGroupBox(this);
    share->setAccessibleName(QStringLiteral("Share"));
    auto *shareLayout = new QHBoxLayout(share);
    shareLayout->setContentsMargins(6, 2, 6, 2);
    shareLayout->addWidget(rbTidakShare);
    shareLayout->addWidget(rbShareTertentu);
    shareLayout->addWidget(rbShareSemua);
    grid->addWidget(share, row, 0, 1, 5);
    // The free width goes to the long names on the left (programmes, courses,
    // lecturers, rooms); the right column holds short values and keeps a
    // width that fits them.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 0);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (QWidget *field : { static_cast<QWidget *>(edtKelas), static_cast<QWidget *>(cmbKet),
             static_cast<QWidget *>(cmbJenisKelas) })
        field->setMaximumWidth(em * 11);
    edtAngkatan->setMaximumWidth(em * 6);
    edtMaksMhs->setMaximumWidth(em * 6);
    grid->setColumnMinimumWidth(2, 12);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);

    // Tab order follows the form: the left column top to bottom, then the right.
    QWidget *order[] = { lkpProdi, lkpKonsentrasi, lkpMK, spnJmlJam, lkpDosen, lkpDosen2, lkpRuang,
        lkpHari, lkpJam1, lkpJam2, edtKelas, edtAngkatan, edtMaksMhs, cmbKet, cmbJenisKelas,
        chkMBKM, chkPPG, chkKerjasama, rbTidakShare, rbShareTertentu, rbShareSemua };
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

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
    controls_.insert(QStringLiteral("KET"), cmbKet);
    controls_.insert(QStringLiteral("JMLJAM"), spnJmlJam);
    connect(cmbKet, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!loading_) write(QStringLiteral("KET"), text);
    });
    connect(cmbJenisKelas, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!loading_) write(QStringLiteral("KELASTIPE"), text);
    });
    connect(spnJmlJam, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) {
        if (!loading_ && write(QStringLiteral("JMLJAM"), value)) emit startPeriodChanged();
    });
    for (auto pair :
        { qMakePair(chkMBKM, QStringLiteral("MBKM")), qMakePair(chkPPG, QStringLiteral("PPG")),
            qMakePair(chkKerjasama, QStringLiteral("KERJASAMA")) }) {
        QCheckBox *box = pair.first;
        const QString column = pair.second;
        connect(box, &QCheckBox::toggled, this, [this, column](bool on) {
            if (!loading_) write(column, on ? 1 : 0);
        });
    }
    for (QRadioButton *radio : { rbTidakShare, rbShareTertentu, rbShareSemua })
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !loading_) emit shareChoiceChanged();
        });
    // "Hapus" on the second to fourth lecturer empties it, only while editing.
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
                if (menu.exec(combo->mapToGlobal(at)) == hapus && ds_.isEditing()) {
                    ds_.setValue(column, QString());
                    combo->showKey(QString());
                }
            });
    }
    connect(&ds_, &QueryDataSet::currentRowChanged, this, &ClassForm::loadRow);
    connect(&ds_, &QueryDataSet::resetDone, this, &ClassForm::loadRow);
    connect(&ds_, &QueryDataSet::rowChanged, this, [this](int row) {
        if (row == ds_.currentRow() && !loading_) loadRow();
    });
}

void ClassForm::bindLookup(LookupCombo *combo, const QString &column)
{
    controls_.insert(column, combo);
    connect(combo, &LookupCombo::keyChosen, this, [this, combo, column](const QString &key) {
        if (!write(column, key)) return;
        if (column == QLatin1String("KODEPST"))
            emit programmeChanged(key);
        else if (column == QLatin1String("KODEMK"))
            emit courseChanged();
        else if (column == QLatin1String("JAM1"))
            emit startPeriodChanged();
        else if (column == QLatin1String("KODERUANG"))
            emit roomChanged(key);
        Q_UNUSED(combo);
    });
}

void ClassForm::bindText(QLineEdit *edit, const QString &column, bool upper)
{
    controls_.insert(column, edit);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, column, upper](const QString &text) {
        const QString value = upper ? text.toUpper() : text.trimmed();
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
        if (!autoEdit_ || !ds_.edit()) {
            loadRow(); // the row is only shown: put the control back
            return false;
        }
    }
    loading_ = true;
    ds_.setValue(column, value);
    loading_ = false;
    return true;
}

void ClassForm::loadRow()
{
    loading_ = true;
    auto text = [this](const char *column) { return ds_.text(QString::fromLatin1(column)); };
    lblTahun->setText(text("THNAJAR"));
    lblSemester->setText(text("SMTAJAR"));
    edtMaksMhs->setText(text("JMLMHS"));
    edtKelas->setText(text("NAMAKELAS"));
    edtAngkatan->setText(text("TAHUNMSK"));
    edtAngkatan->setCursorPosition(0); // a masked box takes typing from its first place
    cmbKet->setEditText(text("KET"));
    cmbJenisKelas->setCurrentIndex(cmbJenisKelas->findText(text("KELASTIPE")));
    const QString programme = text("KODEPST");
    const bool programmeMoved = lkpProdi->key() != programme;
    lkpProdi->showKey(programme);
    lkpMK->showKey(text("KODEMK"));
    lkpDosen->showKey(text("KODEDSN"));
    lkpDosen2->showKey(text("KODEDSN2"));
    lkpDosen3->showKey(text("KODEDSN3"));
    lkpDosen4->showKey(text("KODEDSN4"));
    lkpRuang->showKey(text("KODERUANG"));
    lkpHari->showKey(text("KODEHR"));
    lkpJam1->showKey(text("JAM1"));
    lkpJam2->showKey(text("JAM2"));
    spnJmlJam->setValue(qMax(1, ds_.integer(QStringLiteral("JMLJAM"))));
    chkMBKM->setChecked(ds_.integer(QStringLiteral("MBKM")) != 0);
    chkPPG->setChecked(ds_.integer(QStringLiteral("PPG")) != 0);
    chkKerjasama->setChecked(ds_.integer(QStringLiteral("KERJASAMA")) != 0);
    loading_ = false;
    // The dependent lists follow the programme of the row shown.
    if (programmeMoved) emit programmeChanged(programme);
    lkpKonsentrasi->showKey(text("KODEPSTK"));
}

} // namespace kidora
