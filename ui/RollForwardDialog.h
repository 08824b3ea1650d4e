#pragma once

#include "schedule/RollForward.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kidora {

class TdmData;

// "Salin Jadwal": the choice of source and target term, scope, curriculum
// and what the copies keep; "Pratinjau" shows what would be copied, and
// "Salin" writes it. The rules and their refusals are the schedule layer's
// (RollForward); "Salin" is offered only after a preview of the same choice.
class RollForwardDialog : public QDialog
{
    Q_OBJECT
public:
    RollForwardDialog(TdmData &dm, const QStringList &terms, const QString &currentTerm,
        QWidget *parent = nullptr);

    RollForwardPlan plan() const;
    // Computes and shows the preview; false when refused or failed.
    bool preview();
    // Writes the copies; true when written (the dialog then closes).
    bool write();
    // The target term of the last write ("2026/2027-1"), empty before.
    QString writtenTerm() const { return writtenTerm_; }

    QComboBox *sourceTerm() const { return cmbDari; }
    QComboBox *targetTerm() const { return cmbKe; }
    QComboBox *scope() const { return cmbCakupan; }
    QComboBox *curriculum() const { return cmbKurikulum; }
    QCheckBox *keepLecturers() const { return chkDosen; }
    QCheckBox *keepRooms() const { return chkRuang; }
    QCheckBox *keepSlots() const { return chkHariJam; }
    QCheckBox *keepIntake() const { return chkTahunMasuk; }
    QPlainTextEdit *previewText() const { return txtPratinjau; }
    QPushButton *previewButton() const { return btnPratinjau; }
    QPushButton *writeButton() const { return btnSalin; }

private:
    void fillScope();
    void choiceChanged();

    TdmData &dm_;
    QComboBox *cmbDari;
    QComboBox *cmbKe;
    QComboBox *cmbCakupan;
    QComboBox *cmbKurikulum;
    QCheckBox *chkDosen;
    QCheckBox *chkRuang;
    QCheckBox *chkHariJam;
    QCheckBox *chkTahunMasuk;
    QPlainTextEdit *txtPratinjau;
    QPushButton *btnPratinjau;
    QPushButton *btnSalin;
    QString writtenTerm_;
};

// "Salin Jadwal...": runs the dialog; true when classes were written into
// the term shown (the caller reads its lists again).
bool runRollForward(
    QWidget *parent, TdmData &dm, const QStringList &terms, const QString &currentTerm);

} // namespace kidora
