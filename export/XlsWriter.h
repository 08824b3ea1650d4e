#pragma once

#include "export/XlsSheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kidora {

// Writes one worksheet as a legacy binary workbook (.xls): the BIFF8
// workbook stream built here (shared strings, number, date and text cells,
// a bold header row, column widths) inside an OLE2 compound document written
// by libgsf. No widgets: the caller hands over the rows to write.
class XlsWriter
{
public:
    // The format's limits per sheet, the header row included.
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    // Longest text a cell may hold; longer text is cut there.
    static constexpr int kMaxTextLength = 32767;

    // The workbook stream alone; empty with *error set when the sheet is too large.
    static QByteArray workbookStream(const XlsSheet &sheet, QString *error = nullptr);
    // The whole file; empty with *error set on failure.
    static QByteArray toXls(const XlsSheet &sheet, QString *error = nullptr);
    // Writes to a temporary file in the target's folder and renames it over
    // the old file only when complete: a failed write leaves the old file as
    // it was. *error names the folder or the file that stopped it.
    static bool writeFile(const XlsSheet &sheet, const QString &path, QString *error = nullptr);

    // Excel's day number (1900 date system) of a date, with the time of day as
    // the fraction.
    static double serialDate(const QDate &date, const QTime &time = QTime(0, 0));
};

} // namespace kidora
