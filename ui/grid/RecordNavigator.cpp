/*
 * Builds a row of tool buttons that step a QueryDataSet through its records. It counts and orders
 * them as the data set has them or, when a grid is bound, as the grid's proxy model shows them.
 * Each button has an action whose enabled state updateState recomputes from count and position.
 * That happens whenever the data set's row, state or reset changes, or the grid's record count
 * changes. The filter button is the only checkable one, and it is kept in step with the grid's
 * filter row in both directions.
 */
#include "ui/grid/RecordNavigator.h"

#include "ui/grid/GridIcons.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupedTableView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace kidora {

// Gives the text used as each button's label, tooltip and accessible name; ButtonCount is not a
// button and falls through to an empty string.
QString RecordNavigator::hint(Button which)
{
    switch (which) {
    case First:
        return QStringLiteral("Ke data pertama");
    case PriorPage:
        return QStringLiteral("Ke 10 data sebelumnya");
    case Prior:
        return QStringLiteral("Ke data sebelumnya");
    case Next:
        return QStringLiteral("Ke data berikutnya");
    case NextPage:
        return QStringLiteral("Ke 10 data berikutnya");
    case Last:
        return QStringLiteral("Ke data terakhir");
    case Refresh:
        return QStringLiteral("Refresh");
    case Filter:
        return QStringLiteral("Filter data");
    case ButtonCount:
        break;
    }
    return {};
}

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Navigator"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The icon and handler tables are indexed by Button, so their entries must stay in the enum's
    // order; Filter has no handler because it acts through its toggled signal below.
    static const GridIcon icons[ButtonCount]
        = { GridIcon::First, GridIcon::PriorPage, GridIcon::Prior, GridIcon::Next,
              GridIcon::NextPage, GridIcon::Last, GridIcon::Refresh, GridIcon::Filter };
    using Slot = void (RecordNavigator::*)();
    static const Slot handlers[ButtonCount] = { &RecordNavigator::first,
        &RecordNavigator::priorPage, &RecordNavigator::prior, &RecordNavigator::next,
        &RecordNavigator::nextPage, &RecordNavigator::last, &RecordNavigator::refresh, nullptr };
    for (int i = 0; i < ButtonCount; ++i) {
        const auto which = Button(i);
        auto *action = new QAction(gridIcon(icons[i]), hint(which), this);
        action->setToolTip(hint(which));
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAccessibleName(hint(which));
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setFocusPolicy(Qt::TabFocus);
        if (handlers[i]) connect(action, &QAction::triggered, this, handlers[i]);
        actions_[i] = action;
        buttons_[i] = button;
        layout->addWidget(button);
        if (which == Last) layout->addSpacing(6); // moving buttons apart from refresh and filter
    }
    // Checkable so its checked state mirrors whether the grid shows its filter row; with no grid
    // bound, toggling it changes nothing.
    actions_[Filter]->setCheckable(true);
    connect(actions_[Filter], &QAction::toggled, this, [this](bool on) {
        if (grid_) grid_->setFilterRowVisible(on);
    });
    updateState();
}

void RecordNavigator::setDataSet(QueryDataSet *dataSet)
{
    for (const auto &c : std::as_const(dataSetConnections_))
        disconnect(c);
    dataSetConnections_.clear();
    dataSet_ = dataSet;
    if (dataSet) {
        dataSetConnections_ << connect(
            dataSet, &QueryDataSet::currentRowChanged, this, &RecordNavigator::updateState);
        dataSetConnections_ << connect(
            dataSet, &QueryDataSet::resetDone, this, &RecordNavigator::updateState);
        dataSetConnections_ << connect(
            dataSet, &QueryDataSet::stateChanged, this, &RecordNavigator::updateState);
    }
    updateState();
}

void RecordNavigator::setGrid(GroupedTableView *grid)
{
    for (const auto &c : std::as_const(gridConnections_))
        disconnect(c);
    gridConnections_.clear();
    grid_ = grid;
    if (grid) {
        gridConnections_ << connect(
            grid, &GroupedTableView::recordCountChanged, this, &RecordNavigator::updateState);
        gridConnections_ << connect(
            grid, &GroupedTableView::filterRowVisibleChanged, this, [this](bool on) {
                // The blocker stops setChecked from emitting toggled, which would otherwise call
                // setFilterRowVisible back on the grid that just reported the change.
                const QSignalBlocker block(actions_[Filter]);
                actions_[Filter]->setChecked(on);
            });
        actions_[Filter]->setChecked(grid->isFilterRowVisible());
        if (!dataSet_ && grid->dataSet()) setDataSet(grid->dataSet());
    }
    updateState();
}

void RecordNavigator::setPageStepsVisible(bool visible)
{
    for (Button which : { PriorPage, NextPage }) {
        buttons_[which]->setVisible(visible);
        actions_[which]->setVisible(visible);
    }
}

// ---------------------------------------------------------------------------
int RecordNavigator::count() const
{
    // With a grid the count is the records the grid shows, so a filter shrinks the range stepped
    // over.
    if (grid_) return grid_->recordCount();
    return dataSet_ ? dataSet_->rowCount() : 0;
}

int RecordNavigator::position() const
{
    if (!dataSet_) return -1;
    if (grid_) return grid_->proxyModel()->positionOf(dataSet_->currentRow());
    return dataSet_->currentRow();
}

void RecordNavigator::moveToPosition(int position)
{
    const int n = count();
    if (!dataSet_ || n == 0) return;
    // Out-of-range targets clamp to the ends: with 25 records, a target of 30 moves to position 24
    // and -7 moves to position 0.
    position = qBound(0, position, n - 1);
    const int row = grid_ ? grid_->proxyModel()->sourceRowAt(position) : position;
    dataSet_->moveTo(row);
    updateState();
}

void RecordNavigator::moveBy(int delta)
{
    // From position 3 a ten-back step asks for -7, which clamps to 0; from a hidden row a backward
    // step asks for -1, which also clamps to 0.
    const int here = position();
    // A row the grid's filter hides counts as standing before the first record.
    moveToPosition(here < 0 ? (delta > 0 ? 0 : -1) : here + delta);
}

void RecordNavigator::first()
{
    moveToPosition(0);
}
void RecordNavigator::priorPage()
{
    moveBy(-kPageStep);
}
void RecordNavigator::prior()
{
    moveBy(-1);
}
void RecordNavigator::next()
{
    moveBy(1);
}
void RecordNavigator::nextPage()
{
    moveBy(kPageStep);
}
void RecordNavigator::last()
{
    moveToPosition(count() - 1);
}

void RecordNavigator::refresh()
{
    if (dataSet_ && dataSet_->isOpen()) dataSet_->refresh();
}

// Back buttons are enabled unless the record is the first, forward ones unless it is the last:
// with 5 records at position 4, back is on and forward off, and a position of -1 enables both. A
// closed data set counts as empty and disables movement and Refresh.
void RecordNavigator::updateState()
{
    const bool open = dataSet_ && dataSet_->isOpen();
    const int n = open ? count() : 0;
    const int here = open ? position() : -1;
    const bool canBack = n > 0 && here != 0;
    const bool canForward = n > 0 && here < n - 1;
    actions_[First]->setEnabled(canBack);
    actions_[PriorPage]->setEnabled(canBack);
    actions_[Prior]->setEnabled(canBack);
    actions_[Next]->setEnabled(canForward);
    actions_[NextPage]->setEnabled(canForward);
    actions_[Last]->setEnabled(canForward);
    actions_[Refresh]->setEnabled(open);
    actions_[Filter]->setEnabled(grid_ != nullptr);
}

} // namespace kidora
