// Rolling a term forward ("Salin Jadwal") on the small demo institution: the
// fixture term 2024/2025-1 is copied into 2025/2026-1, which holds no classes.
#include "schedule/RollForward.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/demo/DemoFixture.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassHistory.h"
#include "schedule/DataModule.h"
#include "schedule/RollForwardUndo.h"
#include "tests/support/ServerParser.h"
#include "tests/support/SmallFixture.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kidora;
using namespace kidora::test;
namespace fx = kidora::demo::fixture;

namespace {

// Every test copies into this year, semester 1, which starts with no classes.
const QString kTarget = QStringLiteral("2025/2026");

struct RollForwardTest : ::testing::Test
{
    // Runs before each test, and again for each case of RefusalsWriteNothing, to restore the ADMIN
    // session and the default plan from the fixture term to the target.
    void SetUp() override
    {
        // Each statement the database runs is appended to `seen`;
        // StatementsAreSetBasedAndParseInTheServerForm counts and parses them.
        db.db().setStatementObserver([this](const Statement &s) { seen << s; });
        logIn(QStringLiteral("ADMIN"), QStringLiteral("ZOB"), QString());
        plan.fromYear = QString::fromLatin1(fx::kThnAjar);
        plan.fromSemester = QString::fromLatin1(fx::kSmtAjar);
        plan.toYear = kTarget;
        plan.toSemester = QStringLiteral("1");
    }

    // Gives a writable session with both curricula editable and the fixture's first open term, so
    // only the planned change can cause a refusal. KodePst takes the group only for ZOB and is
    // empty for a faculty user.
    void logIn(const QString &user, const QString &group, const QString &faculty)
    {
        Session &s = dm.session();
        s.userCode = user;
        s.group = group;
        s.readOnly = false;
        s.firstOpenTerm = QString::fromLatin1(fx::kOpenTerm);
        s.curriculum2018Editable = true;
        s.curriculum2024Editable = true;
        dm.context().KodeFak = faculty;
        dm.context().KodePst = group == QLatin1String("ZOB") ? group : QString();
    }

    void exec(const QString &sql) { db.exec(sql); }
    // Binds :T only when the SQL uses it. It returns -1 when no row comes back, so a failed query
    // is not read as zero.
    int count(const QString &sql, const QString &term = kTarget)
    {
        QueryDataSet q(&db.db(), QStringLiteral("count"));
        Statement s(sql);
        if (sql.contains(QLatin1String(":T"))) s.bind(QStringLiteral("T"), term);
        EXPECT_TRUE(OpenSQL(q, s)) << sql.toStdString();
        return q.isEmpty() ? -1 : q.valueAt(0, QStringLiteral("N")).toInt();
    }
    int targetClasses()
    {
        return count(QStringLiteral("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = :T"));
    }
    // The copy of a source class, found by programme, course and class name.
    QVariantMap copyOf(const QString &source)
    {
        QueryDataSet q(&db.db(), QStringLiteral("copy"));
        EXPECT_TRUE(OpenSQL(q,
            Statement("SELECT c.* FROM KELAS c INNER JOIN KELAS s ON s.KODEKLS = :S"
                      " AND c.KODEPST = s.KODEPST AND c.KODEMK = s.KODEMK"
                      " AND c.NAMAKELAS = s.NAMAKELAS AND c.THNKUR = s.THNKUR"
                      " WHERE c.THNAJAR = :T")
                .bind("S", source)
                .bind("T", kTarget)));
        QVariantMap row;
        if (q.rowCount() == 1)
            for (const char *column : { "KODEKLS", "TAHUNMSK", "KODEDSN", "KODEDSN2", "KODERUANG",
                     "KODEHR", "JAM1", "JAM2", "SMTAJAR", "BUATUSER", "JMLMHS" })
                row[QLatin1String(column)] = q.valueAt(0, QLatin1String(column));
        return row;
    }
    QString messages() { return db.prompter().texts().join(QStringLiteral(" | ")); }

    // Declared before `dm`, which is built on `db.db()`; members are initialised in declaration
    // order.
    SmallFixture db;
    TdmData dm { db.db() };
    RollForwardPlan plan;
    QVector<Statement> seen;
};

} // namespace

// One programme copied under each option: what a copy keeps, and its shares.
TEST_F(RollForwardTest, CopiesAProgrammeUnderEachOption)
{
    struct Case
    {
        const char *name;
        const char *toYear;
        bool lecturers, rooms, daySlots, keepIntake;
        const char *intake, *lecturer, *room, *day;
    };
    // One case per option. For each one the expected intake, first lecturer, room and day of the
    // MT101 class C copy are given; an empty string is what `text` gives for a dropped value.
    const Case cases[] = {
        { "everything kept", "2025/2026", true, true, true, false, "2025", "1005", "AULA-1", "5" },
        { "two years on", "2026/2027", true, true, true, false, "2026", "1005", "AULA-1", "5" },
        { "intake kept", "2025/2026", true, true, true, true, "2024", "1005", "AULA-1", "5" },
        { "without lecturers", "2025/2026", false, true, true, false, "2025", "", "AULA-1", "5" },
        { "without rooms", "2025/2026", true, false, true, false, "2025", "1005", "", "5" },
        { "without day and periods", "2025/2026", true, true, false, false, "2025", "1005",
            "AULA-1", "" },
    };
    // Counted in the source year, before anything is copied.
    const int programmeClasses = count(
        QStringLiteral("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = '1' AND "
                       "KODEPST = 'D0101'"),
        plan.fromYear);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty target, because the target year changes between cases.
        // The target classes, their shares (codes beginning 25 or 26) and all history rows are
        // removed.
        exec(QStringLiteral("DELETE FROM KELAS WHERE THNAJAR >= '2025/2026'"));
        exec(QStringLiteral("DELETE FROM KELASPST WHERE KODEKLS LIKE '25%' OR KODEKLS LIKE '26%'"));
        exec(QStringLiteral("DELETE FROM KELASHIST"));
        plan.toYear = QString::fromLatin1(c.toYear);
        plan.programme = QString::fromLatin1(fx::kProgramme);
        plan.keepLecturers = c.lecturers;
        plan.keepRooms = c.rooms;
        plan.keepSlots = c.daySlots;
        plan.keepIntake = c.keepIntake;
        RollForwardSummary written;
        QString batch;
        // `batch` receives the identifier that groups this run's history rows; the undo test later
        // passes it back.
        ASSERT_TRUE(rollForward(dm, plan, &written, &batch)) << messages().toStdString();
        EXPECT_EQ(written.copied, programmeClasses);
        EXPECT_FALSE(batch.isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = :T AND "
                                       "KODEPST <> 'D0101'"),
                      plan.toYear),
            0);

        QueryDataSet q(&db.db(), QStringLiteral("copy"));
        ASSERT_TRUE(OpenSQL(q,
            Statement("SELECT * FROM KELAS WHERE THNAJAR = :T AND KODEPST = 'D0101'"
                      " AND KODEMK = 'MT101' AND NAMAKELAS = 'C'")
                .bind("T", plan.toYear)));
        ASSERT_EQ(q.rowCount(), 1);
        // The source intake 2024 is kept only with keepIntake. Otherwise the copy takes the first
        // year of its target: 2025 for 2025/2026, 2026 for 2026/2027.
        EXPECT_EQ(q.text("TAHUNMSK"), c.intake);
        EXPECT_EQ(q.text("KODEDSN"), c.lecturer);
        EXPECT_EQ(q.text("KODERUANG"), c.room);
        EXPECT_EQ(q.text("KODEHR"), c.day);
        EXPECT_EQ(q.text("JAM2"), c.daySlots ? "3" : "");
        EXPECT_EQ(q.text("SMTAJAR"), "1");
        EXPECT_EQ(q.text("BUATUSER"), "ADMIN");
        // The new code starts with the target year's two digits and the semester: 2025/2026
        // semester 1 gives "251".
        EXPECT_TRUE(q.text("KODEKLS").startsWith(QString(c.toYear).mid(2, 2) + "1"));
        // The shared programmes of kSharedClass go with its copy.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM KELASPST WHERE KODEKLS = '%1'")
                            .arg(q.text("KODEKLS"))),
            2);
        // One history row of the batch per copy, naming its source.
        const QVector<HistoryEntry> h = classHistory(db.db(), q.text("KODEKLS"));
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h[0].kind, HistoryKind::Copy);
        EXPECT_EQ(h[0].batch, batch);
        // The source class code is the `before` value of the copy's first history change.
        EXPECT_EQ(h[0].changes.value(0).before, fx::kSharedClass);
        // Each copied class gets exactly one SALIN row in the target year.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM KELASHIST WHERE THNAJAR = :T AND "
                                       "JENIS = 'SALIN'"),
                      plan.toYear),
            programmeClasses);
    }
}

// A room that is inactive or only in the old room list, and a lecturer no
// longer active, do not go with the copy; the preview counts and lists them.
TEST_F(RollForwardTest, DropsRoomsAndLecturersTheTargetCannotTake)
{
    // R-LAMA is active but dated 2008, so it exists only in the old room list. With the inactive
    // room and the inactive second lecturer set below, this gives two rooms and one lecturer that
    // the target cannot take.
    exec("INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, TAHUN, AKTIF) VALUES "
         "('D', 'R-LAMA', 'Ruang lama', '2008', 1)");
    exec(QStringLiteral("UPDATE KELAS SET KODERUANG = '%1' WHERE KODEKLS = '%2'")
             .arg(fx::kInactiveRoom, fx::kLecturerClashClass));
    exec(QStringLiteral("UPDATE KELAS SET KODERUANG = 'R-LAMA' WHERE KODEKLS = '%1'")
             .arg(fx::kOuterClass));
    exec(QStringLiteral("UPDATE KELAS SET KODEDSN2 = '%1' WHERE KODEKLS = '%2'")
             .arg(fx::kInactiveLecturer, fx::kRoomClashClass));
    RollForwardSummary preview;
    ASSERT_TRUE(previewRollForward(dm, plan, &preview)) << messages().toStdString();
    EXPECT_EQ(preview.roomsDropped, 2);
    EXPECT_EQ(preview.withoutLecturer, 1);
    EXPECT_EQ(preview.inactiveLecturers, QStringList { "1007 - Taufik Ramdani, M.T." });
    // A preview computes its counts without writing any class.
    EXPECT_EQ(targetClasses(), 0) << "the preview keeps nothing";

    RollForwardSummary written;
    // A null batch pointer is accepted when the caller does not need the batch.
    ASSERT_TRUE(rollForward(dm, plan, &written, nullptr)) << messages().toStdString();
    // A dropped room or lecturer is stored as NULL, not as empty text.
    EXPECT_TRUE(copyOf(fx::kLecturerClashClass).value("KODERUANG").isNull());
    EXPECT_TRUE(copyOf(fx::kOuterClass).value("KODERUANG").isNull());
    EXPECT_TRUE(copyOf(fx::kRoomClashClass).value("KODEDSN2").isNull());
    // Only the dropped slot is cleared; the class keeps its first lecturer and its active room.
    EXPECT_EQ(copyOf(fx::kRoomClashClass).value("KODEDSN").toString(), fx::kLecturer);
    EXPECT_EQ(copyOf(fx::kRoomClashClass).value("KODERUANG").toString(), fx::kRoom);
}

// A class the target already has, or one repeated in the source term, is
// never copied twice; a second roll-forward copies nothing.
TEST_F(RollForwardTest, NeverMakesADuplicate)
{
    // Puts a copy of the MT101 class A in the target ahead of time, with code 2510000007.
    exec("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEPST, KODEPSTK, KODEMK, THNKUR, "
         "NAMAKELAS, TAHUNMSK, KODEFAK) VALUES ('2510000007', '2025/2026', '1', 'D0101', '-', "
         "'MT101', '2024', 'A', '2025', 'D')");
    // Repeats the enrolled class in the source term under a new code. With N fixture classes the
    // source now holds N + 1 rows.
    exec(QStringLiteral("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODEPST, KODEMK, THNKUR, "
                        "NAMAKELAS, TAHUNMSK, KODEFAK, KODEPSTK) SELECT '2410000099', THNAJAR, "
                        "SMTAJAR, KODEPST, KODEMK, THNKUR, NAMAKELAS, TAHUNMSK, KODEFAK, KODEPSTK "
                        "FROM KELAS WHERE "
                        "KODEKLS = '%1'")
             .arg(fx::kEnrolledClass));
    RollForwardSummary first;
    ASSERT_TRUE(rollForward(dm, plan, &first, nullptr)) << messages().toStdString();
    // The copy already in the target and the repeated source class are skipped: N + 1 - 2 = N - 1
    // copied.
    EXPECT_EQ(first.duplicates, 2);
    EXPECT_EQ(first.copied, fx::kFixtureTermClasses - 1);
    // Numbering continues after the highest code already in the target, 2510000007.
    EXPECT_EQ(first.firstCode, "2510000008") << "numbered on from the target's next number";
    // No two target classes share programme, course, curriculum, class name and intake.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM (SELECT KODEPST, KODEMK, THNKUR, "
                                   "NAMAKELAS, TAHUNMSK FROM KELAS WHERE THNAJAR = :T GROUP BY "
                                   "KODEPST, KODEPSTK, KODEMK, THNKUR, NAMAKELAS, TAHUNMSK HAVING "
                                   "COUNT(*) > 1) x")),
        0);

    RollForwardSummary again;
    ASSERT_TRUE(rollForward(dm, plan, &again, nullptr));
    EXPECT_EQ(again.copied, 0);
    // On the second run the target holds all N distinct classes, so every one of the N + 1 source
    // rows is a duplicate.
    EXPECT_EQ(again.duplicates, fx::kFixtureTermClasses + 1);
}

// The preview says what the write then does, and its clashes are those
// "Cek Bentrok" finds on the result.
TEST_F(RollForwardTest, ThePreviewEqualsTheWriteAndItsClashesTheTermsCheck)
{
    // The history count before the preview; the preview must not add to it.
    const int history = count(QStringLiteral("SELECT COUNT(*) N FROM KELASHIST"));
    RollForwardSummary preview;
    ASSERT_TRUE(previewRollForward(dm, plan, &preview)) << messages().toStdString();
    EXPECT_EQ(targetClasses(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM KELASHIST")), history);
    EXPECT_FALSE(preview.clashes.isEmpty()) << "the fixture's clashes come along";

    RollForwardSummary written;
    ASSERT_TRUE(rollForward(dm, plan, &written, nullptr)) << messages().toStdString();
    EXPECT_EQ(written.copied, preview.copied);
    EXPECT_EQ(written.duplicates, preview.duplicates);
    EXPECT_EQ(written.roomsDropped, preview.roomsDropped);
    EXPECT_EQ(written.firstCode, preview.firstCode);
    EXPECT_EQ(written.lastCode, preview.lastCode);
    EXPECT_EQ(targetClasses(), preview.copied);

    bool ok = false;
    // The clashes are compared position by position, so both lists must come in the same order.
    const QVector<TermClash> found = findTermClashes(db.db(), kTarget, "1", nullptr, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(found.size(), preview.clashes.size());
    for (int i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].kind, preview.clashes[i].kind);
        EXPECT_EQ(found[i].codeA, preview.clashes[i].codeA);
        EXPECT_EQ(found[i].codeB, preview.clashes[i].codeB);
        EXPECT_EQ(found[i].what, preview.clashes[i].what);
    }
}

// A faculty user copies the faculty's classes, leaving the general courses to
// their coordinators.
TEST_F(RollForwardTest, AFacultyUserCopiesTheFacultysOwnClasses)
{
    // Logs in as a user of faculty D, with the faculty as both group and faculty.
    logIn(QStringLiteral("FAKD"), QString::fromLatin1(fx::kFaculty),
        QString::fromLatin1(fx::kFaculty));
    RollForwardSummary written;
    ASSERT_TRUE(rollForward(dm, plan, &written, nullptr)) << messages().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = :T AND "
                                   "KODEFAK <> 'D'")),
        0);
    // The general course class belongs to faculty D but is not copied; the count below subtracts
    // it.
    EXPECT_TRUE(copyOf(fx::kGeneralCourseClass).isEmpty());
    EXPECT_FALSE(copyOf(fx::kNotGeneralClass).isEmpty());
    EXPECT_EQ(written.copied,
        count(QStringLiteral("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = '1' "
                             "AND KODEFAK = 'D'"),
            plan.fromYear)
            - 1);
}

// The refusals hold below the widgets: nothing is previewed or written.
TEST_F(RollForwardTest, RefusalsWriteNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(RollForwardTest &)> set;
        QString message;
    };
    // Each case changes one thing from the SetUp state and names the message expected from both
    // calls.
    const Case cases[] = {
        { "read-only user", [](RollForwardTest &t) { t.dm.session().readOnly = true; },
            classChangeRefusal() },
        { "closed target term",
            [](RollForwardTest &t) { t.dm.session().firstOpenTerm = QStringLiteral("20261"); },
            classChangeRefusal() },
        { "curriculum not open",
            [](RollForwardTest &t) {
                t.dm.session().curriculum2018Editable = false;
                t.dm.session().curriculum2024Editable = false;
            },
            classChangeRefusal() },
        { "same term",
            [](RollForwardTest &t) { t.plan.toYear = QString::fromLatin1(fx::kThnAjar); },
            QStringLiteral("Tahun-Smt asal dan tujuan sama.") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the session and plan that the previous case changed.
        SetUp();
        c.set(*this);
        // Cleared so that only this case's two messages, one from the preview and one from the
        // write, are compared.
        db.prompter().messages.clear();
        RollForwardSummary summary;
        EXPECT_FALSE(previewRollForward(dm, plan, &summary));
        EXPECT_FALSE(rollForward(dm, plan, &summary, nullptr));
        EXPECT_EQ(db.prompter().texts(), QStringList({ c.message, c.message }));
        EXPECT_EQ(targetClasses(), 0);
    }
}

// A statement that fails half-way leaves nothing behind, and is told and logged.
TEST_F(RollForwardTest, AFailureLeavesNothing)
{
    // Renaming the history table makes the history INSERT fail after the class rows are written.
    // The empty target then shows that the class and share writes were rolled back too.
    exec("ALTER TABLE KELASHIST RENAME TO KELASHIST_LAIN");
    RollForwardSummary written;
    EXPECT_FALSE(rollForward(dm, plan, &written, nullptr));
    // The first message the prompter received is of kind "error".
    EXPECT_EQ(db.prompter().kinds().value(0), "error") << messages().toStdString();
    EXPECT_EQ(targetClasses(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM KELASPST WHERE KODEKLS LIKE '25%'")), 0);
    QFile log(db.errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The failing statement's text appears in the error log.
    EXPECT_TRUE(log.readAll().contains("INSERT INTO KELASHIST"));
}

// "Batalkan Salin" removes the copies nobody changed since, with their shares,
// and leaves and lists the changed ones.
TEST_F(RollForwardTest, UndoRemovesOnlyUnchangedCopies)
{
    plan.programme = QString::fromLatin1(fx::kProgramme);
    RollForwardSummary written;
    QString batch;
    ASSERT_TRUE(rollForward(dm, plan, &written, &batch)) << messages().toStdString();
    // Three copies are watched: one that gets a change history row, one that receives students,
    // and the shared class whose KELASPST shares must go with it.
    const QString stored = copyOf(fx::kRoomClashClass).value("KODEKLS").toString();
    const QString placed = copyOf(fx::kEnrolledClass).value("KODEKLS").toString();
    const QString shared = copyOf(fx::kSharedClass).value("KODEKLS").toString();
    // A store of one copy writes an ordinary history row; students are placed in another.
    dm.context().ThnAjar = kTarget;
    dm.context().SmtAjar = QStringLiteral("1");
    ASSERT_TRUE(writeHistory(dm, stored, HistoryKind::Change, { { "KET", "", "Lab" } }));
    // Moves the source class's student enrolments onto its copy.
    exec(QStringLiteral("UPDATE SM06_STUDENT_COURSE SET KODEKLS = '%1' WHERE KODEKLS = '%2'")
             .arg(placed, fx::kEnrolledClass));

    // Another user of a faculty may not undo ADMIN's batch.
    logIn(QStringLiteral("FAKD"), QString::fromLatin1(fx::kFaculty),
        QString::fromLatin1(fx::kFaculty));
    RollForwardUndo undo;
    // The faculty user's undo fails and deletes nothing.
    EXPECT_FALSE(undoRollForward(dm, batch, &undo));
    EXPECT_EQ(targetClasses(), written.copied);

    logIn(QStringLiteral("ADMIN"), QStringLiteral("ZOB"), QString());
    ASSERT_TRUE(undoRollForward(dm, batch, &undo)) << messages().toStdString();
    // Every copy except the changed one and the one holding students is deleted.
    EXPECT_EQ(undo.deleted, written.copied - 2);
    // Sorted before the comparison, since the expected list is built in a different order.
    QStringList left { stored, placed };
    left.sort();
    EXPECT_EQ(undo.left, left);
    EXPECT_EQ(targetClasses(), 2);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) N FROM KELASPST WHERE KODEKLS = '%1'").arg(shared)),
        0);
    // Each deleted copy gets one HAPUS row under the same batch.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) N FROM KELASHIST WHERE JENIS = 'HAPUS' AND "
                                   "KELOMPOK = '%1'")
                        .arg(batch)),
        undo.deleted);

    RollForwardUndo again;
    // Repeating the undo deletes nothing and lists the same two copies again.
    ASSERT_TRUE(undoRollForward(dm, batch, &again));
    EXPECT_EQ(again.deleted, 0);
    EXPECT_EQ(again.left, left);
}

// The same statements whatever the count: one programme or the whole term.
// Their server form parses and is free of SQLite-only syntax.
TEST_F(RollForwardTest, StatementsAreSetBasedAndParseInTheServerForm)
{
    plan.programme = QString::fromLatin1(fx::kProgramme);
    RollForwardSummary summary;
    QString batch;
    ASSERT_TRUE(previewRollForward(dm, plan, &summary));
    ASSERT_TRUE(rollForward(dm, plan, &summary, &batch));
    // The number of statements for one programme: the preview plus the write, counted before the
    // undo.
    const int oneProgramme = seen.size();
    RollForwardUndo undo;
    ASSERT_TRUE(undoRollForward(dm, batch, &undo));
    QStringList texts;
    for (const Statement &s : qAsConst(seen))
        texts << s.text;

    // Clearing the programme rolls the whole term forward; the target still holds the two copies
    // the undo left.
    plan.programme.clear();
    seen.clear();
    ASSERT_TRUE(previewRollForward(dm, plan, &summary));
    ASSERT_TRUE(rollForward(dm, plan, &summary, &batch));
    // An equal statement count for the whole term shows that the number of statements does not
    // grow with the number of classes.
    EXPECT_EQ(seen.size(), oneProgramme) << "statements for " << summary.copied << " classes";
    for (const Statement &s : qAsConst(seen))
        texts << s.text;

    const QString missing = serverParserMissing();
    // The server-form parse needs an external parser; without it the test stops here, after the
    // count checks have already run.
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    // The same statements repeat across runs, so each text is parsed once.
    texts.removeDuplicates();
    // The embedded database's own transaction statements are not sent to the server.
    texts = texts.filter(QRegularExpression(QStringLiteral("^(?!BEGIN|COMMIT|ROLLBACK)")));
    const ParseRun run = parseServerStatements(texts);
    // A zero exit code means every statement parsed; otherwise the parser output is shown.
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}
