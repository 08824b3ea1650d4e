#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QTimer;

namespace kidora {

class TdmData;

// A bar above the class list that says when classes of the term were changed
// at other workstations since the list was read: "n kelas diubah di komputer
// lain" with "Refresh". One small statement every 30 seconds and when the
// window comes to the front; never a box, and never a refresh under a row
// being typed (Refresh waits until the row is stored or dropped). A check
// that fails (history table gone, link dropped, database busy) is logged and
// told as a quiet note in the status bar; the next check tries again.
class ChangeNotice : public QFrame
{
    Q_OBJECT
public:
    ChangeNotice(TdmData &dm, QWidget *parent = nullptr);

    // Asks the database now (the timer and the window's activation call it).
    void check();
    // Rereads the class list, keeping the current row.
    void refreshList();
    QPushButton *refreshButton() const { return refresh_; }
    QString text() const;
    // The note shown while checks fail.
    static QString failedNote();

signals:
    // A quiet note for the status bar; empty when the checks work again.
    void note(const QString &text);

private:
    void listRead();
    void updateButton();
    void checkFailed();
    void checkWorked();

    TdmData &dm_;
    QLabel *label_;
    QPushButton *refresh_;
    QTimer *timer_;
    qint64 seen_ = -1;
    int changed_ = 0;
    bool failing_ = false;
};

} // namespace kidora
