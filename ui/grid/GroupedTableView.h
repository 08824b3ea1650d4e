#pragma once

#include "db/QueryDataSet.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QAbstractItemModel;
class QBoxLayout;
class QLabel;
class QModelIndex;
class QVBoxLayout;

namespace kidora {

class FilterHeader;
class GroupProxyModel;
class GroupTreeView;

// A read-mostly data grid over one flat model (in practice a DataSetModel):
// group levels by field with the group fields hidden, group rows with their
// record counts, expand/collapse, a filter row (Ctrl+F), sorting by a click on
// a column header, a footer "Jumlah: 1.234", optional word wrap, and the
// current row kept in step with the data set both ways: a filter that hides
// the data set's row moves the data set to a shown one, and a data set moved
// elsewhere to a row the filter hides clears the filter.
//
// Everything is named by field; captions are set per field. The grid holds no
// copy of the rows.
class GroupedTableView : public QWidget
{
    Q_OBJECT
public:
    explicit GroupedTableView(QWidget *parent = nullptr);
    ~GroupedTableView() override;

    // A DataSetModel also binds its data set for the current row.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;
    void setDataSet(QueryDataSet *dataSet);
    QueryDataSet *dataSet() const { return dataSet_; }

    // --- layout of the grid ------------------------------------------------------
    void setGroupFields(const QStringList &fields);
    QStringList groupFields() const;
    void setVisibleColumns(const QStringList &fields);
    void setColumnCaption(const QString &field, const QString &caption);
    QString columnCaption(const QString &field) const;
    void setColumnWidth(const QString &field, int width);
    // Groups of a fresh build (open, refresh, new filter) start expanded or
    // collapsed; groups the user opened or closed keep their state.
    void setExpandGroupsOnBuild(bool expanded);
    bool expandGroupsOnBuild() const { return expandOnBuild_; }
    void expandAll();
    void collapseAll();
    // Rows grow to show all of their text.
    void setWordWrap(bool wrap);
    // The columns share the grid's width: when their widths (set or measured)
    // add up to more than the grid shows, the widest give way, none narrower
    // than its caption, so no column sits past the right edge.
    void setColumnsFitWidth(bool fit);
    // Measures a column's texts again (names shown through a list that was
    // read after the grid was built); a width set by setColumnWidth stays.
    void remeasureColumn(const QString &field);
    // In-grid editing (takes effect where the model accepts edits).
    void setEditingAllowed(bool allowed);
    bool isEditingAllowed() const { return editingAllowed_; }

    // --- filter and sort ----------------------------------------------------------
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const;
    void toggleFilterRow() { setFilterRowVisible(!isFilterRowVisible()); }
    // Fills the filter of a field (also showing the filter row).
    void setFilterText(const QString &field, const QString &text);
    void clearFilters();
    void sortByField(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);

    // --- state ----------------------------------------------------------------------
    int recordCount() const; // records passing the filter
    QString footerText() const;
    int currentSourceRow() const; // -1 on a group row or with nothing current
    void selectSourceRow(int row);
    // A widget on the footer bar left of the count (usually the navigator).
    void setFooterWidget(QWidget *widget);

    GroupTreeView *treeView() const { return tree_; }
    GroupProxyModel *proxyModel() const { return proxy_; }
    FilterHeader *filterHeader() const { return header_; }

signals:
    void currentSourceRowChanged(int row);
    void filterRowVisibleChanged(bool visible);
    void recordCountChanged(int count);

protected:
    // Puts a widget between the top of this grid and the column header (the
    // band header of the banded view).
    void insertAboveGrid(QWidget *widget);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveGroupState();
    void afterRebuild();
    void updateFooter();
    void viewCurrentChanged(const QModelIndex &current);
    void followDataSet(int row);
    void keepCurrentRowShown();
    void fitColumns();
    int measuredWidth(int proxyColumn) const;
    QModelIndex firstRecordIndex(const QModelIndex &parent) const;
    void reveal(const QModelIndex &index);

    QVBoxLayout *layout_;
    GroupTreeView *tree_;
    FilterHeader *header_;
    GroupProxyModel *proxy_;
    QWidget *footer_;
    QBoxLayout *footerLayout_;
    QLabel *countLabel_;
    QPointer<QueryDataSet> dataSet_;
    QMetaObject::Connection dataSetConnection_;
    QHash<QString, int> widths_; // by upper-case field
    QSet<QString> sizedFields_; // fields whose column width is set
    QHash<QString, int> naturalWidths_; // by upper-case field: the width before fitting
    bool fitWidth_ = false;
    QHash<QString, bool> groupState_; // group path -> expanded
    bool expandOnBuild_ = false;
    bool editingAllowed_ = false;
    bool syncing_ = false;
    bool revealing_ = false; // clearing the filter for a row opened from elsewhere
    bool scrollPending_ = false;
};

} // namespace kidora
