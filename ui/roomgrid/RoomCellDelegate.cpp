#include "ui/roomgrid/RoomCellDelegate.h"

#include "ui/roomgrid/RoomGridLook.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QLinearGradient>
#include <QPainter>

namespace kidora {

namespace look = roomgridlook;

void RoomCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    const bool active = option.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(r);

    if (active) {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, look::activeFrom());
        gradient.setColorAt(1, look::activeTo());
        painter->fillRect(r, gradient);
    } else {
        const QVariant background = index.data(Qt::BackgroundRole);
        painter->fillRect(
            r, background.isValid() ? background.value<QBrush>() : option.palette.base());
    }

    QFont font = option.font;
    font.setBold(active);
    QColor colour = option.palette.color(QPalette::Text);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (active)
        colour = look::selectedText();
    else if (foreground.isValid())
        colour = foreground.value<QBrush>().color();
    const int alignment = index.data(Qt::TextAlignmentRole).isValid()
        ? index.data(Qt::TextAlignmentRole).toInt()
        : int(Qt::AlignCenter);
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(r.adjusted(3, 1, -2, -1), alignment, index.data(Qt::DisplayRole).toString());

    // Two classes one above the other stay apart: a class cell's edge is drawn
    // in the darker fixed-line grey, the plain cells' in the light grid grey.
    const bool isClass = index.data(Qt::BackgroundRole).isValid();
    painter->setPen(isClass ? look::fixedLine() : look::gridLine());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (active) {
        painter->setPen(look::activeBorder());
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    // A class with a stored clash wears a red frame round its cells.
    if (index.data(RoomTimetableGrid::ClashMarkRole).toBool()) {
        painter->setPen(QPen(look::clashFrame(), 2));
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace kidora
