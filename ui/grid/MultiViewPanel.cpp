/*
 * Keeps a tab bar and a stacked widget in step: each added view becomes the next page and gets a
 * tab numbered by the page count, and a tab change shows the page at the same index. The Expand
 * and Collapse buttons loop over the views registered as grouped and are shown only while the
 * current page is one of them. Extra controls go after the buttons in the tab row, or between that
 * row and the pages.
 */
#include "ui/grid/MultiViewPanel.h"

#include "ui/grid/GroupedTableView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace kidora {

MultiViewPanel::MultiViewPanel(const QString &tabsName, QWidget *parent)
    : QWidget(parent)
    , tabs_(new QTabBar(this))
    , views_(new QStackedWidget(this))
    , expand_(new QPushButton(QStringLiteral("Expand"), this))
    , collapse_(new QPushButton(QStringLiteral("Collapse"), this))
    , tabRow_(new QHBoxLayout)
    , layout_(new QVBoxLayout(this))
{
    tabs_->setAccessibleName(tabsName);
    // The tab bar drives the stack, so a page and its tab must be added together, as addView does,
    // for their indexes to match.
    connect(tabs_, &QTabBar::currentChanged, this, &MultiViewPanel::showView);
    connect(expand_, &QPushButton::clicked, this, &MultiViewPanel::expandAll);
    connect(collapse_, &QPushButton::clicked, this, &MultiViewPanel::collapseAll);

    tabRow_->addWidget(tabs_);
    tabRow_->addStretch();
    tabRow_->addWidget(expand_);
    tabRow_->addWidget(collapse_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addLayout(tabRow_);
    layout_->addWidget(views_, 1);
}

void MultiViewPanel::addView(QWidget *view)
{
    views_->addWidget(view);
    // Numbered after the page is added, so the first view is titled "View 1" and the third "View
    // 3".
    tabs_->addTab(QStringLiteral("View %1").arg(views_->count()));
}

void MultiViewPanel::addGroupedView(GroupedTableView *view)
{
    // Known as grouped before its tab exists: the first tab shows it at once.
    grouped_ << view;
    addView(view);
}

void MultiViewPanel::addToTabRow(QWidget *control)
{
    tabRow_->addWidget(control);
}

void MultiViewPanel::addAboveViews(QWidget *widget)
{
    layout_->insertWidget(layout_->indexOf(views_), widget);
}

int MultiViewPanel::currentIndex() const
{
    return tabs_->currentIndex();
}

void MultiViewPanel::setCurrentIndex(int index)
{
    tabs_->setCurrentIndex(index);
}

QString MultiViewPanel::tabText(int index) const
{
    return tabs_->tabText(index);
}

void MultiViewPanel::expandAll()
{
    for (GroupedTableView *view : grouped_)
        view->expandAll();
}

void MultiViewPanel::collapseAll()
{
    for (GroupedTableView *view : grouped_)
        view->collapseAll();
}

void MultiViewPanel::showView(int index)
{
    views_->setCurrentIndex(index);
    const bool grouped = grouped_.contains(qobject_cast<GroupedTableView *>(views_->widget(index)));
    expand_->setVisible(grouped);
    collapse_->setVisible(grouped);
    emit currentChanged(index);
}

} // namespace kidora
