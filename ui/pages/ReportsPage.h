#pragma once

#include "export/XlsSheet.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;

namespace kidora {

class BandedTableView;
class CardView;
class ChartView;
class DataSetModel;
class GroupedTableView;
class MultiViewPanel;
class PivotGrid;
class TdmData;

// The Reports page: the term's classes (qryRptKelasF) in five views, a
// table, a banded table, cards, a bar chart per lecturer and a pivot table.
class ReportsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReportsPage(TdmData &dm, QWidget *parent = nullptr);

    void expandAll();
    int activeView() const;
    void setActiveView(int index);

    GroupedTableView *table() const { return table_; }
    BandedTableView *banded() const { return banded_; }
    CardView *cards() const { return cards_; }
    ChartView *chart() const { return chart_; }
    PivotGrid *pivot() const { return pivot_; }
    QPushButton *exportButton() const { return export_; }

    // "Eksport ke Excel": the active view (for view 5 the pivot as arranged),
    // every record, groups expanded, written to the export file and handed to
    // the desktop to open. False (after a message) when nothing was written.
    bool exportToExcel();
    // What the export writes for the active view.
    XlsSheet activeSheet() const;
    // The program folder's kidora.xls unless set otherwise.
    void setExportFile(const QString &path) { exportFile_ = path; }
    QString exportFile() const;
    // Opens the written file; the desktop's program by default.
    void setDocumentOpener(std::function<void(const QUrl &)> open)
    {
        openDocument_ = std::move(open);
    }

private:
    void buildTables();
    void buildCards();
    void buildChart();
    void buildPivot();

    TdmData &dm_;
    DataSetModel *model_;
    MultiViewPanel *views_;
    GroupedTableView *table_;
    BandedTableView *banded_;
    CardView *cards_;
    ChartView *chart_;
    PivotGrid *pivot_;
    QPushButton *export_;
    QString exportFile_;
    std::function<void(const QUrl &)> openDocument_;
};

} // namespace kidora
