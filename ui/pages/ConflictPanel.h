#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace kidora {

class TdmData;
class TdmLookUp;

// The side page "Bentrok" of the class page: the conflicts of the class row
// as typed so far (refreshed shortly after each change, so typing is never
// held up), and the two finders: free rooms for the row's day and periods,
// free day-and-period ranges for its room, lecturers and group. Choosing an
// offer writes it into the row through the data set, so the edit rule and the
// store's checks apply as for typing.
class ConflictPanel : public QWidget
{
    Q_OBJECT
public:
    ConflictPanel(TdmData &dm, TdmLookUp &lookup, QWidget *parent = nullptr);

    void scheduleRefresh();
    void refreshNow();
    void showFreeRooms();
    void showFreeSlots();
    // Writes the chosen offer into the class row; false when the row may not
    // be changed or nothing is chosen.
    bool applyOffer(QListWidgetItem *item);
    // Offers are made only to a user who may change the class; otherwise the
    // finders are off and say why (reason).
    void setEditAllowed(bool allowed, const QString &reason);

    QListWidget *conflictList() const { return conflicts_; }
    QListWidget *offerList() const { return offers_; }
    QPushButton *freeRoomsButton() const { return freeRooms_; }
    QPushButton *freeSlotsButton() const { return freeSlots_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // False (and the offer list says why) when no offer may be made.
    bool mayOffer();

    TdmData &dm_;
    TdmLookUp &lookup_;
    QTimer *debounce_;
    bool stale_ = false; // a change came while the list was hidden
    bool offersAllowed_ = true;
    QString refusal_;
    QListWidget *conflicts_;
    QLabel *offerCaption_;
    QListWidget *offers_;
    QPushButton *freeRooms_;
    QPushButton *freeSlots_;
};

} // namespace kidora
