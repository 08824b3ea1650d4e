#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QChart;
class QScrollArea;
class QChartView;

namespace kidora {

// A bar chart of counts or sums per category over a flat model: one category
// per value of the category field ("DSNNAMA"), one bar series per measure
// ("SKS" = sum of CREDITHOURS, "MK" = count of KODEMK). The rows are read once
// into a small map of category -> totals; nothing else is kept. The chart is
// rebuilt when the rows change, lazily while it is hidden.
class ChartView : public QWidget
{
    Q_OBJECT
public:
    enum class Aggregate { Count, Sum };
    struct Series
    {
        QString caption;
        QString field;
        Aggregate aggregate = Aggregate::Count;
    };

    explicit ChartView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    void setCategoryField(const QString &field, const QString &caption = QString());
    void addSeries(const QString &caption, const QString &field, Aggregate aggregate);
    void clearSeries();
    // Categories by their value, ascending or descending.
    void setCategoryOrder(Qt::SortOrder order);
    // Bars lying along the value axis suit long category names.
    void setHorizontal(bool horizontal);

    QString categoryField() const { return categoryField_; }
    QString categoryCaption() const { return categoryCaption_; }
    QVector<Series> series() const { return series_; }
    QAbstractItemModel *model() const { return model_; }

    QStringList categories() const;
    QVector<double> values(int series) const;
    QChart *chart() const;
    QChartView *chartView() const { return view_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void invalidate();
    void ensureBuilt() const;
    void aggregate();
    void buildChart();

    QChartView *view_;
    QScrollArea *scroll_ = nullptr;
    QPointer<QAbstractItemModel> model_;
    QVector<QMetaObject::Connection> connections_;
    QString categoryField_, categoryCaption_;
    QVector<Series> series_;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    bool horizontal_ = false;

    bool dirty_ = true;
    QStringList categories_;
    QVector<QVector<double>> values_; // per series, per category
};

} // namespace kidora
