/*
 * Paints one prepared page on a grey backdrop with a drop shadow, scaling report units to pixels
 * by zoom and the widget's horizontal DPI. setPage and setZoom both refresh the size hint and
 * resize the widget, so an enclosing scroll area sees the new extent at once.
 */
#include "ui/report/PageView.h"

#include "report/PagePainter.h"
#include "report/ReportModel.h"

#include <QPainter>

namespace kidora {

namespace {
// Pixel offset of the shadow under the paper; the size hint adds it so the shadow is not clipped.
constexpr int kShadow = 4;
}

PageView::PageView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(QStringLiteral("Halaman laporan"));
}

void PageView::setPage(const report::ReportPage *page)
{
    page_ = page;
    // A highlight belongs to the page it was found on, so a new page starts without one.
    highlight_ = QRectF();
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    // Clamped to 10 % to 800 %, so a fit computed on a tiny viewport never reaches zero.
    zoom_ = qBound(0.1, zoom, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

double PageView::unitScale() const
{
    // Report units are 1/96 inch: at 100 % a page shows at its printed size.
    return zoom_ * logicalDpiX() / report::kUnitsPerInch;
}

QSize PageView::sizeHint() const
{
    if (!page_) return QSize(200, 200);
    const double s = unitScale();
    return QSize(
        int(page_->size.width() * s) + kShadow + 1, int(page_->size.height() * s) + kShadow + 1);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    if (!page_) return;
    const double s = unitScale();
    const QRectF paper(0, 0, page_->size.width() * s, page_->size.height() * s);
    painter.fillRect(paper.translated(kShadow, kShadow), QColor(0, 0, 0, 90));
    painter.fillRect(paper, Qt::white);
    painter.save();
    painter.scale(s, s);
    report::paintPage(painter, *page_);
    // Drawn after the scale, so the highlight rectangle is in report units like the page items.
    if (highlight_.isValid()) painter.fillRect(highlight_, QColor(255, 210, 0, 110));
    painter.restore();
}

} // namespace kidora
