/*
 * Holds the pivot layout on the widget side: the fields that may be placed, with captions and
 * default aggregates, and the ordered row, column and data fields. Every change, from code, a drop
 * or the field menu, first calls removeEverywhere so a field sits in at most one area, then apply,
 * which rebuilds the four field areas from that state and hands all three lists to the PivotModel
 * in one call. The areas only report drops and clicks; moveField turns them into state changes.
 */
#include "ui/grid/PivotGrid.h"

#include "ui/grid/PivotFieldArea.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace kidora {

namespace {

QLabel *areaLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

PivotGrid::PivotGrid(QWidget *parent)
    : QWidget(parent)
    , model_(new PivotModel(this))
    , table_(new QTableView(this))
    , available_(new PivotFieldArea(QStringLiteral("Field tersedia"), Qt::Horizontal, this))
    , rowArea_(new PivotFieldArea(QStringLiteral("Baris"), Qt::Vertical, this))
    , columnArea_(new PivotFieldArea(QStringLiteral("Kolom"), Qt::Horizontal, this))
    , dataArea_(new PivotFieldArea(QStringLiteral("Data"), Qt::Horizontal, this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Label and available fields on rows 0 and 1 across both columns, data and column areas side
    // by side on rows 2 and 3, then the row area in column 0 with the table beside it over rows 4
    // and 5; column 1 and row 5 take the spare space.
    grid->addWidget(areaLabel(QStringLiteral("Field"), available_, this), 0, 0);
    grid->addWidget(available_, 1, 0, 1, 2);
    grid->addWidget(areaLabel(QStringLiteral("Data"), dataArea_, this), 2, 0);
    grid->addWidget(areaLabel(QStringLiteral("Kolom"), columnArea_, this), 2, 1);
    grid->addWidget(dataArea_, 3, 0);
    grid->addWidget(columnArea_, 3, 1);
    grid->addWidget(areaLabel(QStringLiteral("Baris"), rowArea_, this), 4, 0);
    grid->addWidget(rowArea_, 5, 0);
    grid->addWidget(table_, 4, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    rowArea_->setMinimumWidth(170);
    dataArea_->setMinimumWidth(170);

    table_->setModel(model_);
    table_->setAccessibleName(QStringLiteral("Tabel pivot"));
    table_->verticalHeader()->hide();
    table_->setAlternatingRowColors(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    // Every recompute resets the model, so column widths are refitted after each reset.
    connect(model_, &QAbstractItemModel::modelReset, table_,
        [this] { table_->resizeColumnsToContents(); });

    for (PivotFieldArea *area : { available_, rowArea_, columnArea_, dataArea_ }) {
        connect(area, &PivotFieldArea::fieldDropped, this,
            [this, area](const QString &field, int index) {
                // Maps the sending area to its Area value; any area not matched before is the data
                // area.
                const Area target = area == available_ ? Area::Available
                    : area == rowArea_                 ? Area::Rows
                    : area == columnArea_              ? Area::Columns
                                                       : Area::Data;
                moveField(field, target, index);
            });
        connect(area, &PivotFieldArea::fieldClicked, this, &PivotGrid::showFieldMenu);
    }
}

void PivotGrid::setModel(QAbstractItemModel *model)
{
    model_->setSourceModel(model);
}

void PivotGrid::addField(
    const QString &field, const QString &caption, Aggregate aggregate, int decimals)
{
    // A name added again, even differing only in case, is appended, but info keeps finding the
    // first entry.
    fields_.append({ field, caption, aggregate, decimals });
    model_->setCaption(field, caption);
    apply();
}

const PivotGrid::FieldInfo *PivotGrid::info(const QString &field) const
{
    // Case-insensitive, first match; the pointer points into fields_ and holds only until fields_
    // changes.
    for (const FieldInfo &f : fields_)
        if (f.field.compare(field, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString PivotGrid::captionOf(const QString &field) const
{
    const FieldInfo *f = info(field);
    return f ? f->caption : field;
}

void PivotGrid::setRowFields(const QStringList &fields)
{
    // Taking the fields out of every area keeps each in one area; former row fields not in the new
    // list fall back to the available list.
    for (const QString &f : fields)
        removeEverywhere(f);
    rows_ = fields;
    apply();
}

void PivotGrid::setColumnFields(const QStringList &fields)
{
    for (const QString &f : fields)
        removeEverywhere(f);
    columns_ = fields;
    apply();
}

void PivotGrid::setDataFields(const QStringList &fields)
{
    QVector<PivotModel::DataField> data;
    for (const QString &field : fields) {
        const FieldInfo *f = info(field);
        // A field never given to addField becomes a count with no decimals, captioned by its name.
        data.append(
            { field, f ? f->aggregate : Aggregate::Count, captionOf(field), f ? f->decimals : 0 });
    }
    setDataFields(data);
}

void PivotGrid::setDataFields(const QVector<PivotModel::DataField> &fields)
{
    for (const auto &f : fields)
        removeEverywhere(f.field);
    data_ = fields;
    apply();
}

QStringList PivotGrid::dataFields() const
{
    QStringList out;
    for (const auto &f : data_)
        out << f.field;
    return out;
}

QStringList PivotGrid::availableFields() const
{
    QStringList out;
    // Fields in addField order, minus those placed anywhere; a placed field that was never added
    // shows in its area but never here.
    for (const FieldInfo &f : fields_) {
        const bool placed = rows_.contains(f.field, Qt::CaseInsensitive)
            || columns_.contains(f.field, Qt::CaseInsensitive)
            || dataFields().contains(f.field, Qt::CaseInsensitive);
        if (!placed) out << f.field;
    }
    return out;
}

void PivotGrid::removeEverywhere(const QString &field)
{
    auto same = [&](const QString &f) { return f.compare(field, Qt::CaseInsensitive) == 0; };
    rows_.removeIf(same);
    columns_.removeIf(same);
    data_.removeIf([&](const PivotModel::DataField &f) { return same(f.field); });
}

void PivotGrid::moveField(const QString &field, Area area, int index)
{
    // The data area keeps the aggregate the field had there.
    PivotModel::DataField asData { field, Aggregate::Count, captionOf(field), 0 };
    if (const FieldInfo *f = info(field)) {
        asData.aggregate = f->aggregate;
        asData.decimals = f->decimals;
    }
    // An existing data entry wins over the defaults, so an aggregate picked in the menu survives a
    // move within the data area.
    for (const auto &d : std::as_const(data_))
        if (d.field.compare(field, Qt::CaseInsensitive) == 0) asData = d;
    // Positions count only the fields that stay in the area.
    removeEverywhere(field);
    auto insertAt = [index](auto &list, const auto &value) {
        // An index below zero or past the end appends. Example: index 5 into a list of 2 lands at
        // position 2.
        list.insert(index < 0 || index > list.size() ? list.size() : index, value);
    };
    switch (area) {
    case Area::Rows:
        insertAt(rows_, field);
        break;
    case Area::Columns:
        insertAt(columns_, field);
        break;
    case Area::Data:
        insertAt(data_, asData);
        break;
    // Nothing to insert: out of every area, the field shows again in the available list once apply
    // runs.
    case Area::Available:
        break;
    }
    apply();
}

PivotFieldArea *PivotGrid::area(Area which) const
{
    switch (which) {
    case Area::Available:
        return available_;
    case Area::Rows:
        return rowArea_;
    case Area::Columns:
        return columnArea_;
    case Area::Data:
        return dataArea_;
    }
    return nullptr;
}

void PivotGrid::apply()
{
    auto pairs = [this](const QStringList &fields) {
        QVector<QPair<QString, QString>> out;
        for (const QString &f : fields)
            out.append({ f, captionOf(f) });
        return out;
    };
    // Each change rebuilds all four areas from state, deleting and recreating every button.
    available_->setFields(pairs(availableFields()));
    rowArea_->setFields(pairs(rows_));
    columnArea_->setFields(pairs(columns_));
    QVector<QPair<QString, QString>> data;
    for (const auto &d : std::as_const(data_))
        data.append({ d.field, d.caption });
    dataArea_->setFields(data);
    // Tooltips are set after setFields because it replaced the buttons; Sum shows one word and any
    // other aggregate the other.
    for (const auto &d : std::as_const(data_))
        if (PivotFieldButton *b = dataArea_->button(d.field))
            b->setToolTip(QStringLiteral("%1: %2").arg(d.caption,
                d.aggregate == Aggregate::Sum ? QStringLiteral("jumlah")
                                              : QStringLiteral("hitung")));

    // One call with all three lists, so the model recomputes once per change.
    model_->setFields(rows_, columns_, data_);
}

void PivotGrid::showFieldMenu(const QString &field, PivotFieldButton *button)
{
    QMenu menu(this);
    auto add = [&](const QString &text, Area target) {
        // Each action moves the field with the default index -1, to the end of the target area.
        menu.addAction(text, this, [this, field, target] { moveField(field, target); });
    };
    add(QStringLiteral("Ke area baris"), Area::Rows);
    add(QStringLiteral("Ke area kolom"), Area::Columns);
    add(QStringLiteral("Ke area data"), Area::Data);
    add(QStringLiteral("Kembalikan ke daftar field"), Area::Available);
    // The aggregate choices appear only when the field is in the data area, checked at its current
    // aggregate.
    for (int i = 0; i < data_.size(); ++i) {
        if (data_.at(i).field.compare(field, Qt::CaseInsensitive) != 0) continue;
        menu.addSeparator();
        for (auto [text, aggregate] :
            { std::pair { QStringLiteral("Hitung (count)"), Aggregate::Count },
                std::pair { QStringLiteral("Jumlahkan (sum)"), Aggregate::Sum } }) {
            QAction *a = menu.addAction(text, this, [this, i, aggregate = aggregate] {
                // Only that entry's aggregate changes; apply then refreshes the tooltip and the
                // table.
                data_[i].aggregate = aggregate;
                apply();
            });
            a->setCheckable(true);
            a->setChecked(data_.at(i).aggregate == aggregate);
        }
    }
    // Opens just below the button's bottom-left corner.
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace kidora
