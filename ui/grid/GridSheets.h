#pragma once

#include "export/XlsSheet.h"

namespace kidora {

class CardView;
class ChartView;
class GroupedTableView;
class PivotGrid;

// What each report view hands to the spreadsheet writer: its own columns and
// captions, every record (groups the user collapsed included), values as the
// data set holds them (numbers, dates, text), not as the grid formats them.

// The columns shown, a group row with its caption before the records of each
// group, records in the order and under the filter the user set.
XlsSheet sheetFromGrid(const GroupedTableView &grid, const QString &name);
// One row per record with the fields the cards show, captions as on the cards.
XlsSheet sheetFromCards(const CardView &cards, const QString &name);
// One row per record: the category field and the field of each series.
XlsSheet sheetFromChart(const ChartView &chart, const QString &name);
// The pivot table as arranged: label columns of the row fields, the data
// columns with their totals, and the total row.
XlsSheet sheetFromPivot(const PivotGrid &pivot, const QString &name);

} // namespace kidora
