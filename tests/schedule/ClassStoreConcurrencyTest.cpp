/*
 * Runs two workstations against one database file, each with its own Database connection and
 * ClassPage on the same term and user. save->beforeLock lets a test make the second workstation
 * post, or store through a lambda, after our checks passed and before our store takes the lock.
 * The tests then check that clashes, row codes, rejected writes and rows changed or deleted
 * elsewhere are settled under the lock. LockWatchingPrompter counts messages shown while a
 * transaction was open, and every test expects that count to be zero.
 */
#include "tests/schedule/ClassRulesFixture.h"

using namespace kidora;
using namespace kidora::test;

namespace {

// Records, with each message, whether the store lock was held when it was shown.
class LockWatchingPrompter : public RecordingPrompter
{
public:
    // db_ is a reference, so the database must outlive this prompter; the fixture builds it from
    // db.db().
    explicit LockWatchingPrompter(Database &db)
        : db_(db)
    { }
    void error(const QString &text, const QString &caption) override
    {
        watch();
        RecordingPrompter::error(text, caption);
    }
    void warning(const QString &text) override
    {
        watch();
        RecordingPrompter::warning(text);
    }
    void info(const QString &text) override
    {
        watch();
        RecordingPrompter::info(text);
    }
    bool ask(const QString &text) override
    {
        watch();
        return RecordingPrompter::ask(text);
    }
    bool confirmWarning(const QString &text) override
    {
        watch();
        return RecordingPrompter::confirmWarning(text);
    }
    void clashReport(const QString &text) override
    {
        watch();
        RecordingPrompter::clashReport(text);
    }
    // Counts messages shown while the store transaction was open; tests expect 0, meaning every
    // message came after the lock was released.
    int shownUnderLock = 0;

private:
    // An open transaction on this connection is taken as the store lock being held.
    void watch() { shownUnderLock += db_.inTransaction() ? 1 : 0; }
    Database &db_;
};

} // namespace

// The fixture's workstation and a second one on its own connection to the
// same database file, on the same term with the same user.
struct ClassStoreConcurrencyTest : ClassRulesFixture
{
    // The second Database opens the fixture's own file under another workstation name, with its
    // own prompter. Its page copies our context and session, so both pages work on the same term
    // with the same user.
    void SetUp() override
    {
        ClassRulesFixture::SetUp();
        // Our prompter is swapped for the watching one; TearDown puts the fixture's prompter back
        // before the fixture tears down.
        db.db().setPrompter(&watching);
        ConnectionSettings settings;
        settings.sqliteFile = db.file();
        otherDb = std::make_unique<Database>(settings, QStringLiteral("workstation2"));
        otherDb->setPrompter(&otherPrompter);
        QString error;
        ASSERT_TRUE(otherDb->open(&error)) << error.toStdString();
        other = std::make_unique<ClassPage>(*otherDb);
        other->dm.context() = dm.context();
        other->dm.session() = dm.session();
        other->open(view.curriculum);
    }
    void TearDown() override
    {
        // The page goes first, then the database it was built on.
        other.reset();
        otherDb.reset();
        db.db().setPrompter(&db.prompter());
        ClassRulesFixture::TearDown();
    }
    QueryDataSet &otherKelas() { return other->dm.qryKelas; }
    // Counts the fixture term's classes in one room, day and start period, which is how a clash
    // slot is counted here.
    int classesIn(const QString &room, const QString &day, const QString &jam1)
    {
        return count(
            Statement("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S AND "
                      "KODERUANG = :R AND KODEHR = :H AND JAM1 = :J")
                .bind("T", fx::kThnAjar)
                .bind("S", fx::kSmtAjar)
                .bind("R", room)
                .bind("H", day)
                .bind("J", jam1));
    }

    // Declared after the fixture base is built, so db.db() already exists when the reference is
    // bound.
    LockWatchingPrompter watching { db.db() };
    RecordingPrompter otherPrompter;
    std::unique_ptr<Database> otherDb;
    std::unique_ptr<ClassPage> other;
};

TEST_F(ClassStoreConcurrencyTest, ClashingClassesStoredAtOnceOnlyOneIsStored)
{
    // Both workstations put a class in D-201 on Jumat 9-10; each passed its
    // checks before the other stored.
    startNew();
    NewClass theirs;
    theirs.namaKelas = "Y";
    theirs.kodeDsn = "1006";
    other->startNew(theirs);
    bool theyStored = false;
    // Their post runs after our checks passed and before our lock, so both rows passed their
    // checks against the same data.
    save->beforeLock = [&] { theyStored = otherKelas().post(); };

    EXPECT_FALSE(kelas().post());
    EXPECT_TRUE(theyStored) << otherPrompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(otherPrompter.messages.isEmpty());

    // The room check ran again under the lock, found their class and stored nothing.
    ASSERT_EQ(watching.kinds(), QStringList { "clash" });
    const QString report = watching.messages[0].text;
    EXPECT_TRUE(report.startsWith("RUANGAN SUDAH DIKIDORAKAN!\r\n")) << report.toStdString();
    EXPECT_TRUE(report.endsWith(
        "     Kelas = Y\r\n-> Ruang = D-201 - Ruang Kuliah D-201 ; Gedung FPMIPA B ; "
        "Lt. 2\r\n-> Hari = Jumat\r\n-> Jam = 14:40 - 16:20"))
        << report.toStdString();
    // The clash report from the repeated room check is shown only after the lock is released.
    EXPECT_EQ(watching.shownUnderLock, 0);
    EXPECT_EQ(classesIn("D-201", "5", "9"), 1);
    EXPECT_EQ(stored(otherKelas().text("KODEKLS"), "NAMAKELAS").toString(), "Y");
    // The refused row stays in Insert with no code taken, and the transaction is closed.
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
    EXPECT_TRUE(kelas().text("KODEKLS").isEmpty());
    EXPECT_FALSE(db.db().inTransaction());

    // Their class moved away, ours can be stored on a second try.
    moveAway(otherKelas().text("KODEKLS"));
    // The hook is cleared so the retry stores with no second workstation in between.
    save->beforeLock = nullptr;
    forget();
    EXPECT_TRUE(kelas().post()) << watching.texts().join(" | ").toStdString();
    EXPECT_EQ(classesIn("D-201", "5", "9"), 1);
}

// They store first and take code 27. Ours still gets 28, because the next code is read under the
// lock rather than before it.
TEST_F(ClassStoreConcurrencyTest, TwoNewClassesOfOneTermGetDifferentCodes)
{
    startNew();
    NewClass theirs;
    theirs.namaKelas = "Y";
    theirs.kodeDsn = "1006";
    theirs.kodeRuang = "D-202";
    other->startNew(theirs);
    save->beforeLock = [&] { EXPECT_TRUE(otherKelas().post()); };

    ASSERT_TRUE(kelas().post()) << watching.texts().join(" | ").toStdString();
    EXPECT_EQ(otherKelas().text("KODEKLS"), "2410000027");
    EXPECT_EQ(kelas().text("KODEKLS"), "2410000028");
    EXPECT_EQ(stored("2410000027", "NAMAKELAS").toString(), "Y");
    EXPECT_EQ(stored("2410000028", "NAMAKELAS").toString(), "Z");
    EXPECT_EQ(classesOfTerm(), fx::kFixtureTermClasses + 2);
}

TEST_F(ClassStoreConcurrencyTest, RejectedWriteIsReportedAfterTheLockAndWritesNothing)
{
    // The trigger rejects any insert of class X with its own text, so the store's write fails
    // after the checks passed.
    run(Statement("CREATE TRIGGER TOLAK_KELAS BEFORE INSERT ON KELAS WHEN NEW.NAMAKELAS = 'X' "
                  "BEGIN SELECT RAISE(ABORT, 'Kelas X ditolak'); END"));
    NewClass v;
    v.namaKelas = "X";
    startNew(v);
    EXPECT_FALSE(kelas().post());
    ASSERT_EQ(watching.kinds(), QStringList { "error" });
    EXPECT_TRUE(watching.messages[0].text.contains("Kelas X ditolak"))
        << watching.texts()[0].toStdString();
    // The error carrying the trigger text is shown after the lock, the row stays in Insert and
    // nothing is stored.
    EXPECT_EQ(watching.shownUnderLock, 0);
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
    EXPECT_EQ(classesOfTerm(), fx::kFixtureTermClasses);
    EXPECT_FALSE(db.db().inTransaction());
    // The lock is free again: the other workstation stores at once.
    NewClass theirs;
    theirs.namaKelas = "Y";
    theirs.kodeRuang = "D-202";
    theirs.kodeDsn = "1006";
    other->startNew(theirs);
    EXPECT_TRUE(otherKelas().post()) << otherPrompter.texts().join(" | ").toStdString();
}

// Two timings: their change is stored either before our post or between our checks and our lock.
// Each round first puts the room back to D-202 with no remark and refreshes both pages.
TEST_F(ClassStoreConcurrencyTest, RowChangedElsewhereIsRefusedAndRebased)
{
    // Class 2410000023: D0201 / 2024 / B, FI201, lecturer 1006, D-202, Senin 1-3.
    const QString code = QStringLiteral("2410000023");
    const struct
    {
        const char *label;
        bool beforeLock; // they store between our checks and our lock, else before our store
    } timings[]
        = { { "between edit and post", false }, { "between the checks and the lock", true } };
    for (const auto &t : timings) {
        forget();
        watching.clear();
        otherPrompter.clear();
        run(Statement("UPDATE KELAS SET KODERUANG = 'D-202', KET = NULL WHERE KODEKLS = :K")
                .bind("K", code));
        ASSERT_TRUE(kelas().refresh());
        ASSERT_TRUE(other->dm.qryKelas.refresh());
        ASSERT_TRUE(goTo(code));
        ASSERT_TRUE(kelas().edit());
        type("KET", "Kelas kami");
        type("NAMAKELAS", "C");

        auto theirChange = [&] {
            ASSERT_TRUE(otherKelas().locate("KODEKLS", code));
            ASSERT_TRUE(otherKelas().edit());
            other->type("KODERUANG", "D-201");
            other->type("KET", "Kelas mereka");
            EXPECT_TRUE(otherKelas().post()) << otherPrompter.texts().join(" | ").toStdString();
        };
        if (t.beforeLock)
            save->beforeLock = theirChange;
        else
            theirChange();

        // Our post is refused with the changed-elsewhere warning, and nothing of ours is written.
        EXPECT_FALSE(kelas().post()) << t.label;
        save->beforeLock = nullptr;
        EXPECT_EQ(watching.kinds(), QStringList { "warning" }) << t.label;
        EXPECT_EQ(watching.texts(), QStringList { ClassSave::changedElsewhereMessage() })
            << t.label;
        EXPECT_EQ(watching.shownUnderLock, 0);
        // Nothing of ours was written ...
        EXPECT_EQ(stored(code, "KET").toString(), "Kelas mereka") << t.label;
        EXPECT_EQ(stored(code, "NAMAKELAS").toString(), "B") << t.label;
        // ... our changes stay in the row, the rest is theirs now.
        EXPECT_EQ(kelas().state(), QueryDataSet::State::Edit) << t.label;
        EXPECT_EQ(kelas().text("KET"), "Kelas kami") << t.label;
        EXPECT_EQ(kelas().text("NAMAKELAS"), "C") << t.label;
        EXPECT_EQ(kelas().text("KODERUANG"), "D-201") << t.label;

        // Stored again, it goes through with both changes.
        watching.clear();
        // The rebased row keeps our remark and class name over their room, so a second post stores
        // all three.
        EXPECT_TRUE(kelas().post())
            << t.label << ": " << watching.texts().join(" | ").toStdString();
        EXPECT_EQ(stored(code, "KET").toString(), "Kelas kami") << t.label;
        EXPECT_EQ(stored(code, "NAMAKELAS").toString(), "C") << t.label;
        EXPECT_EQ(stored(code, "KODERUANG").toString(), "D-201") << t.label;
        // The class name goes back to B for the next timing.
        run(Statement("UPDATE KELAS SET NAMAKELAS = 'B' WHERE KODEKLS = :K").bind("K", code));
    }
}

TEST_F(ClassStoreConcurrencyTest, RowDeletedElsewhereIsRefusedWithItsMessage)
{
    const QString code = QStringLiteral("2410000023");
    ASSERT_TRUE(goTo(code));
    ASSERT_TRUE(kelas().edit());
    type("KET", "Kelas kami");
    ASSERT_TRUE(otherKelas().locate("KODEKLS", code));
    // The queued true answers the other page's delete confirmation.
    otherPrompter.answers.enqueue(true);
    ASSERT_TRUE(otherKelas().remove());

    // Our edit of a row deleted elsewhere is refused with its own warning, and the row stays in
    // Edit until it is cancelled.
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(watching.kinds(), QStringList { "warning" });
    EXPECT_EQ(watching.texts(), QStringList { ClassSave::deletedElsewhereMessage() });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Edit);
    EXPECT_FALSE(exists(code));
    kelas().cancel();
}
