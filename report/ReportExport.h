#pragma once

#include "report/PageModel.h"
#include "report/ReportData.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kidora::report {

// The formats a prepared report is saved in.
enum class ExportFormat { Pdf, Html, Rtf, SpreadsheetXml };

QString exportSuffix(ExportFormat format); // "pdf", "html", "rtf", "xml"
QString exportFilter(ExportFormat format); // for a file dialog

// What *error holds after `progress` answered false.
QString exportCancelledText();

// Writes the prepared report through the safe file writer (the old file stays
// when anything fails); false with words for the user in *error. `progress`
// hears of every page written (done, total); answering false stops the
// export, the old file staying as it was.
bool exportReport(const PreparedReport &report, ExportFormat format, const QString &fileName,
    QString *error = nullptr, const ProgressCallback &progress = {});
// Pages first..last (1-based; 0 for all) as a PDF of the report's own page size.
bool writePdf(const PreparedReport &report, const QString &fileName, QString *error = nullptr,
    int first = 0, int last = 0, const ProgressCallback &progress = {});

// The texts of one page as lines read top to bottom, each line's cells left to
// right: what the table-like outputs (HTML, RTF, spreadsheet XML) are made of.
QVector<QStringList> pageLines(const ReportPage &page);

} // namespace kidora::report
