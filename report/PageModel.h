#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace kidora::report {

// One positioned thing on a prepared page, in report units. Every output
// (painting, PDF, HTML, RTF, spreadsheet XML) draws from these.
struct PageItem
{
    enum class Kind { Text, Line, Frame, Picture };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QFont font;
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    bool border = false;
    QColor fill;
    double penWidth = 1.0;
    QImage image;
};

struct ReportPage
{
    QSizeF size;
    QVector<PageItem> items;
};

// An entry of the preview's outline: a group header and where it was printed.
struct OutlineEntry
{
    int level = 0;
    QString text;
    int page = 0;
    double y = 0;
};

struct PreparedReport
{
    QVector<ReportPage> pages;
    QVector<OutlineEntry> outline;
    bool cancelled = false;

    int pageCount() const { return pages.size(); }
    bool isEmpty() const { return pages.isEmpty(); }
};

} // namespace kidora::report
