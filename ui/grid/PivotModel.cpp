/*
 * Turns a flat source model into a pivot table: one pass over all source rows collects the
 * distinct row and column key combinations and adds up each data field per cell, per row key, per
 * column key and overall; then the keys are sorted by value and the sums moved to their sorted
 * places. The table reads as label columns, then one column per data field for each column key,
 * then total columns, with a final Total row. Any change of fields or source resets the whole
 * model through recompute.
 */
#include "ui/grid/PivotModel.h"

#include "core/Formats.h"
#include "ui/grid/ModelFields.h"

#include <QFont>

#include <algorithm>
#include <numeric>

namespace kidora {

namespace {

// Joins the parts of a key into one hash key; ("a","bc") and ("ab","c") stay apart as long as no
// cell text holds this character.
const QChar kSeparator(0x1f);

QString joined(const QStringList &values)
{
    return values.join(kSeparator);
}

// Collects the distinct value combinations of some fields, in order of first
// appearance, with their raw values for sorting.
struct KeySet
{
    QVector<QStringList> texts;
    QVector<QVariantList> raws;
    QHash<QString, int> index;

    // Keyed on display text: a repeat returns the first index and keeps the first record's raw
    // values, which later decide the sort. New entries take the next index, so positions run 0, 1,
    // 2 in order of first appearance.
    int add(const QStringList &text, const QVariantList &raw)
    {
        const QString key = joined(text);
        auto it = index.constFind(key);
        if (it != index.constEnd()) return *it;
        index.insert(key, texts.size());
        texts << text;
        raws << raw;
        return texts.size() - 1;
    }
    // Old position -> new position after ordering by value, field by field.
    QVector<int> sortOrder() const
    {
        QVector<int> order(texts.size());
        std::iota(order.begin(), order.end(), 0);
        // Stable, so combinations whose raw values compare equal keep their first-appearance
        // order; every key of one set has one value per field.
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            for (int i = 0; i < raws.at(a).size(); ++i) {
                const int c = compareCellValues(raws.at(a).at(i), raws.at(b).at(i));
                if (c != 0) return c < 0;
            }
            return false;
        });
        // Inverts the sorted order. Example: texts C, A, B in that order sort to [1, 2, 0], giving
        // new positions [2, 0, 1], so C moves to position 2.
        QVector<int> newPosition(order.size());
        for (int i = 0; i < order.size(); ++i)
            newPosition[order.at(i)] = i;
        return newPosition;
    }
};

} // namespace

PivotModel::PivotModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void PivotModel::setSourceModel(QAbstractItemModel *model)
{
    // Connections to the previous source are dropped first so it no longer triggers recomputes.
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    source_ = model;
    if (model) {
        connections_ << connect(
            model, &QAbstractItemModel::modelReset, this, &PivotModel::recompute);
        connections_ << connect(
            model, &QAbstractItemModel::rowsRemoved, this, &PivotModel::recompute);
        connections_ << connect(
            model, &QAbstractItemModel::dataChanged, this, &PivotModel::recompute);
        connections_ << connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
            if (!source_->canFetchMore({})) // chunks handed out: already counted
                recompute();
        });
    }
    // Runs for a null model too, leaving only the Total row.
    recompute();
}

void PivotModel::setRowFields(const QStringList &fields)
{
    rowFields_ = fields;
    recompute();
}

void PivotModel::setColumnFields(const QStringList &fields)
{
    columnFields_ = fields;
    recompute();
}

void PivotModel::setDataFields(const QVector<DataField> &fields)
{
    dataFields_ = fields;
    recompute();
}

void PivotModel::setFields(const QStringList &rowFields, const QStringList &columnFields,
    const QVector<DataField> &dataFields)
{
    rowFields_ = rowFields;
    columnFields_ = columnFields;
    dataFields_ = dataFields;
    recompute();
}

void PivotModel::setCaption(const QString &field, const QString &caption)
{
    // Stored upper-cased so caption() finds it whatever the case of the name.
    captions_.insert(field.toUpper(), caption);
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

QString PivotModel::caption(const QString &field) const
{
    return captions_.value(field.toUpper(), field);
}

void PivotModel::recompute()
{
    // A full reset on every change, so views lose their selection and persistent indexes.
    beginResetModel();
    compute();
    endResetModel();
}

// What one pass over the records gathers: the row and column keys in order
// of first appearance and the aggregates by those first positions.
struct PivotModel::Tally
{
    KeySet rows, cols;
    QHash<quint64, QVector<double>> cells;
    QVector<QVector<double>> rowTotals, colTotals;
};

void PivotModel::compute()
{
    rowKeys_.clear();
    columnKeys_.clear();
    rowIndex_.clear();
    columnIndex_.clear();
    cells_.clear();
    rowTotals_.clear();
    columnTotals_.clear();
    const int d = dataFields_.size();
    grandTotals_.fill(0.0, d);
    if (!source_) return;
    // All rows must be present before the pass, or only the chunks already handed to views would
    // be counted.
    fetchAllRows(source_);
    Tally tally;
    tallyRecords(tally);
    placeByValue(tally);
    // Without row fields all records fall in one unnamed row: the total row says it all.
    if (rowFields_.isEmpty()) {
        // The row totals go too; cell() then answers from the column totals.
        rowKeys_.clear();
        rowTotals_.clear();
        rowIndex_.clear();
    }
    // Without column fields there is one unnamed column group and no total columns.
    if (columnFields_.isEmpty() && columnKeys_.isEmpty()) {
        // Reached only when there were no records: with records, the empty column list is already
        // a key of its own. The empty key gives data columns headed by the data captions.
        columnKeys_ << QStringList();
        columnTotals_ << QVector<double>(d, 0.0);
    }
}

void PivotModel::tallyRecords(Tally &t)
{
    const int d = dataFields_.size();
    auto columnsOf = [this](const QStringList &fields) {
        QVector<int> out;
        for (const QString &f : fields)
            out << fieldColumn(source_, f);
        return out;
    };
    const QVector<int> rowColumns = columnsOf(rowFields_);
    const QVector<int> colColumns = columnsOf(columnFields_);
    QVector<int> dataColumns;
    for (const DataField &f : std::as_const(dataFields_))
        dataColumns << fieldColumn(source_, f.field);

    QStringList text;
    QVariantList raw;
    auto keyOf = [&](int r, const QVector<int> &columns) {
        text.clear();
        raw.clear();
        for (int c : columns) {
            const QModelIndex index = source_->index(r, c);
            // Keys group by display text but keep edit values, so sorting compares numbers and
            // dates rather than their text.
            text << index.data(Qt::DisplayRole).toString();
            raw << index.data(Qt::EditRole);
        }
    };
    QVector<double> add(d);
    const int n = source_->rowCount();
    for (int r = 0; r < n; ++r) {
        keyOf(r, rowColumns);
        // A new index equals the count so far, so a single append below keeps the total lists
        // aligned with the keys.
        const int ri = t.rows.add(text, raw);
        keyOf(r, colColumns);
        const int ci = t.cols.add(text, raw);
        if (ri >= t.rowTotals.size()) t.rowTotals.append(QVector<double>(d, 0.0));
        if (ci >= t.colTotals.size()) t.colTotals.append(QVector<double>(d, 0.0));
        for (int i = 0; i < d; ++i) {
            // A data field whose column was not found contributes an empty value.
            const QVariant v = dataColumns.at(i) >= 0
                ? source_->index(r, dataColumns.at(i)).data(Qt::EditRole)
                : QVariant();
            if (dataFields_.at(i).aggregate == Aggregate::Count)
                add[i] = (v.isNull() || v.toString().isEmpty()) ? 0.0 : 1.0;
            else
                add[i] = v.toDouble();
        }
        // Cells are keyed by first-appearance positions until placeByValue maps them. Example with
        // a sum: records (A, X, 2) and (A, Y, 3) give cells 2 and 3, row total 5 for A, column
        // totals 2 and 3, grand total 5.
        QVector<double> &cell = t.cells[cellKey(ri, ci)];
        if (cell.isEmpty()) cell.fill(0.0, d);
        for (int i = 0; i < d; ++i) {
            cell[i] += add.at(i);
            t.rowTotals[ri][i] += add.at(i);
            t.colTotals[ci][i] += add.at(i);
            grandTotals_[i] += add.at(i);
        }
    }
}

// Lays the keys out by value and moves the aggregates to their new places.
void PivotModel::placeByValue(const Tally &t)
{
    // Each first-appearance index maps to its sorted place; keys and totals are scattered there.
    const QVector<int> rowPos = t.rows.sortOrder(), colPos = t.cols.sortOrder();
    rowKeys_.resize(t.rows.texts.size());
    rowTotals_.resize(t.rows.texts.size());
    for (int i = 0; i < rowPos.size(); ++i) {
        rowKeys_[rowPos.at(i)] = t.rows.texts.at(i);
        rowTotals_[rowPos.at(i)] = t.rowTotals.at(i);
    }
    columnKeys_.resize(t.cols.texts.size());
    columnTotals_.resize(t.cols.texts.size());
    for (int i = 0; i < colPos.size(); ++i) {
        columnKeys_[colPos.at(i)] = t.cols.texts.at(i);
        columnTotals_[colPos.at(i)] = t.colTotals.at(i);
    }
    // A cell key holds the row position in its high 32 bits and the column position in the low 32.
    for (auto it = t.cells.cbegin(); it != t.cells.cend(); ++it)
        cells_.insert(
            cellKey(rowPos.at(int(it.key() >> 32)), colPos.at(int(it.key() & 0xffffffffu))),
            it.value());
    // Built after sorting, so findRowKey and findColumnKey return sorted positions, or -1 for an
    // unseen combination.
    for (int i = 0; i < rowKeys_.size(); ++i)
        rowIndex_.insert(joined(rowKeys_.at(i)), i);
    for (int i = 0; i < columnKeys_.size(); ++i)
        columnIndex_.insert(joined(columnKeys_.at(i)), i);
}

int PivotModel::findRowKey(const QStringList &values) const
{
    return rowIndex_.value(joined(values), -1);
}

int PivotModel::findColumnKey(const QStringList &values) const
{
    return columnIndex_.value(joined(values), -1);
}

double PivotModel::cell(int rowKey, int columnKey, int dataField) const
{
    // For callers outside the table: with no row fields there is one implicit row, whose cells are
    // the column totals.
    if (rowFields_.isEmpty()) return columnTotal(columnKey, dataField);
    const auto it = cells_.constFind(cellKey(rowKey, columnKey));
    // A combination no record had reads 0, as does a data field index out of range.
    return it == cells_.constEnd() ? 0.0 : it->value(dataField);
}

double PivotModel::rowTotal(int rowKey, int dataField) const
{
    return rowTotals_.value(rowKey).value(dataField);
}

double PivotModel::columnTotal(int columnKey, int dataField) const
{
    return columnTotals_.value(columnKey).value(dataField);
}

double PivotModel::grandTotal(int dataField) const
{
    return grandTotals_.value(dataField);
}

// ---------------------------------------------------------------------------
int PivotModel::rowCount(const QModelIndex &parent) const
{
    // One row per row key plus the Total row, so never fewer than one.
    return parent.isValid() ? 0 : rowKeys_.size() + 1;
}

int PivotModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    // At least one column per column key even with no data fields. Example: one label column,
    // three column keys, two data fields and total columns give 1 + 6 + 2 = 9.
    const int d = qMax(1, int(dataFields_.size()));
    return labelColumnCount() + columnKeys_.size() * d + (hasTotalColumns() ? d : 0);
}

QVariant PivotModel::tableValue(int row, int column) const
{
    const bool totalRow = row >= rowKeys_.size();
    if (column < labelColumnCount()) {
        if (totalRow) return column == 0 ? QStringLiteral("Total") : QString();
        return rowKeys_.at(row).value(column);
    }
    const int d = dataFields_.size();
    if (d == 0) return {};
    const int offset = column - labelColumnCount();
    // Example with two data fields: offset 5 is column key 2, data field 1.
    const int key = offset / d, field = offset % d;
    if (key >= columnKeys_.size()) { // a total column
        return totalRow ? grandTotal(field) : rowTotal(row, field);
    }
    return totalRow ? columnTotal(key, field) : cell(row, key, field);
}

QVariant PivotModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    const bool labels = column < labelColumnCount();
    const int d = qMax(1, int(dataFields_.size()));
    // True in the last row or in a total column; drives the bold font and IsTotalRole.
    const bool total = row >= rowKeys_.size()
        || (!labels && hasTotalColumns()
            && (column - labelColumnCount()) / d >= columnKeys_.size());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = tableValue(row, column);
        if (labels || dataFields_.isEmpty()) return v;
        const int field = (column - labelColumnCount()) % d;
        return formatNumber(v.toDouble(), dataFields_.at(field).decimals);
    }
    case Qt::EditRole: {
        // The native value for export: whole counts as integers.
        const QVariant v = tableValue(row, column);
        if (labels || dataFields_.isEmpty()) return v;
        const double x = v.toDouble();
        const int field = (column - labelColumnCount()) % d;
        if (dataFields_.at(field).aggregate == Aggregate::Count
            || dataFields_.at(field).decimals == 0)
            if (x == double(qlonglong(x))) return qlonglong(x);
        return x;
    }
    case Qt::AccessibleTextRole: {
        // A value read alone means nothing: it is read with its row's labels
        // and its column's caption ("D0111 / 2024, Senin: 12").
        const QString value = data(index, Qt::DisplayRole).toString();
        if (labels) return value;
        QStringList rowLabels;
        for (int c = 0; c < labelColumnCount(); ++c) {
            const QString label = tableValue(row, c).toString();
            // Blank labels are skipped, so the Total row's empty label columns add nothing.
            if (!label.isEmpty()) rowLabels << label;
        }
        const QString columnCaption
            = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        QStringList context;
        if (!rowLabels.isEmpty()) context << rowLabels.join(QStringLiteral(" / "));
        if (!columnCaption.isEmpty()) context << columnCaption;
        return context.isEmpty()
            ? value
            : QStringLiteral("%1: %2").arg(context.join(QStringLiteral(", ")), value);
    }
    case Qt::TextAlignmentRole:
        return labels ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (total) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case IsTotalRole:
        return total;
    default:
        return {};
    }
}

QVariant PivotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Label columns are headed by the row field captions, in order.
    if (section < labelColumnCount())
        return rowFields_.isEmpty() ? QString() : caption(rowFields_.at(section));
    const int d = dataFields_.size();
    if (d == 0) return {};
    const int offset = section - labelColumnCount();
    const int key = offset / d, field = offset % d;
    // A data field's own caption wins, then the one set with setCaption, then the field name.
    const QString dataCaption = dataFields_.at(field).caption.isEmpty()
        ? caption(dataFields_.at(field).field)
        : dataFields_.at(field).caption;
    // With one data field a total column is plain "Total"; with more, each names its field.
    if (key >= columnKeys_.size())
        return d > 1 ? QStringLiteral("Total - %1").arg(dataCaption) : QStringLiteral("Total");
    const QString columnText = columnKeys_.at(key).join(QStringLiteral(" / "));
    // An empty column key, as when there are no column fields, is headed by the data caption
    // alone.
    if (columnText.isEmpty()) return dataCaption;
    // With several data fields each column names both its key and its field.
    return d > 1 ? QStringLiteral("%1 - %2").arg(columnText, dataCaption) : columnText;
}

} // namespace kidora
