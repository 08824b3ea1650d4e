#include "report/ReportExport.h"

#include "report/PagePainter.h"
#include "report/ReportModel.h"

#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace kidora::report {

namespace {

bool save(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

QString xmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray html(const PreparedReport &report)
{
    QString out;
    QTextStream s(&out);
    s << "<!DOCTYPE html>\n<html lang=\"id\">\n<head>\n<meta "
         "charset=\"utf-8\"/>\n<title>kidora</title>\n"
      << "<style>body{font-family:'DejaVu Sans',sans-serif;font-size:9pt}"
         "table{border-collapse:collapse;margin-bottom:2em}td{padding:1px 6px;vertical-align:top}"
         "section{page-break-after:always}</style>\n</head>\n<body>\n";
    for (int p = 0; p < report.pageCount(); ++p) {
        s << "<section id=\"page" << (p + 1) << "\">\n<table>\n";
        for (const QStringList &line : pageLines(report.pages.at(p))) {
            s << "<tr>";
            for (const QString &cell : line)
                s << "<td>" << xmlEscape(cell).replace(QLatin1Char('\n'), QStringLiteral("<br/>"))
                  << "</td>";
            s << "</tr>\n";
        }
        s << "</table>\n</section>\n";
    }
    s << "</body>\n</html>\n";
    return out.toUtf8();
}

QString rtfEscape(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\line ");
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(short(u));
    }
    return out;
}

QByteArray rtf(const PreparedReport &report)
{
    QString out
        = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0\\fs18\n");
    for (int p = 0; p < report.pageCount(); ++p) {
        if (p > 0) out += QStringLiteral("\\page\n");
        for (const QStringList &line : pageLines(report.pages.at(p))) {
            QStringList cells;
            for (const QString &cell : line)
                cells << rtfEscape(cell);
            out += cells.join(QStringLiteral("\\tab ")) + QStringLiteral("\\par\n");
        }
    }
    out += QStringLiteral("}\n");
    return out.toLatin1();
}

QByteArray spreadsheetXml(const PreparedReport &report)
{
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
      << "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
      << " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      << "<Worksheet ss:Name=\"kidora\">\n<Table>\n";
    for (const ReportPage &page : report.pages) {
        for (const QStringList &line : pageLines(page)) {
            s << "<Row>";
            for (const QString &cell : line) {
                bool number = false;
                cell.toLongLong(&number);
                s << "<Cell><Data ss:Type=\"" << (number ? "Number" : "String") << "\">"
                  << xmlEscape(cell) << "</Data></Cell>";
            }
            s << "</Row>\n";
        }
    }
    s << "</Table>\n</Worksheet>\n</Workbook>\n";
    return out.toUtf8();
}

} // namespace

QString exportSuffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::SpreadsheetXml:
        return QStringLiteral("xml");
    }
    return QString();
}

QString exportFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("Dokumen PDF (*.pdf)");
    case ExportFormat::Html:
        return QStringLiteral("Halaman web (*.html)");
    case ExportFormat::Rtf:
        return QStringLiteral("Dokumen RTF (*.rtf)");
    case ExportFormat::SpreadsheetXml:
        return QStringLiteral("Spreadsheet XML (*.xml)");
    }
    return QString();
}

QVector<QStringList> pageLines(const ReportPage &page)
{
    // Texts whose tops lie within a few units of each other form one line.
    QVector<const PageItem *> texts;
    for (const PageItem &item : page.items)
        if (item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty()) texts << &item;
    std::stable_sort(texts.begin(), texts.end(),
        [](const PageItem *a, const PageItem *b) { return a->rect.top() < b->rect.top(); });
    QVector<QStringList> lines;
    int i = 0;
    while (i < texts.size()) {
        const double top = texts.at(i)->rect.top();
        QVector<const PageItem *> line;
        while (i < texts.size() && texts.at(i)->rect.top() - top < 3.0)
            line << texts.at(i++);
        std::stable_sort(line.begin(), line.end(),
            [](const PageItem *a, const PageItem *b) { return a->rect.left() < b->rect.left(); });
        QStringList cells;
        for (const PageItem *item : line)
            cells << item->text.trimmed();
        lines << cells;
    }
    return lines;
}

bool writePdf(const PreparedReport &report, const QString &fileName, QString *error)
{
    if (report.isEmpty()) {
        if (error) *error = QStringLiteral("Laporan kosong.");
        return false;
    }
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("Kidora"));
    writer.setTitle(QStringLiteral("kidora"));
    writer.setResolution(int(kUnitsPerInch));
    const QSizeF size = report.pages.first().size;
    const QPageSize pageSize(
        QSizeF(size.width() / kUnitsPerMm, size.height() / kUnitsPerMm), QPageSize::Millimeter);
    writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    if (!paintPages(writer, report)) {
        if (error) *error = QStringLiteral("Berkas %1 tidak dapat ditulis.").arg(fileName);
        return false;
    }
    return QFile::exists(fileName);
}

bool exportReport(
    const PreparedReport &report, ExportFormat format, const QString &fileName, QString *error)
{
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(report, fileName, error);
    case ExportFormat::Html:
        return save(fileName, html(report), error);
    case ExportFormat::Rtf:
        return save(fileName, rtf(report), error);
    case ExportFormat::SpreadsheetXml:
        return save(fileName, spreadsheetXml(report), error);
    }
    return false;
}

} // namespace kidora::report
