#pragma once

#include "db/QueryDataSet.h"
#include "report/ReportData.h"
#include "report/ReportModel.h"

#include <memory>

namespace kidora {

class Database;

// A data set of the data module seen as report rows ("frdsRptKelas").
class DataSetRows : public report::ReportRows
{
public:
    explicit DataSetRows(const QueryDataSet &dataSet)
        : dataSet_(dataSet)
    { }
    int rowCount() const override { return dataSet_.rowCount(); }
    int fieldIndex(const QString &field) const override { return dataSet_.fieldIndex(field); }
    QVariant value(int row, int column) const override { return dataSet_.valueAt(row, column); }

private:
    const QueryDataSet &dataSet_;
};

// Runs a template's own query on the program's database through the statement
// helpers, so a failure is shown and logged like any other statement's.
report::QueryRunner databaseQueryRunner(Database &database);

} // namespace kidora
