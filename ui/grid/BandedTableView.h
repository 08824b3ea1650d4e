#pragma once

#include "ui/grid/BandHeader.h"
#include "ui/grid/GroupedTableView.h"

namespace kidora {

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
    void clearBands();
    QStringList bandCaptions() const;
    BandHeader *bandHeader() const { return bandHeader_; }

private:
    void applyBands();

    BandHeader *bandHeader_;
    QVector<BandHeader::Band> bands_;
};

} // namespace kidora
