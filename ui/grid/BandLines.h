#pragma once

#include <QRect>
#include <QString>
#include <QVector>

namespace kidora {

// One field on a line of a band, with its share of the line's width.
struct BandField
{
    QString field;
    int weight = 1;
};
using BandLine = QVector<BandField>;

// Where each line of a record (or of the captions) lies in a cell, and where
// each field lies on its line. The delegate that draws the records and the
// header that draws the captions use the same split, so captions sit over
// their values.
namespace bandlines {

inline QRect lineRect(const QRect &cell, int line, int lineCount)
{
    const int h = cell.height() / qMax(1, lineCount);
    QRect r(cell.left(), cell.top() + line * h, cell.width(), h);
    if (line == lineCount - 1) r.setBottom(cell.bottom());
    return r;
}

inline QVector<QRect> fieldRects(const QRect &lineArea, const BandLine &line)
{
    int total = 0;
    for (const BandField &f : line)
        total += qMax(1, f.weight);
    QVector<QRect> out;
    int x = lineArea.left(), used = 0;
    for (int i = 0; i < line.size(); ++i) {
        used += qMax(1, line.at(i).weight);
        const int right = i == line.size() - 1
            ? lineArea.right() + 1
            : lineArea.left() + lineArea.width() * used / qMax(1, total);
        out << QRect(x, lineArea.top(), right - x, lineArea.height());
        x = right;
    }
    return out;
}

} // namespace bandlines
} // namespace kidora
