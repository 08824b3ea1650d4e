#include "ui/grid/FilterHeader.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTimer>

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
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::rebuildEditors);
}

int FilterHeader::filterHeight() const
{
    return filterVisible_ ? fontMetrics().height() + 12 : 0;
}

void FilterHeader::setCaptionPainter(CaptionPainter painter, int lines)
{
    captionPainter_ = std::move(painter);
    captionLines_ = qMax(1, lines);
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
}

QSize FilterHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (captionLines_ > 1)
        size.setHeight(qMax(size.height(), captionLines_ * (fontMetrics().height() + 4) + 6));
    size.setHeight(size.height() + filterHeight());
    return size;
}

void FilterHeader::setFilterVisible(bool visible)
{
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
    return editors_.value(logicalIndex, nullptr);
}

void FilterHeader::clearFilters()
{
    for (QLineEdit *edit : std::as_const(editors_))
        edit->clear();
}

void FilterHeader::setModel(QAbstractItemModel *model)
{
    if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (model) {
        connect(
            model, &QAbstractItemModel::headerDataChanged, this, &FilterHeader::updateEditorNames);
        connect(model, &QAbstractItemModel::modelReset, this, &FilterHeader::updateEditorNames);
    }
    rebuildEditors();
}

// Screen readers announce each filter box by its column: "Filter Kelas".
void FilterHeader::updateEditorNames()
{
    for (int i = 0; i < editors_.size(); ++i) {
        const QString caption = model()->headerData(i, orientation(), Qt::DisplayRole).toString();
        editors_.at(i)->setAccessibleName(QStringLiteral("Filter %1").arg(caption));
        editors_.at(i)->setToolTip(QStringLiteral("Filter %1").arg(caption));
    }
}

void FilterHeader::rebuildEditors()
{
    QVector<QString> texts;
    for (QLineEdit *edit : std::as_const(editors_)) {
        texts << edit->text();
        edit->deleteLater();
    }
    editors_.clear();
    if (!filterVisible_ || !model()) return;
    for (int i = 0; i < count(); ++i) {
        auto *edit = new QLineEdit(viewport());
        edit->setObjectName(QStringLiteral("filter_%1").arg(i));
        edit->setPlaceholderText(QString::fromUtf8("\u2315")); // a small search sign
        edit->setClearButtonEnabled(true);
        edit->setFrame(true);
        edit->setText(texts.value(i));
        connect(edit, &QLineEdit::textChanged, this,
            [this, i](const QString &text) { emit filterChanged(i, text); });
        editors_ << edit;
        edit->show();
    }
    updateEditorNames();
    placeEditors();
}

void FilterHeader::placeEditors()
{
    if (editors_.isEmpty()) return;
    const int h = filterHeight();
    const int top = viewport()->height() - h;
    for (int i = 0; i < editors_.size(); ++i) {
        QLineEdit *edit = editors_.at(i);
        if (isSectionHidden(i)) {
            edit->hide();
            continue;
        }
        edit->setGeometry(sectionViewportPosition(i) + 1, top + 2, sectionSize(i) - 2, h - 4);
        edit->show();
    }
}

void FilterHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    placeEditors();
}

bool FilterHeader::viewportEvent(QEvent *event)
{
    const bool result = QHeaderView::viewportEvent(event);
    if (event->type() == QEvent::Resize) placeEditors();
    return result;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int h = filterHeight();
    QRect captionRect = rect;
    captionRect.setHeight(rect.height() - h);
    bool painted = false;
    if (captionPainter_) {
        // The section's face without its caption, then the captions drawn by the grid.
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = captionRect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        painter->save();
        painted = captionPainter_(painter, captionRect, logicalIndex);
        painter->restore();
    }
    if (!painted)
        QHeaderView::paintSection(painter, captionRect, logicalIndex);
    if (h == 0)
        return;
    QRect strip = rect;
    strip.setTop(captionRect.bottom() + 1);
    painter->fillRect(strip, palette().color(QPalette::Base).darker(102));
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(strip.topRight(), strip.bottomRight());
    painter->drawLine(strip.bottomLeft(), strip.bottomRight());
    painter->restore();
}

} // namespace kidora
