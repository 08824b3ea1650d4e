/*
 * Computes a grouped layout of a flat model's rows as plain integers. build() filters the rows and
 * stable-sorts them by one column. It then splits them level by level into groups, recursing until
 * the group columns run out. The source is read only during build(); afterwards the per-row maps
 * and groups_ answer every query. Groups are appended as they are created, so ids are depth-first,
 * with each group before its children.
 */
#include "ui/grid/GroupTree.h"

#include "ui/grid/ModelFields.h"

#include <QAbstractItemModel>
#include <QHash>

#include <algorithm>
#include <numeric>

namespace kidora {

void GroupTree::clear()
{
    groups_.clear();
    // The root is re-added so group(0) stays valid even for an empty tree.
    groups_.append(Group());
    order_.clear();
    position_.clear();
    containerOf_.clear();
    rowInContainer_.clear();
    levels_ = 0;
}

void GroupTree::build(const QAbstractItemModel *source, const QVector<int> &groupColumns,
    const QVector<Filter> &filters, int sortColumn, Qt::SortOrder order, const RowTest &rowTest)
{
    clear();
    if (!source) return;
    source_ = source;
    groupColumns_ = groupColumns;
    levels_ = groupColumns.size();
    const int n = source->rowCount();
    // The per-row maps are sized to the source and filled with -1, which remains for rows the
    // filters drop.
    position_.fill(-1, n);
    containerOf_.fill(-1, n);
    rowInContainer_.fill(-1, n);
    order_.reserve(n);

    QVector<int> rows = filteredRows(filters, rowTest);
    sortRows(rows, sortColumn, order);
    buildLevel(0, std::move(rows), 0);
    // Cleared so no pointer to the source outlives the build.
    source_ = nullptr;
}

QVector<int> GroupTree::filteredRows(const QVector<Filter> &filters, const RowTest &rowTest) const
{
    const int n = source_->rowCount();
    QVector<int> rows;
    // Without filters or a row test, every row passes in source order.
    if (filters.isEmpty() && !rowTest) {
        rows.resize(n);
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        if (rowTest && !rowTest(r)) continue;
        bool pass = true;
        // Every filter must match; an empty filter text matches any row.
        for (const Filter &f : filters) {
            const QString text = source_->index(r, f.column).data(Qt::DisplayRole).toString();
            if (!text.contains(f.text, Qt::CaseInsensitive)) {
                pass = false;
                break;
            }
        }
        if (pass) rows << r;
    }
    return rows;
}

void GroupTree::sortRows(QVector<int> &rows, int column, Qt::SortOrder order) const
{
    if (column < 0 || column >= source_->columnCount()) return;
    // Keys are indexed by source row, and only rows in the list are filled, each cell read once.
    QVector<CellSortKey> keys(source_->rowCount());
    for (int r : rows)
        keys[r] = CellSortKey(source_->index(r, column).data(Qt::EditRole));
    const bool descending = order == Qt::DescendingOrder;
    // Stable, so rows with equal keys keep source order in either direction.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compareSortKeys(keys.at(a), keys.at(b));
        return descending ? c > 0 : c < 0;
    });
}

void GroupTree::buildLevel(int id, QVector<int> rows, int level)
{
    groups_[id].count = rows.size();
    // Past the last group column, this group is a leaf: its rows get their container, slot and
    // place in order_, so order_ follows depth-first group order.
    if (level >= levels_) {
        for (int i = 0; i < rows.size(); ++i) {
            const int r = rows.at(i);
            containerOf_[r] = id;
            rowInContainer_[r] = i;
            position_[r] = order_.size();
            order_.append(r);
        }
        groups_[id].rows = std::move(rows);
        return;
    }
    // Gather the rows by the text of the group column, keeping their order, then
    // lay the groups out by value.
    const int column = groupColumns_.at(level);
    QHash<QString, int> bucketOf;
    QVector<QVector<int>> buckets;
    QVector<QVariant> values;
    for (int r : rows) {
        const QVariant v = source_->index(r, column).data(Qt::EditRole);
        // Rows are bucketed by text as they come in sorted order, so each bucket keeps the sort
        // order.
        const QString key = v.isNull() ? QString() : v.toString();
        auto it = bucketOf.constFind(key);
        if (it == bucketOf.constEnd()) {
            it = bucketOf.insert(key, buckets.size());
            buckets.append(QVector<int>());
            values.append(v);
        }
        buckets[*it].append(r);
    }
    QVector<int> byValue(buckets.size());
    std::iota(byValue.begin(), byValue.end(), 0);
    std::sort(byValue.begin(), byValue.end(), [&](int a, int b) {
        const int c = compareCellValues(values.at(a), values.at(b));
        // Ties keep first appearance. Example: sorted rows [3, 0, 5] with values B, A, B give
        // buckets B=[3, 5] and A=[0], laid out as A then B.
        return c != 0 ? c < 0 : a < b;
    });
    groups_[id].subgroups.reserve(buckets.size());
    for (int k : byValue) {
        Group g;
        g.parent = id;
        // groups_ is indexed again each time rather than held by reference, because append() may
        // reallocate it.
        g.row = groups_[id].subgroups.size();
        g.level = level;
        g.value = values.at(k);
        g.firstSourceRow = buckets.at(k).first();
        const int child = groups_.size();
        groups_.append(g);
        groups_[id].subgroups.append(child);
        buildLevel(child, std::move(buckets[k]), level + 1);
    }
}

} // namespace kidora
