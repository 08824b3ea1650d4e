#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace kidora {

// The aggregates of a pivot table, computed from a flat model in one pass:
// one row per combination of the row fields' values, one column group per
// combination of the column fields' values, a count or sum per data field in
// each cell, and the row, column and grand totals.
//
// As a table (what the pivot grid shows and the spreadsheet export writes):
// first one label column per row field, then for each column combination one
// column per data field, then (when there are column fields) one total column
// per data field; one row per row combination, then the total row "Total".
class PivotModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Aggregate { Count, Sum };
    struct DataField
    {
        QString field;
        Aggregate aggregate = Aggregate::Count;
        QString caption;
        int decimals = 0;
    };
    enum Role { IsTotalRole = Qt::UserRole + 120 };

    explicit PivotModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model);
    QAbstractItemModel *sourceModel() const { return source_; }
    void setRowFields(const QStringList &fields);
    void setColumnFields(const QStringList &fields);
    void setDataFields(const QVector<DataField> &fields);
    // All three at once, with one recomputation.
    void setFields(const QStringList &rowFields, const QStringList &columnFields,
        const QVector<DataField> &dataFields);
    QStringList rowFields() const { return rowFields_; }
    QStringList columnFields() const { return columnFields_; }
    QVector<DataField> dataFields() const { return dataFields_; }
    void setCaption(const QString &field, const QString &caption);
    QString caption(const QString &field) const;

    // --- results -------------------------------------------------------------------
    int rowKeyCount() const { return rowKeys_.size(); }
    int columnKeyCount() const { return columnKeys_.size(); }
    QStringList rowKey(int row) const { return rowKeys_.value(row); }
    QStringList columnKey(int column) const { return columnKeys_.value(column); }
    int findRowKey(const QStringList &values) const;
    int findColumnKey(const QStringList &values) const;
    double cell(int rowKey, int columnKey, int dataField) const; // 0 where no record falls
    double rowTotal(int rowKey, int dataField) const;
    double columnTotal(int columnKey, int dataField) const;
    double grandTotal(int dataField) const;

    // --- table ----------------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    int labelColumnCount() const { return qMax(1, int(rowFields_.size())); }

public slots:
    void recompute();

private:
    struct Tally;

    void compute();
    void tallyRecords(Tally &t);
    void placeByValue(const Tally &t);
    QVariant tableValue(int row, int column) const;
    bool hasTotalColumns() const { return !columnFields_.isEmpty(); }
    static quint64 cellKey(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

    QPointer<QAbstractItemModel> source_;
    QVector<QMetaObject::Connection> connections_;
    QStringList rowFields_, columnFields_;
    QVector<DataField> dataFields_;
    QHash<QString, QString> captions_; // by upper-case field

    QVector<QStringList> rowKeys_, columnKeys_;
    QHash<QString, int> rowIndex_, columnIndex_; // joined key -> position
    QHash<quint64, QVector<double>> cells_;
    QVector<QVector<double>> rowTotals_, columnTotals_;
    QVector<double> grandTotals_;
};

} // namespace kidora
