#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kidora {

// One worksheet as the spreadsheet writer takes it: a bold header row of
// captions, then rows of values. A value keeps its own type: numbers become
// number cells, QDate/QDateTime/QTime date cells with a date format, bool a
// logical cell, everything else text; a null or invalid value leaves the cell
// empty. A group row holds the group's caption in its first cell, running on
// over the empty cells beside it; group and total rows are written bold.
struct XlsRow
{
    QVariantList cells;
    bool group = false;
    bool bold = false;
};

struct XlsSheet
{
    QString name;
    QStringList headers;
    QVector<XlsRow> rows;
    // Column widths in characters; a column without one is sized to its text.
    QVector<int> columnWidths;

    void addRow(const QVariantList &cells, bool bold = false)
    {
        rows.append(XlsRow { cells, false, bold });
    }
    void addGroupRow(const QString &caption)
    {
        rows.append(XlsRow { QVariantList { caption }, true, true });
    }
};

} // namespace kidora
