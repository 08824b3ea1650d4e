/*
 * Builds XlsSheet tables from the report views. Each sheetFrom function sets the sheet name and
 * headers. It then fills the rows either by walking a GroupProxyModel depth-first or by reading
 * every row of a flat model by field name. Cells are read in Qt::EditRole from the underlying
 * model, so they keep the raw value rather than the displayed text.
 */
#include "ui/grid/GridSheets.h"

#include "ui/grid/CardView.h"
#include "ui/grid/ChartView.h"
#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/ModelFields.h"
#include "ui/grid/PivotGrid.h"
#include "ui/grid/PivotModel.h"

namespace kidora {

namespace {

// Recurses through the proxy's own rows rather than the view's, so children of collapsed groups
// are written too, and each group row comes before its contents.
void addGroupRows(XlsSheet &sheet, const GroupProxyModel &proxy, const QModelIndex &parent)
{
    const QAbstractItemModel *source = proxy.sourceModel();
    const int columns = proxy.columnCount();
    for (int r = 0; r < proxy.rowCount(parent); ++r) {
        const QModelIndex index = proxy.index(r, 0, parent);
        if (proxy.isGroup(index)) {
            // Inner levels indented, as the grid shows them.
            const int level = proxy.data(index, GroupProxyModel::GroupLevelRole).toInt();
            // Two spaces per level: a group at level 2 gets four leading spaces.
            sheet.addGroupRow(QString(level * 2, QLatin1Char(' ')) + proxy.data(index).toString());
            addGroupRows(sheet, proxy, index);
            continue;
        }
        // Record cells are read from the source by source row and mapped column, so values follow
        // the proxy's column order but keep the source's EditRole form.
        const int row = proxy.sourceRow(index);
        QVariantList cells;
        for (int c = 0; c < columns; ++c)
            cells << source->data(source->index(row, proxy.sourceColumn(c)), Qt::EditRole);
        sheet.addRow(cells);
    }
}

// Every record of a flat model with the given fields (missing ones left empty).
void addRecords(XlsSheet &sheet, QAbstractItemModel *model, const QStringList &fields)
{
    if (!model) return;
    // Rows the model has not fetched yet would otherwise be missing from the sheet.
    fetchAllRows(model);
    QVector<int> columns;
    for (const QString &field : fields)
        columns << fieldColumn(model, field);
    for (int r = 0; r < model->rowCount(); ++r) {
        QVariantList cells;
        for (int c : columns)
            cells << (c < 0 ? QVariant() : model->data(model->index(r, c), Qt::EditRole));
        sheet.addRow(cells);
    }
}

} // namespace

XlsSheet sheetFromGrid(const GroupedTableView &grid, const QString &name)
{
    XlsSheet sheet;
    sheet.name = name;
    const GroupProxyModel &proxy = *grid.proxyModel();
    // Without a source, the sheet has its name but no headers or rows.
    if (!proxy.sourceModel()) return sheet;
    for (int c = 0; c < proxy.columnCount(); ++c)
        sheet.headers << proxy.headerData(c, Qt::Horizontal).toString();
    addGroupRows(sheet, proxy, QModelIndex());
    return sheet;
}

XlsSheet sheetFromCards(const CardView &cards, const QString &name)
{
    XlsSheet sheet;
    sheet.name = name;
    QStringList fields;
    // Card lines are flattened in order; a field shown on two lines becomes two columns.
    for (const QStringList &line : cards.cardLines())
        fields << line;
    for (const QString &field : fields)
        sheet.headers << cards.fieldCaption(field);
    addRecords(sheet, cards.model(), fields);
    return sheet;
}

XlsSheet sheetFromChart(const ChartView &chart, const QString &name)
{
    XlsSheet sheet;
    sheet.name = name;
    QStringList fields { chart.categoryField() };
    // Falls back to the field name when no caption is set.
    sheet.headers << (chart.categoryCaption().isEmpty() ? chart.categoryField()
                                                        : chart.categoryCaption());
    for (const ChartView::Series &s : chart.series()) {
        fields << s.field;
        sheet.headers << s.caption;
    }
    addRecords(sheet, chart.model(), fields);
    return sheet;
}

XlsSheet sheetFromPivot(const PivotGrid &pivot, const QString &name)
{
    XlsSheet sheet;
    sheet.name = name;
    const PivotModel &model = *pivot.resultModel();
    for (int c = 0; c < model.columnCount(); ++c)
        sheet.headers << model.headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(r, c), Qt::EditRole);
        // Rows at or past rowKeyCount() get the flag; with rowKeyCount 5 and 6 rows, only row 5
        // does.
        sheet.addRow(cells, r >= model.rowKeyCount()); // the total row bold
    }
    return sheet;
}

} // namespace kidora
