#include "ui/grid/GroupedTableView.h"

#include "core/Formats.h"
#include "db/DataSetModel.h"
#include "db/QueryDataSet.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/FilterHeader.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupTreeView.h"
#include "ui/grid/ModelFields.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>

namespace kidora {

namespace {
constexpr int kSampleRows = 40; // rows measured for a first column width
constexpr int kMaxAutoWidth = 320;
// Columns that share the grid's width are measured over more rows and not
// capped: the sharing keeps them within the width.
constexpr int kFitSampleRows = 2000;
}

GroupedTableView::GroupedTableView(QWidget *parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
    , tree_(new GroupTreeView(this))
    , header_(new FilterHeader(tree_))
    , proxy_(new GroupProxyModel(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    tree_->setHeader(header_);
    tree_->setGroupModel(proxy_);
    header_->setSortIndicator(-1, Qt::AscendingOrder);
    header_->setSortIndicatorClearable(true);
    tree_->setSortingEnabled(true);
    tree_->setAccessibleName(QStringLiteral("Grid"));
    layout_->addWidget(tree_, 1);

    footer_ = new QFrame(this);
    footer_->setObjectName(QStringLiteral("gridFooter"));
    footerLayout_ = new QHBoxLayout(footer_);
    footerLayout_->setContentsMargins(4, 2, 8, 2);
    footerLayout_->setSpacing(6);
    footerLayout_->addStretch(1);
    countLabel_ = new QLabel(footer_);
    countLabel_->setObjectName(QStringLiteral("recordCount"));
    // Read by its text ("Jumlah: 9.305"), which an accessible name would hide.
    countLabel_->setAccessibleDescription(QStringLiteral("Jumlah record"));
    footerLayout_->addWidget(countLabel_);
    layout_->addWidget(footer_);

    connect(
        proxy_, &QAbstractItemModel::modelAboutToBeReset, this, &GroupedTableView::saveGroupState);
    connect(proxy_, &QAbstractItemModel::modelReset, this, &GroupedTableView::afterRebuild);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { viewCurrentChanged(current); });
    connect(header_, &QHeaderView::sectionResized, tree_, &GroupTreeView::relayoutWrappedRows);
    connect(header_, &FilterHeader::filterChanged, this, [this](int column, const QString &text) {
        proxy_->setFilter(proxy_->fieldAt(column), text);
    });

    auto *filterKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    filterKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(filterKey, &QShortcut::activated, this, &GroupedTableView::toggleFilterRow);

    setFocusProxy(tree_);
    updateFooter();
}

GroupedTableView::~GroupedTableView()
{
    disconnect(dataSetConnection_);
}

void GroupedTableView::setModel(QAbstractItemModel *model)
{
    proxy_->setSourceModel(model);
    if (auto *dataSetModel = qobject_cast<DataSetModel *>(model))
        setDataSet(dataSetModel->dataSet());
}

QAbstractItemModel *GroupedTableView::model() const
{
    return proxy_->sourceModel();
}

void GroupedTableView::setDataSet(QueryDataSet *dataSet)
{
    disconnect(dataSetConnection_);
    dataSet_ = dataSet;
    if (dataSet)
        dataSetConnection_ = connect(dataSet, &QueryDataSet::currentRowChanged, this,
            [this](int row) { followDataSet(row); });
    if (dataSet) followDataSet(dataSet->currentRow());
}

// ---------------------------------------------------------------------------
void GroupedTableView::setGroupFields(const QStringList &fields)
{
    proxy_->setGroupFields(fields);
}

QStringList GroupedTableView::groupFields() const
{
    return proxy_->groupFields();
}

void GroupedTableView::setVisibleColumns(const QStringList &fields)
{
    proxy_->setColumnFields(fields);
}

void GroupedTableView::setColumnCaption(const QString &field, const QString &caption)
{
    proxy_->setCaption(field, caption);
}

QString GroupedTableView::columnCaption(const QString &field) const
{
    return proxy_->caption(field);
}

void GroupedTableView::setColumnWidth(const QString &field, int width)
{
    widths_.insert(field.toUpper(), width);
    naturalWidths_.insert(field.toUpper(), width);
    const int column = proxy_->proxyColumn(field);
    if (column >= 0) header_->resizeSection(column, width);
    fitColumns();
}

void GroupedTableView::setExpandGroupsOnBuild(bool expanded)
{
    expandOnBuild_ = expanded;
}

void GroupedTableView::expandAll()
{
    groupState_.clear();
    tree_->expandAll();
}

void GroupedTableView::collapseAll()
{
    groupState_.clear();
    tree_->collapseAll();
}

void GroupedTableView::setWordWrap(bool wrap)
{
    tree_->setWordWrap(wrap);
    tree_->setUniformRowHeights(!wrap);
    tree_->setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    tree_->doItemsLayout();
}

int GroupedTableView::measuredWidth(int c) const
{
    const QAbstractItemModel *source = proxy_->sourceModel();
    const QFontMetrics fm(tree_->font());
    // The first column also holds the indentation of the group levels.
    const int indent = c == 0 && proxy_->groupCount() > 0
        ? (proxy_->groupColumns().size() + 1) * tree_->indentation()
        : 0;
    int width = fm.horizontalAdvance(proxy_->headerData(c, Qt::Horizontal).toString()) + 28;
    const int column = proxy_->sourceColumn(c);
    const int rows
        = qMin(fitWidth_ ? kFitSampleRows : kSampleRows, source ? source->rowCount() : 0);
    for (int r = 0; r < rows; ++r)
        width = qMax(width, fm.horizontalAdvance(source->index(r, column).data().toString()) + 16);
    return (fitWidth_ ? width : qMin(width, kMaxAutoWidth)) + indent;
}

void GroupedTableView::remeasureColumn(const QString &field)
{
    const QString key = field.toUpper();
    const int c = proxy_->proxyColumn(field);
    if (c < 0 || widths_.contains(key)) return;
    const int width = measuredWidth(c);
    naturalWidths_.insert(key, width);
    header_->resizeSection(c, width);
    fitColumns();
}

void GroupedTableView::setColumnsFitWidth(bool fit)
{
    fitWidth_ = fit;
    if (fit)
        tree_->viewport()->installEventFilter(this);
    else
        tree_->viewport()->removeEventFilter(this);
    fitColumns();
}

bool GroupedTableView::eventFilter(QObject *watched, QEvent *event)
{
    // The columns follow the width the rows are shown in, once it is known.
    if (watched == tree_->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

void GroupedTableView::fitColumns()
{
    const int available = tree_->viewport()->width();
    if (!fitWidth_ || available <= 0 || proxy_->columnCount() == 0) return;
    QVector<int> sections;
    QVector<ColumnWant> wants;
    const QFontMetrics fm(header_->font());
    for (int c = 0; c < proxy_->columnCount(); ++c) {
        if (header_->isSectionHidden(c)) continue;
        const QString field = proxy_->fieldAt(c).toUpper();
        const int natural = naturalWidths_.value(field, header_->sectionSize(c));
        // The first column also holds the group levels' indentation: it keeps its width.
        const int least = wants.isEmpty()
            ? natural
            : fm.horizontalAdvance(proxy_->headerData(c, Qt::Horizontal).toString()) + 28;
        sections << c;
        wants.append({ natural, least });
    }
    applyColumnWidths(header_, sections, wants, available);
}

void GroupedTableView::setEditingAllowed(bool allowed)
{
    editingAllowed_ = allowed;
    proxy_->setEditable(allowed);
    tree_->setEditTriggers(allowed ? QAbstractItemView::DoubleClicked
                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
}

// ---------------------------------------------------------------------------
void GroupedTableView::setFilterRowVisible(bool visible)
{
    if (visible == header_->isFilterVisible()) return;
    if (!visible) {
        // A hidden filter must not keep hiding records.
        header_->clearFilters();
        proxy_->clearFilters();
    }
    header_->setFilterVisible(visible);
    if (visible) {
        for (int i = 0; i < header_->count(); ++i) {
            if (QLineEdit *edit = header_->editor(header_->logicalIndex(i))) {
                edit->setFocus();
                break;
            }
        }
    } else {
        tree_->setFocus();
    }
    emit filterRowVisibleChanged(visible);
}

bool GroupedTableView::isFilterRowVisible() const
{
    return header_->isFilterVisible();
}

void GroupedTableView::setFilterText(const QString &field, const QString &text)
{
    setFilterRowVisible(true);
    if (QLineEdit *edit = header_->editor(proxy_->proxyColumn(field)))
        edit->setText(text); // the editor forwards it to the proxy
    else
        proxy_->setFilter(field, text);
}

void GroupedTableView::clearFilters()
{
    header_->clearFilters();
    proxy_->clearFilters();
}

void GroupedTableView::sortByField(const QString &field, Qt::SortOrder order)
{
    const int column = proxy_->proxyColumn(field);
    if (column >= 0)
        tree_->sortByColumn(column, order);
    else
        proxy_->sortByField(field, order);
}

// ---------------------------------------------------------------------------
int GroupedTableView::recordCount() const
{
    return proxy_->recordCount();
}

QString GroupedTableView::footerText() const
{
    return countLabel_->text();
}

int GroupedTableView::currentSourceRow() const
{
    return proxy_->sourceRow(tree_->currentIndex());
}

void GroupedTableView::selectSourceRow(int row)
{
    const QModelIndex index = proxy_->indexOfSourceRow(row, 0);
    if (!index.isValid()) return;
    tree_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    reveal(index);
}

void GroupedTableView::setFooterWidget(QWidget *widget)
{
    footerLayout_->insertWidget(0, widget);
}

void GroupedTableView::insertAboveGrid(QWidget *widget)
{
    layout_->insertWidget(layout_->indexOf(tree_), widget);
}

// ---------------------------------------------------------------------------
void GroupedTableView::saveGroupState()
{
    const QModelIndexList groups = proxy_->groupIndexes();
    for (const QModelIndex &group : groups)
        groupState_.insert(proxy_->groupPath(group), tree_->isExpanded(group));
}

void GroupedTableView::afterRebuild()
{
    // Column widths when the fields first appear: set widths, else the wider of
    // the caption and the first rows' texts.
    const QAbstractItemModel *source = proxy_->sourceModel();
    for (int c = 0; c < proxy_->columnCount(); ++c) {
        const QString field = proxy_->fieldAt(c).toUpper();
        if (sizedFields_.contains(field)) continue;
        int width = widths_.value(field, 0);
        if (width <= 0) width = measuredWidth(c);
        header_->resizeSection(c, width);
        naturalWidths_.insert(field, width);
        if ((source && source->rowCount() > 0) || widths_.contains(field))
            sizedFields_.insert(field);
    }
    fitColumns();
    // Sort indicator of a sort set before the field existed.
    const int sortColumn = proxy_->proxyColumn(proxy_->sortField());
    if (sortColumn >= 0 && header_->sortIndicatorSection() != sortColumn)
        header_->setSortIndicator(sortColumn, proxy_->sortOrder());

    // Group expansion: what the user left, else the build default.
    if (proxy_->groupCount() > 0) {
        if (groupState_.isEmpty() && expandOnBuild_) {
            tree_->expandAll();
        } else {
            const QModelIndexList groups = proxy_->groupIndexes();
            for (const QModelIndex &group : groups)
                if (groupState_.value(proxy_->groupPath(group), expandOnBuild_))
                    tree_->expand(group);
        }
    }
    updateFooter();
    if (dataSet_) {
        syncing_ = false;
        const QModelIndex index = proxy_->indexOfSourceRow(dataSet_->currentRow(), 0);
        if (index.isValid()) {
            syncing_ = true;
            tree_->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            syncing_ = false;
        } else {
            keepCurrentRowShown();
        }
    }
}

QModelIndex GroupedTableView::firstRecordIndex(const QModelIndex &parent) const
{
    for (int r = 0; r < proxy_->rowCount(parent); ++r) {
        const QModelIndex index = proxy_->index(r, 0, parent);
        if (proxy_->sourceRow(index) >= 0) return index;
        const QModelIndex inside = firstRecordIndex(index);
        if (inside.isValid()) return inside;
    }
    return {};
}

void GroupedTableView::keepCurrentRowShown()
{
    // The row in focus is hidden by the filter (or the row test): the grid
    // moves the data set to its first shown record, so what is shown beside
    // the grid (the form) is always a row the grid shows. A row being edited
    // stays, and a grid not on screen leaves the data set alone.
    if (!dataSet_ || revealing_ || syncing_ || !isVisible() || dataSet_->isEditing()) return;
    const int current = dataSet_->currentRow();
    if (current < 0 || proxy_->indexOfSourceRow(current, 0).isValid()) return;
    const QModelIndex first = firstRecordIndex({});
    if (!first.isValid()) {
        tree_->selectionModel()->clear();
        return;
    }
    reveal(first);
    tree_->selectionModel()->setCurrentIndex(
        first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GroupedTableView::updateFooter()
{
    countLabel_->setText(QStringLiteral("Jumlah: %1").arg(formatInteger(proxy_->recordCount())));
    emit recordCountChanged(proxy_->recordCount());
}

void GroupedTableView::viewCurrentChanged(const QModelIndex &current)
{
    const int row = proxy_->sourceRow(current);
    if (row < 0 || syncing_) return;
    emit currentSourceRowChanged(row);
    if (!dataSet_ || dataSet_->currentRow() == row) return;
    syncing_ = true;
    const bool moved = dataSet_->moveTo(row);
    syncing_ = false;
    if (!moved) // refused (a row being edited that cannot be stored): stay where the data set is
        followDataSet(dataSet_->currentRow());
}

void GroupedTableView::followDataSet(int row)
{
    // Already there (the data set repeats its row after a refresh): leave the
    // groups as the user folded them.
    if (syncing_ || (row >= 0 && currentSourceRow() == row)) return;
    QModelIndex index = proxy_->indexOfSourceRow(row, 0);
    if (!index.isValid() && row >= 0 && proxy_->hasFilter() && isVisible()) {
        // A row opened from elsewhere (another page, a new row) that the typed
        // filter hides: the filter goes, so the grid shows the row in focus.
        revealing_ = true;
        clearFilters();
        revealing_ = false;
        index = proxy_->indexOfSourceRow(row, 0);
    }
    syncing_ = true;
    if (index.isValid()) {
        tree_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        reveal(index);
    } else if (proxy_->sourceRow(tree_->currentIndex()) >= 0) {
        tree_->selectionModel()->clear();
    }
    syncing_ = false;
    if (index.isValid()) emit currentSourceRowChanged(row);
}

void GroupedTableView::reveal(const QModelIndex &index)
{
    for (QModelIndex group = index.parent(); group.isValid(); group = group.parent())
        tree_->expand(group);
    // Scrolling before the grid has its size would leave it scrolled past its
    // first rows; a hidden grid scrolls when it is shown.
    if (tree_->isVisible())
        tree_->scrollTo(index);
    else
        scrollPending_ = true;
}

void GroupedTableView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Another view may have moved the data set to a row this one filters out.
    keepCurrentRowShown();
    if (!scrollPending_) return;
    scrollPending_ = false;
    QTimer::singleShot(0, this, [this] {
        if (tree_->currentIndex().isValid()) tree_->scrollTo(tree_->currentIndex());
    });
}

} // namespace kidora
