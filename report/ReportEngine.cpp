/*
 * Carries a report from a template file to prepared pages. loadFromFile swaps in a new design only
 * after a full read, masterRows finds the rows the master band names, and prepare turns both into
 * pages. A flag held through prepare() refuses any nested prepare or load, so the design and query
 * rows cannot change while they are read.
 */
#include "report/ReportEngine.h"

#include "report/ReportPreparer.h"
#include "report/TemplateReader.h"

#include <QFileInfo>

namespace kidora::report {

ReportEngine::ReportEngine() = default;

namespace {

QString busyText()
{
    return QStringLiteral("Laporan lain sedang disiapkan.");
}

// Marks the engine busy for the length of one preparation.
class PreparingFlag
{
public:
    explicit PreparingFlag(bool &flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~PreparingFlag() { flag_ = false; }
    PreparingFlag(const PreparingFlag &) = delete;
    PreparingFlag &operator=(const PreparingFlag &) = delete;

private:
    bool &flag_;
};

} // namespace

bool ReportEngine::loadFromFile(const QString &fileName)
{
    if (preparing_) {
        lastError_ = busyText();
        return false;
    }
    lastError_.clear();
    if (!QFileInfo::exists(fileName)) return true;
    ReportTemplate loaded;
    const TemplateReadResult result = readTemplate(fileName, &loaded);
    if (!result.ok) {
        lastError_ = result.error;
        return false;
    }
    // Assigned only after a successful read, so an unreadable file leaves the earlier design in
    // place.
    design_ = loaded;
    return true;
}

void ReportEngine::setDataSet(const QString &name, const ReportRows *rows)
{
    dataSets_.insert(name.toLower(), rows);
}

const ReportRows *ReportEngine::masterRows()
{
    const QString name = design_.masterDataSet();
    if (name.isEmpty()) return nullptr;
    if (ReportQuery *query = design_.findQuery(name)) {
        // A query's rows are fetched once and reused; the query reruns when marked inactive or
        // when no rows are held, and a failed run leaves it inactive so the next call tries again.
        if (!query->active || !queryRows_) {
            queryRows_ = runner_ ? runner_(*query) : nullptr;
            query->active = queryRows_ != nullptr;
        }
        return queryRows_.get();
    }
    // A name that matches no query falls back to the bound data sets, keyed in lower case as
    // setDataSet stores them, so "FrdsRptKelas" finds "frdsRptKelas".
    return dataSets_.value(name.toLower(), nullptr);
}

bool ReportEngine::prepare(const ProgressCallback &progress)
{
    if (preparing_) {
        lastError_ = busyText();
        return false;
    }
    const PreparingFlag flag(preparing_);
    prepared_ = PreparedReport();
    const QDate today = today_.isValid() ? today_ : QDate::currentDate();
    if (design_.bands.isEmpty()) {
        // Nothing designed yet: one blank page, as an empty report.
        prepared_.pages.append(ReportPage { design_.pageSize, {} });
        return true;
    }
    PreparedReport result = prepareReport(design_, masterRows(), today, progress, variables_);
    // On a cancel prepared_ stays the empty report set above, so the earlier pages are gone.
    if (result.cancelled) return false;
    prepared_ = std::move(result);
    return true;
}

} // namespace kidora::report
