#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QTabWidget;
class QToolButton;

namespace kidora {

class RibbonGroup;

// The window's ribbon: tabs ("Menu") of framed groups of buttons and
// drop-down edit items, with an application button before the tabs. Items are
// found by name: a button by its action's object name, an edit item by the
// name it was given.
class Ribbon : public QWidget
{
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    // The tab of that title, made on first use.
    QWidget *tab(const QString &title);
    RibbonGroup *addGroup(const QString &tabTitle, const QString &caption);
    RibbonGroup *group(const QString &caption) const;
    QStringList groupCaptions(const QString &tabTitle) const;
    void setApplicationAction(QAction *action);
    QToolButton *applicationButton() const { return appButton_; }

    QWidget *item(const QString &name) const;
    QToolButton *button(const QString &name) const;
    QComboBox *comboBox(const QString &name) const;
    QTabWidget *tabs() const { return tabs_; }

private:
    QTabWidget *tabs_;
    QToolButton *appButton_ = nullptr;
};

} // namespace kidora
