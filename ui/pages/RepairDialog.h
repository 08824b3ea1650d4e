#pragma once

#include "schedule/ClashScope.h"
#include "schedule/Repair.h"

#include <QDialog>
#include <QElapsedTimer>

#include <atomic>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;
class QTreeWidget;

namespace kidora {

class TdmData;
class TdmLookUp;

// "Usulkan Perbaikan": reads the clashing classes of the user's list, solves
// on a worker thread (progress and "Batal" while it runs), shows the moves
// with ticks, and applies the ticked ones. A class whose tick is taken away
// stays where it is when the proposal is made again ("Usulkan &Ulang").
class RepairDialog : public QDialog
{
    Q_OBJECT
public:
    RepairDialog(
        TdmData &dm, TdmLookUp &lookup, const ClashScope &scope, QWidget *parent = nullptr);
    ~RepairDialog() override;

    // Reads and starts solving; false when a read failed (told).
    bool start();
    QTreeWidget *list() const { return list_; }
    QPushButton *applyButton() const { return apply_; }
    bool solving() const { return worker_ != nullptr; }
    const repair::Proposal &proposal() const { return proposal_; }
    // Applies the ticked moves; true when stored.
    bool applyTicked();

signals:
    void applied();

protected:
    void reject() override;

private:
    void showProgress();
    void solved();
    void showProposal();
    QSet<QString> pinned() const;

    TdmData &dm_;
    TdmLookUp &lookup_;
    ClashScope scope_;
    QSet<QString> pinned_;
    double seconds_ = 10.0;
    QHash<int, QString> dayNames_;
    repair::Proposal proposal_;
    std::shared_ptr<repair::Proposal> result_;
    std::shared_ptr<std::atomic_bool> cancel_;
    QThread *worker_ = nullptr;
    QElapsedTimer clock_;
    QTimer *tick_;
    QLabel *status_;
    QProgressBar *progress_;
    QTreeWidget *list_;
    QPushButton *again_;
    QPushButton *apply_;
    QPushButton *close_;
};

} // namespace kidora
