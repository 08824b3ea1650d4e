#pragma once

#include <QColor>
#include <QFont>

// Sizes and colours shared by the room timetable grids, the class page's and
// the rooms page's alike.
namespace kidora::roomgridlook {

inline constexpr int kFixedColumnWidth = 24;
inline constexpr int kFixedRowHeight = 20;
inline constexpr int kDayColumnWidth = 72;
inline constexpr int kPeriodRowHeight = 20;
inline constexpr int kMinWidth = 532;
inline constexpr int kMaxWidth = 552;
inline constexpr int kLabelGap = 4; // the cell-detail label sits this far below the grid

inline QColor fixedLine()
{
    return QColor(209, 210, 212);
}
inline QColor fixedBackground()
{
    return QColor(240, 240, 240);
}
inline QColor gridLine()
{
    return QColor(240, 236, 236);
}
inline QColor classBackground()
{
    return QColor(255, 255, 0);
}
inline QColor markedText()
{
    return QColor(255, 0, 0);
}
inline QColor clashFrame()
{
    return QColor(220, 0, 0);
}
inline QColor activeFrom()
{
    return QColor(249, 216, 157);
}
inline QColor activeTo()
{
    return QColor(241, 193, 94);
}
inline QColor activeBorder()
{
    return QColor(200, 140, 40);
}
inline QColor selectedText()
{
    return QColor(0, 0, 128);
}
inline QColor detailBackground()
{
    return QColor(0, 128, 192);
}

// Tahoma 8 point; where Tahoma is missing, a narrow face of the same size so
// that a period time still fits its 72-pixel column.
inline QFont cellFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans Narrow"),
        QStringLiteral("Arial Narrow"), QStringLiteral("DejaVu Sans Condensed"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Arial") });
    font.setPointSize(8);
    return font;
}

inline QFont fixedFont()
{
    QFont font = cellFont();
    font.setBold(true);
    return font;
}

} // namespace kidora::roomgridlook
