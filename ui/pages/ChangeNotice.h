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
// being typed (Refresh waits until the row is stored or dropped).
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

private:
    void listRead();
    void updateButton();

    TdmData &dm_;
    QLabel *label_;
    QPushButton *refresh_;
    QTimer *timer_;
    qint64 seen_ = -1;
    int changed_ = 0;
};

} // namespace kidora
