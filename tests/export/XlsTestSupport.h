/*
 * Opens an .xls file through libfreexl and copies the first worksheet cell by cell into
 * FreexlSheet, so tests compare plain values after the handle is closed. status holds the result
 * of the latest open, select, dimensions or cell call. When one of the first three fails, cells
 * stays empty.
 */
#pragma once

#include "tests/export/XlrdReader.h"

#include <QFile>
#include <QString>

#include <freexl.h>

namespace kidora::test {

// One cell as libfreexl reports it: its type and its value as text (numbers
// with %.15g, dates as YYYY-MM-DD).
struct FreexlCell
{
    int type = FREEXL_CELL_NULL;
    QString text;
    // Set only for integer and double cells; 0 otherwise.
    double number = 0;
};

struct FreexlSheet
{
    int status = FREEXL_OK;
    QString name;
    unsigned rows = 0;
    unsigned short columns = 0;
    QVector<QVector<FreexlCell>> cells;
    // Bounds are checked only by QVector::at, so callers assert rows and columns first.
    const FreexlCell &at(int row, int column) const { return cells.at(row).at(column); }
};

inline FreexlSheet readWithFreexl(const QString &path)
{
    FreexlSheet sheet;
    const void *handle = nullptr;
    sheet.status = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (sheet.status != FREEXL_OK) return sheet;
    const char *name = nullptr;
    if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
        sheet.name = QString::fromUtf8(name);
    sheet.status = freexl_select_active_worksheet(handle, 0);
    if (sheet.status == FREEXL_OK)
        sheet.status = freexl_worksheet_dimensions(handle, &sheet.rows, &sheet.columns);
    for (unsigned r = 0; sheet.status == FREEXL_OK && r < sheet.rows; ++r) {
        QVector<FreexlCell> row;
        for (unsigned short c = 0; c < sheet.columns; ++c) {
            FreeXL_CellValue v;
            sheet.status = freexl_get_cell_value(handle, r, c, &v);
            FreexlCell cell;
            cell.type = v.type;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.number = v.value.int_value;
                cell.text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell.number = v.value.double_value;
                // Uses 15 significant digits, so 3.25 gives "3.25" and 9000000001 gives
                // "9000000001", with no exponent.
                cell.text = QString::number(v.value.double_value, 'g', 15);
                break;
            case FREEXL_CELL_NULL:
                break;
            default:
                // Text and date kinds both land here, read from text_value.
                cell.text = QString::fromUtf8(v.value.text_value);
            }
            row.append(cell);
        }
        sheet.cells.append(row);
    }
    freexl_close(handle);
    return sheet;
}

} // namespace kidora::test
