#pragma once

#include "ui/grid/GroupTree.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace kidora {

// A tree over a flat model: the rows that pass the column filters, ordered by
// the sort column, gathered under group rows by one or more group columns
// ("THNKUR", then "KODEPST"). It holds only row numbers of the source, never
// its values, so one DataSetModel can feed several views. Group rows read
// "<caption>: <value> (<count>)". Any change of the source's rows rebuilds the
// tree; a rebuild of 9,000 rows takes a few milliseconds.
//
// The proxy shows only the columns it is given, in that order (group columns
// normally are not among them), so column 0 of the proxy is the first column
// the user sees.
class GroupProxyModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        IsGroupRole = Qt::UserRole + 100,
        GroupLevelRole, // 0 for the outer level
        GroupValueRole, // the group column's value
        RecordCountRole, // records under a group row
        SourceRowRole, // the source row of a record row
    };

    explicit GroupProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model);
    QAbstractItemModel *sourceModel() const { return source_; }

    // Everything is set by field name and resolved against the source's
    // columns at every rebuild: a data set has no fields until it is opened,
    // and views are set up before that.
    //
    // Fields shown, in order; empty shows every field that is not a group field.
    void setColumnFields(const QStringList &fields);
    void setGroupFields(const QStringList &fields);
    QStringList groupFields() const { return groupFields_; }
    QVector<int> groupColumns() const { return groupColumns_; }
    int sourceColumn(int proxyColumn) const { return shown_.value(proxyColumn, -1); }
    int proxyColumn(int sourceColumn) const { return shown_.indexOf(sourceColumn); }
    int proxyColumn(const QString &field) const;
    QString fieldAt(int proxyColumn) const;
    void setCaption(const QString &field, const QString &caption);
    QString caption(const QString &field) const;
    QString caption(int sourceColumn) const;

    // Case-insensitive "contains" on the shown text of a field; an empty text
    // removes the filter.
    void setFilter(const QString &field, const QString &text);
    QString filter(const QString &field) const { return filters_.value(field.toUpper()); }
    void clearFilters();
    bool hasFilter() const { return !filters_.isEmpty(); }
    // Keeps only the source rows the test passes, besides the column filters;
    // an empty test keeps every row. refilter() applies a test whose answers
    // changed.
    void setRowTest(GroupTree::RowTest test);
    void refilter() { rebuild(); }

    // Sorts the records inside their groups; column -1 (or an empty field)
    // restores source order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void sortByField(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const { return sortField_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Whether record cells may be edited (where the source allows it). Off, the
    // proxy refuses edits whatever the view asks.
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }

    // --- structure ---------------------------------------------------------------
    bool isGroup(const QModelIndex &index) const;
    int sourceRow(const QModelIndex &index) const; // -1 for group rows
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const;
    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const;
    int recordCount() const { return tree_.recordCount(); } // records passing the filters
    int recordCount(const QModelIndex &group) const;
    int groupCount() const { return tree_.groupCount(); }
    QModelIndexList groupIndexes() const; // outer groups before their children
    // The values of a group row and its parents, as one text (keeps expansion
    // state across rebuilds).
    QString groupPath(const QModelIndex &group) const;
    // Records in the order the user sees them (groups, then sort order).
    int sourceRowAt(int position) const { return tree_.sourceRowAt(position); }
    int positionOf(int sourceRow) const { return tree_.positionOf(sourceRow); }

    // --- QAbstractItemModel -----------------------------------------------------------
    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int groupId(const QModelIndex &index) const; // the group a group row stands for
    void rebuild();
    void build();
    void resolveColumns();
    int childCount(int groupId) const;
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    QPointer<QAbstractItemModel> source_;
    QVector<QMetaObject::Connection> connections_;
    QStringList columnFields_;
    QStringList groupFields_;
    QHash<QString, QString> captions_; // by upper-case field
    QHash<QString, QString> filters_; // by upper-case field
    GroupTree::RowTest rowTest_;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // Resolved at each rebuild.
    QVector<int> shown_;
    QVector<int> groupColumns_;
    int sortColumn_ = -1;

    // An index's internal id is the group that holds its row (0: the root).
    GroupTree tree_;
    bool editable_ = false;
    bool inSourceReset_ = false;
    bool fetching_ = false;
};

} // namespace kidora
