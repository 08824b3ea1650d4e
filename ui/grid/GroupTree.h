#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QAbstractItemModel;

namespace kidora {

// The structure behind a grouped grid, as row numbers of a flat model: which
// rows pass the filters, in what order, under which groups. Group 0 is the
// root; the others follow in depth-first order (a group before its children).
// An innermost group (or the root, without group columns) holds source rows;
// any other holds groups.
class GroupTree
{
public:
    struct Group
    {
        int parent = -1; // containing group, -1 for the root
        int row = 0; // position among the parent's subgroups
        int level = -1; // 0 for the outer level, -1 for the root
        int count = 0; // records below
        int firstSourceRow = -1; // a row that shows the group's value
        QVariant value;
        QVector<int> subgroups; // group ids
        QVector<int> rows; // source rows, on the innermost level
    };
    struct Filter
    {
        int column;
        QString text; // case-insensitive "contains" on the shown text
    };

    GroupTree() { clear(); }

    // Reads the source once per filter, sort and group column; values are
    // never kept, only their first row per group. A row test, when given,
    // keeps only the source rows it passes, besides the filters.
    using RowTest = std::function<bool(int sourceRow)>;
    void build(const QAbstractItemModel *source, const QVector<int> &groupColumns,
        const QVector<Filter> &filters, int sortColumn, Qt::SortOrder order,
        const RowTest &rowTest = {});
    void clear();

    const Group &group(int id) const { return groups_.at(id); }
    int groupCount() const { return groups_.size() - 1; } // without the root
    bool holdsGroups(int id) const { return groups_.at(id).level + 1 < levels_; }

    int recordCount() const { return order_.size(); }
    int sourceRowAt(int position) const { return order_.value(position, -1); }
    int positionOf(int sourceRow) const { return position_.value(sourceRow, -1); }
    int containerOf(int sourceRow) const { return containerOf_.value(sourceRow, -1); }
    int rowInContainer(int sourceRow) const { return rowInContainer_.value(sourceRow, -1); }

private:
    QVector<int> filteredRows(const QVector<Filter> &filters, const RowTest &rowTest) const;
    void sortRows(QVector<int> &rows, int column, Qt::SortOrder order) const;
    void buildLevel(int id, QVector<int> rows, int level);

    const QAbstractItemModel *source_ = nullptr; // only while building
    QVector<int> groupColumns_;
    int levels_ = 0;
    QVector<Group> groups_;
    QVector<int> order_; // source rows in the order shown
    QVector<int> position_; // per source row: place in order_, -1 when filtered out
    QVector<int> containerOf_; // per source row: the group holding it
    QVector<int> rowInContainer_; // per source row: its row under that group
};

} // namespace kidora
