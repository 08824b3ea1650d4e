#pragma once

#include "db/DataSetModel.h"

#include <QString>
#include <QVariant>

class QAbstractItemModel;

namespace kidora {

// Grids, cards, charts and pivots are told which fields to show by name. These
// helpers find a field's column in any flat model: a DataSetModel answers from
// its data set; other models (lists built in code, test models) name their
// columns in the horizontal header, under FieldNameRole or else as the text.
inline constexpr int FieldNameRole = DataSetModel::kFieldNameRole;

int fieldColumn(const QAbstractItemModel *model, const QString &field);
QString fieldName(const QAbstractItemModel *model, int column);

// A DataSetModel hands its rows to views in chunks; grouping, counting and
// aggregating need every row, so they take the rest at once. Cheap: the rows
// are already in memory, only the exposed count grows.
void fetchAllRows(QAbstractItemModel *model);

// Orders two cell values the way a user expects in a grid: empty values
// first, numbers by value, digit-only texts ("9" before "10") by number, other
// texts without regard to case. Negative, zero or positive like strcmp.
int compareCellValues(const QVariant &a, const QVariant &b);

// A cell value prepared once for many comparisons: sorting a whole term's
// classes compares each value about twenty times, and converting it to text on
// every comparison dominated the time of a regroup. Orders exactly as
// compareCellValues.
class CellSortKey
{
public:
    CellSortKey() = default;
    explicit CellSortKey(const QVariant &value);
    friend int compareSortKeys(const CellSortKey &a, const CellSortKey &b);

private:
    QVariant value_; // for a date beside another kind, compared as compareCellValues does
    QString text_;
    double number_ = 0;
    bool null_ = true;
    bool numeric_ = false;
    bool date_ = false;
    bool digits_ = false;
};

int compareSortKeys(const CellSortKey &a, const CellSortKey &b);

} // namespace kidora
