/*
 * Gives the drop-down button an accessibility interface of its own and the click wiring that pops
 * its menu up below it. A factory, registered once in the first button's constructor, answers Qt's
 * lookup for the button's class with a DropDownAccessible. That interface reports a popup, gives a
 * name free of mnemonic ampersands, exposes the menu as its only child, and maps both the press
 * and show-menu actions onto popUp. setDropDownMenu reparents the menu so that it lives as long as
 * the button.
 */
#include "ui/ribbon/DropDownButton.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace kidora {

namespace {

class DropDownAccessible : public QAccessibleWidget
{
public:
    explicit DropDownAccessible(DropDownButton *button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty()) name = button()->text();
            // The name is the accessible name, or the button text when that is empty, with every
            // '&' removed, so "&File" is read as "File".
            return name.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    // The menu counts as child 0 only while one is set; child and indexOfChild keep to that single
    // index and answer nullptr or -1 for anything else.
    int childCount() const override { return button()->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        QMenu *menu = button()->menu();
        return index == 0 && menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && button()->menu() && child->object() == button()->menu() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        // A disabled button offers no actions, and doAction ignores any action sent to it.
        if (!widget()->isEnabled()) return {};
        return { pressAction(), showMenuAction() };
    }
    void doAction(const QString &name) override
    {
        if (!widget()->isEnabled()) return;
        if (name == pressAction() || name == showMenuAction())
            button()->popUp();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    DropDownButton *button() const { return static_cast<DropDownButton *>(widget()); }
};

QAccessibleInterface *dropDownFactory(const QString &className, QObject *object)
{
    // Every other class gets nullptr, which leaves it to Qt's other factories and default
    // interfaces.
    if (className == QLatin1String(DropDownButton::staticMetaObject.className()))
        return new DropDownAccessible(static_cast<DropDownButton *>(object));
    return nullptr;
}

} // namespace

DropDownButton::DropDownButton(QWidget *parent)
    : QToolButton(parent)
{
    // Before any accessible interface of the button is made (and cached).
    static const bool installed = (QAccessible::installFactory(dropDownFactory), true);
    Q_UNUSED(installed);
    setPopupMode(QToolButton::MenuButtonPopup);
    // A click on the main part pops the menu too, so both parts of the split button behave alike.
    connect(this, &QToolButton::clicked, this, &DropDownButton::popUp);
}

void DropDownButton::setDropDownMenu(QMenu *menu)
{
    // Passing the menu's own window flags keeps it a popup; a plain setParent would reset the
    // flags and turn it into an ordinary child widget.
    if (menu && menu->parent() != this) menu->setParent(this, menu->windowFlags());
    setMenu(menu);
}

void DropDownButton::popUp()
{
    // Opens at the button's bottom-left corner in global coordinates and returns at once; with no
    // menu set nothing happens.
    if (QMenu *m = menu()) m->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace kidora
