/*
 * Lays out a ribbon group as a column: a row of items over a smaller, faded caption. Large buttons
 * and plain widgets go straight into the row; small buttons stack in columns of up to three, and
 * any other item closes the current column. makeButton styles a button from its action and keeps
 * its tooltip and visibility tied to that action, then placeButton puts it in the row or the
 * current small column. actionToolTip builds the tooltips used here and by Ribbon's application
 * button.
 */
#include "ui/ribbon/RibbonGroup.h"

#include "ui/ribbon/DropDownButton.h"
#include "ui/ribbon/RibbonButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace kidora {

QString actionToolTip(const QAction *action)
{
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    // With "&Simpan" and Ctrl+S the result is "Simpan (Ctrl+S)"; NativeText writes the shortcut in
    // the platform's own form.
    const QKeySequence key = action->shortcut();
    return key.isEmpty()
        ? text
        : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
}

RibbonGroup::RibbonGroup(const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ribbonGroup_%1").arg(caption));
    setAccessibleName(caption);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 3, 4, 2);
    column->setSpacing(2);
    row_ = new QHBoxLayout;
    row_->setSpacing(2);
    row_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row_, 1);
    caption_ = new QLabel(caption, this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setObjectName(QStringLiteral("ribbonGroupCaption"));
    QFont font = caption_->font();
    // The caption is drawn at 90 percent of the default font size.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    caption_->setFont(font);
    QPalette pal = caption_->palette();
    QColor muted = pal.color(QPalette::WindowText);
    // Alpha 160 of 255 fades the caption against the buttons.
    muted.setAlpha(160);
    pal.setColor(QPalette::WindowText, muted);
    caption_->setPalette(pal);
    column->addWidget(caption_);
}

QString RibbonGroup::caption() const
{
    return caption_->text();
}

QToolButton *RibbonGroup::makeButton(QAction *action, bool large, QToolButton *button)
{
    // A caller may pass a button of its own class to be styled; otherwise a RibbonButton is made.
    if (!button) button = new RibbonButton(this);
    button->setDefaultAction(action);
    // Copying the action's object name lets Ribbon::button find the button by that name.
    button->setObjectName(action->objectName());
    button->setAutoRaise(true);
    // TabFocus only, so a mouse click does not take the keyboard focus.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(QSize(large ? kLargeIcon : kSmallIcon, large ? kLargeIcon : kSmallIcon));
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    QString name = action->text();
    button->setAccessibleName(name.remove(QLatin1Char('&')));
    action->setToolTip(actionToolTip(action));
    // Keep the tooltip right when the text or shortcut changes later, and hide
    // the button with its action (the never-shown "New Button").
    connect(action, &QAction::changed, button, [action, button] {
        const QString tip = actionToolTip(action);
        // Setting the tooltip emits changed again; comparing first makes that second call a no-op.
        if (action->toolTip() != tip) action->setToolTip(tip);
        button->setVisible(action->isVisible());
    });
    // Sets the starting visibility; the connection above follows later changes.
    if (!action->isVisible()) button->setVisible(false);
    if (large) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // A large button is at least 56 pixels wide (32 plus 24).
        button->setMinimumWidth(kLargeIcon + 24);
    }
    return button;
}

void RibbonGroup::addToRow(QWidget *widget)
{
    // Any row item ends the current small column.
    smallColumn_ = nullptr; // the next small button starts a new column
    row_->addWidget(widget);
}

QToolButton *RibbonGroup::addLargeButton(QAction *action)
{
    return placeButton(makeButton(action, true), true);
}

QToolButton *RibbonGroup::addSmallButton(QAction *action)
{
    return placeButton(makeButton(action, false), false);
}

QToolButton *RibbonGroup::placeButton(QToolButton *button, bool large)
{
    if (large) {
        addToRow(button);
        return button;
    }
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Four small buttons in a row: the first three share one column and the fourth starts a new
    // one.
    if (!smallColumn_ || smallInColumn_ >= 3) {
        smallColumn_ = new QVBoxLayout;
        smallColumn_->setSpacing(0);
        smallColumn_->setContentsMargins(0, 0, 0, 0);
        // The stretch stays at the bottom; inserting at count() - 1 stacks buttons from the top.
        smallColumn_->addStretch(1);
        row_->addLayout(smallColumn_);
        smallInColumn_ = 0;
    }
    smallColumn_->insertWidget(smallColumn_->count() - 1, button);
    ++smallInColumn_;
    return button;
}

QToolButton *RibbonGroup::addDropDownButton(QAction *action, QMenu *menu, bool large)
{
    // A split button whose press pops the menu up (see DropDownButton): a
    // screen reader reaches the open menu's items through it and presses them.
    auto *button = new DropDownButton(this);
    // The DropDownButton is styled as any button of that size would be, then placed the same way.
    makeButton(action, large, button);
    button->setDropDownMenu(menu);
    return placeButton(button, large);
}

QComboBox *RibbonGroup::addEditItem(const QString &name, const QString &caption, int width)
{
    auto *item = new QWidget(this);
    auto *layout = new QHBoxLayout(item);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    auto *combo = new QComboBox(item);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setFixedWidth(width);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, item);
        label->setBuddy(combo);
        layout->addWidget(label);
        // Copied so removing '&' does not change the caption shown by the label.
        combo->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    } else {
        // The group caption becomes the buddy, so its mnemonic focuses this combo; a later
        // captionless item in the same group takes the buddy over.
        caption_->setBuddy(combo);
        combo->setAccessibleName(caption_->text());
    }
    layout->addWidget(combo);
    // Stretches above and below centre the item vertically in the row.
    auto *centre = new QVBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    centre->addWidget(item);
    centre->addStretch(1);
    // Ends the small column as addToRow does, since this item is a layout rather than a widget.
    smallColumn_ = nullptr;
    row_->addLayout(centre);
    return combo;
}

void RibbonGroup::addWidget(QWidget *widget)
{
    // Reparenting makes the group own the widget.
    widget->setParent(this);
    addToRow(widget);
}

} // namespace kidora
