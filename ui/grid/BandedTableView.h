#pragma once

#include "ui/grid/BandHeader.h"
#include "ui/grid/BandLines.h"
#include "ui/grid/GroupedTableView.h"

namespace kidora {

class BandLinesDelegate;

// The grouped grid with column bands: a row of band captions ("Kelas", "Jam")
// above the column captions. The bands give the columns and their order.
class BandedTableView : public GroupedTableView
{
    Q_OBJECT
public:
    explicit BandedTableView(QWidget *parent = nullptr);

    // A band over the given fields, in order; a band that is not resizable
    // keeps its columns' widths.
    void addBand(const QString &caption, const QStringList &fields, bool resizable = true);
    // A band whose records take several lines: every field of the band is
    // drawn in one column, line by line, with the captions in the same
    // places in the header. hidden: fields the band holds but does not show.
    // All bands of a grid are either of one kind or the other.
    void addBandLines(const QString &caption, const QVector<BandLine> &lines, int width,
        bool resizable = true, const QStringList &hidden = {});
    int lineCount() const;
    BandLinesDelegate *linesDelegate() const { return linesDelegate_; }
    void clearBands();
    QStringList bandCaptions() const;
    BandHeader *bandHeader() const { return bandHeader_; }

private:
    void applyBands();
    void hideLineFields();
    bool paintLineCaptions(QPainter *painter, const QRect &rect, int logicalIndex) const;

    BandHeader *bandHeader_;
    QVector<BandHeader::Band> bands_;
    QVector<QVector<BandLine>> bandLines_; // per band; empty for a one-line band
    QStringList hiddenFields_;
    BandLinesDelegate *linesDelegate_ = nullptr;
};

} // namespace kidora
