#include "ui/grid/GroupProxyModel.h"

#include "core/Formats.h"
#include "ui/grid/ModelFields.h"

#include <algorithm>
#include <numeric>

namespace kidora {

GroupProxyModel::GroupProxyModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    groups_.append(Group());
}

void GroupProxyModel::setSourceModel(QAbstractItemModel *model)
{
    beginResetModel();
    for (const auto &c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = model;
    if (model) {
        connections_ << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            inSourceReset_ = true;
            beginResetModel();
        });
        connections_ << connect(model, &QAbstractItemModel::modelReset, this, [this] {
            build();
            inSourceReset_ = false;
            endResetModel();
        });
        // Row insertions while the source resets (or while this proxy pulls the
        // remaining chunks in) are covered by the rebuild under way.
        auto rowsChanged = [this] {
            if (!inSourceReset_ && !fetching_) rebuild();
        };
        connections_ << connect(model, &QAbstractItemModel::rowsInserted, this, rowsChanged);
        connections_ << connect(model, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
        connections_ << connect(model, &QAbstractItemModel::rowsMoved, this, rowsChanged);
        connections_ << connect(model, &QAbstractItemModel::layoutChanged, this, rowsChanged);
        connections_ << connect(model, &QAbstractItemModel::columnsInserted, this, rowsChanged);
        connections_ << connect(model, &QAbstractItemModel::columnsRemoved, this, rowsChanged);
        connections_ << connect(
            model, &QAbstractItemModel::dataChanged, this, &GroupProxyModel::sourceDataChanged);
        connections_ << connect(model, &QObject::destroyed, this, [this] {
            beginResetModel();
            source_ = nullptr;
            build();
            endResetModel();
        });
    }
    build();
    endResetModel();
}

void GroupProxyModel::setColumnFields(const QStringList &fields)
{
    columnFields_ = fields;
    rebuild();
}

void GroupProxyModel::setGroupFields(const QStringList &fields)
{
    if (fields == groupFields_) return;
    groupFields_ = fields;
    rebuild();
}

int GroupProxyModel::proxyColumn(const QString &field) const
{
    return proxyColumn(fieldColumn(source_, field));
}

QString GroupProxyModel::fieldAt(int proxyColumn) const
{
    return fieldName(source_, sourceColumn(proxyColumn));
}

void GroupProxyModel::setCaption(const QString &field, const QString &caption)
{
    captions_.insert(field.toUpper(), caption);
    const int column = proxyColumn(field);
    if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);
}

QString GroupProxyModel::caption(const QString &field) const
{
    const auto it = captions_.constFind(field.toUpper());
    if (it != captions_.constEnd()) return *it;
    const int column = fieldColumn(source_, field);
    return column >= 0 ? source_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                       : field;
}

QString GroupProxyModel::caption(int sourceColumn) const
{
    return caption(fieldName(source_, sourceColumn));
}

void GroupProxyModel::setFilter(const QString &field, const QString &text)
{
    const QString key = field.toUpper();
    if (key.isEmpty() || filters_.value(key) == text) return;
    if (text.isEmpty())
        filters_.remove(key);
    else
        filters_.insert(key, text);
    rebuild();
}

void GroupProxyModel::clearFilters()
{
    if (filters_.isEmpty()) return;
    filters_.clear();
    rebuild();
}

void GroupProxyModel::sort(int column, Qt::SortOrder order)
{
    sortByField(column < 0 ? QString() : fieldAt(column), order);
}

void GroupProxyModel::sortByField(const QString &field, Qt::SortOrder order)
{
    if (field.compare(sortField_, Qt::CaseInsensitive) == 0 && order == sortOrder_) return;
    sortField_ = field;
    sortOrder_ = order;
    rebuild();
}

// ---------------------------------------------------------------------------
void GroupProxyModel::rebuild()
{
    beginResetModel();
    build();
    endResetModel();
}

void GroupProxyModel::resolveColumns()
{
    shown_.clear();
    groupColumns_.clear();
    sortColumn_ = fieldColumn(source_, sortField_);
    for (const QString &field : std::as_const(groupFields_)) {
        const int c = fieldColumn(source_, field);
        if (c >= 0 && !groupColumns_.contains(c)) groupColumns_ << c;
    }
    if (!columnFields_.isEmpty()) {
        for (const QString &field : std::as_const(columnFields_)) {
            const int c = fieldColumn(source_, field);
            if (c >= 0 && !groupColumns_.contains(c) && !shown_.contains(c)) shown_ << c;
        }
        return;
    }
    const int sourceColumns = source_->columnCount();
    for (int c = 0; c < sourceColumns; ++c)
        if (!groupColumns_.contains(c)) shown_ << c;
}

QVector<int> GroupProxyModel::filteredRows() const
{
    const int n = source_->rowCount();
    QVector<int> rows;
    rows.reserve(n);
    if (filters_.isEmpty()) {
        rows.resize(n);
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    QVector<QPair<int, QString>> active;
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        const int column = fieldColumn(source_, it.key());
        if (column >= 0) active.append({ column, it.value() });
    }
    if (active.isEmpty()) {
        rows.resize(n);
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    for (int r = 0; r < n; ++r) {
        bool pass = true;
        for (const auto &f : active) {
            const QString text
                = source_->data(source_->index(r, f.first), Qt::DisplayRole).toString();
            if (!text.contains(f.second, Qt::CaseInsensitive)) {
                pass = false;
                break;
            }
        }
        if (pass) rows << r;
    }
    return rows;
}

void GroupProxyModel::sortRows(QVector<int> &rows) const
{
    if (sortColumn_ < 0 || sortColumn_ >= source_->columnCount()) return;
    QVector<QVariant> keys(source_->rowCount());
    for (int r : rows)
        keys[r] = source_->data(source_->index(r, sortColumn_), Qt::EditRole);
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compareCellValues(keys.at(a), keys.at(b));
        return descending ? c > 0 : c < 0;
    });
}

void GroupProxyModel::build()
{
    groups_.clear();
    groups_.append(Group());
    order_.clear();
    position_.clear();
    containerOf_.clear();
    rowInContainer_.clear();
    if (!source_) {
        shown_.clear();
        groupColumns_.clear();
        return;
    }
    fetching_ = true;
    fetchAllRows(source_);
    fetching_ = false;
    resolveColumns();
    const int n = source_->rowCount();
    position_.fill(-1, n);
    containerOf_.fill(-1, n);
    rowInContainer_.fill(-1, n);
    order_.reserve(n);

    QVector<int> rows = filteredRows();
    sortRows(rows);
    buildLevel(0, std::move(rows), 0);
}

void GroupProxyModel::buildLevel(int id, QVector<int> rows, int level)
{
    groups_[id].count = rows.size();
    if (level >= groupColumns_.size()) {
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
        const QVariant v = source_->data(source_->index(r, column), Qt::EditRole);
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
        return c != 0 ? c < 0 : a < b;
    });
    groups_[id].subgroups.reserve(buckets.size());
    for (int k : byValue) {
        Group g;
        g.parent = id;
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

void GroupProxyModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (inSourceReset_ || !topLeft.isValid()) return;
    for (int c : groupColumns_) {
        if (c >= topLeft.column() && c <= bottomRight.column()) {
            rebuild(); // the record may belong to another group now
            return;
        }
    }
    const int last = columnCount() - 1;
    if (last < 0) return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex first = indexOfSourceRow(r, 0);
        if (first.isValid()) emit dataChanged(first, first.siblingAtColumn(last));
    }
}

// ---------------------------------------------------------------------------
int GroupProxyModel::groupId(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this) return -1;
    const Group &container = groups_.at(int(index.internalId()));
    return holdsGroups(container) ? container.subgroups.value(index.row(), -1) : -1;
}

bool GroupProxyModel::isGroup(const QModelIndex &index) const
{
    return groupId(index) > 0;
}

int GroupProxyModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this) return -1;
    const Group &container = groups_.at(int(index.internalId()));
    return holdsGroups(container) ? -1 : container.rows.value(index.row(), -1);
}

QModelIndex GroupProxyModel::indexOfSourceRow(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= containerOf_.size() || containerOf_.at(sourceRow) < 0
        || column < 0 || column >= shown_.size())
        return {};
    return createIndex(rowInContainer_.at(sourceRow), column, quintptr(containerOf_.at(sourceRow)));
}

QModelIndex GroupProxyModel::mapToSource(const QModelIndex &index) const
{
    const int row = sourceRow(index);
    if (row < 0 || !source_) return {};
    return source_->index(row, sourceColumn(index.column()));
}

QModelIndex GroupProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != source_) return {};
    const int column = proxyColumn(sourceIndex.column());
    return column < 0 ? QModelIndex() : indexOfSourceRow(sourceIndex.row(), column);
}

int GroupProxyModel::recordCount(const QModelIndex &group) const
{
    const int id = groupId(group);
    return id > 0 ? groups_.at(id).count : 0;
}

QModelIndexList GroupProxyModel::groupIndexes() const
{
    QModelIndexList out;
    out.reserve(groups_.size() - 1);
    for (int id = 1; id < groups_.size(); ++id)
        out << createIndex(groups_.at(id).row, 0, quintptr(groups_.at(id).parent));
    return out;
}

QString GroupProxyModel::groupPath(const QModelIndex &group) const
{
    QString path;
    for (int id = groupId(group); id > 0; id = groups_.at(id).parent)
        path.prepend(QChar(0x1f) + groups_.at(id).value.toString());
    return path;
}

// ---------------------------------------------------------------------------
QModelIndex GroupProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= shown_.size()) return {};
    const int container = parent.isValid() ? groupId(parent) : 0;
    if (container < 0) return {};
    const Group &g = groups_.at(container);
    const int rows = holdsGroups(g) ? g.subgroups.size() : g.rows.size();
    return row < rows ? createIndex(row, column, quintptr(container)) : QModelIndex();
}

QModelIndex GroupProxyModel::parent(const QModelIndex &child) const
{
    if (!child.isValid()) return {};
    const int container = int(child.internalId());
    if (container <= 0) return {};
    const Group &g = groups_.at(container);
    return createIndex(g.row, 0, quintptr(g.parent));
}

int GroupProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0) return 0;
    const int id = parent.isValid() ? groupId(parent) : 0;
    if (id < 0) return 0;
    const Group &g = groups_.at(id);
    return holdsGroups(g) ? g.subgroups.size() : g.rows.size();
}

int GroupProxyModel::columnCount(const QModelIndex &) const
{
    return shown_.size();
}

bool GroupProxyModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant GroupProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !source_) return {};
    const int id = groupId(index);
    if (id <= 0) {
        if (role == IsGroupRole) return false;
        if (role == SourceRowRole) return sourceRow(index);
        return source_->data(mapToSource(index), role);
    }
    const Group &g = groups_.at(id);
    switch (role) {
    case IsGroupRole:
        return true;
    case GroupLevelRole:
        return g.level;
    case GroupValueRole:
        return g.value;
    case RecordCountRole:
        return g.count;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: {
        if (index.column() != 0) return {};
        const int column = groupColumns_.at(g.level);
        const QString caption = this->caption(column);
        const QString value
            = source_->data(source_->index(g.firstSourceRow, column), Qt::DisplayRole).toString();
        return QStringLiteral("%1: %2 (%3)").arg(caption, value, formatInteger(g.count));
    }
    default:
        return {};
    }
}

bool GroupProxyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex target = mapToSource(index);
    return editable_ && target.isValid() && source_->setData(target, value, role);
}

Qt::ItemFlags GroupProxyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    if (isGroup(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QModelIndex target = mapToSource(index);
    if (!target.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = source_->flags(target) | Qt::ItemNeverHasChildren;
    if (!editable_) flags &= ~Qt::ItemIsEditable;
    return flags;
}

QVariant GroupProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !source_) return {};
    const int column = sourceColumn(section);
    if (column < 0) return {};
    if (role == Qt::DisplayRole) return caption(column);
    if (role == FieldNameRole) return fieldName(source_, column);
    return source_->headerData(column, orientation, role);
}

} // namespace kidora
