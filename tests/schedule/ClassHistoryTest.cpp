// The history of the classes: one row per store or delete that changed
// something, written in the change's own transaction; undo through the
// normal store; the notice of other workstations' changes.
#include "schedule/ClassHistory.h"
#include "schedule/HistoryRestore.h"
#include "tests/schedule/ClassRulesFixture.h"

using namespace kidora;
using namespace kidora::test;

namespace {

// Helpers that read the class history back from the database.
struct ClassHistoryTest : ClassRulesFixture
{
    // Counts every history row, not just one class's.
    int historyRows() { return count(Statement("SELECT COUNT(*) N FROM KELASHIST")); }
    QVector<HistoryEntry> historyOf(const QString &code)
    {
        bool ok = false;
        // EXPECT rather than ASSERT, so a failed read still returns whatever entries came back and
        // the calling test goes on.
        const QVector<HistoryEntry> entries = classHistory(db.db(), code, &ok);
        EXPECT_TRUE(ok);
        return entries;
    }
};

} // namespace

// One class is followed through its life: a New row, then a Change row, then nothing for a store
// with no change, then a Delete row.
TEST_F(ClassHistoryTest, NewChangeAndDeleteEachWriteOneRow)
{
    startNew();
    ASSERT_TRUE(kelas().post()) << prompter().texts().join("|").toStdString();
    const QString code = kelas().text("KODEKLS");
    QVector<HistoryEntry> h = historyOf(code);
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].kind, HistoryKind::New);
    EXPECT_EQ(h[0].who, "FAKD");
    EXPECT_FALSE(h[0].when.isEmpty());
    // A new class has no value before, so its room goes from "" to D-201, the room startNew gives
    // it.
    EXPECT_TRUE(h[0].changes.contains(ColumnChange { "KODERUANG", "", "D-201" }))
        << h[0].line().toStdString();

    ASSERT_TRUE(kelas().edit());
    type("KODERUANG", "D-202");
    type("KET", "Pindah");
    ASSERT_TRUE(kelas().post()) << prompter().texts().join("|").toStdString();
    h = historyOf(code);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].kind, HistoryKind::Change) << "newest first";
    EXPECT_EQ(h[0].changes,
        (QVector<ColumnChange> { { "KODERUANG", "D-201", "D-202" }, { "KET", "", "Pindah" } }));
    // The line uses the form's caption "Ruang", not the column name.
    EXPECT_TRUE(h[0].line().contains("Ruang: D-201 → D-202")) << h[0].line().toStdString();

    // Stored again without a change: nothing written.
    ASSERT_TRUE(kelas().edit());
    ASSERT_TRUE(kelas().post());
    EXPECT_EQ(historyOf(code).size(), 2);

    prompter().answers.enqueue(true); // the delete confirmation
    ASSERT_TRUE(kelas().remove()) << prompter().texts().join("|").toStdString();
    h = historyOf(code);
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0].kind, HistoryKind::Delete);
    EXPECT_EQ(count(Statement("SELECT COUNT(*) N FROM KELASHIST WHERE KELOMPOK IS NOT NULL")), 0)
        << "an ordinary store belongs to no batch";
    // A delete lists the values that were removed, with the after value left empty.
    EXPECT_TRUE(h[0].changes.contains(ColumnChange { "KODERUANG", "D-202", "" }));
}

// The history row belongs to the store's transaction, so a store refused by the clash check leaves
// the row count as it was.
TEST_F(ClassHistoryTest, ARefusedStoreWritesNoHistory)
{
    const int before = historyRows();
    NewClass clash;
    clash.kodeRuang = fx::kRoom; // taken on Senin 1-3
    clash.kodeHr = "1";
    clash.jam1 = "2";
    clash.jam2 = "3";
    startNew(clash);
    EXPECT_FALSE(kelas().post());
    kelas().cancel();
    EXPECT_EQ(historyRows(), before);
}

// Undo writes the old value back through the normal store. It therefore passes the same checks,
// and its own Change row, 7 → 2, becomes the newest.
TEST_F(ClassHistoryTest, UndoPutsTheValuesBackThroughTheStore)
{
    const QString kQuietClass = "2410000013"; // D-201, Selasa 5-6: nothing else then
    ASSERT_TRUE(goTo(kQuietClass));
    ASSERT_TRUE(kelas().edit());
    type("KODEHR", "7");
    ASSERT_TRUE(kelas().post()) << prompter().texts().join("|").toStdString();
    const HistoryEntry moved = historyOf(kQuietClass).first();
    ASSERT_TRUE(canRestore(moved));
    ASSERT_TRUE(restoreBefore(kelas(), moved)) << prompter().texts().join("|").toStdString();
    EXPECT_EQ(stored(kQuietClass, "KODEHR").toString(), "2");
    const QVector<HistoryEntry> h = historyOf(kQuietClass);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].changes, (QVector<ColumnChange> { { "KODEHR", "7", "2" } }));
}

// Undo goes through the clash checks. Here they refuse it, leave the form browsing and keep the
// moved value.
TEST_F(ClassHistoryTest, AnUndoThatWouldClashIsRefusedAndLeavesTheRow)
{
    // Move the class away, put another class where it was, then undo the move.
    ASSERT_TRUE(goTo(fx::kRoomClashClass));
    ASSERT_TRUE(kelas().edit());
    type("KODEHR", "7");
    ASSERT_TRUE(kelas().post()) << prompter().texts().join("|").toStdString();
    const HistoryEntry moved = historyOf(fx::kRoomClashClass).first();
    forget();
    // Putting the day back would clash with kRoomClashOther in the same room on Senin.
    ASSERT_FALSE(restoreBefore(kelas(), moved)); // kRoomClashOther shares the room on Senin
    EXPECT_EQ(prompter().kinds(), QStringList { "clash" });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Browse);
    EXPECT_EQ(stored(fx::kRoomClashClass, "KODEHR").toString(), "7");
}

TEST_F(ClassHistoryTest, ADeletedClassComesBackUnderANewCode)
{
    // Frees the slot the class is in, so bringing it back later does not clash.
    moveAway(fx::kRoomClashOther); // nothing else in its old slot
    // Reread so the form shows the moved row before it is deleted.
    ASSERT_TRUE(kelas().refresh());
    ASSERT_TRUE(goTo(fx::kRoomClashOther));
    prompter().answers.enqueue(true);
    ASSERT_TRUE(kelas().remove());
    const HistoryEntry deleted = historyOf(fx::kRoomClashOther).first();
    ASSERT_EQ(deleted.kind, HistoryKind::Delete);
    const int classes = classesOfTerm();
    // Undoing a delete inserts the class again under a code of its own, so the term has one class
    // more and the new code gets a New row.
    ASSERT_TRUE(restoreBefore(kelas(), deleted)) << prompter().texts().join("|").toStdString();
    EXPECT_EQ(classesOfTerm(), classes + 1);
    const QString code = kelas().text("KODEKLS");
    EXPECT_NE(code, fx::kRoomClashOther);
    EXPECT_EQ(stored(code, "KODERUANG").toString(), fx::kRoom);
    EXPECT_EQ(historyOf(code).first().kind, HistoryKind::New);
}

// A row written with a batch name reads back with that name in `batch`.
TEST_F(ClassHistoryTest, ARowOfABatchCarriesItsName)
{
    ASSERT_TRUE(writeHistory(page.dm, fx::kRoomClashClass, HistoryKind::New,
        { { "KODERUANG", "", fx::kRoom } }, QStringLiteral("salin-1")));
    EXPECT_EQ(historyOf(fx::kRoomClashClass).first().batch, "salin-1");
}

TEST_F(ClassHistoryTest, AnotherWorkstationsStoreIsNoticedOnce)
{
    // Starting point for noticing changes; the id is not negative.
    qint64 seen = newestHistoryId(db.db(), fx::kThnAjar, fx::kSmtAjar);
    ASSERT_GE(seen, 0);
    // Our own store is not another workstation's.
    ASSERT_TRUE(goTo(fx::kLecturerClashOther));
    ASSERT_TRUE(kelas().edit());
    type("KET", "sendiri");
    ASSERT_TRUE(kelas().post());
    // The last argument takes the newest id, so each call moves on from what the previous call
    // saw.
    EXPECT_EQ(classesChangedElsewhere(db.db(), fx::kThnAjar, fx::kSmtAjar, seen, &seen), 0);

    // A second editor session on the same database file.
    run(Statement(
        "INSERT INTO KELASHIST (KODEKLS, THNAJAR, SMTAJAR, WAKTU, USERID, KOMPUTER, SESI, JENIS, "
        "PERUBAHAN) VALUES (?, ?, ?, GETDATE(), 'ADMIN', 'lain', 'sesi-lain', 'UBAH', '[]')")
            .add(fx::kRoomClashClass)
            .add(fx::kThnAjar)
            .add(fx::kSmtAjar));
    // Counted once, and the second call finds nothing past the id the first call stored.
    EXPECT_EQ(classesChangedElsewhere(db.db(), fx::kThnAjar, fx::kSmtAjar, seen, &seen), 1);
    EXPECT_EQ(classesChangedElsewhere(db.db(), fx::kThnAjar, fx::kSmtAjar, seen, &seen), 0)
        << "seen once";
}

// An empty user and a null date put no limit on the term history; 50 caps the rows. Only this
// test's store by FAKD today is in the term, so a filter on another user or on yesterday finds
// none.
TEST_F(ClassHistoryTest, TheTermsLatestChangesByUserAndDay)
{
    ASSERT_TRUE(goTo("2410000013"));
    ASSERT_TRUE(kelas().edit());
    type("KET", "Lab");
    ASSERT_TRUE(kelas().post());
    const QDate today = QDate::currentDate();
    const struct
    {
        const char *user;
        QDate day;
        int rows;
    } cases[] = {
        { "", QDate(), 1 },
        { "FAKD", today, 1 },
        { "ADMIN", QDate(), 0 },
        { "", today.addDays(-1), 0 },
    };
    for (const auto &c : cases) {
        bool ok = false;
        const QVector<HistoryEntry> h
            = termHistory(db.db(), fx::kThnAjar, fx::kSmtAjar, c.user, c.day, 50, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(h.size(), c.rows) << c.user << " " << c.day.toString().toStdString();
    }
}

// Adding and removing a stored class's shared programmes writes a row each,
// with the programmes before and after.
TEST_F(ClassHistoryTest, SharedProgrammesOfAStoredClassAreInTheHistory)
{
    ASSERT_TRUE(goTo(fx::kSharedClass));
    QueryDataSet &shares = dm.qryKelasPst;
    // Loads the shared programmes of the current class before a row is added to the list.
    ASSERT_TRUE(dm.reloadSharedProgrammes());
    ASSERT_TRUE(shares.append());
    shares.setValue("KODEPST", "P0101"); // not yet shared with it
    ASSERT_TRUE(shares.post()) << prompter().texts().join("|").toStdString();
    QVector<HistoryEntry> h = historyOf(fx::kSharedClass);
    ASSERT_FALSE(h.isEmpty());
    // The shares are recorded under the pseudo-column KELASPST, with the programme as the before
    // or after value.
    EXPECT_EQ(h[0].changes, (QVector<ColumnChange> { { "KELASPST", "", "P0101" } }));
    ASSERT_TRUE(shares.locate("KODEPST", "P0101"));
    // Removing a share asks for confirmation first.
    prompter().answers.enqueue(true);
    ASSERT_TRUE(shares.remove()) << prompter().texts().join("|").toStdString();
    h = historyOf(fx::kSharedClass);
    EXPECT_EQ(h[0].changes, (QVector<ColumnChange> { { "KELASPST", "P0101", "" } }));
}

// A history line reads as the class form does: its captions, the day's name,
// the periods as clock times (the lists of the fixture), other values as stored.
TEST_F(ClassHistoryTest, ALineUsesTheFormsCaptionsDayNamesAndPeriodTimes)
{
    // The fixture's day and period lists, from which the history wording takes day names and clock
    // times.
    QueryDataSet days(&db.db(), "days"), periods(&db.db(), "periods");
    ASSERT_TRUE(OpenSQL(days, statements::days()));
    ASSERT_TRUE(OpenSQL(periods, statements::periods()));
    const HistoryWording wording = historyWording(days, periods);
    // Trimmed, because the expected line is built from the trimmed names.
    const QString senin = days.lookup("KODEHR", "1", "NAMAHR").toString().trimmed();
    const QString sabtu = days.lookup("KODEHR", "6", "NAMAHR").toString().trimmed();
    const QString start2 = periods.lookup("JAMKE", 2, "JAM1").toString();
    const QString end4 = periods.lookup("JAMKE", 4, "JAM2").toString();
    ASSERT_FALSE(senin.isEmpty() || sabtu.isEmpty() || start2.isEmpty() || end4.isEmpty());

    HistoryEntry e;
    e.when = "13/12/2026 09:15";
    e.who = "ADMIN";
    e.changes
        = { { "KODERUANG", "10.2C 01", "11.5A 02" }, { "KODEHR", "6", "1" }, { "JAM1", "", "2" },
              { "JAM2", "", "4" }, { "TAHUNMSK", "2025", "2026" }, { "XKOLOM", "a", "b" } };
    EXPECT_EQ(e.line(wording),
        QString("13/12/2026 09:15, ADMIN, UBAH Ruang: 10.2C 01 → 11.5A 02; Hari: %1 → %2; "
                "Jam dari:  → %3; Jam sampai:  → %4; Angkatan: 2025 → 2026; XKOLOM: a → b")
            .arg(sabtu, senin, start2, end4));
    // A Delete line still turns the day code into its name.
    e.kind = HistoryKind::Delete;
    EXPECT_TRUE(e.line(wording).contains(QString("Hari: %1;").arg(sabtu)))
        << e.line(wording).toStdString();
}
