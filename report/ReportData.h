#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace kidora::report {

struct ReportQuery;

// Rows a report reads: a data set bound by name, or the result of a template
// query. The engine never sees the database itself.
class ReportRows
{
public:
    virtual ~ReportRows() = default;
    virtual int rowCount() const = 0;
    virtual int fieldIndex(const QString &field) const = 0; // -1 when absent
    virtual QVariant value(int row, int column) const = 0;
};

// Runs a template query on the program's database; null after a failure,
// which the runner has told the user about.
using QueryRunner = std::function<std::unique_ptr<ReportRows>(const ReportQuery &query)>;

// Told how far preparation got; answering false cancels it.
using ProgressCallback = std::function<bool(int done, int total)>;

} // namespace kidora::report
