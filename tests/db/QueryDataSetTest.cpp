/*
 * Tests a cursor-style data set over an SQL table, and the item model that shows it. Each test
 * starts from the fixture: a table T holding rows A, B and C, and a select whose &WHR macro is
 * empty unless set. The insert, update and delete statements take :Old_KODE as the key as read.
 * The data set is open on row 0. stored() reads the table through a second data set, so assertions
 * see what was written rather than ds's buffered rows. Tests then drive editing, event handlers,
 * macros, calculated fields, refresh and the model, and check state, current row and signals.
 */
#include "db/QueryDataSet.h"
#include "db/DataSetModel.h"
#include "db/SqlHelpers.h"
#include "tests/support/TempDatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::TempDatabase;

namespace {

// A small writable data set over a two-column table keyed on KODE.
struct DataSetTest : ::testing::Test
{
    void SetUp() override
    {
        // KODE is the primary key, so a second 'A' is refused by the database itself; the
        // required-field test relies on that.
        t.exec("CREATE TABLE T (KODE TEXT PRIMARY KEY, NAMA TEXT)");
        t.exec("INSERT INTO T VALUES ('A', 'Satu'), ('B', 'Dua'), ('C', 'Tiga')");
        // With no macro set, &WHR adds nothing and all three rows come back in KODE order. Row 0
        // is A, row 1 is B and row 2 is C, and later tests rely on these indices.
        ds.setSql("SELECT KODE, NAMA FROM T &WHR ORDER BY KODE");
        ds.setInsertStatement("INSERT INTO T (KODE, NAMA) VALUES (:KODE, :NAMA)");
        // KODE is both set and matched here. The row is found through :Old_KODE, the key as read,
        // so a row whose key is changed is still the one updated.
        ds.setUpdateStatement("UPDATE T SET KODE = :KODE, NAMA = :NAMA WHERE KODE = :Old_KODE");
        ds.setDeleteStatement("DELETE FROM T WHERE KODE = :Old_KODE");
        ds.setKeyFields({ "KODE" });
        // Tests that change the select, such as macros or calculated fields, close the data set
        // first and reopen it.
        ASSERT_TRUE(ds.open());
    }
    QStringList stored()
    {
        // A second data set reads the table directly, so results reflect what was posted and not
        // what ds holds in memory.
        QueryDataSet check(&t.db(), "check");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(
            OpenSQL(check, Statement("SELECT KODE || '=' || NAMA AS R FROM T ORDER BY KODE")));
        QStringList out;
        // Each entry reads "KODE=NAMA" in key order, e.g. "A=Satu".
        for (int r = 0; r < check.rowCount(); ++r)
            out << check.valueAt(r, "R").toString();
        return out;
    }
    TempDatabase t;
    QueryDataSet ds { &t.db(), "qryT" };
};

} // namespace

TEST_F(DataSetTest, FieldsCursorLocateAndLookup)
{
    EXPECT_EQ(ds.fieldNames(), (QStringList { "KODE", "NAMA" }));
    // Field names are matched without regard to case: "nama" finds NAMA at index 1.
    EXPECT_EQ(ds.fieldIndex("nama"), 1);
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_TRUE(ds.locate("NAMA", "Tiga"));
    EXPECT_EQ(ds.text("KODE"), "C");
    // A locate that finds nothing returns false and leaves the cursor on C.
    EXPECT_FALSE(ds.locate("NAMA", "Empat"));
    EXPECT_EQ(ds.text("KODE"), "C"); // no move on a miss
    EXPECT_EQ(ds.lookup("KODE", "B", "NAMA").toString(), "Dua");
    // A lookup miss gives a null variant rather than an empty string.
    EXPECT_TRUE(ds.lookup("KODE", "Z", "NAMA").isNull());
}

TEST_F(DataSetTest, MacroExpandsWithItsOwnBoundValues)
{
    ds.close();
    // The macro carries its own bound value. " WHERE NAMA <> :N" with N = "Dua" drops B, leaving 2
    // rows.
    ds.setMacro("WHR", Statement(" WHERE NAMA <> :N").bind("N", "Dua"));
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(ds.rowCount(), 2);
    ds.close();
    // Clearing macros returns &WHR to empty, so all 3 rows are read again.
    ds.clearMacros();
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(ds.rowCount(), 3);
}

TEST_F(DataSetTest, CalculatedFieldIsCutToItsLength)
{
    ds.close();
    // The length 3 cuts the computed text. Row A gives "ASatu", cut to "ASa", and row B gives
    // "BDua", cut to "BDu". Locate matches the cut value, which is why "BDu" lands on row 1.
    ds.addCalculatedField(
        "KEY",
        [](const QueryDataSet &d, int row) {
            return QVariant(d.valueAt(row, "KODE").toString() + d.valueAt(row, "NAMA").toString());
        },
        3);
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(ds.text("KEY"), "ASa");
    EXPECT_TRUE(ds.locate("KEY", "BDu"));
    EXPECT_EQ(ds.currentRow(), 1);
}

TEST_F(DataSetTest, InsertUpdateDeleteUseTheKeyAsRead)
{
    ASSERT_TRUE(ds.locate("KODE", "B"));
    ASSERT_TRUE(ds.edit());
    ds.setValue("KODE", "B2"); // a key change is written through :Old_KODE
    // The quote and comment marker are stored unchanged, which shows the values are bound as
    // parameters.
    ds.setValue("NAMA", "Dua'; --");
    ASSERT_TRUE(ds.post());
    ASSERT_TRUE(ds.append());
    ds.setValue("KODE", "D");
    ds.setValue("NAMA", "Empat");
    ASSERT_TRUE(ds.post());
    ASSERT_TRUE(ds.locate("KODE", "A"));
    ASSERT_TRUE(ds.remove());
    // B was rekeyed to B2, D was appended and A removed, leaving three rows in key order.
    EXPECT_EQ(stored(), (QStringList { "B2=Dua'; --", "C=Tiga", "D=Empat" }));
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_TRUE(t.prompter().messages.isEmpty());
}

TEST_F(DataSetTest, BeforeHandlersRefuseAndLeaveTheDataSetAsItWas)
{
    int newRecords = 0;
    // A false beforeInsert stops the insert before onNewRecord runs. The data set stays in Browse
    // with 3 rows.
    ds.events.beforeInsert = [](QueryDataSet &) { return false; };
    ds.events.onNewRecord = [&](QueryDataSet &) { ++newRecords; };
    EXPECT_FALSE(ds.insert());
    EXPECT_EQ(newRecords, 0);
    EXPECT_EQ(ds.state(), QueryDataSet::State::Browse);
    EXPECT_EQ(ds.rowCount(), 3);

    ds.events.beforeDelete = [](QueryDataSet &) { return false; };
    EXPECT_FALSE(ds.remove());
    EXPECT_EQ(stored().size(), 3);

    // Only the value "Salah" is refused, so the edit below fails at post time.
    ds.events.beforePost = [](QueryDataSet &d) { return d.text("NAMA") != "Salah"; };
    ASSERT_TRUE(ds.edit());
    ds.setValue("NAMA", "Salah");
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(ds.state(), QueryDataSet::State::Edit); // stays in editing to be corrected
    // After a refused post, cancel discards the edit and brings back the value as read.
    ds.cancel();
    EXPECT_EQ(ds.text("NAMA"), "Satu"); // cancel restores the row as read
    EXPECT_EQ(stored().first(), "A=Satu");
}

TEST_F(DataSetTest, NewRecordDefaultsAndCancelOfAnInsert)
{
    ds.events.onNewRecord = [](QueryDataSet &d) { d.setValue("NAMA", "baru"); };
    ASSERT_TRUE(ds.locate("KODE", "B"));
    // Insert places the new row at the cursor (row 1, ahead of B), not at the end. onNewRecord
    // fills its defaults. The row has no old values because it was never read.
    ASSERT_TRUE(ds.insert());
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(ds.rowCount(), 4);
    EXPECT_EQ(ds.text("NAMA"), "baru");
    EXPECT_TRUE(ds.oldValue("KODE").isNull());
    // Cancelling an insert removes the row, and the cursor returns to B.
    ds.cancel();
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.text("KODE"), "B");
}

TEST_F(DataSetTest, RequiredFieldAndServerRejectionKeepTheRowInEditing)
{
    ds.setRequiredFields({ "KODE" });
    ASSERT_TRUE(ds.append());
    // The first post fails the required check on the empty KODE. The second reaches the database
    // and fails on the duplicate key. Each failure adds one prompt, and the row stays in Insert.
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(t.prompter().texts(), QStringList { "Field 'KODE' must have a value" });
    ds.setValue("KODE", "A"); // duplicate key: the database refuses
    EXPECT_FALSE(ds.post());
    EXPECT_EQ(ds.state(), QueryDataSet::State::Insert);
    EXPECT_EQ(t.prompter().messages.size(), 2);
    ds.cancel();
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(DataSetTest, ScrollingWhileEditingPostsFirst)
{
    int scrolls = 0;
    ds.events.afterScroll = [&](QueryDataSet &) { ++scrolls; };
    ASSERT_TRUE(ds.edit());
    ds.setValue("NAMA", "Satu!");
    // Moving while editing posts the edit first. afterScroll fires once for the move.
    ASSERT_TRUE(ds.next());
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(stored().first(), "A=Satu!");
}

TEST_F(DataSetTest, RefreshKeepsTheCurrentRowByKey)
{
    ASSERT_TRUE(ds.locate("KODE", "C"));
    // 'AA' sorts between A and B, so C moves from row 2 to row 3. Reading "C" afterwards shows
    // refresh found the row again by key, not by index.
    t.exec("INSERT INTO T VALUES ('AA', 'Baru')");
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.rowCount(), 4);
    EXPECT_EQ(ds.text("KODE"), "C");
}

TEST_F(DataSetTest, ModelFollowsTheDataSetAndHandsOutRowsInChunks)
{
    DataSetModel model(&ds);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "NAMA");
    ds.setDisplayLabel("NAMA", "Nama");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nama");
    ASSERT_TRUE(ds.append());
    EXPECT_EQ(model.rowCount(), 4);
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 3);

    t.exec("BEGIN");
    // kChunk + 10 new rows plus the original 3 give kChunk + 13. The model hands out the first
    // kChunk, and one fetchMore hands out the remaining 13.
    for (int i = 0; i < DataSetModel::kChunk + 10; ++i)
        t.exec(QString("INSERT INTO T VALUES ('K%1', 'n')").arg(i, 5, 10, QChar('0')));
    t.exec("COMMIT");
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ASSERT_TRUE(ReopenSQL(ds));
    EXPECT_EQ(resets.count(), 1); // one reset for close + open, not two
    EXPECT_EQ(model.rowCount(), DataSetModel::kChunk);
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), DataSetModel::kChunk + 13);
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST_F(DataSetTest, ModelEditsOnlyWhenEditableAndThroughTheDataSetsGuards)
{
    DataSetModel model(&ds);
    const QModelIndex nama = model.index(1, 1);
    // The model is read-only until setEditable(true): no editable flag, and setData is refused.
    EXPECT_FALSE(model.flags(nama) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(nama, "X"));
    model.setEditable(true);
    EXPECT_TRUE(model.flags(nama) & Qt::ItemIsEditable);
    int guards = 0;
    // The counter makes the first beforeEdit call return false (1 > 1) and every later one return
    // true.
    ds.events.beforeEdit
        = [&](QueryDataSet &) { return ++guards > 1; }; // the first edit is refused
    EXPECT_FALSE(model.setData(nama, "X"));
    EXPECT_EQ(ds.state(), QueryDataSet::State::Browse);
    // setData starts the edit itself through the data set's guards. It leaves the row in Edit, on
    // the row that was written, until post.
    EXPECT_TRUE(model.setData(nama, "Dua!"));
    EXPECT_EQ(ds.state(), QueryDataSet::State::Edit);
    EXPECT_EQ(ds.currentRow(), 1);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(stored().value(1), "B=Dua!");
}

// A view over the data set sees a field written by setValue as that one cell
// changed, without the whole row being announced (which makes a grouped view
// regroup).
TEST_F(DataSetTest, AViewSeesAFieldWrittenBySetValueAsThatCell)
{
    DataSetModel model(&ds);
    ASSERT_TRUE(ds.locate("KODE", "B"));
    ASSERT_TRUE(ds.edit());
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy rows(&ds, &QueryDataSet::rowChanged);
    QSignalSpy fields(&ds, &QueryDataSet::valueChanged);
    // One valueChanged carries the row (1) and field index. The model turns it into a dataChanged
    // for the single cell (1, 1), and no rowChanged is sent.
    ASSERT_TRUE(ds.setValue("NAMA", "Dua!"));
    ASSERT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.at(0).at(0).toInt(), 1);
    EXPECT_EQ(fields.at(0).at(1).toInt(), ds.fieldIndex("NAMA"));
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells.at(0).at(0).toModelIndex(), model.index(1, 1));
    EXPECT_EQ(cells.at(0).at(1).toModelIndex(), model.index(1, 1));
    EXPECT_EQ(model.index(1, 1).data().toString(), "Dua!");
    EXPECT_EQ(rows.count(), 0);
}

// A read-only list given a twin with the same statement takes the twin's rows
// without a statement, and reads for itself whenever the rows could differ.
TEST_F(DataSetTest, ListTakesItsTwinsRowsOnlyForTheSameStatement)
{
    // The twin has a calculated field that the list does not ask for. The field check below shows
    // the list keeps its own fields even when it takes the twin's rows.
    ds.addCalculatedField("KODENAMA", [](const QueryDataSet &d, int row) {
        return QVariant(
            d.valueAt(row, "KODE").toString() + "-" + d.valueAt(row, "NAMA").toString());
    });
    const Statement where = Statement(" WHERE KODE <> :K").bind("K", "B");
    // Rows are taken only when the macro text and its bound value both match and the twin is not
    // being edited. Every other case reads from the database.
    const struct
    {
        const char *what;
        Statement twinWhere, listWhere;
        bool twinEditing;
        bool taken;
    } cases[] = {
        { "same text and value", where, where, false, true },
        { "another bound value", where, Statement(" WHERE KODE <> :K").bind("K", "C"), false,
            false },
        { "another text", where, Statement(), false, false },
        { "twin being edited", where, where, true, false },
    };
    for (const auto &c : cases) {
        ds.close();
        ds.setMacro("WHR", c.twinWhere);
        ASSERT_TRUE(ds.open());
        if (c.twinEditing) {
            ASSERT_TRUE(ds.edit());
        }
        QueryDataSet list(&t.db(), "qryT");
        list.setSql("SELECT KODE, NAMA FROM T &WHR ORDER BY KODE");
        list.addCalculatedField("NAMAKECIL", [](const QueryDataSet &d, int row) {
            return d.valueAt(row, "NAMA").toString().toLower();
        });
        list.setMacro("WHR", c.listWhere);
        list.setRowSource(&ds);
        // The twin already holds "Satu" for A. Only a list that runs its own statement sees
        // "Baru".
        t.exec("UPDATE T SET NAMA = 'Baru' WHERE KODE = 'A'"); // only a read sees it
        ASSERT_TRUE(list.open()) << c.what;
        EXPECT_EQ(list.text("NAMA"), c.taken ? "Satu" : "Baru") << c.what;
        EXPECT_EQ(list.fieldNames(), (QStringList { "KODE", "NAMA", "NAMAKECIL" })) << c.what;
        EXPECT_EQ(list.text("NAMAKECIL"), c.taken ? "satu" : "baru") << c.what;
        // An empty list macro reads all 3 rows. A macro excluding B or C leaves 2.
        EXPECT_EQ(list.rowCount(), c.listWhere.text.isEmpty() ? 3 : 2) << c.what;
        if (c.twinEditing) ds.cancel();
        // Restores A's name so the next case starts from the same table.
        t.exec("UPDATE T SET NAMA = 'Satu' WHERE KODE = 'A'");
    }
}
