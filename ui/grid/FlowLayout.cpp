/*
 * Places its items in rows from left to right and starts a new row when the next item would cross
 * the right edge. doLayout does that walk both for setGeometry, which places the items, and for
 * heightForWidth, which only measures. sizeHint reports the size of a single row, and doLayout
 * skips hidden widgets. The layout owns its items and deletes them when destroyed.
 */
#include "ui/grid/FlowLayout.h"

#include <QWidget>

namespace kidora {

FlowLayout::FlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , spacing_(spacing)
{ }

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items_.append(item);
}

void FlowLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    // The index is clamped: a negative one inserts at the front and one past the end appends.
    items_.insert(qBound(0, index, int(items_.size())), new QWidgetItem(widget));
    // Invalidating makes the parent lay out again with the new item.
    invalidate();
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // The minimum is the largest single item, so the layout may shrink to one item per row.
    for (const QLayoutItem *item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line of all items; heightForWidth gives the wrapped height.
    int width = 0, height = 0;
    for (const QLayoutItem *item : items_) {
        // Spacing is added after every item, the last one too.
        width += item->sizeHint().width() + spacing_;
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), lineHeight = 0;
    for (QLayoutItem *item : items_) {
        if (item->widget() && item->widget()->isHidden()) continue;
        const QSize size = item->sizeHint();
        // A row wraps only when it already holds an item, so an item wider than the area gets a
        // row of its own. Example: in a 200 px area, items 120 and 90 wide with spacing 4 wrap,
        // because 124 + 90 > 200.
        if (x + size.width() > area.right() + 1 && lineHeight > 0) {
            x = area.x();
            y += lineHeight + spacing_;
            lineHeight = 0;
        }
        if (!testOnly) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing_;
        lineHeight = qMax(lineHeight, size.height());
    }
    // Returns the height used from the rect's top, bottom margin included.
    return y + lineHeight - rect.y() + m.bottom();
}

} // namespace kidora
