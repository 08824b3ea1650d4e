#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;

namespace kidora {

class LookupCombo;
class TdmData;

// "Tambah Prodi": ticks the study programmes a class is shared with.
class TfrmAddPstShare : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddPstShare(TdmData &dm, QWidget *parent = nullptr);

    // The programme codes ticked, in list order (filled by "Tambah").
    QStringList chosen() const { return chosen_; }
    void fillList();

    QCheckBox *chkFakultas;
    LookupCombo *cmbFak;
    QList<QCheckBox *> levelBoxes; // D3, D4, S1, S2, S3
    QListWidget *cxCheckListBox1;

private:
    void refreshRule();
    void setAllTicks(bool ticked);
    void accept() override;

    TdmData &dm_;
    QStringList chosen_;
};

} // namespace kidora
