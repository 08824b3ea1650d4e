/*
 * Passes the source model through, except in chosen columns. A lookup column shows the name a
 * QueryDataSet gives its stored code, and a tick column shows a check box instead of text. Columns
 * are matched by upper-case field name through a per-column cache, and a lookup's map is rebuilt
 * on first use after its list changes.
 */
#include "ui/LookupDisplayModel.h"

#include "db/QueryDataSet.h"
#include "ui/grid/ModelFields.h"

namespace kidora {

LookupDisplayModel::LookupDisplayModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
    // Columns may have moved, so the cache is dropped; data() refills it on next use.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { columnFields_.clear(); });
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] { columnFields_.clear(); });
}

void LookupDisplayModel::addLookup(
    const QString &field, QueryDataSet *list, const QString &keyField, const QString &displayField)
{
    const QString key = field.toUpper();
    lookups_.insert(key, Lookup { list, keyField, displayField, {}, true });
    columnFields_.clear();
    // A list reset or row change marks the map stale and asks views to repaint every cell's
    // display text; the rebuild waits for the next data() call.
    auto invalidate = [this, key] {
        lookups_[key].dirty = true;
        if (rowCount() > 0)
            emit dataChanged(
                index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::DisplayRole });
    };
    connect(list, &QueryDataSet::resetDone, this, invalidate);
    connect(list, &QueryDataSet::rowChanged, this, invalidate);
}

void LookupDisplayModel::rebuild(Lookup &lookup) const
{
    lookup.names.clear();
    lookup.dirty = false;
    if (!lookup.list) return;
    const int keyColumn = lookup.list->fieldIndex(lookup.keyField);
    const int displayColumn = lookup.list->fieldIndex(lookup.displayField);
    if (keyColumn < 0 || displayColumn < 0) return;
    // With key A at rows 0 and 2, row 2's name goes in first and row 0's replaces it.
    for (int row = lookup.list->rowCount() - 1; row >= 0; --row) // the first row of a key wins
        lookup.names.insert(lookup.list->valueAt(row, keyColumn).toString(),
            lookup.list->valueAt(row, displayColumn).toString());
}

void LookupDisplayModel::addTickColumn(const QString &field)
{
    ticks_.insert(field.toUpper());
    columnFields_.clear();
}

QVariant LookupDisplayModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::CheckStateRole))
        return QIdentityProxyModel::data(index, role);
    if (columnFields_.isEmpty() && sourceModel()) {
        for (int c = 0; c < sourceModel()->columnCount(); ++c)
            columnFields_.insert(c, fieldName(sourceModel(), c).toUpper());
    }
    const QString field = columnFields_.value(index.column());
    if (ticks_.contains(field)) {
        if (role == Qt::DisplayRole) return QVariant();
        // Any non-zero stored value ticks the box, and the display text stays empty.
        return QIdentityProxyModel::data(index, Qt::EditRole).toInt() != 0 ? Qt::Checked
                                                                           : Qt::Unchecked;
    }
    if (role == Qt::CheckStateRole) return QVariant();
    const auto it = lookups_.find(field);
    if (it == lookups_.end()) return QIdentityProxyModel::data(index, role);
    if (it->dirty) rebuild(*it);
    const QString code = QIdentityProxyModel::data(index, Qt::EditRole).toString();
    // An empty code shows empty, and so does a code missing from the list, since QHash::value
    // gives an empty string.
    return code.isEmpty() ? QString() : it->names.value(code);
}

} // namespace kidora
