#pragma once

#include "report/PageModel.h"
#include "report/ReportData.h"
#include "report/ReportModel.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

namespace kidora::report {

// The report engine as the program uses it: load a design from a template
// file, bind data sets by name, find and change named objects, prepare the
// report into pages, then hand the pages to an output.
class ReportEngine
{
public:
    ReportEngine();

    // Loads a template file. A missing file is not an error: the engine keeps
    // the design it holds (empty the first time). A file that cannot be read
    // answers false with the reason (file and line) in lastError().
    bool loadFromFile(const QString &fileName);
    ReportTemplate &design() { return design_; }
    const ReportTemplate &design() const { return design_; }
    QString lastError() const { return lastError_; }

    ReportObject *findObject(const QString &name) { return design_.findObject(name); }
    ReportQuery *findQuery(const QString &name) { return design_.findQuery(name); }

    // Binds rows to a name the master band can read ("frdsRptKelas").
    void setDataSet(const QString &name, const ReportRows *rows);
    // Runs the template's own queries on the program's database.
    void setQueryRunner(QueryRunner runner) { runner_ = std::move(runner); }
    // The date printed as <Date>; today unless set.
    void setToday(const QDate &date) { today_ = date; }
    // A value every text can print by name (the institution's name, ...).
    void setVariable(const QString &name, const QVariant &value) { variables_.insert(name, value); }

    // Prepares the report, clearing the previous one. False when cancelled
    // through the progress callback (the previous pages are dropped then too).
    // One preparation at a time: while one runs (its progress callback may
    // let events through) another prepare() or loadFromFile() is refused with
    // false and lastError() set, so the design and rows it reads stay put.
    bool prepare(const ProgressCallback &progress = {});
    bool isPreparing() const { return preparing_; }
    const PreparedReport &prepared() const { return prepared_; }

private:
    const ReportRows *masterRows();

    ReportTemplate design_;
    QString lastError_;
    QHash<QString, const ReportRows *> dataSets_;
    QueryRunner runner_;
    std::unique_ptr<ReportRows> queryRows_;
    QDate today_;
    QHash<QString, QVariant> variables_;
    PreparedReport prepared_;
    bool preparing_ = false;
};

} // namespace kidora::report
