#pragma once

#include <QWidget>

namespace kidora {

class RoomTimetableGrid;

// The cells a dragged class would cover, painted over a room grid: green
// when the move is free, red when it would clash or is refused, an outline
// while the answer is awaited. It lies on the grid's viewport and lets every
// mouse and drag event through to the grid.
class RoomShadeOverlay : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Pending, Free, Clash, Refused };

    explicit RoomShadeOverlay(QWidget *parent = nullptr);

    // Shows the shade over periods first..last of a day column of the grid
    // (cut to the grid's rows), moving onto that grid's viewport.
    void showOn(RoomTimetableGrid *grid, int day, int first, int last, Look look);
    Look look() const { return look_; }
    // The shaded cells in the grid's viewport coordinates (empty when hidden).
    QRect shadedRect() const { return isVisible() ? shaded_ : QRect(); }

    static QColor colour(Look look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect shaded_;
    Look look_ = Look::Pending;
};

} // namespace kidora
