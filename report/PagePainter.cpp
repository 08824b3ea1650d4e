#include "report/PagePainter.h"

#include "report/ReportModel.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace kidora::report {

namespace {
constexpr double kPadding = 2.0;
}

void paintPage(QPainter &painter, const ReportPage &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Fonts are given in points; the transform already scales units to the
    // device, so points are converted for a 96-dpi unit space.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : kUnitsPerInch;
    const double fontScale = kUnitsPerInch / dpi;
    for (const PageItem &item : page.items) {
        QPen pen(Qt::black);
        pen.setWidthF(item.penWidth);
        switch (item.kind) {
        case PageItem::Kind::Line:
            painter.setPen(pen);
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Kind::Frame:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case PageItem::Kind::Picture:
            if (!item.image.isNull()) {
                const QSizeF fitted
                    = QSizeF(item.image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
                const QRectF target(item.rect.topLeft(), fitted);
                painter.drawImage(target, item.image);
            }
            break;
        case PageItem::Kind::Text: {
            if (item.fill.isValid()) painter.fillRect(item.rect, item.fill);
            if (item.border) {
                pen.setWidthF(item.penWidth * 0.6);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(item.rect);
            }
            QFont font = item.font;
            font.setPointSizeF(item.font.pointSizeF() * fontScale);
            painter.setFont(font);
            painter.setPen(Qt::black);
            int flags = item.align;
            if (item.wrap) flags |= Qt::TextWordWrap;
            painter.drawText(
                item.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding), flags, item.text);
            break;
        }
        }
    }
    painter.restore();
}

bool paintPages(QPagedPaintDevice &device, const PreparedReport &report, int first, int last,
    const ProgressCallback &progress)
{
    if (report.isEmpty()) return false;
    first = first <= 0 ? 1 : first;
    last = last <= 0 || last > report.pageCount() ? report.pageCount() : last;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The device's page rectangle starts at its own margins; report margins
    // are already part of the page model, so the device should have none.
    // A page that cannot be started, or an end that cannot be written (the
    // printer or the PDF's file refused), is a failure of the whole print.
    bool painted = true;
    for (int p = first; p <= last; ++p) {
        if (p > first && !device.newPage()) {
            painted = false;
            break;
        }
        painter.save();
        painter.scale(device.logicalDpiX() / kUnitsPerInch, device.logicalDpiY() / kUnitsPerInch);
        paintPage(painter, report.pages.at(p - 1));
        painter.restore();
        if (progress && !progress(p - first + 1, last - first + 1)) {
            painted = false;
            break;
        }
    }
    return painter.end() && painted;
}

} // namespace kidora::report
