/*
 * Holds captions and rows that are only ever replaced whole, each change a full model reset so
 * attached views rebuild. The column count follows the captions, not a row's cells.
 */
#include "ui/widgets/LookupListModel.h"

namespace kidora {

void LookupListModel::setCaptions(const QStringList &captions)
{
    beginResetModel();
    captions_ = captions;
    endResetModel();
}

void LookupListModel::setRows(QVector<Row> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int LookupListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int LookupListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(captions_.size());
}

QVariant LookupListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give an empty value; a column past a row's cells reads as an empty string
    // through value().
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row &row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.cells.value(index.column());
    case Qt::EditRole:
        return index.column() == 0 ? row.shown : row.cells.value(index.column());
    case Qt::ToolTipRole:
        return row.shown;
    case Qt::UserRole:
        return row.key;
    default:
        return {};
    }
}

QVariant LookupListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section past the captions gets an empty caption; other orientations and roles fall to the
    // base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return captions_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kidora
