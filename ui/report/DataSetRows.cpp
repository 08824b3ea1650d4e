/*
 * Builds the runner that report templates use for their own queries. Each run makes a new data set
 * on the program's database, binds every parameter of the query by name, opens it through OpenSQL
 * and hands the engine the rows as an owning ReportRows.
 */
#include "ui/report/DataSetRows.h"

#include "db/SqlHelpers.h"

namespace kidora {

namespace {

// Owns the data set the rows come from.
class OwnedRows : public report::ReportRows
{
public:
    OwnedRows(Database &database, const QString &name)
        : dataSet(&database, name)
    { }
    int rowCount() const override { return dataSet.rowCount(); }
    int fieldIndex(const QString &field) const override { return dataSet.fieldIndex(field); }
    QVariant value(int row, int column) const override { return dataSet.valueAt(row, column); }

    QueryDataSet dataSet;
};

} // namespace

report::QueryRunner databaseQueryRunner(Database &database)
{
    // The runner holds the database by reference, so the database must outlive every copy of the
    // runner.
    return [&database](const report::ReportQuery &query) -> std::unique_ptr<report::ReportRows> {
        auto rows = std::make_unique<OwnedRows>(database, query.name);
        Statement statement(query.sql);
        for (const auto &param : query.params)
            statement.bind(param.first, param.second);
        // On a failed open the rows and their data set are destroyed here, and the engine receives
        // null.
        if (!OpenSQL(rows->dataSet, statement)) return nullptr;
        return rows;
    };
}

} // namespace kidora
