#pragma once

#include <QToolButton>

namespace kidora {

// A button that opens a menu: the ribbon's "Laporan", the report preview's
// "Ekspor". A click on either part, Space, and a screen reader's "Press" or
// "ShowMenu" pop the menu up below it without waiting for it to close (Qt's
// own tool button answers a screen reader only once its menu has closed
// again). In the accessibility tree the menu is the button's child, so a
// screen reader finds the items of the open menu and presses them.
class DropDownButton : public QToolButton
{
    Q_OBJECT
public:
    explicit DropDownButton(QWidget *parent = nullptr);

    // The menu becomes the button's child, so that it goes with the button.
    void setDropDownMenu(QMenu *menu);
    void popUp();
};

} // namespace kidora
