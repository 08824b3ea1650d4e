/*
 * A scroll area that stacks RoomBoxes vertically by a 1-based position on a content widget it
 * sizes itself. Grids are built only for boxes in or just below the visible band. This happens on
 * scrolling, on show, on resize and after scrollToBox.
 */
#include "ui/roomgrid/RoomSubPage.h"

#include "ui/roomgrid/RoomBox.h"

#include <QScrollBar>

namespace kidora {

RoomSubPage::RoomSubPage(const QString &caption, QWidget *parent)
    : QScrollArea(parent)
    , caption_(caption)
    , content_(new QWidget)
{
    setObjectName(QStringLiteral("Page") + caption);
    setAccessibleName(QStringLiteral("Ruang ") + caption);
    // The content is not resized by the scroll area; addBox and fitBoxesToWidth set its size.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_->resize(0, 0);
    setWidget(content_);
    verticalScrollBar()->setSingleStep(20);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RoomSubPage::buildVisibleGrids);
}

void RoomSubPage::addBox(RoomBox *box, int position)
{
    box->setParent(content_);
    box->setBoxWidth(viewport()->width() - 8);
    // Example: boxes 100 high, position 3 gives (100 + 4) × 2 + 4 = 212; the layout relies on
    // boxes of equal height.
    const int top = (box->height() + 4) * (position - 1) + 4;
    box->move(4, top);
    box->show();
    boxes_.append(box);
    // The content only grows here, so a box added later never cuts off an earlier one.
    content_->resize(qMax(content_->width(), box->width() + 8),
        qMax(content_->height(), top + box->height() + 4));
}

void RoomSubPage::scrollToBox(RoomBox *box)
{
    verticalScrollBar()->setValue(0);
    // The 4-pixel gap above the box stays in view.
    verticalScrollBar()->setValue(box->y() - 4);
    // The explicit call builds the grids even when the scroll value ends where it started and
    // valueChanged is not emitted.
    buildVisibleGrids();
}

void RoomSubPage::buildVisibleGrids()
{
    // A hidden page builds nothing; showEvent catches up when it appears.
    if (!isVisible()) return;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    for (RoomBox *box : boxes_) {
        // One box's height of margin below, so that scrolling on shows a grid.
        if (box->y() + box->height() >= top && box->y() <= bottom + box->height()) box->grid();
    }
}

void RoomSubPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    buildVisibleGrids();
}

void RoomSubPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitBoxesToWidth();
    buildVisibleGrids();
}

void RoomSubPage::fitBoxesToWidth()
{
    int widest = 0;
    for (RoomBox *box : std::as_const(boxes_)) {
        box->setBoxWidth(viewport()->width() - 8);
        widest = qMax(widest, box->width());
    }
    // The content takes the widest box's width, which can narrow it, and keeps its height.
    if (!boxes_.isEmpty()) content_->resize(widest + 8, content_->height());
}

} // namespace kidora
