/*
 * Shows a model's records as cards in a wrapping QListView and keeps the current card in step with
 * a QueryDataSet. setCardLines and setFieldCaption give field names per line. resolveLines turns
 * these into model columns and captions for CardDelegate, whose parts() lays out each card's
 * captions and values for both paint and shownText, so the text read back is the text drawn.
 * Selection flows both ways: a card chosen in the list moves the data set through
 * viewCurrentChanged, and a data-set move selects the card through followDataSet. syncing_ stops
 * each direction from re-entering the other.
 */
#include "ui/grid/CardView.h"

#include "db/DataSetModel.h"
#include "ui/grid/ModelFields.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kidora {

namespace {
constexpr int kPad = 8;
constexpr int kLineGap = 3;
}

CardDelegate::CardDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

QSize CardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int line = option.fontMetrics.height() + kLineGap;
    // Every card gets the same size. For example, font height 15 with 3 lines gives 2 * 8 + 3 * 18
    // = 70 pixels; with no lines there is still room for one.
    return QSize(cardWidth_, 2 * kPad + qMax(1, int(lines_.size())) * line);
}

QVector<CardDelegate::Part> CardDelegate::parts(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QVector<Part> result;
    const QAbstractItemModel *model = index.model();
    const QFontMetrics &fm = option.fontMetrics;
    const int lineHeight = fm.height() + kLineGap;
    // This is the same 3.5-pixel inset that paint uses for the border, so the parts lie inside the
    // drawn card.
    const QRectF card = QRectF(option.rect).adjusted(3.5, 3.5, -3.5, -3.5);
    const QRect inner = card.toAlignedRect().adjusted(kPad, kPad, -kPad, -kPad);
    // The first value of every line starts in one column, after the widest
    // first caption (at most 45% of the card).
    int captionColumn = 0;
    for (const auto &line : lines_)
        if (!line.captions.isEmpty())
            captionColumn = qMax(captionColumn,
                fm.horizontalAdvance(line.captions.first() + QStringLiteral(": ")) + 2);
    // The caption column is capped; an inner width of 248 allows at most 111 pixels.
    captionColumn = qMin(captionColumn, inner.width() * 45 / 100);
    int y = inner.top();
    for (const auto &line : lines_) {
        // Fields beside the first take what their caption and value need (up to
        // 40% each); the first takes the rest.
        QStringList values;
        for (int column : line.columns)
            values << (column >= 0
                    ? model->index(index.row(), column).data(Qt::DisplayRole).toString()
                    : QString());
        QVector<int> widths(line.columns.size(), 0);
        int rest = inner.width();
        for (int i = 1; i < line.columns.size(); ++i) {
            // Each side field is capped at 40% of the width; with an inner width of 248 that is 99
            // pixels.
            widths[i] = qMin(
                fm.horizontalAdvance(line.captions.value(i) + QStringLiteral(": ") + values.at(i))
                    + 12,
                inner.width() * 40 / 100);
            rest -= widths.at(i);
        }
        // The first field gets whatever width the side fields leave.
        if (!widths.isEmpty()) widths[0] = rest;
        int x = inner.left();
        for (int i = 0; i < line.columns.size(); ++i) {
            // Every part except the last gives up 6 pixels as a gap before the next one.
            const QRect part(x, y, widths.at(i) - (i + 1 < widths.size() ? 6 : 0), fm.height());
            x += widths.at(i);
            const QString caption = line.captions.value(i) + QStringLiteral(": ");
            // The first caption uses the shared column so that first values line up across lines.
            // Other captions take their text width plus 2, at most two thirds of their part.
            const int captionWidth = i == 0
                ? captionColumn
                : qMin(fm.horizontalAdvance(caption) + 2, part.width() * 2 / 3);
            result.append({ line.columns.at(i), caption,
                QRect(part.left(), part.top(), captionWidth, part.height()), values.at(i),
                part.adjusted(captionWidth, 0, 0, 0) });
        }
        y += lineHeight;
    }
    return result;
}

void CardDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPalette &pal = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QRectF card = QRectF(option.rect).adjusted(3.5, 3.5, -3.5, -3.5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(card, 5, 5);
    QColor fill = pal.color(QPalette::Base);
    // The selected fill mixes 12% of the highlight colour with white; a highlight channel of 0.5
    // gives 0.12 * 0.5 + 0.88 = 0.94.
    if (selected)
        fill = QColor::fromRgbF(pal.color(QPalette::Highlight).redF() * 0.12 + 0.88,
            pal.color(QPalette::Highlight).greenF() * 0.12 + 0.88,
            pal.color(QPalette::Highlight).blueF() * 0.12 + 0.88);
    painter->fillPath(path, fill);
    painter->setPen(QPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid),
        selected ? 2.0 : 1.0));
    painter->drawPath(path);
    // Antialiasing is needed only for the rounded border; text is drawn without it.
    painter->setRenderHint(QPainter::Antialiasing, false);

    const QFontMetrics &fm = option.fontMetrics;
    QColor muted = pal.color(QPalette::Text);
    // Captions use the text colour at alpha 150 of 255, so they are lighter than values.
    muted.setAlpha(150);
    for (const Part &part : parts(option, index)) {
        painter->setPen(muted);
        painter->drawText(part.captionRect, Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(part.caption, Qt::ElideRight, part.captionRect.width()));
        painter->setPen(pal.color(QPalette::Text));
        painter->drawText(part.valueRect, Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(part.value, Qt::ElideRight, part.valueRect.width()));
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(card.toAlignedRect().adjusted(2, 2, -2, -2));
    }
    painter->restore();
}

// ---------------------------------------------------------------------------
CardView::CardView(QWidget *parent)
    : QWidget(parent)
    , list_(new QListView(this))
    , delegate_(new CardDelegate(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    // In icon mode with wrapping, cards flow left to right and re-wrap on resize. Uniform sizes
    // hold because every card has the same sizeHint.
    list_->setViewMode(QListView::IconMode);
    list_->setFlow(QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setUniformItemSizes(true);
    list_->setSpacing(4);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setItemDelegate(delegate_);
    list_->setAccessibleName(QStringLiteral("Kartu"));
    // The list background takes the window colour, so the cards' base-coloured fill stands apart
    // from it.
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    list_->setPalette(pal);
    setFocusProxy(list_);
}

void CardView::setModel(QAbstractItemModel *model)
{
    // Reset handlers of the previous model are dropped before the new model is bound.
    for (const auto &c : std::as_const(modelConnections_))
        disconnect(c);
    modelConnections_.clear();
    model_ = model;
    list_->setModel(model);
    // setModel gives the list a new selection model, so this connection is made again for each
    // model.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { viewCurrentChanged(current); });
    if (model) {
        // A reset can change the columns, so the lines are resolved again and the card of the data
        // set's row is selected again.
        modelConnections_ << connect(model, &QAbstractItemModel::modelReset, this, [this] {
            resolveLines();
            if (dataSet_) followDataSet(dataSet_->currentRow());
        });
    }
    resolveLines();
    if (auto *dataSetModel = qobject_cast<DataSetModel *>(model))
        setDataSet(dataSetModel->dataSet());
}

void CardView::setDataSet(QueryDataSet *dataSet)
{
    // Passing null ends following a data set.
    disconnect(dataSetConnection_);
    dataSet_ = dataSet;
    if (dataSet) {
        dataSetConnection_ = connect(dataSet, &QueryDataSet::currentRowChanged, this,
            [this](int row) { followDataSet(row); });
        followDataSet(dataSet->currentRow());
    }
}

void CardView::setCardLines(const QList<QStringList> &lines)
{
    lines_ = lines;
    resolveLines();
}

void CardView::setFieldCaption(const QString &field, const QString &caption)
{
    captions_.insert(field.toUpper(), caption);
    resolveLines();
}

void CardView::setCardWidth(int width)
{
    delegate_->setCardWidth(width);
    // The list must lay out again because every card's size hint has changed.
    list_->doItemsLayout();
}

QString CardView::shownText(int row, const QString &field) const
{
    if (!model_) return QString();
    const int column = fieldColumn(model_, field);
    const QModelIndex index = model_->index(row, list_->modelColumn());
    QStyleOptionViewItem option;
    // The option is built from the list's viewport and font, so parts() produces the same layout
    // the view paints at this card size.
    option.initFrom(list_->viewport());
    option.font = list_->font();
    option.fontMetrics = QFontMetrics(list_->font());
    option.rect = QRect(QPoint(0, 0), delegate_->sizeHint(option, index));
    for (const CardDelegate::Part &part : delegate_->parts(option, index))
        if (part.column == column)
            return option.fontMetrics.elidedText(
                part.value, Qt::ElideRight, part.valueRect.width());
    // A field that is on no card line, or unknown to the model, gives an empty string.
    return QString();
}

int CardView::cardCount() const
{
    if (!model_) return 0;
    // All rows are fetched first, so the count covers the whole result, not just the rows loaded
    // so far.
    fetchAllRows(model_);
    return model_->rowCount();
}

int CardView::currentRow() const
{
    return list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
}

void CardView::resolveLines()
{
    QVector<CardDelegate::Line> resolved;
    for (const QStringList &fields : std::as_const(lines_)) {
        CardDelegate::Line line;
        for (const QString &field : fields) {
            line.columns << fieldColumn(model_, field);
            line.captions << captions_.value(field.toUpper(), field);
        }
        resolved << line;
    }
    delegate_->setLines(resolved);
    // The list reads the card's accessible text from its model column: the first field.
    if (!resolved.isEmpty() && !resolved.first().columns.isEmpty()
        && resolved.first().columns.first() >= 0)
        list_->setModelColumn(resolved.first().columns.first());
    // Columns and captions may have changed, so cards are laid out again and repainted.
    list_->doItemsLayout();
    list_->viewport()->update();
}

void CardView::viewCurrentChanged(const QModelIndex &current)
{
    // This ignores current-index changes made by followDataSet while it selects a card.
    if (syncing_ || !current.isValid()) return;
    emit currentRowChanged(current.row());
    if (!dataSet_ || dataSet_->currentRow() == current.row()) return;
    syncing_ = true;
    // syncing_ stays set during the move so that the data set's signal does not select the card
    // again. If the move is refused, the list returns to the data set's row.
    const bool moved = dataSet_->moveTo(current.row());
    syncing_ = false;
    if (!moved) followDataSet(dataSet_->currentRow());
}

void CardView::followDataSet(int row)
{
    // A row of -1 skips the already-current check, then finds no index and clears the selection.
    if (syncing_ || !model_ || (row >= 0 && currentRow() == row)) return;
    // Rows are fetched until the wanted row is loaded or nothing more can be fetched; row 250 with
    // 100 loaded keeps fetching past 250.
    while (row >= model_->rowCount() && model_->canFetchMore({}))
        model_->fetchMore({});
    const QModelIndex index = model_->index(row, list_->modelColumn());
    syncing_ = true;
    if (index.isValid()) {
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(index);
    } else {
        list_->selectionModel()->clear();
    }
    syncing_ = false;
    // The signal is emitted only here, because viewCurrentChanged ignored the selection change
    // while syncing_ was set.
    if (index.isValid()) emit currentRowChanged(row);
}

} // namespace kidora
