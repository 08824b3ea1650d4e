#pragma once

#include "db/QueryDataSet.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QListView;

namespace kidora {

// Paints one record as a card of "Caption: value" lines; fields on the same
// line share its width.
class CardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    struct Line
    {
        QVector<int> columns;
        QStringList captions;
    };

    explicit CardDelegate(QObject *parent = nullptr);
    void setLines(const QVector<Line> &lines) { lines_ = lines; }
    void setCardWidth(int width) { cardWidth_ = width; }

    // One field's place on a card: its caption and its value, each with the
    // rectangle it is drawn in (cut with "…" when wider).
    struct Part
    {
        int column;
        QString caption;
        QRect captionRect;
        QString value;
        QRect valueRect;
    };
    QVector<Part> parts(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QVector<Line> lines_;
    int cardWidth_ = 280;
};

// Records as cards in a scrolling flow (a virtualised list in icon mode: only
// the cards on screen are painted). The current card follows the data set and
// moves it.
class CardView : public QWidget
{
    Q_OBJECT
public:
    explicit CardView(QWidget *parent = nullptr);

    // A DataSetModel also binds its data set for the current record.
    void setModel(QAbstractItemModel *model);
    void setDataSet(QueryDataSet *dataSet);
    // One list of fields per card line: {{"NAMAKELAS", "JMLPES"}, {"TAHUNMSK"}}.
    void setCardLines(const QList<QStringList> &lines);
    void setFieldCaption(const QString &field, const QString &caption);
    void setCardWidth(int width);
    QList<QStringList> cardLines() const { return lines_; }
    // The caption set for a field, else the field's name.
    QString fieldCaption(const QString &field) const
    {
        return captions_.value(field.toUpper(), field);
    }
    QAbstractItemModel *model() const { return model_; }

    int cardCount() const;
    // A field's value as the card of a row shows it (cut with "…" where too wide).
    QString shownText(int row, const QString &field) const;
    int currentRow() const;
    QListView *listView() const { return list_; }

signals:
    void currentRowChanged(int row);

private:
    void resolveLines();
    void viewCurrentChanged(const QModelIndex &current);
    void followDataSet(int row);

    QListView *list_;
    CardDelegate *delegate_;
    QPointer<QAbstractItemModel> model_;
    QPointer<QueryDataSet> dataSet_;
    QMetaObject::Connection dataSetConnection_;
    QVector<QMetaObject::Connection> modelConnections_;
    QList<QStringList> lines_;
    QHash<QString, QString> captions_; // by upper-case field
    bool syncing_ = false;
};

} // namespace kidora
