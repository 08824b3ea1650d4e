/*
 * Header sections for the grid's fixed row and column. The constructor fixes their size and makes
 * them unclickable and unmovable. paintSection hands each section to the static paintFace, which
 * the grid can also call for its top-left corner.
 */
#include "ui/roomgrid/RoomHeaderView.h"

#include "ui/roomgrid/RoomGridLook.h"

#include <QPainter>

namespace kidora {

namespace look = roomgridlook;

RoomHeaderView::RoomHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // A minimum size of 1 lets sections be set narrower than the style's default minimum.
    setMinimumSectionSize(1);
    setFont(look::fixedFont());
    setDefaultAlignment(Qt::AlignCenter);
}

void RoomHeaderView::paintFace(QPainter *painter, const QRect &rect, const QString &text)
{
    // Saving and restoring keeps the clip, pen and font from leaking into the painting of the next
    // section.
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, look::fixedBackground());
    painter->setPen(look::fixedLine());
    // Only the right and bottom edges are drawn, so neighbouring sections share one line rather
    // than doubling it.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setFont(look::fixedFont());
    painter->setPen(Qt::black);
    painter->drawText(rect, Qt::AlignCenter, text);
    painter->restore();
}

void RoomHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid()) return;
    // Without a model the face is painted blank.
    paintFace(painter, rect,
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString());
}

} // namespace kidora
