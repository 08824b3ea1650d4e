#pragma once

#include "report/ReportEngine.h"
#include "schedule/ReportStatements.h"

#include <QString>

#include <memory>

namespace kidora {

class DataSetRows;
class TdmData;

// Readies the report engine for one of the twelve reports: the statement over
// the term's classes (or the teaching-load query of the template), the
// template from the program folder, and the named objects the teaching-load
// report changes for the user's faculty. Widget-free; the caller prepares and
// shows the result.
class ReportJob
{
public:
    enum class Outcome { Ready, NoCurriculum, TemplateError, Busy };

    ReportJob(TdmData &dm, const QString &templateDir);
    ~ReportJob();

    // "Pilih Kurikulum" when the curriculum is empty (the caller then puts the
    // focus on the curriculum selector); a template that cannot be read is
    // told through the prompter too. Busy, with nothing touched, while the
    // engine is still preparing a report: its rows and design stay as they are.
    Outcome build(const reports::ReportAction &action, const QString &curriculum,
        report::ReportEngine &engine);

private:
    void bindCommon(report::ReportEngine &engine);
    void applyTeachingLoad(const reports::ReportAction &action, const QString &curriculum,
        report::ReportEngine &engine);

    TdmData &dm_;
    QString templateDir_;
    std::unique_ptr<DataSetRows> rows_;
};

} // namespace kidora
