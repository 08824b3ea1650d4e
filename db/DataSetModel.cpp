/*
 * Exposes a QueryDataSet's rows to views in chunks of kChunk. exposed_ counts the rows views
 * already know; it grows through fetchMore and follows inserts and removals inside that window.
 * The data set's signals become model notifications only for rows within the window. Edits go
 * through setData, which moves the data set's cursor, starts editing and sets the value by field
 * name. data() formats doubles and dates for display, while the edit role gets the raw value.
 */
#include "db/DataSetModel.h"

#include "core/Formats.h"
#include "db/QueryDataSet.h"

#include <QDateTime>

namespace kidora {

DataSetModel::DataSetModel(QueryDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , dataSet_(dataSet)
{
    // With 5000 rows, views first see 2000; a null data set gives zero rows and zero columns.
    exposed_ = qMin(available(), kChunk);
    columns_ = dataSet_ ? dataSet_->fieldCount() : 0;
    if (!dataSet_) return;
    connect(dataSet_, &QueryDataSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(dataSet_, &QueryDataSet::resetDone, this, [this] {
        // After a reset the window starts over at one chunk, and the column count is read again.
        exposed_ = qMin(available(), kChunk);
        columns_ = dataSet_->fieldCount();
        endResetModel();
    });
    connect(dataSet_, &QueryDataSet::rowAboutToBeInserted, this, [this](int row) {
        // A row at exposed_, just past the window, is still announced, so a row appended to a
        // fully shown set appears; rows further out wait for fetchMore. rowInserted checks the
        // same condition against the same exposed_, which keeps begin and end paired.
        if (row <= exposed_) beginInsertRows({}, row, row);
    });
    connect(dataSet_, &QueryDataSet::rowInserted, this, [this](int row) {
        if (row <= exposed_) {
            ++exposed_;
            endInsertRows();
        }
    });
    connect(dataSet_, &QueryDataSet::rowAboutToBeRemoved, this, [this](int row) {
        // Only rows inside the window are known to views, hence < rather than <=.
        if (row < exposed_) beginRemoveRows({}, row, row);
    });
    connect(dataSet_, &QueryDataSet::rowRemoved, this, [this](int row) {
        if (row < exposed_) {
            --exposed_;
            endRemoveRows();
        }
    });
    connect(dataSet_, &QueryDataSet::rowChanged, this, [this](int row) {
        if (row < exposed_) emit dataChanged(index(row, 0), index(row, columns_ - 1));
    });
    connect(dataSet_, &QueryDataSet::valueChanged, this, [this](int row, int column) {
        if (row >= exposed_ || column >= columns_) return;
        emit dataChanged(index(row, column), index(row, column));
        // Calculated fields follow the stored ones and may read the changed value.
        int firstCalculated = column + 1;
        while (firstCalculated < columns_ && !dataSet_->isCalculated(firstCalculated))
            ++firstCalculated;
        if (firstCalculated < columns_)
            emit dataChanged(index(row, firstCalculated), index(row, columns_ - 1));
    });
}

int DataSetModel::available() const
{
    return dataSet_ ? dataSet_->rowCount() : 0;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : exposed_;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && exposed_ < available();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid()) return;
    // Example: with 5000 rows and 4000 exposed, 1000 more are added.
    const int more = qMin(kChunk, available() - exposed_);
    if (more <= 0) return;
    beginInsertRows({}, exposed_, exposed_ + more - 1);
    exposed_ += more;
    endInsertRows();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Calculated columns never become editable.
    if (editable_ && dataSet_ && index.isValid() && !dataSet_->isCalculated(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!editable_ || !dataSet_ || !index.isValid() || role != Qt::EditRole
        || dataSet_->isCalculated(index.column()))
        return false;
    // edit() and setValue act on the current row, so the cursor is moved first; a refused move or
    // edit makes setData answer false.
    if (dataSet_->currentRow() != index.row() && !dataSet_->moveTo(index.row())) return false;
    if (!dataSet_->isEditing() && !dataSet_->edit()) return false;
    // A column with no field name gives an empty name.
    return dataSet_->setValue(dataSet_->fieldNames().value(index.column()), value);
}

int DataSetModel::column(const QString &field) const
{
    return dataSet_ ? dataSet_->fieldIndex(field) : -1;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!dataSet_ || !index.isValid()) return {};
    const QVariant v = dataSet_->valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (v.typeId()) {
        case QMetaType::Double:
            // Doubles are shown with two decimals.
            return formatNumber(v.toDouble(), 2);
        case QMetaType::QDateTime:
            return formatDateTime(v.toDateTime());
        case QMetaType::QDate:
            return formatDate(v.toDate());
        default:
            return v;
        }
    case Qt::EditRole:
        return v;
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The field-name role is answered before the display-role check, and only for horizontal
    // headers.
    if (dataSet_ && orientation == Qt::Horizontal && role == kFieldNameRole)
        return dataSet_->fieldNames().value(section);
    if (role != Qt::DisplayRole || !dataSet_)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return dataSet_->displayLabel(section);
    // Vertical headers number rows from 1: row 0 shows 1.
    return section + 1;
}

} // namespace kidora
