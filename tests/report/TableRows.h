/*
 * An in-memory ReportRows source that answers row counts, case-insensitive field lookups and cell
 * values from a field list and a vector of rows.
 */
#pragma once

#include "report/ReportData.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace kidora::test {

// Rows held in memory, for feeding the report engine without a database.
class TableRows : public report::ReportRows
{
public:
    TableRows(QStringList fields, QVector<QVariantList> rows)
        : fields_(std::move(fields))
        , rows_(std::move(rows))
    { }
    int rowCount() const override { return rows_.size(); }
    int fieldIndex(const QString &field) const override
    {
        // The escaped pattern must match the whole field name literally, ignoring case; -1 comes
        // back when no field matches.
        return fields_.indexOf(QRegularExpression(
            QRegularExpression::escape(field), QRegularExpression::CaseInsensitiveOption));
    }
    // value(column) gives an invalid QVariant for a column past the end of the row, while row must
    // be in range for at().
    QVariant value(int row, int column) const override { return rows_.at(row).value(column); }

private:
    QStringList fields_;
    QVector<QVariantList> rows_;
};

} // namespace kidora::test
