/*
 * Presents a flat source model as a grouped tree through a GroupTree that holds only source row
 * numbers. The tree is rebuilt in full whenever fields, filters, sort, row test or the source's
 * rows change. Settings are stored by field name and resolved to source columns only inside
 * build(), so they may be set before the source has columns. Every rebuild is wrapped in a model
 * reset. Two flags stop nested resets while the source resets or while build() fetches its
 * remaining rows. Each index's internal id names the group that contains it, which is how index(),
 * parent(), data() and the mapping functions find their place in the tree.
 */
#include "ui/grid/GroupProxyModel.h"

#include "core/Formats.h"
#include "ui/grid/ModelFields.h"

namespace kidora {

GroupProxyModel::GroupProxyModel(QObject *parent)
    : QAbstractItemModel(parent)
{ }

void GroupProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // The reset spans the rewiring and the first build, so views never pair the old tree with the
    // new source.
    beginResetModel();
    // Old connections go first, so a previous source's signals can no longer rebuild this tree.
    for (const auto &c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = model;
    if (model) {
        connections_ << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            // Opens this proxy's reset alongside the source's; the flag keeps row and data signals
            // that arrive before modelReset from starting a nested reset.
            inSourceReset_ = true;
            beginResetModel();
        });
        connections_ << connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // Builds before clearing the flag, so rows inserted by the fetch inside build() are
            // still ignored.
            build();
            inSourceReset_ = false;
            endResetModel();
        });
        // Row insertions while the source resets (or while this proxy pulls the
        // remaining chunks in) are covered by the rebuild under way.
        auto rowsChanged = [this] {
            // Any structural change, column changes included, means a full rebuild; nothing is
            // patched in place.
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
            // The source is gone, so build() takes its empty branch and clears the tree and the
            // resolved columns.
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
    // Unlike the other setters, this rebuilds even when the list is unchanged.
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
    // Stored under the upper-cased name, so a caption matches its field in any case.
    captions_.insert(field.toUpper(), caption);
    const int column = proxyColumn(field);
    // Only a shown column needs its header refreshed; the caption is kept either way for later
    // use.
    if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);
}

QString GroupProxyModel::caption(const QString &field) const
{
    const auto it = captions_.constFind(field.toUpper());
    if (it != captions_.constEnd()) return *it;
    const int column = fieldColumn(source_, field);
    // Precedence: a caption set here, then the source's header text, then the field name itself.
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
    // An absent filter reads as empty text, so clearing a filter that was never set returns here
    // without a rebuild.
    if (key.isEmpty() || filters_.value(key) == text) return;
    if (text.isEmpty())
        filters_.remove(key);
    else
        filters_.insert(key, text);
    rebuild();
}

void GroupProxyModel::setRowTest(GroupTree::RowTest test)
{
    rowTest_ = std::move(test);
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
    // Field names compare case-insensitively, so asking for the same field and order in another
    // case does nothing.
    if (field.compare(sortField_, Qt::CaseInsensitive) == 0 && order == sortOrder_) return;
    sortField_ = field;
    sortOrder_ = order;
    rebuild();
}

// ---------------------------------------------------------------------------
void GroupProxyModel::rebuild()
{
    // Every rebuild is a full reset, which drops a tree view's expanded state; groupPath() gives a
    // key to restore it.
    beginResetModel();
    build();
    endResetModel();
}

void GroupProxyModel::resolveColumns()
{
    shown_.clear();
    groupColumns_.clear();
    // Columns are looked up afresh each time because the source's fields can change between
    // rebuilds.
    sortColumn_ = fieldColumn(source_, sortField_);
    for (const QString &field : std::as_const(groupFields_)) {
        const int c = fieldColumn(source_, field);
        // Unknown group fields are skipped and repeated ones kept once, so the levels follow the
        // first mention of each field.
        if (c >= 0 && !groupColumns_.contains(c)) groupColumns_ << c;
    }
    if (!columnFields_.isEmpty()) {
        for (const QString &field : std::as_const(columnFields_)) {
            const int c = fieldColumn(source_, field);
            // A listed field that is a group column, unknown, or listed twice is left out.
            if (c >= 0 && !groupColumns_.contains(c) && !shown_.contains(c)) shown_ << c;
        }
        return;
    }
    // Example: source columns 0 to 3, a group field at column 1 and no column fields give shown_ =
    // [0, 2, 3].
    const int sourceColumns = source_->columnCount();
    for (int c = 0; c < sourceColumns; ++c)
        if (!groupColumns_.contains(c)) shown_ << c;
}

void GroupProxyModel::build()
{
    if (!source_) {
        tree_.clear();
        shown_.clear();
        groupColumns_.clear();
        return;
    }
    // fetchAllRows() can make the source insert rows; the flag keeps those signals from calling
    // rebuild() inside this build.
    fetching_ = true;
    fetchAllRows(source_);
    fetching_ = false;
    resolveColumns();
    QVector<GroupTree::Filter> filters;
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        // Filters on fields the source lacks are skipped here but stay in filters_, and they apply
        // once the field exists.
        const int column = fieldColumn(source_, it.key());
        if (column >= 0) filters.append({ column, it.value() });
    }
    tree_.build(source_, groupColumns_, filters, sortColumn_, sortOrder_, rowTest_);
}

void GroupProxyModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // During a source reset, the rebuild at modelReset already covers the change.
    if (inSourceReset_ || !topLeft.isValid()) return;
    for (int c : groupColumns_) {
        // A change to a group column can move a record into another group, so the tree is rebuilt
        // rather than patched.
        if (c >= topLeft.column() && c <= bottomRight.column()) {
            rebuild(); // the record may belong to another group now
            return;
        }
    }
    const int last = columnCount() - 1;
    if (last < 0) return;
    // Other changes are forwarded row by row across all shown columns; rows that are filtered out
    // have no proxy index and are skipped.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex first = indexOfSourceRow(r, 0);
        if (first.isValid()) emit dataChanged(first, first.siblingAtColumn(last));
    }
}

// ---------------------------------------------------------------------------
int GroupProxyModel::groupId(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this) return -1;
    // The internal id is the containing group. Only when that group holds subgroups does the row
    // number pick a group id; otherwise the row is a record and -1 results.
    const int container = int(index.internalId());
    return tree_.holdsGroups(container) ? tree_.group(container).subgroups.value(index.row(), -1)
                                        : -1;
}

bool GroupProxyModel::isGroup(const QModelIndex &index) const
{
    // The root is id 0 and never appears as a row, so every group row yields a positive id.
    return groupId(index) > 0;
}

int GroupProxyModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this) return -1;
    const int container = int(index.internalId());
    // Only innermost containers, or the root when there are no group columns, hold source rows.
    return tree_.holdsGroups(container) ? -1 : tree_.group(container).rows.value(index.row(), -1);
}

QModelIndex GroupProxyModel::indexOfSourceRow(int sourceRow, int column) const
{
    const int container = tree_.containerOf(sourceRow);
    // A filtered-out source row has container -1 and maps to no index.
    if (container < 0 || column < 0 || column >= shown_.size()) return {};
    return createIndex(tree_.rowInContainer(sourceRow), column, quintptr(container));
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
    // A source column that is not shown, such as a group column, maps to an invalid index.
    return column < 0 ? QModelIndex() : indexOfSourceRow(sourceIndex.row(), column);
}

int GroupProxyModel::recordCount(const QModelIndex &group) const
{
    const int id = groupId(group);
    return id > 0 ? tree_.group(id).count : 0;
}

QModelIndexList GroupProxyModel::groupIndexes() const
{
    QModelIndexList out;
    out.reserve(tree_.groupCount());
    // Ids run depth-first, so each group's index comes before its subgroups' indexes; the index is
    // built from the group's place in its parent.
    for (int id = 1; id <= tree_.groupCount(); ++id)
        out << createIndex(tree_.group(id).row, 0, quintptr(tree_.group(id).parent));
    return out;
}

QString GroupProxyModel::groupPath(const QModelIndex &group) const
{
    QString path;
    // Walks from the inner group outward and prepends each value, so the path reads outermost
    // first, with each value led by a separator character.
    for (int id = groupId(group); id > 0; id = tree_.group(id).parent)
        path.prepend(QChar(0x1f) + tree_.group(id).value.toString());
    return path;
}

// ---------------------------------------------------------------------------
QModelIndex GroupProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= shown_.size()) return {};
    // Only group rows have children; a record used as parent gives -1 and so no index.
    const int container = parent.isValid() ? groupId(parent) : 0;
    if (container < 0) return {};
    return row < childCount(container) ? createIndex(row, column, quintptr(container))
                                       : QModelIndex();
}

QModelIndex GroupProxyModel::parent(const QModelIndex &child) const
{
    if (!child.isValid()) return {};
    const int container = int(child.internalId());
    // Id 0 is the root, whose rows are top-level and have no parent.
    if (container <= 0) return {};
    const GroupTree::Group &g = tree_.group(container);
    // The parent is the containing group's own row, always at column 0 of the group above it.
    return createIndex(g.row, 0, quintptr(g.parent));
}

int GroupProxyModel::rowCount(const QModelIndex &parent) const
{
    // Children hang only off column 0, which matches parent() always returning column 0.
    if (parent.isValid() && parent.column() != 0) return 0;
    const int id = parent.isValid() ? groupId(parent) : 0;
    if (id < 0) return 0;
    return childCount(id);
}

int GroupProxyModel::childCount(int id) const
{
    const GroupTree::Group &g = tree_.group(id);
    // With no group columns, the root's level -1 plus one is not below zero levels, so the root
    // holds records directly.
    return tree_.holdsGroups(id) ? g.subgroups.size() : g.rows.size();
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
    // Record rows pass every role to the source except the two answered here.
    if (id <= 0) {
        if (role == IsGroupRole) return false;
        if (role == SourceRowRole) return sourceRow(index);
        return source_->data(mapToSource(index), role);
    }
    const GroupTree::Group &g = tree_.group(id);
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
        // Group levels match positions in groupColumns_, so the level picks the column the group
        // was built from.
        const int column = groupColumns_.at(g.level);
        const QString caption = this->caption(column);
        // The value is read in DisplayRole from the group's first source row, so it reads as the
        // grid shows it, giving text such as "THNKUR: 2020 (12)".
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
    // Once this proxy allows edits, the source's own setData still decides whether the value is
    // taken.
    return editable_ && target.isValid() && source_->setData(target, value, role);
}

Qt::ItemFlags GroupProxyModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Group rows can be selected but have no source cell to edit.
    if (isGroup(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QModelIndex target = mapToSource(index);
    if (!target.isValid()) return Qt::NoItemFlags;
    // Record rows are marked childless, so views need not ask the model about their children.
    Qt::ItemFlags flags = source_->flags(target) | Qt::ItemNeverHasChildren;
    if (!editable_) flags &= ~Qt::ItemIsEditable;
    return flags;
}

QVariant GroupProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !source_) return {};
    // Sections beyond the shown columns give -1 and no header.
    const int column = sourceColumn(section);
    if (column < 0) return {};
    if (role == Qt::DisplayRole) return caption(column);
    if (role == FieldNameRole) return fieldName(source_, column);
    return source_->headerData(column, orientation, role);
}

} // namespace kidora
