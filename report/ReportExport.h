#pragma once

#include "report/PageModel.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kidora::report {

// The formats a prepared report is saved in.
enum class ExportFormat { Pdf, Html, Rtf, SpreadsheetXml };

QString exportSuffix(ExportFormat format); // "pdf", "html", "rtf", "xml"
QString exportFilter(ExportFormat format); // for a file dialog

// Writes the prepared report; false with the reason in *error.
bool exportReport(const PreparedReport &report, ExportFormat format, const QString &fileName,
    QString *error = nullptr);
bool writePdf(const PreparedReport &report, const QString &fileName, QString *error = nullptr);

// The texts of one page as lines read top to bottom, each line's cells left to
// right: what the table-like outputs (HTML, RTF, spreadsheet XML) are made of.
QVector<QStringList> pageLines(const ReportPage &page);

} // namespace kidora::report
