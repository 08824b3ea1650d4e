#pragma once

#include "ui/grid/PivotModel.h"

#include <QWidget>

class QTableView;

namespace kidora {

class PivotFieldArea;
class PivotFieldButton;

// A pivot table over a flat model: the user drags field buttons between the
// list of available fields and the row, column and data areas (or clicks a
// field for the same moves from a menu); the table shows counts or sums with
// row and column totals. Its result is a small table model of aggregates
// (resultModel()), which the spreadsheet export writes as it stands.
class PivotGrid : public QWidget
{
    Q_OBJECT
public:
    enum class Area { Available, Rows, Columns, Data };
    using Aggregate = PivotModel::Aggregate;

    explicit PivotGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    // A field the user may place; as a data field it takes this aggregate
    // (and decimals for sums).
    void addField(const QString &field, const QString &caption,
        Aggregate aggregate = Aggregate::Count, int decimals = 0);

    void setRowFields(const QStringList &fields);
    void setColumnFields(const QStringList &fields);
    // Data fields by name, with the aggregate and caption given at addField.
    void setDataFields(const QStringList &fields);
    void setDataFields(const QVector<PivotModel::DataField> &fields);
    QStringList rowFields() const { return rows_; }
    QStringList columnFields() const { return columns_; }
    QStringList dataFields() const;
    QStringList availableFields() const;
    // Moves a field into an area at a position (-1: the end), out of the area it was in.
    void moveField(const QString &field, Area area, int index = -1);

    PivotModel *resultModel() const { return model_; }
    QTableView *resultView() const { return table_; }
    PivotFieldArea *area(Area which) const;

private:
    struct FieldInfo
    {
        QString field;
        QString caption;
        Aggregate aggregate = Aggregate::Count;
        int decimals = 0;
    };
    const FieldInfo *info(const QString &field) const;
    QString captionOf(const QString &field) const;
    void removeEverywhere(const QString &field);
    void apply();
    void showFieldMenu(const QString &field, PivotFieldButton *button);

    QVector<FieldInfo> fields_;
    QStringList rows_, columns_;
    QVector<PivotModel::DataField> data_;
    PivotModel *model_;
    QTableView *table_;
    PivotFieldArea *available_, *rowArea_, *columnArea_, *dataArea_;
};

} // namespace kidora
