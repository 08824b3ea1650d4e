/*
 * Draws the grid's navigation and action icons as vector shapes on a 16-unit square and packs them
 * into a QIcon at 16, 24 and 32 pixels. Each size comes in a normal and a disabled color taken
 * from the application palette. drawIcon holds the shapes, and render scales the painter so the
 * same coordinates fill each pixmap.
 */
#include "ui/grid/GridIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace kidora {

namespace {

// Draws on a 16 x 16 grid; the painter is scaled for larger sizes.
void drawIcon(QPainter &p, GridIcon kind, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The tip is at (x, 8) and the base runs at x + 5 from 3.5 to 12.5; right mirrors it.
    auto left = [&](double x) { // a triangle pointing left, 5 wide
        p.drawPolygon(QPolygonF({ QPointF(x, 8), QPointF(x + 5, 3.5), QPointF(x + 5, 12.5) }));
    };
    auto right = [&](double x) {
        p.drawPolygon(QPolygonF({ QPointF(x + 5, 8), QPointF(x, 3.5), QPointF(x, 12.5) }));
    };
    switch (kind) {
    case GridIcon::First:
        // A bar, then a triangle to its right; Last puts the bar after the triangle.
        p.drawRect(QRectF(4, 3.5, 1.6, 9));
        left(6.5);
        break;
    case GridIcon::PriorPage:
        left(3);
        left(8);
        break;
    case GridIcon::Prior:
        left(5.5);
        break;
    case GridIcon::Next:
        right(5.5);
        break;
    case GridIcon::NextPage:
        right(3);
        right(8);
        break;
    case GridIcon::Last:
        right(4.5);
        p.drawRect(QRectF(10.4, 3.5, 1.6, 9));
        break;
    case GridIcon::Refresh: {
        QPen pen(color, 1.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree: the arc starts at 100 degrees and spans 280,
        // leaving a gap at the upper right for the arrowhead below.
        p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({ QPointF(7, 0.8), QPointF(10.6, 3.2), QPointF(7, 5.6) }));
        break;
    }
    case GridIcon::Filter:
        p.drawPolygon(QPolygonF({ QPointF(2.5, 3), QPointF(13.5, 3), QPointF(9.2, 8),
            QPointF(9.2, 13), QPointF(6.8, 11.5), QPointF(6.8, 8) }));
        break;
    case GridIcon::Expand:
    // Both draw a box with a horizontal line; Expand adds the vertical line that makes a plus.
    case GridIcon::Collapse: {
        QPen pen(color, 1.4);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        if (kind == GridIcon::Expand) p.drawLine(QPointF(8, 5), QPointF(8, 11));
        break;
    }
    }
}

QPixmap render(GridIcon kind, int size, const QColor &color)
{
    QPixmap pixmap(size, size);
    // A transparent fill leaves only the shapes visible.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Example: size 24 scales by 1.5, so the 16-unit square fills 24 px.
    p.scale(size / 16.0, size / 16.0);
    drawIcon(p, kind, color);
    return pixmap;
}

} // namespace

QIcon gridIcon(GridIcon kind)
{
    const QPalette palette = QApplication::palette();
    QColor normal = palette.color(QPalette::Active, QPalette::ButtonText);
    // A dark text color (lightness below 128) is replaced by a fixed color; a light one is kept.
    normal = normal.lightness() < 128 ? QColor(0x3c, 0x4a, 0x5c) : normal;
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::ButtonText);
    QIcon icon;
    // Three sizes per state let QIcon pick the closest pixmap for each use.
    for (int size : { 16, 24, 32 }) {
        icon.addPixmap(render(kind, size, normal), QIcon::Normal);
        icon.addPixmap(render(kind, size, disabled), QIcon::Disabled);
    }
    return icon;
}

} // namespace kidora
