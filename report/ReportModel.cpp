/*
 * Looks things up in a report template and compiles object texts on demand. Object and query names
 * match regardless of case, and the first match wins. band() gives the first band of a kind, and
 * bandsOf gives all of them in template order.
 */
#include "report/ReportModel.h"

namespace kidora::report {

const CompiledText &ReportObject::text() const
{
    // Compiled on first use from the lines joined by line feeds and then cached; a later change to
    // lines is not seen until compiled is reset.
    if (!compiled)
        compiled
            = std::make_shared<CompiledText>(CompiledText::compile(lines.join(QLatin1Char('\n'))));
    return *compiled;
}

ReportObject *ReportTemplate::findObject(const QString &objectName)
{
    for (ReportBand &band : bands)
        for (ReportObject &object : band.objects)
            if (object.name.compare(objectName, Qt::CaseInsensitive) == 0) return &object;
    return nullptr;
}

ReportQuery *ReportTemplate::findQuery(const QString &queryName)
{
    for (ReportQuery &query : queries)
        if (query.name.compare(queryName, Qt::CaseInsensitive) == 0) return &query;
    return nullptr;
}

const ReportBand *ReportTemplate::band(ReportBand::Kind kind) const
{
    for (const ReportBand &b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

QVector<const ReportBand *> ReportTemplate::bandsOf(ReportBand::Kind kind) const
{
    QVector<const ReportBand *> out;
    for (const ReportBand &b : bands)
        if (b.kind == kind) out << &b;
    return out;
}

QString ReportTemplate::masterDataSet() const
{
    // Only the first master-data band decides; with none, the empty name makes masterRows return
    // no rows.
    const ReportBand *master = band(ReportBand::Kind::MasterData);
    return master ? master->dataSet : QString();
}

} // namespace kidora::report
