#pragma once

#include <QStyledItemDelegate>

namespace kidora {

// Paints a room timetable cell the way the timetable has always looked: the
// cell's own background (yellow for a class), the active cell as an orange
// gradient with bold navy text and a frame instead of a selection fill, the
// text with its line breaks and no word wrap, and the light grid lines.
class RoomCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
};

} // namespace kidora
