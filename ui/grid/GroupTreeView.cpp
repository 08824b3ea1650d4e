/*
 * Shows a GroupProxyModel as a read-only, single-selection tree whose group rows are painted as
 * full-width banded bars instead of cells. A padding delegate sets row heights and, with word wrap
 * on, wraps text to the column's width; relayoutWrappedRows() asks for those heights again. Plus
 * and minus, or Ctrl with the arrow keys, expand or fold the group around the current row. The
 * model must be given through setGroupModel(), since group drawing and the keys check the proxy
 * stored there.
 */
#include "ui/grid/GroupTreeView.h"

#include "ui/grid/GroupProxyModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kidora {

namespace {

// A little air above and below each row's text: dense grids of 9,000 rows stay
// readable without wasting a line.
// With word wrap on, a row is as tall as its longest text wrapped in its
// column's width (the tree does not tell the delegate that width).
class RowPaddingDelegate : public QStyledItemDelegate
{
public:
    explicit RowPaddingDelegate(GroupTreeView *tree)
        : QStyledItemDelegate(tree)
        , tree_(tree)
    { }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A group row spans the whole row, so its text wraps at the row's
        // width, not at its first column's.
        const bool spanned = index.data(GroupProxyModel::IsGroupRole).toBool();
        // Group rows start from one line of text because drawGroupRow ignores the base hint;
        // record rows keep at least one line.
        int height = spanned ? option.fontMetrics.height()
                             : qMax(size.height(), option.fontMetrics.height());
        if (tree_->wordWrap()) {
            // 8 pixels are held back as text margin.
            int width = (spanned ? tree_->viewport()->width()
                                 : tree_->header()->sectionSize(index.column()))
                - 8;
            // The visually first column also carries the branch indentation, one step per ancestor
            // plus one; a record under two groups with indentation 14 loses 42 pixels.
            if (tree_->header()->visualIndex(index.column()) == 0) {
                int depth = 1;
                for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
                    ++depth;
                width -= depth * tree_->indentation();
            }
            const QString text = index.data(Qt::DisplayRole).toString();
            if (width > 0 && !text.isEmpty())
                height = qMax(height,
                    option.fontMetrics
                        .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text)
                        .height());
        }
        // Six pixels of padding are added to every row.
        size.setHeight(height + 6);
        return size;
    }

private:
    GroupTreeView *tree_;
};

} // namespace

GroupTreeView::GroupTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setItemDelegate(new RowPaddingDelegate(this));
    setAlternatingRowColors(true);
    // With uniform heights, the tree takes one row's height for all rows instead of asking each.
    setUniformRowHeights(true);
    setIndentation(14);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing is off here whatever the proxy allows.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void GroupTreeView::relayoutWrappedRows()
{
    // Under word wrap, row heights depend on column widths, so a new layout is scheduled; without
    // wrap, heights do not depend on widths.
    if (wordWrap()) scheduleDelayedItemsLayout();
}

void GroupTreeView::setGroupModel(GroupProxyModel *model)
{
    // The typed pointer lets drawing and key handling ask isGroup(); with only setModel(), groups
    // draw as ordinary rows and the keys do nothing.
    groupModel_ = model;
    setModel(model);
}

QModelIndex GroupTreeView::expandGroupAt(const QModelIndex &index)
{
    if (!groupModel_ || !index.isValid()) return {};
    // The proxy links children only to column 0, so the row's first cell stands for the row.
    const QModelIndex row = index.siblingAtColumn(0);
    // A record expands the group it belongs to; a top-level record has no parent, so nothing
    // happens.
    const QModelIndex group = groupModel_->isGroup(row) ? row : row.parent();
    if (group.isValid()) expand(group);
    return group;
}

QModelIndex GroupTreeView::collapseGroupAt(const QModelIndex &index)
{
    if (!groupModel_ || !index.isValid()) return {};
    QModelIndex row = index.siblingAtColumn(0);
    // A collapsed group (or a record) folds the group around it.
    QModelIndex group = groupModel_->isGroup(row) && isExpanded(row) ? row : row.parent();
    if (!group.isValid()) return {};
    collapse(group);
    // Moving the current index keeps it off a row the collapse has just hidden.
    if (group != row) setCurrentIndex(group);
    return group;
}

void GroupTreeView::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (key == Qt::Key_Plus || (ctrl && key == Qt::Key_Right)) {
        expandGroupAt(currentIndex());
        event->accept();
        return;
    }
    if (key == Qt::Key_Minus || (ctrl && key == Qt::Key_Left)) {
        collapseGroupAt(currentIndex());
        event->accept();
        return;
    }
    // Other keys, plain arrows included, keep the tree's usual behaviour.
    QTreeView::keyPressEvent(event);
}

void GroupTreeView::drawRow(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (groupModel_ && groupModel_->isGroup(index))
        drawGroupRow(painter, option, index);
    else
        QTreeView::drawRow(painter, option, index);
}

void GroupTreeView::drawGroupRow(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int level = groupModel_->data(index, GroupProxyModel::GroupLevelRole).toInt();
    // The band starts at minus the header offset so it scrolls with the columns, and is wide
    // enough to reach both the last column and the viewport's right edge.
    const QRect row(-header()->offset(), option.rect.y(),
        qMax(header()->length(), viewport()->width() + header()->offset()), option.rect.height());
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    const QPalette &pal = option.palette;

    painter->save();
    // A light band per level, darker for outer levels, so nested groups read
    // as nested without lines.
    QColor band = pal.color(QPalette::Button);
    // Level 0 darkens by factor 106, level 1 by 104, level 2 by 102, and deeper levels not at all.
    band = band.darker(100 + qMax(0, 6 - 2 * level));
    painter->fillRect(row, selected ? pal.color(QPalette::Highlight) : band);
    painter->setPen(pal.color(QPalette::Mid));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    const int indent = indentation();
    // The branch indicator sits one indentation step in per level.
    const int x = row.left() + level * indent;
    QStyleOption branch;
    branch.initFrom(this);
    branch.rect = QRect(x, row.top(), indent, row.height());
    branch.state = QStyle::State_Children | QStyle::State_Item;
    if (isExpanded(index)) branch.state |= QStyle::State_Open;
    if (selected) branch.palette.setColor(QPalette::Text, pal.color(QPalette::HighlightedText));
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);

    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    // Text starts 4 pixels after the indicator and stops 4 pixels before the right edge.
    const QRect textRect = row.adjusted(x - row.left() + indent + 4, 0, -4, 0);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        index.data(Qt::DisplayRole).toString());
    // The current index may be in any column, so its column-0 sibling is compared with this group
    // row.
    if (hasFocus() && currentIndex().siblingAtColumn(0) == index) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // One pixel shorter so the bottom separator line stays visible.
        focus.rect = row.adjusted(0, 0, 0, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    // Restoring keeps the pen and font changes from reaching the rows painted next.
    painter->restore();
}

} // namespace kidora
