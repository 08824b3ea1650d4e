#pragma once

#include "report/PageModel.h"
#include "report/ReportData.h"
#include "report/ReportModel.h"

#include <QDate>
#include <QHash>

namespace kidora::report {

// Lays a template's bands out over the rows into pages, in two passes: the
// first places every band (page breaks, groups, their totals) and counts the
// pages; the second fills in what needs the page count ("page N of M").
PreparedReport prepareReport(const ReportTemplate &design, const ReportRows *rows,
    const QDate &today, const ProgressCallback &progress = {},
    const QHash<QString, QVariant> &variables = {});

// The height a text needs inside the given width, in report units.
double textHeight(const QString &text, const QFont &font, double width, bool wrap);

} // namespace kidora::report
