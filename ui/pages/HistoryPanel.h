#pragma once

#include "schedule/ClassHistory.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kidora {

class TdmData;
class TdmLookUp;

// The side page "Riwayat" of the class page: the selected class's history,
// newest first, or with "Semua kelas" the term's latest changes, kept to a
// user and a day. "Batalkan Perubahan" undoes the chosen change through the
// normal store, "Batalkan Salin" the roll-forward of the chosen copy as one
// unit; they are there only for users the edit rule lets change classes.
class HistoryPanel : public QWidget
{
    Q_OBJECT
public:
    // The lookup module names the days and the periods' times in the lines.
    HistoryPanel(TdmData &dm, TdmLookUp &lookup, QWidget *parent = nullptr);

    void refresh();
    // Follows the edit rule of the term and curriculum shown.
    void setEditAllowed(bool allowed);
    // Undoes the entry of the chosen line; false when refused.
    bool undoChosen();
    // "Batalkan Salin": undoes the roll-forward of the chosen line as one
    // unit; false when refused or failed.
    bool undoChosenBatch();

    QListWidget *list() const { return list_; }
    QPushButton *undoButton() const { return undo_; }
    QPushButton *undoBatchButton() const { return undoBatch_; }
    QCheckBox *wholeTerm() const { return wholeTerm_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmData &dm_;
    TdmLookUp &lookup_;
    QCheckBox *wholeTerm_;
    QLineEdit *user_;
    QCheckBox *onDay_;
    QDateEdit *day_;
    QListWidget *list_;
    QPushButton *undo_;
    QPushButton *undoBatch_;
    QVector<HistoryEntry> entries_;
    bool stale_ = false; // the class row moved while the list was hidden
};

} // namespace kidora
