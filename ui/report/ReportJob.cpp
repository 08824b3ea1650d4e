/*
 * Readies a report engine for one menu report. It refuses a busy engine, then an empty curriculum,
 * then fills the shared class data set from the timetable statement unless the report is a
 * teaching load. After that it loads the template and binds the class rows, the database query
 * runner and the UNIV variable. For teaching-load reports it then swaps the template's Query1
 * statement and moves or hides named title and signature objects, which is why these steps follow
 * a successful loadFromFile.
 */
#include "ui/report/ReportJob.h"

#include "core/AppGlobals.h"
#include "core/Prompter.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/ReportSignature.h"
#include "ui/report/DataSetRows.h"

#include <QDir>

namespace kidora {

using reports::ReportKind;

ReportJob::ReportJob(TdmData &dm, const QString &templateDir)
    : dm_(dm)
    , templateDir_(templateDir)
    , rows_(std::make_unique<DataSetRows>(dm.qryRptKelas))
{ }

ReportJob::~ReportJob() = default;

void ReportJob::bindCommon(report::ReportEngine &engine)
{
    engine.setDataSet(QStringLiteral("frdsRptKelas"), rows_.get());
    engine.setQueryRunner(databaseQueryRunner(dm_.database()));
    engine.setVariable(QStringLiteral("UNIV"), Univ().Nama);
}

ReportJob::Outcome ReportJob::build(
    const reports::ReportAction &action, const QString &curriculum, report::ReportEngine &engine)
{
    // Checked before anything else, so a running preparation keeps its rows and design.
    if (engine.isPreparing()) return Outcome::Busy;
    Prompter *prompter = dm_.database().prompter();
    if (curriculum.isEmpty()) {
        if (prompter) prompter->info(QStringLiteral("Pilih Kurikulum"));
        return Outcome::NoCurriculum;
    }
    const QString &group = dm_.session().group;
    if (action.kind != ReportKind::TeachingLoad) {
        // A failing statement is shown and logged by OpenSQL; the report is
        // then prepared over whatever the data set holds.
        OpenSQL(
            dm_.qryRptKelas, reports::timetableStatement(action, group, dm_.context(), curriculum));
        dm_.qryRptKelas.enableControls();
    }
    // On a failed load nothing is bound and the teaching-load changes are skipped.
    if (!engine.loadFromFile(QDir(templateDir_).filePath(QLatin1String(action.templateFile)))) {
        if (prompter) prompter->error(engine.lastError());
        return Outcome::TemplateError;
    }
    bindCommon(engine);
    if (action.kind == ReportKind::TeachingLoad) applyTeachingLoad(action, curriculum, engine);
    return Outcome::Ready;
}

void ReportJob::applyTeachingLoad(
    const reports::ReportAction &action, const QString &curriculum, report::ReportEngine &engine)
{
    const TermContext &c = dm_.context();
    if (report::ReportQuery *query = engine.findQuery(QStringLiteral("Query1"))) {
        const Statement load
            = reports::teachingLoadStatement(action.scope, dm_.session().group, c, curriculum);
        // The template's query is closed before its statement is replaced with the one for the
        // action's scope, group, term and curriculum.
        query->close();
        query->setStatement(load.text, load.named);
    }
    const report::ReportObject *picture1 = engine.findObject(QStringLiteral("Picture1"));
    const reports::TeachingLoadLayout layout
        = reports::teachingLoadLayout(c, picture1 ? picture1->rect.left() : 0);
    if (report::ReportObject *title = engine.findObject(QStringLiteral("Memo27"))) {
        QStringList lines = title->lines;
        // A title with no lines is given one, so its first line can always be set.
        if (lines.isEmpty()) lines << QString();
        lines[0] = layout.titleFirstLine;
        title->setLines(lines);
    }
    if (report::ReportObject *memo = engine.findObject(QStringLiteral("Memo6"))) {
        // Only the memo's left edge moves, while its top and size stay as the template has them.
        memo->rect.moveLeft(layout.signatureX);
        memo->setLines(layout.signatureLines);
    }
    if (report::ReportObject *l = engine.findObject(QStringLiteral("PicTTD_L"))) {
        l->rect.moveTopLeft(QPointF(layout.signatureLX, layout.signatureLY));
        l->visible = layout.signatureLVisible;
    }
    if (report::ReportObject *p = engine.findObject(QStringLiteral("PicTTD_P"))) {
        p->rect.moveLeft(layout.signaturePX);
        p->visible = layout.signaturePVisible;
    }
}

} // namespace kidora
