#pragma once

#include "ui/grid/BandLines.h"

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

namespace kidora {

class GroupProxyModel;

// Draws a record of a banded grid on several lines: the cell of a band's
// first field shows every field of the band, line by line, each in its share
// of the width. Group rows and other cells are left to the grid's own
// delegate. In-grid editing edits the field under the mouse (the band's first
// field when started from the keyboard).
class BandLinesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    BandLinesDelegate(
        GroupProxyModel *proxy, QAbstractItemDelegate *fallback, QObject *parent = nullptr);

    // The lines of the band whose first field is carrier.
    void setLines(const QString &carrier, const QVector<BandLine> &lines);
    void clear() { lines_.clear(); }
    bool isCarrier(const QModelIndex &index) const;
    int lineCount() const;
    // The field drawn at pos inside a cell, or "" outside every field.
    QString fieldAt(const QModelIndex &index, const QRect &cell, const QPoint &pos) const;
    QRect fieldRect(const QModelIndex &index, const QRect &cell, const QString &field) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    const QVector<BandLine> *linesOf(const QModelIndex &index) const;
    QModelIndex fieldIndex(const QModelIndex &index, const QString &field) const;
    QString editedField(const QWidget *editor, const QModelIndex &index) const;

    GroupProxyModel *proxy_;
    QPointer<QAbstractItemDelegate> fallback_;
    QHash<QString, QVector<BandLine>> lines_; // by upper-case carrier field
    QString pressedField_;
    mutable QHash<const QWidget *, QString> editorFields_;
};

} // namespace kidora
