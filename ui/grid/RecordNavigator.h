#pragma once

#include "db/QueryDataSet.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QToolButton;

namespace kidora {

class GroupedTableView;

// The bar of record buttons under a grid: first, ten back, back, forward, ten
// forward, last, refresh and filter, each with its hint as tooltip and
// accessible name. It moves the data set; bound to a grid it steps through the
// records in the order the grid shows them (groups, sort, filter) and its
// filter button shows or hides the grid's filter row.
class RecordNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, PriorPage, Prior, Next, NextPage, Last, Refresh, Filter, ButtonCount };
    static constexpr int kPageStep = 10;

    explicit RecordNavigator(QWidget *parent = nullptr);

    void setDataSet(QueryDataSet *dataSet);
    QueryDataSet *dataSet() const { return dataSet_; }
    // Also takes the grid's data set when none is set.
    void setGrid(GroupedTableView *grid);
    // The rooms page shows no ten-record steps.
    void setPageStepsVisible(bool visible);

    QToolButton *button(Button which) const { return buttons_[which]; }
    QAction *action(Button which) const { return actions_[which]; }
    static QString hint(Button which);

public slots:
    void first();
    void priorPage();
    void prior();
    void next();
    void nextPage();
    void last();
    void refresh();

private:
    int position() const; // of the data set's row, in the order stepped through
    int count() const;
    void moveToPosition(int position);
    void moveBy(int delta);
    void updateState();

    QPointer<QueryDataSet> dataSet_;
    QPointer<GroupedTableView> grid_;
    QVector<QMetaObject::Connection> dataSetConnections_;
    QVector<QMetaObject::Connection> gridConnections_;
    QAction *actions_[ButtonCount] = {};
    QToolButton *buttons_[ButtonCount] = {};
};

} // namespace kidora
