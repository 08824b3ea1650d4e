#pragma once

#include "db/QueryDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace kidora {

// A table model over a data set: every grid shows the data set's own rows
// through it, nothing is copied. Rows are handed to views in chunks so that a
// data set of tens of thousands of rows does not make a view lay out every row
// at once. The model follows the data set's cursor and changes.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kChunk = 2000;
    // Header role that answers a column's field name (views find fields by name).
    static constexpr int kFieldNameRole = Qt::UserRole + 77;

    explicit DataSetModel(QueryDataSet *dataSet, QObject *parent = nullptr);

    QueryDataSet *dataSet() const { return dataSet_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Typing into a cell starts editing the row (its before-edit guard runs)
    // and puts the value into it; only while the model is editable.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The column of a field, or -1.
    int column(const QString &field) const;

private:
    int available() const;

    QPointer<QueryDataSet> dataSet_;
    int exposed_ = 0;
    int columns_ = 0;
    bool editable_ = false;
};

} // namespace kidora
