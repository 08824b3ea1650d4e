#pragma once

#include <QHeaderView>

namespace kidora {

// The fixed row (day names) and fixed column (period numbers) of a room
// timetable: bold, centred, on a light face with the grey fixed-cell lines.
// Sections cannot be moved, resized or clicked.
class RoomHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit RoomHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Paints the fixed-cell face (also used for the grid's top-left corner).
    static void paintFace(QPainter *painter, const QRect &rect, const QString &text);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

} // namespace kidora
