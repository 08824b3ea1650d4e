/*
 * Draws and edits records whose band shows several fields, line by line, inside one carrier cell:
 * the cell of the band's first field. linesOf decides this for each index. A valid, non-group
 * index whose column's field was registered through setLines gets the line layout. For other
 * indexes, paint, sizeHint and createEditor go to the fallback delegate (or to the base class when
 * there is none). paint, fieldRect and fieldAt all split the cell with the same bandlines helpers,
 * so drawing, hit-testing and editor placement agree. Editing runs in order: editorEvent notes the
 * field under a press, createEditor opens an editor on that field's own index and records the
 * field per editor, the later editor calls look it up, and destroyEditor forgets it.
 */
#include "ui/grid/BandLinesDelegate.h"

#include "ui/grid/GroupProxyModel.h"
#include "ui/grid/ModelFields.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kidora {

BandLinesDelegate::BandLinesDelegate(
    GroupProxyModel *proxy, QAbstractItemDelegate *fallback, QObject *parent)
    : QStyledItemDelegate(parent)
    , proxy_(proxy)
    , fallback_(fallback)
{ }

void BandLinesDelegate::setLines(const QString &carrier, const QVector<BandLine> &lines)
{
    // Keys are upper-cased so that linesOf matches the column's field in any case. Registering the
    // same carrier again replaces its lines.
    lines_.insert(carrier.toUpper(), lines);
}

int BandLinesDelegate::lineCount() const
{
    // Starts at 1 so that a delegate with no lines still reports one line; bands of 2 and 3 lines
    // give 3.
    int most = 1;
    for (const auto &lines : lines_)
        most = qMax(most, int(lines.size()));
    return most;
}

const QVector<BandLine> *BandLinesDelegate::linesOf(const QModelIndex &index) const
{
    // Group rows never take the line layout, even in a carrier column, so they keep the fallback's
    // single-line drawing.
    if (!index.isValid() || index.data(GroupProxyModel::IsGroupRole).toBool()) return nullptr;
    // The pointer refers into lines_, so callers use it at once rather than keeping it across
    // setLines or clear.
    const auto it = lines_.constFind(proxy_->fieldAt(index.column()).toUpper());
    return it == lines_.constEnd() ? nullptr : &it.value();
}

bool BandLinesDelegate::isCarrier(const QModelIndex &index) const
{
    return linesOf(index) != nullptr;
}

QModelIndex BandLinesDelegate::fieldIndex(const QModelIndex &index, const QString &field) const
{
    // A field shown as a grid column is read from the same row of the proxy.
    const int column = proxy_->proxyColumn(field);
    if (column >= 0) return index.sibling(index.row(), column);
    // A group field has no column in the grid; the record still holds it.
    QAbstractItemModel *source = proxy_->sourceModel();
    const int row = proxy_->sourceRow(index);
    const int sourceColumn = fieldColumn(source, field);
    // An invalid index results when there is no source model, the row has no source row or the
    // field is unknown. Its display data is then empty, and createEditor refuses it.
    return source && row >= 0 && sourceColumn >= 0 ? source->index(row, sourceColumn)
                                                   : QModelIndex();
}

QRect BandLinesDelegate::fieldRect(
    const QModelIndex &index, const QRect &cell, const QString &field) const
{
    const QVector<BandLine> *lines = linesOf(index);
    if (!lines) return cell;
    // Each line gets an equal share of the cell's height, and its fields split the line's width by
    // weight, as paint does. The field name matches regardless of case.
    for (int l = 0; l < lines->size(); ++l) {
        const BandLine &line = lines->at(l);
        const QVector<QRect> rects
            = bandlines::fieldRects(bandlines::lineRect(cell, l, lines->size()), line);
        for (int f = 0; f < line.size(); ++f)
            if (line.at(f).field.compare(field, Qt::CaseInsensitive) == 0) return rects.at(f);
    }
    // A field on none of the lines gives an empty rect, while a non-carrier index gives the whole
    // cell.
    return {};
}

QString BandLinesDelegate::fieldAt(
    const QModelIndex &index, const QRect &cell, const QPoint &pos) const
{
    const QVector<BandLine> *lines = linesOf(index);
    if (!lines) return {};
    // Hit-testing uses the unpadded field rects, so a point in the 3-pixel margins that paint
    // leaves still counts as that field.
    for (int l = 0; l < lines->size(); ++l) {
        const BandLine &line = lines->at(l);
        const QVector<QRect> rects
            = bandlines::fieldRects(bandlines::lineRect(cell, l, lines->size()), line);
        for (int f = 0; f < line.size(); ++f)
            if (rects.at(f).contains(pos)) return line.at(f).field;
    }
    return {};
}

void BandLinesDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVector<BandLine> *lines = linesOf(index);
    if (!lines) {
        if (fallback_)
            fallback_->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The carrier's own value is cleared so that the style draws only background, selection and
    // focus, and the lines are drawn over it.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(opt.font);
    for (int l = 0; l < lines->size(); ++l) {
        const BandLine &line = lines->at(l);
        const QRect lineArea = bandlines::lineRect(opt.rect, l, lines->size());
        const QVector<QRect> rects = bandlines::fieldRects(lineArea, line);
        for (int f = 0; f < line.size(); ++f) {
            // A 3-pixel inset on each side keeps neighbouring values apart; text wider than that
            // is elided.
            const QRect r = rects.at(f).adjusted(3, 0, -3, 0);
            // Values come through fieldIndex, so fields with no grid column are still read from
            // the source record.
            const QString text
                = fieldIndex(index, line.at(f).field).data(Qt::DisplayRole).toString();
            painter->setPen(
                opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                opt.fontMetrics.elidedText(text, Qt::ElideRight, r.width()));
        }
    }
    painter->restore();
}

QSize BandLinesDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVector<BandLine> *lines = linesOf(index);
    if (!lines)
        return fallback_ ? fallback_->sizeHint(option, index)
                         : QStyledItemDelegate::sizeHint(option, index);
    // Each line takes the font height plus 4, with 4 more overall. For example, 3 lines at font
    // height 16 give 3 * 20 + 4 = 64 pixels.
    return QSize(option.rect.width(), int(lines->size()) * (option.fontMetrics.height() + 4) + 4);
}

bool BandLinesDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Remember which field the mouse is on: a double-click then edits it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        pressedField_
            = fieldAt(index, option.rect, static_cast<QMouseEvent *>(event)->position().toPoint());
    // The press is only noted here; the event itself is still handled by the base class.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QString BandLinesDelegate::editedField(const QWidget *editor, const QModelIndex &index) const
{
    // An editor not recorded by createEditor edits the column's own field.
    const QString field = editorFields_.value(editor);
    return field.isEmpty() ? proxy_->fieldAt(index.column()) : field;
}

QWidget *BandLinesDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isCarrier(index))
        return fallback_ ? fallback_->createEditor(parent, option, index)
                         : QStyledItemDelegate::createEditor(parent, option, index);
    // When no press was noted, or the press fell outside every field, the carrier's own field is
    // edited.
    const QString field = pressedField_.isEmpty() ? proxy_->fieldAt(index.column()) : pressedField_;
    const QModelIndex target = fieldIndex(index, field);
    // No editor opens when the field cannot be located or its index is not editable.
    if (!target.isValid() || !(target.flags() & Qt::ItemIsEditable)) return nullptr;
    // The editor is created for the field's own index, so its kind follows that field's data
    // rather than the carrier's.
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, target);
    if (editor) editorFields_.insert(editor, field);
    return editor;
}

void BandLinesDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (!isCarrier(index)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The editor is loaded from the edited field's index, not from the carrier cell.
    QStyledItemDelegate::setEditorData(editor, fieldIndex(index, editedField(editor, index)));
}

void BandLinesDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (!isCarrier(index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The edited value is written to the field's own index, found the same way as when the editor
    // was loaded.
    QStyledItemDelegate::setModelData(editor, model, fieldIndex(index, editedField(editor, index)));
}

void BandLinesDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isCarrier(index)) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // The editor covers only its field's rectangle within the cell, not the whole multi-line cell.
    editor->setGeometry(fieldRect(index, option.rect, editedField(editor, index)));
}

void BandLinesDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // The entry is removed first, so the map holds no field for an editor that no longer exists.
    editorFields_.remove(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

} // namespace kidora
