/*
 * Builds a bar chart from a flat item model by grouping its rows on one category column and adding
 * up one count or sum per series for each category. Every setter and each watched model signal
 * goes through invalidate, which marks the chart dirty and rebuilds at once only while the widget
 * is visible. Otherwise ensureBuilt rebuilds on the next show, or when the categories, values or
 * chart are read. A rebuild runs aggregate, which fills categories_ and values_, and then
 * buildChart, which turns them into one bar series with two axes. The chart sits in a scroll area
 * and gets a minimum size along its category axis, so long category lists scroll.
 */
#include "ui/grid/ChartView.h"

#include "core/Formats.h"
#include "ui/grid/ModelFields.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <QScrollArea>

#include <algorithm>
#include <numeric>

namespace kidora {

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
    , view_(new QChartView(this))
{
    // Many categories (every lecturer of a faculty) need more room than the
    // page has: the chart then grows and scrolls rather than squeezing its bars.
    scroll_ = new QScrollArea(this);
    // With a resizable widget the chart fills the scroll area while it fits; only the minimum size
    // set in buildChart makes it scroll.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(view_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setAccessibleName(QStringLiteral("Grafik"));
    // The chart is made once and kept: buildChart replaces only its series and axes, so these
    // settings last across every rebuild.
    auto *chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(6, 6, 6, 6));
    chart->setBackgroundRoundness(0);
    view_->setChart(chart); // the view owns the chart
}

void ChartView::setModel(QAbstractItemModel *model)
{
    // Only the connections made here are dropped, so the old model no longer triggers rebuilds of
    // this chart.
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    model_ = model;
    if (model) {
        connections_ << connect(
            model, &QAbstractItemModel::modelReset, this, &ChartView::invalidate);
        connections_ << connect(
            model, &QAbstractItemModel::rowsRemoved, this, &ChartView::invalidate);
        connections_ << connect(
            model, &QAbstractItemModel::dataChanged, this, &ChartView::invalidate);
        // Rows a DataSetModel hands out in chunks are already counted.
        connections_ << connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
            // model_ is still the model this lambda was connected for, because setModel
            // disconnects it before changing model_.
            if (!model_->canFetchMore({})) invalidate();
        });
    }
    // Runs for a null model too, so the old categories and values are cleared.
    invalidate();
}

void ChartView::setCategoryField(const QString &field, const QString &caption)
{
    categoryField_ = field;
    // With no caption, the field name becomes the category axis title.
    categoryCaption_ = caption.isEmpty() ? field : caption;
    invalidate();
}

void ChartView::addSeries(const QString &caption, const QString &field, Aggregate aggregate)
{
    series_.append({ caption, field, aggregate });
    invalidate();
}

void ChartView::clearSeries()
{
    series_.clear();
    invalidate();
}

void ChartView::setCategoryOrder(Qt::SortOrder order)
{
    order_ = order;
    invalidate();
}

void ChartView::setHorizontal(bool horizontal)
{
    horizontal_ = horizontal;
    invalidate();
}

QStringList ChartView::categories() const
{
    // Reads are current even while hidden, because each one builds any pending change first.
    ensureBuilt();
    return categories_;
}

QVector<double> ChartView::values(int series) const
{
    ensureBuilt();
    // An out-of-range series index gives an empty vector.
    return values_.value(series);
}

QChart *ChartView::chart() const
{
    ensureBuilt();
    return view_->chart();
}

void ChartView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureBuilt();
}

void ChartView::invalidate()
{
    dirty_ = true;
    // While hidden, many changes only set the flag and lead to one rebuild later.
    if (isVisible()) ensureBuilt();
}

void ChartView::ensureBuilt() const
{
    if (!dirty_) return;
    // The const_cast lets the const getters build lazily; aggregate must run before buildChart,
    // which reads what it fills.
    auto *self = const_cast<ChartView *>(this);
    self->dirty_ = false;
    self->aggregate();
    self->buildChart();
}

void ChartView::aggregate()
{
    categories_.clear();
    values_.clear();
    const int category = fieldColumn(model_, categoryField_);
    // Results are cleared first, so a missing model or category column leaves an empty chart.
    if (!model_ || category < 0) return;
    fetchAllRows(model_);
    QVector<int> columns;
    for (const Series &s : std::as_const(series_))
        columns << fieldColumn(model_, s.field);

    // slot maps a category's display text to its index in keys, categories_ and every sums vector;
    // keys keeps the first row's edit value for sorting. Example: texts A, B, A give slot {A:0,
    // B:1} and two sums per series.
    QHash<QString, int> slot;
    QVector<QVariant> keys;
    QVector<QVector<double>> sums(series_.size());
    const int rows = model_->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QVariant key = model_->index(r, category).data(Qt::EditRole);
        const QString text = model_->index(r, category).data(Qt::DisplayRole).toString();
        auto it = slot.constFind(text);
        if (it == slot.constEnd()) {
            it = slot.insert(text, keys.size());
            keys << key;
            categories_ << text;
            for (auto &s : sums)
                s << 0.0;
        }
        for (int i = 0; i < series_.size(); ++i) {
            // A series whose field has no column keeps 0 for every category.
            if (columns.at(i) < 0) continue;
            const QVariant v = model_->index(r, columns.at(i)).data(Qt::EditRole);
            if (series_.at(i).aggregate == Aggregate::Count)
                sums[i][*it] += (v.isNull() || v.toString().isEmpty()) ? 0 : 1;
            else
                sums[i][*it] += v.toDouble();
        }
    }
    // order is a permutation of first-seen indices sorted by key. Example: keys C, A, B give order
    // 1, 2, 0 ascending. The stable sort keeps first-seen order among equal keys.
    QVector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compareCellValues(keys.at(a), keys.at(b));
        return order_ == Qt::DescendingOrder ? c > 0 : c < 0;
    });
    QStringList sorted;
    for (int k : order)
        sorted << categories_.at(k);
    categories_ = sorted;
    // Every series is reordered by the same permutation, so values(i)[k] belongs to
    // categories()[k].
    for (const auto &s : std::as_const(sums)) {
        QVector<double> v;
        for (int k : order)
            v << s.at(k);
        values_ << v;
    }
}

void ChartView::buildChart()
{
    QChart *chart = view_->chart();
    // Each rebuild starts from a chart with no series or axes.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);

    // The common base type lets one code path fill either orientation.
    QAbstractBarSeries *bars = horizontal_
        ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
        : static_cast<QAbstractBarSeries *>(new QBarSeries);
    // top is the largest value over all series and sizes the value axis.
    double top = 0;
    // Bar labels follow the widget's text color.
    const QColor labelColor = palette().color(QPalette::WindowText);
    for (int i = 0; i < series_.size(); ++i) {
        auto *set = new QBarSet(series_.at(i).caption);
        set->setLabelColor(labelColor);
        for (double v : values_.value(i)) {
            *set << v;
            top = qMax(top, v);
        }
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsPrecision(6);
    chart->addSeries(bars);

    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories_);
    categoryAxis->setTitleText(categoryCaption_);
    auto *valueAxis = new QValueAxis;
    // Room beyond the longest bar for the value written past its end.
    valueAxis->setRange(0, top <= 0 ? 1 : top * 1.12);
    // Example: top 50 gives 0..56 before applyNiceNumbers adjusts the range to round ticks; a top
    // of 0 or less gives 0..1.
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    // The axes swap sides with the orientation: horizontal bars list their categories on the left.
    chart->addAxis(categoryAxis, horizontal_ ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal_ ? Qt::AlignBottom : Qt::AlignLeft);
    bars->attachAxis(categoryAxis);
    bars->attachAxis(valueAxis);
    // The legend is shown only with two or more series.
    chart->legend()->setVisible(series_.size() > 1);
    // Each category needs a line of text along the category axis.
    const int perCategory
        = fontMetrics().height() * (horizontal_ ? qMax(2, int(series_.size())) : 1) + 4;
    const int needed = categories_.size() * perCategory + 120;
    // Only the category direction gets a minimum; the scroll area sizes the other.
    if (horizontal_)
        view_->setMinimumHeight(qMax(0, needed));
    else
        view_->setMinimumWidth(qMax(0, needed));
}

} // namespace kidora
