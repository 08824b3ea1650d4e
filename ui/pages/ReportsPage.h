#pragma once

#include <QWidget>

class QPushButton;
class QTabBar;
class QStackedWidget;

namespace kidora {

class BandedTableView;
class CardView;
class ChartView;
class DataSetModel;
class GroupedTableView;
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

private:
    void viewChanged(int index);

    DataSetModel *model_;
    QTabBar *tabs_;
    QStackedWidget *views_;
    GroupedTableView *table_;
    BandedTableView *banded_;
    CardView *cards_;
    ChartView *chart_;
    PivotGrid *pivot_;
    QPushButton *expand_;
    QPushButton *collapse_;
    QPushButton *export_;
};

} // namespace kidora
