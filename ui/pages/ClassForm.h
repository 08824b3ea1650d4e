#pragma once

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kidora {

class LookupCombo;
class QueryDataSet;
class TdmData;
class TdmLookUp;

// The form of the class row in focus: every control bound to a column of
// qryKelas. It loads the row when the data set moves or changes and writes
// what the user changes into the row, but only while the row is being edited
// or inserted (or, with "Auto Edit", after starting the edit itself).
class ClassForm : public QWidget
{
    Q_OBJECT
public:
    ClassForm(TdmData &dm, TdmLookUp &lookup, QWidget *parent = nullptr);

    void loadRow();
    void setAutoEdit(bool on) { autoEdit_ = on; }
    // The control of a column (for focus requests), or null.
    QWidget *control(const QString &column) const { return controls_.value(column); }

    QLabel *lblTahun, *lblSemester;
    QLineEdit *edtMaksMhs, *edtKelas, *edtAngkatan;
    QComboBox *cmbKet, *cmbJenisKelas;
    LookupCombo *lkpProdi, *lkpKonsentrasi, *lkpMK, *lkpDosen, *lkpDosen2, *lkpDosen3, *lkpDosen4,
        *lkpRuang, *lkpHari, *lkpJam1, *lkpJam2;
    QSpinBox *spnJmlJam;
    QCheckBox *chkMBKM, *chkPPG, *chkKerjasama;
    QRadioButton *rbTidakShare, *rbShareTertentu, *rbShareSemua;

signals:
    void programmeChanged(const QString &kodePst);
    void courseChanged();
    void startPeriodChanged();
    void roomChanged(const QString &room);
    void shareChoiceChanged();

private:
    // Puts a value into the row; false (and the control reloaded) when the
    // row may not be changed now.
    bool write(const QString &column, const QVariant &value);
    void bindLookup(LookupCombo *combo, const QString &column);
    void bindText(QLineEdit *edit, const QString &column, bool upper);

    TdmData &dm_;
    QueryDataSet &ds_;
    QHash<QString, QWidget *> controls_;
    bool loading_ = false;
    bool autoEdit_ = false;
};

} // namespace kidora
