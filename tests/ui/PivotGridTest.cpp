/*
 * Tests PivotGrid and its PivotModel against the GridFixture model. The fixture registers five
 * fields with captions, and gives KODEMK a Count aggregate and SKS a Sum aggregate. Each test
 * places fields into the row, column and data areas, then reads the model's keys, cells, row,
 * column and grand totals, and its flattened table form: headers, display text, edit-role types
 * and the total marker. dropOn imitates a finished drag so field buttons can be moved between
 * PivotFieldArea widgets. One test builds its own QStandardItemModel to pin down how Count and Sum
 * treat missing or empty values.
 */
#include "tests/ui/GridFixture.h"

#include "ui/grid/PivotFieldArea.h"
#include "ui/grid/PivotGrid.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>

using namespace kidora;
using kidora::test::GridFixture;

namespace {

// What a drag ending over a widget delivers: enter, then drop.
void dropOn(QWidget *target, const QPoint &at, const QMimeData &mime)
{
    // A drop is only accepted after the target has seen the matching drag enter. Both events carry
    // the same mime data and a move action.
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

struct PivotTest : GridFixture
{
    // Fields are registered in this order, and availableFields later lists them in it. The third
    // argument, when present, sets the aggregate that field uses as a data field.
    void SetUp() override
    {
        GridFixture::SetUp();
        pivot.setModel(&model);
        pivot.addField("DOSEN", "Dosen");
        pivot.addField("KODEMK", "Kode MK", PivotModel::Aggregate::Count);
        pivot.addField("SKS", "SKS", PivotModel::Aggregate::Sum);
        pivot.addField("THNKUR", "Kurikulum");
        pivot.addField("KODEPST", "Program Studi");
    }
    QString cellText(int row, int column) { return res().index(row, column).data().toString(); }
    QStringList headers()
    {
        QStringList out;
        for (int c = 0; c < res().columnCount(); ++c)
            out << res().headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The result model is the one the grid builds from its current areas, so it is read again
    // after each change of fields.
    PivotModel &res() { return *pivot.resultModel(); }
    PivotGrid pivot;
};

} // namespace

TEST_F(PivotTest, CellsAndRowColumnAndGrandTotals)
{
    pivot.setRowFields({ "DOSEN" });
    pivot.setColumnFields({ "THNKUR" });
    pivot.setDataFields(QStringList { "KODEMK", "SKS" });
    // Four lecturers by two curriculum years. Data index 0 is the KODEMK count and data index 1 is
    // the SKS sum, in the order given to setDataFields.
    PivotModel &m = res();

    ASSERT_EQ(m.rowKeyCount(), 4);
    ASSERT_EQ(m.columnKeyCount(), 2);
    struct Case
    {
        const char *dosen;
        const char *year;
        double count, sum;
    };
    // Ani has no 2018 classes, so her cell is zero rather than missing. Column totals for 2018 are
    // 0+3+3+2=8 counts, and for 2024 they are 12+6+4+7=29 SKS.
    const Case cases[] = {
        { "Ani", "2018", 0, 0 },
        { "Ani", "2024", 5, 12 },
        { "Budi", "2018", 3, 9 },
        { "Budi", "2024", 2, 6 },
        { "Sari", "2018", 3, 5 },
        { "Sari", "2024", 2, 4 },
        { "Tono", "2018", 2, 7 },
        { "Tono", "2024", 3, 7 },
    };
    for (const Case &c : cases) {
        const int r = m.findRowKey({ c.dosen }), k = m.findColumnKey({ c.year });
        ASSERT_GE(r, 0);
        ASSERT_GE(k, 0);
        EXPECT_EQ(m.cell(r, k, 0), c.count) << c.dosen << " " << c.year;
        EXPECT_EQ(m.cell(r, k, 1), c.sum) << c.dosen << " " << c.year;
    }
    // The row total for Budi's SKS is 9+6=15. The grand totals are 20 counts and 50 SKS, summed
    // over all eight cells.
    EXPECT_EQ(m.rowTotal(m.findRowKey({ "Budi" }), 1), 15);
    EXPECT_EQ(m.rowTotal(m.findRowKey({ "Ani" }), 0), 5);
    EXPECT_EQ(m.columnTotal(m.findColumnKey({ "2018" }), 0), 8);
    EXPECT_EQ(m.columnTotal(m.findColumnKey({ "2024" }), 1), 29);
    EXPECT_EQ(m.grandTotal(0), 20);
    EXPECT_EQ(m.grandTotal(1), 50);

    // As a table: labels, the column groups, the total columns and row.
    EXPECT_EQ(headers(),
        (QStringList { "Dosen", "2018 - Kode MK", "2018 - SKS", "2024 - Kode MK", "2024 - SKS",
            "Total - Kode MK", "Total - SKS" }));
    // Four lecturer rows and the Total row. Rows follow key order Ani, Budi, Sari, Tono, so row 1,
    // column 2 is Budi's 2018 SKS of 9.
    ASSERT_EQ(m.rowCount(), 5);
    EXPECT_EQ(cellText(0, 0), "Ani");
    EXPECT_EQ(cellText(0, 1), "0");
    EXPECT_EQ(cellText(1, 2), "9");
    EXPECT_EQ(cellText(4, 0), "Total");
    EXPECT_EQ(cellText(4, 5), "20");
    EXPECT_EQ(cellText(4, 6), "50");
    // Row 4, column 6 is the grand SKS total, kept in EditRole as a 64-bit integer rather than as
    // text.
    EXPECT_EQ(m.index(4, 6).data(Qt::EditRole).typeId(), QMetaType::LongLong); // native numbers
    // Column 5 is the "Total - Kode MK" column, so every row there is flagged with IsTotalRole.
    // Column 4 is a 2024 data column and is not flagged.
    EXPECT_TRUE(m.index(2, 5).data(PivotModel::IsTotalRole).toBool());
    EXPECT_FALSE(m.index(2, 4).data(PivotModel::IsTotalRole).toBool());
}

TEST_F(PivotTest, TwoRowLevelsAndNoColumnFields)
{
    pivot.setRowFields({ "THNKUR", "KODEPST" });
    pivot.setDataFields(QStringList { "SKS" });
    PivotModel &m = res();
    // With no column fields, a data column takes its bare caption, with no key prefix.
    EXPECT_EQ(headers(), (QStringList { "Kurikulum", "Program Studi", "SKS" }));
    ASSERT_EQ(m.rowCount(), 6); // five combinations and the total
    EXPECT_EQ(m.rowKey(0), (QStringList { "2018", "A01" }));
    EXPECT_EQ(m.rowKey(4), (QStringList { "2024", "C03" }));
    EXPECT_EQ(cellText(0, 2), "12"); // 2018 A01: 2+3+2+2+3
    EXPECT_EQ(cellText(5, 2), "50");
}

// Ani's KODEMK values are "MK1", null and "": only "MK1" is counted, which gives 1. Her SKS values
// are 2, 3 and null, and the null adds as zero, which gives 5. Adding Budi's 1.5 brings the grand
// SKS to 6.5.
TEST(PivotCount, CountSkipsEmptyValuesSumTakesThemAsZero)
{
    QStandardItemModel source(0, 3);
    source.setHorizontalHeaderLabels({ "DOSEN", "KODEMK", "SKS" });
    const QList<QVariantList> rows = { { "Ani", "MK1", 2 }, { "Ani", QVariant(), 3 },
        { "Ani", "", QVariant() }, { "Budi", "MK2", 1.5 } };
    for (const auto &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        source.appendRow(items);
    }
    PivotModel m;
    m.setSourceModel(&source);
    // The arguments are row fields, no column fields, and one specification per data field, with
    // the source field, the aggregate and a caption.
    m.setFields({ "DOSEN" }, {},
        { { "KODEMK", PivotModel::Aggregate::Count, "MK", 0 },
            { "SKS", PivotModel::Aggregate::Sum, "SKS", 1 } });
    const int ani = m.findRowKey({ "Ani" });
    EXPECT_EQ(m.cell(ani, 0, 0), 1);
    EXPECT_EQ(m.cell(ani, 0, 1), 5);
    EXPECT_EQ(m.grandTotal(1), 6.5);
    // Row 2 is the Total row after Ani and Budi, and column 2 is SKS. The value 6.5 is displayed
    // with a decimal comma.
    EXPECT_EQ(m.index(2, 2).data().toString(), "6,5"); // the institution's decimal comma
}

TEST_F(PivotTest, FieldsMoveBetweenAreasByDropAndByCall)
{
    EXPECT_EQ(
        pivot.availableFields(), (QStringList { "DOSEN", "KODEMK", "SKS", "THNKUR", "KODEPST" }));
    pivot.setRowFields({ "DOSEN" });
    pivot.setDataFields(QStringList { "SKS" });
    // Placed fields drop out of the available list, and the rest keep their registration order.
    EXPECT_EQ(pivot.availableFields(), (QStringList { "KODEMK", "THNKUR", "KODEPST" }));
    EXPECT_NE(pivot.area(PivotGrid::Area::Rows)->button("DOSEN"), nullptr);

    // A field button dropped on the column area.
    PivotFieldArea *columns = pivot.area(PivotGrid::Area::Columns);
    QMimeData mime;
    mime.setData(PivotFieldButton::mimeType(), "THNKUR");
    // Only the mime payload names the field. The column area adds THNKUR and the model regroups
    // into two year columns, and the SKS grand total stays 50.
    dropOn(columns, QPoint(10, 10), mime);
    EXPECT_EQ(pivot.columnFields(), (QStringList { "THNKUR" }));
    EXPECT_EQ(res().columnKeyCount(), 2);
    EXPECT_EQ(res().grandTotal(0), 50);

    // Dropped on the row area before "DOSEN": it leaves the columns.
    mime.setData(PivotFieldButton::mimeType(), "THNKUR");
    // A drop near the left edge of the row area lands before "DOSEN". The field is also taken out
    // of the column area, since it cannot sit in two areas at once.
    dropOn(pivot.area(PivotGrid::Area::Rows), QPoint(5, 1), mime);
    EXPECT_EQ(pivot.rowFields(), (QStringList { "THNKUR", "DOSEN" }));
    EXPECT_TRUE(pivot.columnFields().isEmpty());

    // Back to the list of fields: out of the table.
    pivot.moveField("DOSEN", PivotGrid::Area::Available);
    EXPECT_EQ(pivot.rowFields(), (QStringList { "THNKUR" }));
    EXPECT_EQ(res().rowKeyCount(), 2);
    EXPECT_TRUE(pivot.availableFields().contains("DOSEN"));
    // The table shows the result model.
    EXPECT_EQ(pivot.resultView()->model(), pivot.resultModel());
}
