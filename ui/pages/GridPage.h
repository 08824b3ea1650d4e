#pragma once

#include <QWidget>

class QPushButton;

namespace kidora {

class GroupedTableView;
class LookupDisplayModel;
class QueryDataSet;
class RecordNavigator;

// A read-only list page: a grouped grid over one data set with its record
// navigator and, when the grid has group levels, "Expand" and "Collapse".
class GridPage : public QWidget
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString caption;
    };

    GridPage(QueryDataSet *dataSet, const QList<Column> &columns, const QStringList &groups,
        QWidget *parent = nullptr, GroupedTableView *grid = nullptr);

    GroupedTableView *grid() const { return grid_; }
    RecordNavigator *navigator() const { return navigator_; }
    LookupDisplayModel *display() const { return display_; }
    QueryDataSet *dataSet() const { return dataSet_; }
    QPushButton *expandButton() const { return expand_; }
    QPushButton *collapseButton() const { return collapse_; }

private:
    QueryDataSet *dataSet_;
    GroupedTableView *grid_;
    LookupDisplayModel *display_;
    RecordNavigator *navigator_;
    QPushButton *expand_ = nullptr;
    QPushButton *collapse_ = nullptr;
};

} // namespace kidora
