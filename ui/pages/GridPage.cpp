/*
 * Builds a read-only list page over one data set. A DataSetModel over the data set is wrapped by a
 * LookupDisplayModel, the grid shows that display model, and the grid is also handed the data set
 * itself. The columns give the visible fields in order along with their captions. Expand and
 * Collapse buttons are made only when group fields are given.
 */
#include "ui/pages/GridPage.h"

#include "db/DataSetModel.h"
#include "ui/LookupDisplayModel.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/RecordNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kidora {

GridPage::GridPage(QueryDataSet *dataSet, const QList<Column> &columns, const QStringList &groups,
    QWidget *parent, GroupedTableView *grid)
    : QWidget(parent)
    , dataSet_(dataSet)
    , grid_(grid ? grid : new GroupedTableView(this))
{
    // Reparents a grid the caller passed in, so the page owns and deletes it in both cases.
    grid_->setParent(this);
    auto *model = new DataSetModel(dataSet, this);
    display_ = new LookupDisplayModel(this);
    display_->setSourceModel(model);
    grid_->setModel(display_);
    grid_->setDataSet(dataSet);
    QStringList visible;
    for (const Column &c : columns) {
        visible << c.field;
        grid_->setColumnCaption(c.field, c.caption);
    }
    // Only the listed fields are shown, in the order of the columns argument.
    grid_->setVisibleColumns(visible);
    grid_->setGroupFields(groups);
    // Editing is switched off, so the grid only browses.
    grid_->setEditingAllowed(false);
    grid_->setAccessibleName(dataSet->name());

    navigator_ = new RecordNavigator(this);
    navigator_->setGrid(grid_);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(navigator_);
    bar->addStretch();
    // Without groups, both buttons stay nullptr, and expandButton() and collapseButton() return
    // null.
    if (!groups.isEmpty()) {
        expand_ = new QPushButton(QStringLiteral("Expand"), this);
        collapse_ = new QPushButton(QStringLiteral("Collapse"), this);
        connect(expand_, &QPushButton::clicked, grid_, &GroupedTableView::expandAll);
        connect(collapse_, &QPushButton::clicked, grid_, &GroupedTableView::collapseAll);
        bar->addWidget(expand_);
        bar->addWidget(collapse_);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(grid_, 1);
    layout->addLayout(bar);
}

} // namespace kidora
