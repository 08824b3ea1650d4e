/*
 * A see-through widget moved onto whichever grid viewport is the current target. showOn turns a
 * 1-based day and period range into a viewport rectangle, then shows and raises itself over the
 * whole viewport. paintEvent fills that rectangle with a translucent colour, hatches it when
 * refused, and outlines it in every look.
 */
#include "ui/roomgrid/RoomShadeOverlay.h"

#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QPainter>

namespace kidora {

RoomShadeOverlay::RoomShadeOverlay(QWidget *parent)
    : QWidget(parent)
{
    // Mouse transparency lets the drag events reach the grid beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QColor RoomShadeOverlay::colour(Look look)
{
    switch (look) {
    case Look::Free:
        return QColor(0, 170, 0);
    case Look::Clash:
    case Look::Refused:
        return QColor(220, 0, 0);
    case Look::Pending:
        break;
    }
    return QColor(110, 110, 110);
}

void RoomShadeOverlay::showOn(RoomTimetableGrid *grid, int day, int first, int last, Look look)
{
    QWidget *viewport = grid->viewport();
    // A single overlay serves every grid; it changes parent only when the target grid changes.
    if (parentWidget() != viewport) setParent(viewport);
    const int rows = grid->rowCount();
    // Example: first 0 and last 12 on 10 rows give 1..10; first 11 on 10 rows gives top 11 above
    // bottom 10, so the shade is empty.
    const int top = qMax(1, first), bottom = qMin(rows, last);
    look_ = look;
    if (day < 1 || day > grid->columnCount() || top > bottom) {
        shaded_ = QRect();
    } else {
        const int y = grid->rowViewportPosition(top - 1);
        // The height runs from the first row's top to the last row's bottom; rows at y 0 and 40,
        // 20 high, give 60.
        const int height = grid->rowViewportPosition(bottom - 1) + grid->rowHeight(bottom - 1) - y;
        shaded_
            = QRect(grid->columnViewportPosition(day - 1), y, grid->columnWidth(day - 1), height);
    }
    // Covering the whole viewport lets the shade be painted anywhere in it, and raise() keeps it
    // above the grid's other children.
    setGeometry(viewport->rect());
    show();
    raise();
    update();
}

void RoomShadeOverlay::paintEvent(QPaintEvent *)
{
    if (shaded_.isEmpty()) return;
    QPainter painter(this);
    const QColor c = colour(look_);
    // Pending gets no fill, only the grey outline below.
    if (look_ != Look::Pending) {
        QColor fill = c;
        fill.setAlpha(90);
        painter.fillRect(shaded_, fill);
        // A refused target is crossed as well, so it does not read as a clash only.
        if (look_ == Look::Refused) painter.fillRect(shaded_, QBrush(c, Qt::BDiagPattern));
    }
    painter.setPen(QPen(c, 2));
    // The rectangle is inset so that the 2-pixel pen stays inside the shaded cells.
    painter.drawRect(shaded_.adjusted(1, 1, -1, -1));
}

} // namespace kidora
