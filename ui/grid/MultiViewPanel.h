#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace kidora {

class GroupedTableView;

// One list in several views, one shown at a time: a tab per view ("View 1",
// "View 2", ...) above the views, and "Expand" and "Collapse" at the right of
// the tabs while a view with group levels is shown. The two buttons act on
// every grouped view at once, so switching views keeps what was opened.
class MultiViewPanel : public QWidget
{
    Q_OBJECT
public:
    // tabsName: what a screen reader calls the row of tabs.
    explicit MultiViewPanel(const QString &tabsName, QWidget *parent = nullptr);

    // A view with its tab, in tab order. A grouped view takes part in
    // "Expand" and "Collapse"; any other view hides them while it is shown.
    void addView(QWidget *view);
    void addGroupedView(GroupedTableView *view);
    // A control at the right end of the tab row, after "Collapse".
    void addToTabRow(QWidget *control);
    // A widget between the tab row and the views.
    void addAboveViews(QWidget *widget);

    int currentIndex() const;
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    void expandAll();
    void collapseAll();

signals:
    void currentChanged(int index);

private:
    void showView(int index);

    QTabBar *tabs_;
    QStackedWidget *views_;
    QPushButton *expand_;
    QPushButton *collapse_;
    QHBoxLayout *tabRow_;
    QVBoxLayout *layout_;
    QList<GroupedTableView *> grouped_;
};

} // namespace kidora
