/*
 * Keeps the grid's bands and, for multi-line bands, their lines, and turns them into the grid's
 * columns through applyBands, which ends every change. One-line bands contribute their fields. A
 * multi-line band contributes every field on its lines plus its hidden fields, after which
 * hideLineFields hides every column but the carriers, whose cells the BandLinesDelegate fills. The
 * first multi-line band installs that delegate, with the tree's current delegate as fallback, and
 * registers paintLineCaptions so that the filter header draws each carrier's captions in the same
 * split as the records.
 */
#include "ui/grid/BandedTableView.h"

#include "ui/grid/BandLinesDelegate.h"
#include "ui/grid/FilterHeader.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupTreeView.h"

#include <QPainter>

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

void BandedTableView::addBandLines(const QString &caption, const QVector<BandLine> &lines,
    int width, bool resizable, const QStringList &hidden)
{
    // The carrier is the first field of the first line, so a band without one is ignored.
    if (lines.isEmpty() || lines.first().isEmpty()) return;
    const QString carrier = lines.first().first().field;
    if (!linesDelegate_) {
        linesDelegate_ = new BandLinesDelegate(proxyModel(), treeView()->itemDelegate(), this);
        treeView()->setItemDelegate(linesDelegate_);
        // Group rows keep one line; records take several.
        treeView()->setUniformRowHeights(false);
        // The caption painter is registered here with one line and replaced below with the current
        // line count.
        filterHeader()->setCaptionPainter(
            [this](QPainter *p, const QRect &r, int logical) {
                return paintLineCaptions(p, r, logical);
            },
            1);
        // After each model reset the columns are hidden again, so that only carrier columns remain
        // visible.
        connect(
            proxyModel(), &QAbstractItemModel::modelReset, this, &BandedTableView::hideLineFields);
    }
    linesDelegate_->setLines(carrier, lines);
    hiddenFields_ << hidden;
    bands_.append({ caption, { carrier }, resizable });
    // bandLines_ stays parallel to bands_. Bands from earlier addBand calls get empty entries, so
    // after two addBand calls this band sits at index 2 in both lists.
    while (bandLines_.size() < bands_.size() - 1)
        bandLines_.append(QVector<BandLine>());
    bandLines_.append(lines);
    setColumnWidth(carrier, width);
    // The painter is re-registered with lineCount(), the most lines of any band, so the value
    // follows each added band.
    filterHeader()->setCaptionPainter([this](QPainter *p, const QRect &r,
                                          int logical) { return paintLineCaptions(p, r, logical); },
        lineCount());
    applyBands();
}

int BandedTableView::lineCount() const
{
    return linesDelegate_ ? linesDelegate_->lineCount() : 1;
}

bool BandedTableView::paintLineCaptions(
    QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString field = proxyModel()->fieldAt(logicalIndex);
    // Only the carrier column of a multi-line band is drawn here; every other column returns
    // false. Empty entries belong to one-line bands and are skipped.
    for (const QVector<BandLine> &lines : bandLines_) {
        if (lines.isEmpty() || lines.first().first().field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // The first column starts where the records' text does, past the tree's indentation.
        QRect area = rect;
        // Only the leftmost visual column is shifted. For example, indentation 20 with two group
        // fields and a decorated root moves it by 20 * (2 + 1) = 60 pixels.
        if (filterHeader()->visualIndex(logicalIndex) == 0)
            area.setLeft(area.left()
                + treeView()->indentation()
                    * (int(groupFields().size()) + (treeView()->rootIsDecorated() ? 1 : 0)));
        QFont font = painter->font();
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(filterHeader()->palette().color(QPalette::ButtonText));
        for (int l = 0; l < lines.size(); ++l) {
            const QVector<QRect> rects
                = bandlines::fieldRects(bandlines::lineRect(area, l, lines.size()), lines.at(l));
            for (int f = 0; f < lines.at(l).size(); ++f) {
                const QRect r = rects.at(f).adjusted(3, 0, -3, 0);
                painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                    painter->fontMetrics().elidedText(
                        columnCaption(lines.at(l).at(f).field), Qt::ElideRight, r.width()));
            }
        }
        return true;
    }
    return false;
}

void BandedTableView::hideLineFields()
{
    // Only a band's first field has a column of its own; its cell draws the rest.
    GroupTreeView *tree = treeView();
    for (int c = 0; c < proxyModel()->columnCount(); ++c) {
        bool carrier = false;
        // A column counts as a carrier when its field, compared regardless of case, is the first
        // field of any multi-line band.
        for (const QVector<BandLine> &lines : std::as_const(bandLines_))
            carrier = carrier
                || (!lines.isEmpty()
                    && lines.first().first().field.compare(
                           proxyModel()->fieldAt(c), Qt::CaseInsensitive)
                        == 0);
        // Every column that is not a carrier is hidden, including those of any one-line band.
        tree->setColumnHidden(c, !carrier);
    }
}

void BandedTableView::clearBands()
{
    bands_.clear();
    bandLines_.clear();
    hiddenFields_.clear();
    // The delegate stays installed but holds no lines, so every cell goes to the fallback
    // delegate.
    if (linesDelegate_) linesDelegate_->clear();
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
    for (int b = 0; b < bands_.size(); ++b) {
        // value() gives an empty list for a band with no entry, which treats it as a one-line
        // band.
        const QVector<BandLine> lines = bandLines_.value(b);
        if (lines.isEmpty()) {
            fields << bands_.at(b).fields;
            continue;
        }
        // The grid holds every field of a band on lines (its cells draw them)
        // and the hidden ones, which the user does not see.
        for (const BandLine &line : lines)
            for (const BandField &f : line)
                fields << f.field;
    }
    // Hidden fields come after all band fields, so they never disturb the band order.
    fields << hiddenFields_;
    setVisibleColumns(fields);
    bandHeader_->setBands(bands_);
    // This runs after setVisibleColumns so that the hiding applies to the columns just set.
    if (linesDelegate_) hideLineFields();
}

} // namespace kidora
