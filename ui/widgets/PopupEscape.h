#pragma once

#include <QObject>

namespace kidora {

// Esc while a drop-down or a typing list is open belongs to that list alone.
// Qt would offer the key to the window's shortcuts first (the class page's
// "Batal" among them) and close the list as a side effect; once installed,
// this claims Esc for the open list, which then closes on the key itself.
class PopupEscape : public QObject
{
public:
    // Watches every event of the application while parent lives.
    explicit PopupEscape(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kidora
