#pragma once

#include <QFrame>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace kidora {

// One framed group of a ribbon tab with its caption below: large buttons (icon
// over text), small buttons (icon beside text, three to a column), drop-down
// buttons and drop-down edit items (a caption and a combo box).
class RibbonGroup : public QFrame
{
    Q_OBJECT
public:
    explicit RibbonGroup(const QString &caption, QWidget *parent = nullptr);

    QString caption() const;
    QLabel *captionLabel() const { return caption_; }

    QToolButton *addLargeButton(QAction *action);
    QToolButton *addSmallButton(QAction *action);
    // A button that opens a menu of actions (the report list); the menu
    // becomes the button's child.
    QToolButton *addDropDownButton(QAction *action, QMenu *menu, bool large = true);
    // A caption and a fixed-list combo box of the given width. The caption label
    // is the combo's buddy; without a caption the group's caption names it.
    QComboBox *addEditItem(const QString &name, const QString &caption, int width);
    void addWidget(QWidget *widget);

    static constexpr int kLargeIcon = 32;
    static constexpr int kSmallIcon = 16;

private:
    QToolButton *makeButton(QAction *action, bool large, QToolButton *button = nullptr);
    QToolButton *placeButton(QToolButton *button, bool large);
    void addToRow(QWidget *widget);

    QHBoxLayout *row_;
    QVBoxLayout *smallColumn_ = nullptr;
    int smallInColumn_ = 0;
    QLabel *caption_;
};

// The tooltip of a ribbon or bar button: its text, and its shortcut when it has
// one ("Simpan (Ctrl+S)").
QString actionToolTip(const QAction *action);

} // namespace kidora
