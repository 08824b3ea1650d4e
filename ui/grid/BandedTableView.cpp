#include "ui/grid/BandedTableView.h"

namespace kidora {

BandedTableView::BandedTableView(QWidget *parent)
    : GroupedTableView(parent)
    , bandHeader_(new BandHeader(treeView(), proxyModel(), this))
{
    insertAboveGrid(bandHeader_);
}

void BandedTableView::addBand(const QString &caption, const QStringList &fields, bool resizable)
{
    bands_.append({ caption, fields, resizable });
    applyBands();
}

void BandedTableView::clearBands()
{
    bands_.clear();
    applyBands();
}

QStringList BandedTableView::bandCaptions() const
{
    QStringList out;
    for (const auto &band : bands_)
        out << band.caption;
    return out;
}

void BandedTableView::applyBands()
{
    QStringList fields;
    for (const auto &band : std::as_const(bands_))
        fields << band.fields;
    setVisibleColumns(fields);
    bandHeader_->setBands(bands_);
}

} // namespace kidora
