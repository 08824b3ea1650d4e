/*
 * Shares a list's width among its columns and keeps a tree view's header sized that way.
 * shareColumnWidths does the pure calculation, applyColumnWidths puts its widths on header
 * sections, and ContentColumnFitter measures each shown section's caption and contents and calls
 * it. Model and expansion signals only schedule a refit through a zero timer, so a burst of
 * changes leads to one refit; a viewport resize refits at once.
 */
#include "ui/grid/ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace kidora {

// columns is taken by value, so the clamps below change only this copy.
QVector<int> shareColumnWidths(QVector<ColumnWant> columns, int available)
{
    if (columns.isEmpty()) return {};
    for (ColumnWant &col : columns)
        col.least = qMin(col.least, col.natural);
    // The last column stretches over what is left: it asks only for its least.
    if (columns.size() > 1) columns.last().natural = columns.last().least;
    int total = 0;
    int cap = 0;
    for (const ColumnWant &col : std::as_const(columns)) {
        total += col.natural;
        cap = qMax(cap, col.natural);
    }
    // widthAt(limit) is the total width when each column is cut to limit but not below its least;
    // it grows with limit.
    const auto widthAt = [&columns](int limit) {
        int sum = 0;
        for (const ColumnWant &col : columns)
            sum += qMax(col.least, qMin(col.natural, limit));
        return sum;
    };
    // The binary search finds the largest cap with widthAt(cap) <= available. Example: columns
    // 100/20 and 80/20 with a last column of least 30 in 150 px give cap 60, so the widths are 60,
    // 60 and 30.
    if (total > available) {
        int low = 0, high = cap;
        while (low < high) {
            // mid rounds up so that low = mid always moves forward and the loop ends.
            const int mid = (low + high + 1) / 2;
            if (widthAt(mid) <= available)
                low = mid;
            else
                high = mid - 1;
        }
        // If even the leasts overflow, cap ends at 0 and every column gets its least.
        cap = low;
    }
    QVector<int> widths;
    widths.reserve(columns.size());
    for (const ColumnWant &col : std::as_const(columns))
        widths << qMax(col.least, qMin(col.natural, cap));
    return widths;
}

void applyColumnWidths(QHeaderView *header, const QVector<int> &sections,
    const QVector<ColumnWant> &wants, int available)
{
    const QVector<int> widths = shareColumnWidths(wants, available);
    // Only changed sections are resized; the loop stops at the shorter of the two lists.
    for (int i = 0; i < widths.size() && i < sections.size(); ++i)
        if (header->sectionSize(sections.at(i)) != widths.at(i))
            header->resizeSection(sections.at(i), widths.at(i));
}

ContentColumnFitter::ContentColumnFitter(QTreeView *view)
    : QObject(view)
    , view_(view)
{
    QHeaderView *header = view->header();
    // Interactive mode lets resizeSection set the widths, and the last section stretches over the
    // rest.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    view->viewport()->installEventFilter(this);
    QAbstractItemModel *model = view->model();
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(model, signal, this, &ContentColumnFitter::refitLater);
    connect(model, &QAbstractItemModel::modelReset, this, &ContentColumnFitter::refitLater);
    connect(model, &QAbstractItemModel::dataChanged, this, &ContentColumnFitter::refitLater);
    connect(view, &QTreeView::expanded, this, &ContentColumnFitter::refitLater);
}

void ContentColumnFitter::refitLater()
{
    // pending_ folds the signals that arrive before the timer fires into one refit.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, &ContentColumnFitter::refit);
}

void ContentColumnFitter::refit()
{
    pending_ = false;
    QHeaderView *header = view_->header();
    const int available = view_->viewport()->width();
    // Nothing is fitted while the viewport has no width or the header has no sections.
    if (available <= 0 || header->count() == 0) return;
    QVector<int> sections;
    QVector<ColumnWant> wants;
    // Visual order makes the last entry the section shown last, the one the header stretches.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (header->isSectionHidden(section)) continue;
        const int caption = header->sectionSizeHint(section);
        // Public through the item view; the tree measures its shown rows.
        const QAbstractItemView *view = view_;
        sections << section;
        // natural is the wider of caption and content; least is the caption.
        wants.append({ qMax(caption, view->sizeHintForColumn(section)), caption });
    }
    applyColumnWidths(header, sections, wants, available);
}

bool ContentColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    // A viewport resize refits at once, not through the timer; the event still goes on to the base
    // class.
    if (watched == view_->viewport() && event->type() == QEvent::Resize) refit();
    return QObject::eventFilter(watched, event);
}

} // namespace kidora
