#pragma once

#include "db/QueryDataSet.h"
#include "schedule/CalendarSelection.h"

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kidora {

class LookupCombo;
class TdmData;
class TdmLookUp;

// "Eksport Kalender": whose week to export (lecturer, room, student group or
// programme) with the usual lookups. The term and curriculum are the main
// window's; the file is chosen after this dialog.
class CalendarExportDialog : public QDialog
{
    Q_OBJECT
public:
    CalendarExportDialog(TdmData &dm, TdmLookUp &lookup, const QString &termText,
        const QString &thnKur, QWidget *parent = nullptr);

    // The choice as filled in, with the curriculum year of the main window.
    CalendarChoice choice() const;

    QRadioButton *scopeButton(CalendarScope scope) const;
    LookupCombo *lecturerCombo() const { return lkpDosen; }
    LookupCombo *roomCombo() const { return lkpRuang; }
    LookupCombo *programmeCombo() const { return lkpProdi; }
    LookupCombo *concentrationCombo() const { return lkpKonsentrasi; }
    QLineEdit *intakeEdit() const { return edtAngkatan; }
    QLineEdit *classNameEdit() const { return edtKelas; }
    QPushButton *okButton() const;
    // What the disabled "Simpan..." waits for ("" when it is enabled).
    QString waitingFor() const;

private:
    void scopeChanged();
    void programmeChosen(const QString &kodePst);
    void updateOk();
    CalendarScope scope() const;

    QueryDataSet concentrations_;
    QString thnKur_;
    QButtonGroup *scopes_ = nullptr;
    LookupCombo *lkpDosen = nullptr;
    LookupCombo *lkpRuang = nullptr;
    LookupCombo *lkpProdi = nullptr;
    LookupCombo *lkpKonsentrasi = nullptr;
    QLineEdit *edtAngkatan = nullptr;
    QLineEdit *edtKelas = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
    QLabel *waiting_ = nullptr;
};

} // namespace kidora
