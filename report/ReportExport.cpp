/*
 * Saves a prepared report as PDF, HTML, RTF or spreadsheet XML. A PDF is painted page by page into
 * the safe file writer's temporary file. The three text formats are first reduced by pageLines to
 * rows of cells, built whole in memory and only then handed to the writer. A cancel or failure
 * therefore leaves an existing file as it was. Each builder reports progress after every page and
 * stops when the callback answers false.
 */
#include "report/ReportExport.h"

#include "core/SafeFileWriter.h"
#include "report/PagePainter.h"
#include "report/ReportModel.h"

#include <QIODevice>
#include <QMap>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace kidora::report {

namespace {

bool save(const QString &fileName, const QByteArray &bytes, QString *error)
{
    const FileWriteResult written = SafeFileWriter::write(fileName, bytes);
    // error may be null; the writer's message is copied only on failure.
    if (!written.ok() && error) *error = written.message;
    return written.ok();
}

// A character that XML 1.0 (and so HTML and the spreadsheet XML) can hold:
// tab, line feed, carriage return, and none of the other control characters,
// unpaired surrogate halves or the non-characters U+FFFE and U+FFFF.
bool xmlCanHold(const QString &text, qsizetype i)
{
    const char16_t u = text.at(i).unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r') return true;
    if (u < 0x20 || u == 0xFFFE || u == 0xFFFF) return false;
    // A high half counts only when a low half follows it, and a low half only after a high one, so
    // both halves of a broken pair are dropped.
    if (QChar::isHighSurrogate(u))
        return i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode());
    if (QChar::isLowSurrogate(u)) return i > 0 && QChar::isHighSurrogate(text.at(i - 1).unicode());
    return true;
}

// The text without what the XML-based outputs cannot hold, escaped for
// element content and attribute values.
QString xmlEscape(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (xmlCanHold(text, i)) kept += text.at(i);
    // toHtmlEscaped turns &, <, > and the double quote into entities, which covers element text
    // and the double-quoted attributes written here.
    return kept.toHtmlEscaped();
}

bool html(const PreparedReport &report, QByteArray &bytes, const ProgressCallback &progress)
{
    QString out;
    QTextStream s(&out);
    // Each page becomes a section that breaks the page when printed, holding one table row per
    // line from pageLines.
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
        // Returning here leaves bytes untouched, so a stopped export has nothing to save.
        if (progress && !progress(p + 1, report.pageCount())) return false;
    }
    s << "</body>\n</html>\n";
    s.flush();
    bytes = out.toUtf8();
    return true;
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
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\tab ");
        else if (u < 0x20 || u == 0x7F)
            continue; // a control character has no place in the document's text
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(short(u));
    }
    return out;
}

bool rtf(const PreparedReport &report, QByteArray &bytes, const ProgressCallback &progress)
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
        if (progress && !progress(p + 1, report.pageCount())) return false;
    }
    out += QStringLiteral("}\n");
    // toLatin1 loses nothing here, since rtfEscape leaves only ASCII and the fixed markup is ASCII
    // too.
    bytes = out.toLatin1();
    return true;
}

// A number the spreadsheet keeps exactly as written: no leading zero (a code
// such as "0712" stays text) and at most 15 digits (an 18-digit staff number
// would be rounded). Everything else is text.
bool isPlainNumber(const QString &cell)
{
    // "0", "-42" and "123456789012345" match; "0712", a 16-digit number, "1.5" and "1.000" stay
    // text.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})$"));
    return number.match(cell).hasMatch();
}

bool spreadsheetXml(
    const PreparedReport &report, QByteArray &bytes, const ProgressCallback &progress)
{
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
      << "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
      << " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      << "<Worksheet ss:Name=\"kidora\">\n<Table>\n";
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const QStringList &line : pageLines(report.pages.at(p))) {
            s << "<Row>";
            for (const QString &cell : line) {
                // The type follows each cell's own text, so one column may mix Number and String
                // cells.
                s << "<Cell><Data ss:Type=\"" << (isPlainNumber(cell) ? "Number" : "String")
                  << "\">" << xmlEscape(cell) << "</Data></Cell>";
            }
            s << "</Row>\n";
        }
        if (progress && !progress(p + 1, report.pageCount())) return false;
    }
    s << "</Table>\n</Worksheet>\n</Workbook>\n";
    s.flush();
    bytes = out.toUtf8();
    return true;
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
    // Only text items with visible characters count; lines, frames and pictures never reach the
    // table-like outputs.
    for (const PageItem &item : page.items)
        if (item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty()) texts << &item;
    // A stable sort keeps items with equal tops in the order the page lists them.
    std::stable_sort(texts.begin(), texts.end(),
        [](const PageItem *a, const PageItem *b) { return a->rect.top() < b->rect.top(); });
    QVector<QStringList> lines;
    int i = 0;
    while (i < texts.size()) {
        const double top = texts.at(i)->rect.top();
        QVector<const PageItem *> line;
        // Each line is measured from its first, highest item, not chained: tops 10, 12 and 14 give
        // a line of 10 and 12, and 14 starts the next, since 14 − 10 is not under 3.
        while (i < texts.size() && texts.at(i)->rect.top() - top < 3.0)
            line << texts.at(i++);
        // Within a line cells go left to right; items with the same left keep their top-to-bottom
        // order.
        std::stable_sort(line.begin(), line.end(),
            [](const PageItem *a, const PageItem *b) { return a->rect.left() < b->rect.left(); });
        QStringList cells;
        for (const PageItem *item : line)
            cells << item->text.trimmed();
        lines << cells;
    }
    return lines;
}

QString exportCancelledText()
{
    return QStringLiteral("Ekspor dibatalkan; file yang lama tidak diubah.");
}

bool writePdf(const PreparedReport &report, const QString &fileName, QString *error, int first,
    int last, const ProgressCallback &progress)
{
    // Checked before the file is opened, so an empty report never touches the old file.
    if (report.isEmpty()) {
        if (error) *error = QStringLiteral("Laporan kosong.");
        return false;
    }
    // The PDF is painted onto the safe writer's temporary file: a page or the
    // end that fails leaves the old file in place.
    bool cancelled = false;
    // Wraps the caller's callback to record whether painting stopped on a false answer, so the
    // error can tell a cancel from a failed page.
    const ProgressCallback painted = [&](int done, int total) {
        cancelled = progress && !progress(done, total);
        return !cancelled;
    };
    const FileWriteResult written
        = SafeFileWriter::write(fileName, [&](QIODevice &device, QString *reason) {
              QPdfWriter writer(&device);
              writer.setCreator(QStringLiteral("Kidora"));
              writer.setTitle(QStringLiteral("kidora"));
              // With the resolution set to report units per inch, one report unit maps to about
              // one device unit.
              writer.setResolution(int(kUnitsPerInch));
              // Every page takes the first page's size, since the writer gets one layout for the
              // whole document.
              const QSizeF size = report.pages.first().size;
              const QPageSize pageSize(
                  QSizeF(size.width() / kUnitsPerMm, size.height() / kUnitsPerMm),
                  QPageSize::Millimeter);
              writer.setPageLayout(
                  QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
              if (paintPages(writer, report, first, last, painted)) return true;
              *reason = cancelled ? QStringLiteral("export cancelled")
                                  : QStringLiteral("painting the PDF pages failed");
              return false;
          });
    // On a cancel the user sees the cancel text instead of the writer's message.
    if (!written.ok() && error) *error = cancelled ? exportCancelledText() : written.message;
    return written.ok();
}

bool exportReport(const PreparedReport &report, ExportFormat format, const QString &fileName,
    QString *error, const ProgressCallback &progress)
{
    QByteArray bytes;
    bool built = false;
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(report, fileName, error, 0, 0, progress);
    case ExportFormat::Html:
        built = html(report, bytes, progress);
        break;
    case ExportFormat::Rtf:
        built = rtf(report, bytes, progress);
        break;
    case ExportFormat::SpreadsheetXml:
        built = spreadsheetXml(report, bytes, progress);
        break;
    }
    // A text output is built whole before the file is touched: stopped, the
    // old file was never opened.
    if (!built) {
        if (error) *error = exportCancelledText();
        return false;
    }
    return save(fileName, bytes, error);
}

} // namespace kidora::report
