/*
 * Draws a row of band captions above a GroupTreeView's header, each band spanning the visible
 * columns of its fields as the proxy maps them. It repaints when a section is resized, when the
 * header geometry changes or when the tree scrolls horizontally. When the proxy resets, it applies
 * each band's resize mode again, since column numbers may change.
 */
#include "ui/grid/BandHeader.h"

#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupTreeView.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

namespace kidora {

BandHeader::BandHeader(GroupTreeView *tree, GroupProxyModel *proxy, QWidget *parent)
    : QWidget(parent)
    , tree_(tree)
    , proxy_(proxy)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto repaint = [this] { update(); };
    connect(tree->header(), &QHeaderView::sectionResized, this, repaint);
    connect(tree->header(), &QHeaderView::geometriesChanged, this, repaint);
    connect(tree->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(proxy, &QAbstractItemModel::modelReset, this, [this] {
        applyResizeModes();
        update();
    });
}

void BandHeader::setBands(const QVector<Band> &bands)
{
    bands_ = bands;
    QStringList captions;
    for (const Band &band : bands)
        captions << band.caption;
    setAccessibleName(QStringLiteral("Band"));
    setAccessibleDescription(captions.join(QStringLiteral(", ")));
    applyResizeModes();
    updateGeometry();
    update();
}

void BandHeader::applyResizeModes()
{
    QHeaderView *header = tree_->header();
    for (const Band &band : std::as_const(bands_)) {
        for (const QString &field : band.fields) {
            const int column = proxy_->proxyColumn(field);
            // Fields with no proxy column, or with a column beyond the header's count, are
            // skipped.
            if (column >= 0 && column < header->count())
                header->setSectionResizeMode(
                    column, band.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        }
    }
}

QRect BandHeader::bandRect(int band) const
{
    const QHeaderView *header = tree_->header();
    // Any visible column replaces these start values. When no column is visible, left stays above
    // right and the empty rect makes paintEvent skip the band. E.g. columns at 0 with width 80 and
    // at 80 with width 120 give left 0 and right 200.
    int left = INT_MAX, right = INT_MIN;
    for (const QString &field : bands_.value(band).fields) {
        const int column = proxy_->proxyColumn(field);
        if (column < 0 || column >= header->count() || header->isSectionHidden(column)) continue;
        const int x = header->sectionViewportPosition(column);
        left = qMin(left, x);
        right = qMax(right, x + header->sectionSize(column));
    }
    if (left > right) return {};
    // The tree's viewport starts inside its frame; this widget starts where the tree does.
    const int origin = tree_->viewport()->geometry().left();
    return QRect(origin + left, 0, right - left, height());
}

QSize BandHeader::sizeHint() const
{
    // The width is nominal since the widget expands horizontally; the height fits one line of text
    // with 10 pixels to spare.
    return QSize(100, fontMetrics().height() + 10);
}

void BandHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int origin = tree_->viewport()->geometry().left();
    // Clipped to the viewport, so bands scrolled past its edges do not draw over the tree's frame.
    p.setClipRect(QRect(origin, 0, tree_->viewport()->width(), height()));
    QStyleOptionHeader opt;
    opt.initFrom(this);
    opt.orientation = Qt::Horizontal;
    opt.textAlignment = Qt::AlignCenter;
    // An empty section under the whole row first, so columns outside any band
    // still sit under a header.
    opt.rect = QRect(origin - 1, 0, tree_->viewport()->width() + 2, height());
    opt.position = QStyleOptionHeader::OnlyOneSection;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    for (int i = 0; i < bands_.size(); ++i) {
        const QRect rect = bandRect(i);
        if (rect.isEmpty()) continue;
        opt.rect = rect;
        opt.text = bands_.at(i).caption;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    }
}

} // namespace kidora
