/*
 * A horizontal header that keeps a strip under its captions for filter line edits and lays those
 * edits over the strip. rebuildEditors creates one edit per section in the widget chosen by
 * editorHost, restores earlier texts by position, and turns each edit's textChanged into
 * filterChanged with its logical index. placeEditors maps each section's position and size into
 * host coordinates. It runs after section resizes and moves, geometry updates, viewport resizes,
 * horizontal scrolls, and moves, resizes, shows or hides of the widgets between header and host.
 * paintSection draws the captions, optionally through captionPainter_, above a shaded strip.
 */
#include "ui/grid/FilterHeader.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolButton>

namespace kidora {

FilterHeader::FilterHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setStretchLastSection(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
    // There is one box per section, so a change in the section count rebuilds them.
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::rebuildEditors);
}

FilterHeader::~FilterHeader()
{
    // The boxes are children of another widget, so the header deletes them itself; a box already
    // gone reads as null through its QPointer.
    for (QLineEdit *edit : std::as_const(editors_))
        delete edit;
}

int FilterHeader::filterHeight() const
{
    // Example: a font height of 14 gives a 26 px strip; it is 0 while hidden, so sizeHint and
    // paintSection leave the strip out.
    return filterVisible_ ? fontMetrics().height() + 12 : 0;
}

void FilterHeader::setCaptionPainter(CaptionPainter painter, int lines)
{
    captionPainter_ = std::move(painter);
    // A line count below 1 is treated as 1.
    captionLines_ = qMax(1, lines);
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
}

QSize FilterHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Example: two lines at font height 14 give 42 when that beats the base hint; the filter strip
    // is then added, for 68.
    if (captionLines_ > 1)
        size.setHeight(qMax(size.height(), captionLines_ * (fontMetrics().height() + 4) + 6));
    size.setHeight(size.height() + filterHeight());
    return size;
}

void FilterHeader::setFilterVisible(bool visible)
{
    // An unchanged setting rebuilds nothing, so the typed texts stay.
    if (filterVisible_ == visible) return;
    filterVisible_ = visible;
    rebuildEditors();
    // The tree re-lays out its header and viewport on this signal.
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
}

QLineEdit *FilterHeader::editor(int logicalIndex) const
{
    // An out-of-range index or a deleted box gives null.
    return editors_.value(logicalIndex, nullptr);
}

void FilterHeader::clearFilters()
{
    for (QLineEdit *edit : std::as_const(editors_))
        if (edit) edit->clear();
}

QWidget *FilterHeader::editorHost() const
{
    QWidget *host = parentWidget();
    // Walks past every item view above the header; with none above it, the header's own viewport
    // hosts the boxes.
    while (host && qobject_cast<QAbstractItemView *>(host))
        host = host->parentWidget();
    return host ? host : viewport();
}

// The boxes sit in another widget's coordinates: every move or resize of the
// header or of the view around it, and every horizontal scroll, places them again.
void FilterHeader::watchPath(QWidget *host)
{
    // Filters on earlier watched widgets are removed first, so no widget is watched twice after
    // the host changes.
    for (QWidget *w : std::as_const(watched_))
        if (w) w->removeEventFilter(this);
    watched_.clear();
    for (QWidget *w = this; w && w != host; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_ << w;
        // UniqueConnection stops repeated rebuilds from connecting the same scroll bar again.
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view != this)
            connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                &FilterHeader::placeEditors, Qt::UniqueConnection);
    }
}

bool FilterHeader::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        placeEditors();
        break;
    default:
        break;
    }
    // The filter only watches; each event still goes on.
    return QHeaderView::eventFilter(watched, event);
}

void FilterHeader::setModel(QAbstractItemModel *model)
{
    // All connections from the old model to this header are dropped before the base class takes
    // the new model.
    if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (model) {
        connect(
            model, &QAbstractItemModel::headerDataChanged, this, &FilterHeader::updateEditorNames);
        connect(model, &QAbstractItemModel::modelReset, this, &FilterHeader::updateEditorNames);
    }
    // The new model may have another column count, so the boxes are rebuilt.
    rebuildEditors();
}

// Screen readers announce each filter box by its column: "Filter Kelas".
void FilterHeader::updateEditorNames()
{
    for (int i = 0; i < editors_.size(); ++i) {
        const QString caption = model()->headerData(i, orientation(), Qt::DisplayRole).toString();
        if (!editors_.at(i)) continue;
        editors_.at(i)->setAccessibleName(QStringLiteral("Filter %1").arg(caption));
        editors_.at(i)->setToolTip(QStringLiteral("Filter %1").arg(caption));
    }
}

void FilterHeader::rebuildEditors()
{
    // Texts are gathered in order, skipping null boxes, and restored by position; added columns
    // start empty.
    QVector<QString> texts;
    for (QLineEdit *edit : std::as_const(editors_)) {
        if (!edit) continue;
        texts << edit->text();
        edit->hide();
        // Hidden at once so it vanishes now, and deleted later from the event loop.
        edit->deleteLater();
    }
    editors_.clear();
    // With the row hidden or no model, old boxes go and none are made.
    if (!filterVisible_ || !model()) return;
    QWidget *host = editorHost();
    watchPath(host);
    for (int i = 0; i < count(); ++i) {
        auto *edit = new QLineEdit(host);
        edit->setObjectName(QStringLiteral("filter_%1").arg(i));
        edit->setPlaceholderText(QString::fromUtf8("\u2315")); // a small search sign
        edit->setClearButtonEnabled(true);
        // The clear button is a button of its own to a screen reader.
        for (QToolButton *clear : edit->findChildren<QToolButton *>())
            clear->setAccessibleName(QStringLiteral("Hapus filter"));
        edit->setFrame(true);
        edit->setText(texts.value(i));
        // i is captured by value, so each box reports its own logical index.
        connect(edit, &QLineEdit::textChanged, this,
            [this, i](const QString &text) { emit filterChanged(i, text); });
        editors_ << edit;
        // Raised above the host's other children so the box lies over the header.
        edit->raise();
    }
    updateEditorNames();
    placeEditors();
}

void FilterHeader::placeEditors()
{
    if (editors_.isEmpty()) return;
    const int h = filterHeight();
    // The strip is the bottom h pixels of the viewport. Example: a viewport 68 high with h 26
    // gives top 42.
    const int top = viewport()->height() - h;
    // Every box shares one host, so the first box tells which one.
    QWidget *host = editors_.first() ? editors_.first()->parentWidget() : nullptr;
    if (!host) return;
    // If the header's viewport is hidden relative to the host, every box is hidden.
    const bool shown = host == viewport() || viewport()->isVisibleTo(host);
    // The header's visible part in the boxes' coordinates: a box scrolled partly
    // out of sight is cut to it, never drawn over the view's frame.
    const QPoint origin = host == viewport() ? QPoint() : viewport()->mapTo(host, QPoint());
    const QRect visible(origin, viewport()->size());
    for (int i = 0; i < editors_.size(); ++i) {
        QLineEdit *edit = editors_.at(i);
        if (!edit) continue;
        // The box is inset by 1 px on each side and 2 px above and below. Example: a section at
        // 100 that is 80 wide, with origin (5, 0) and top 42, gives (106, 44, 78, 22) before
        // clipping.
        const QRect box = QRect(origin.x() + sectionViewportPosition(i) + 1, origin.y() + top + 2,
            sectionSize(i) - 2, h - 4)
                              .intersected(visible);
        // A box less than 4 px wide after clipping is hidden.
        if (!shown || isSectionHidden(i) || box.width() < 4) {
            edit->hide();
            continue;
        }
        edit->setGeometry(box);
        edit->show();
    }
}

void FilterHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    // The base class updates first, so the boxes follow the new section positions.
    placeEditors();
}

bool FilterHeader::viewportEvent(QEvent *event)
{
    const bool result = QHeaderView::viewportEvent(event);
    // Placed after the base class has handled the resize, so the new viewport height is used.
    if (event->type() == QEvent::Resize) placeEditors();
    return result;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int h = filterHeight();
    QRect captionRect = rect;
    // The caption area is the section minus the filter strip.
    captionRect.setHeight(rect.height() - h);
    bool painted = false;
    if (captionPainter_) {
        // The section's face without its caption, then the captions drawn by the grid.
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = captionRect;
        opt.section = logicalIndex;
        // The section face is drawn without a caption; the painter's return value says whether it
        // drew the captions itself.
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        painter->save();
        painted = captionPainter_(painter, captionRect, logicalIndex);
        painter->restore();
    }
    // If it did not, the base class draws the usual section, squeezed into the caption area.
    if (!painted) QHeaderView::paintSection(painter, captionRect, logicalIndex);
    if (h == 0) return;
    QRect strip = rect;
    strip.setTop(captionRect.bottom() + 1);
    // The strip is slightly darker than the base color, with right and bottom lines as borders.
    painter->fillRect(strip, palette().color(QPalette::Base).darker(102));
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(strip.topRight(), strip.bottomRight());
    painter->drawLine(strip.bottomLeft(), strip.bottomRight());
    painter->restore();
}

} // namespace kidora
