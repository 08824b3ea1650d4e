#pragma once

#include "schedule/ClassEditorView.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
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
// qryKelas. It loads the row when the data set moves or changes, shows again
// any single field written into the row by another hand, and writes
// what the user changes into the row, but only while the row is being edited
// or inserted (or, with "Auto Edit", after starting the edit itself).
class ClassForm : public QWidget
{
    Q_OBJECT
public:
    using Share = ClassEditorView::Share;

    ClassForm(TdmData &dm, TdmLookUp &lookup, QWidget *parent = nullptr);

    void loadRow();
    // Shows one column of the current row again (it was written elsewhere).
    void loadField(const QString &column);
    void setAutoEdit(bool on) { autoEdit_ = on; }

    // The control of a column (for focus requests), or null.
    QWidget *control(const QString &column) const { return controls_.value(column); }
    // The drop-down or the text box of a column, or null.
    LookupCombo *lookup(const QString &column) const;
    QLineEdit *textField(const QString &column) const;
    // What the drop-down of a column shows, and showing a key in it without
    // writing it into the row.
    QString shownText(const QString &column) const;
    void showKey(const QString &column, const QString &key);
    // The number of periods beside the course ("JMLJAM").
    int periods() const;
    void setPeriods(int periods);
    // The share option: shown for the row, changeable only while editing.
    Share shareChoice() const;
    void setShareChoice(Share choice);
    void setShareChoiceEnabled(bool enabled);

signals:
    void programmeChanged(const QString &kodePst);
    void courseChanged();
    void startPeriodChanged();
    void shareChoiceChanged();

private:
    void build(TdmData &dm, TdmLookUp &lookup);
    void buildLookups(TdmData &dm, TdmLookUp &lookup);
    void layOut();
    void layOutFields(QGridLayout *grid);
    void layOutPeriodsAndShare(QGridLayout *grid, int row);
    void orderTabs();
    void bind();
    void bindChoices();
    void bindLecturerClearing();
    // Puts a value into the row; false (and the control reloaded) when the
    // row may not be changed now.
    bool write(const QString &column, const QVariant &value);
    // Puts the row's value of a column into its control (loading_ set by the caller).
    void showField(const QString &column);
    void bindLookup(LookupCombo *combo, const QString &column);
    void bindText(QLineEdit *edit, const QString &column, bool upper);

    QueryDataSet &ds_;
    QHash<QString, QWidget *> controls_;
    bool loading_ = false;
    bool autoEdit_ = false;

    QLabel *lblTahun, *lblSemester;
    QLineEdit *edtMaksMhs, *edtKelas, *edtAngkatan;
    QComboBox *cmbKet, *cmbJenisKelas;
    LookupCombo *lkpProdi, *lkpKonsentrasi, *lkpMK, *lkpDosen, *lkpDosen2, *lkpDosen3, *lkpDosen4,
        *lkpRuang, *lkpHari, *lkpJam1, *lkpJam2;
    QSpinBox *spnJmlJam;
    QCheckBox *chkMBKM, *chkPPG, *chkKerjasama;
    QRadioButton *rbTidakShare, *rbShareTertentu, *rbShareSemua;
};

} // namespace kidora
