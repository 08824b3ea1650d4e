/*
 * Copies the current row of a data set into a ClassRow, as text keyed by upper-cased column name.
 */
#include "schedule/ClassRow.h"

#include "db/QueryDataSet.h"

namespace kidora {

ClassRow ClassRow::fromCurrent(const QueryDataSet &dataSet)
{
    ClassRow row;
    // With no current row the result is empty, and isEmpty reports it.
    if (dataSet.currentRow() < 0) return row;
    for (const QString &field : dataSet.fieldNames()) {
        const QVariant v = dataSet.value(field);
        row.set(field, v.isNull() ? QString() : v.toString());
    }
    return row;
}

} // namespace kidora
