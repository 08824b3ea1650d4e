#include "ui/pages/ClassForm.h"

#include "db/QueryDataSet.h"
#include "ui/widgets/LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

// Where the class form's fields stand, their captions and the tab order.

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

// Two columns of captioned fields, in the order the user fills them.
void ClassForm::layOut()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    layOutFields(grid);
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
    orderTabs();
}

void ClassForm::layOutFields(QGridLayout *grid)
{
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
    layOutPeriodsAndShare(grid, row);
}

// The periods from and to with the class kinds beside them, the share
// options below; the third and fourth lecturer are kept but never shown.
void ClassForm::layOutPeriodsAndShare(QGridLayout *grid, int row)
{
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
}

// Tab order follows the form: the left column top to bottom, then the right.
void ClassForm::orderTabs()
{
    QWidget *order[] = { lkpProdi, lkpKonsentrasi, lkpMK, spnJmlJam, lkpDosen, lkpDosen2, lkpRuang,
        lkpHari, lkpJam1, lkpJam2, edtKelas, edtAngkatan, edtMaksMhs, cmbKet, cmbJenisKelas,
        chkMBKM, chkPPG, chkKerjasama, rbTidakShare, rbShareTertentu, rbShareSemua };
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

} // namespace kidora
