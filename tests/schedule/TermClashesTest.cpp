// The whole-term clash list against a plain re-computation of the same rules
// over the term's rows, and the planted clashes of the small institution.
#include "schedule/TermClashes.h"
#include "db/demo/DemoFixture.h"
#include "tests/support/ServerParser.h"
#include "tests/support/SmallFixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace kidora;
using namespace kidora::test;
namespace fx = kidora::demo::fixture;

namespace {

using Pair = std::tuple<int, QString, QString>; // kind, lower code, higher code

// One class of the term as the brute-force check sees it: the fields compared by the three clash
// kinds, the inclusive period span, and the lecturer codes of the filled slots.
struct Row
{
    QString code, room, day, programme, concentration, intake, className;
    // Read with toInt, so a missing period becomes 0.
    int jam1 = 0, jam2 = 0;
    QStringList lecturers;
};

// Every clash of the term by brute force over all pairs of rows.
std::set<Pair> computedPairs(Database &db)
{
    QSqlQuery q = db.makeQuery();
    QString error;
    // Reads KELAS directly, not through the code under test. Columns 5 to 8 are the four lecturer
    // slots and 9 to 12 the group fields. On failure the error text is reported and the loop below
    // sees no rows.
    EXPECT_TRUE(db.run(q,
        Statement("SELECT KODEKLS, KODERUANG, KODEHR, JAM1, JAM2, KODEDSN, KODEDSN2, KODEDSN3, "
                  "KODEDSN4, KODEPST, KODEPSTK, TAHUNMSK, NAMAKELAS FROM KELAS "
                  "WHERE THNAJAR = '2024/2025' AND SMTAJAR = '1'"),
        &error))
        << error.toStdString();
    QVector<Row> rows;
    while (q.next()) {
        // The braces follow the field order: text from columns 0, 1, 2, 9, 10, 11 and 12, then
        // periods from 3 and 4, with the lecturers filled in just after.
        Row r { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(9).toString(), q.value(10).toString(), q.value(11).toString(),
            q.value(12).toString(), q.value(3).toInt(), q.value(4).toInt(), {} };
        // Only filled slots count, so two classes with empty slots never make a lecturer clash.
        for (int slot = 5; slot <= 8; ++slot)
            if (!q.value(slot).toString().isEmpty()) r.lecturers << q.value(slot).toString();
        rows << r;
    }
    // The set keeps each tuple once. A class sharing two lecturers with another inserts the same
    // Lecturer tuple twice but counts as one clash.
    std::set<Pair> pairs;
    for (const Row &a : rows)
        for (const Row &b : rows) {
            // Each unordered pair is taken once, lower code first as Pair expects, and a row never
            // pairs with itself. Overlap is inclusive: periods 1-3 and 3-5 overlap, since neither
            // 1 > 5 nor 3 > 3 holds.
            if (!(a.code < b.code) || a.day != b.day || a.jam1 > b.jam2 || b.jam1 > a.jam2)
                continue;
            // A room clash needs a room code; two classes without a room never clash.
            if (!a.room.isEmpty() && a.room == b.room)
                pairs.insert({ int(TermClashKind::Room), a.code, b.code });
            for (const QString &lecturer : a.lecturers)
                if (b.lecturers.contains(lecturer))
                    pairs.insert({ int(TermClashKind::Lecturer), a.code, b.code });
            // A group clash needs the same non-empty programme and equal concentration, intake and
            // class name; two empty concentrations count as equal.
            if (!a.programme.isEmpty() && a.programme == b.programme
                && a.concentration == b.concentration && a.intake == b.intake
                && a.className == b.className)
                pairs.insert({ int(TermClashKind::Group), a.code, b.code });
        }
    return pairs;
}

} // namespace

TEST(TermClashesTest, EveryClashOfTheTermOnceAndNothingElse)
{
    SmallFixture f;
    // A lecturer in the fourth slot of one class and the second of another,
    // and a class sharing two lecturers with another (still one clash).
    f.exec("UPDATE KELAS SET KODEDSN4 = '1002' WHERE KODEKLS = '2410000012'"); // Senin 5-7
    f.exec("UPDATE KELAS SET KODEDSN2 = '1002', KODEDSN3 = '1001' WHERE KODEKLS = '2410000018'");
    bool ok = false;
    const QVector<TermClash> found = findTermClashes(f.db(), "2024/2025", "1", nullptr, &ok);
    ASSERT_TRUE(ok) << f.prompter().texts().join("|").toStdString();
    std::set<Pair> listed;
    // A false second means the function listed the same kind and pair twice.
    for (const TermClash &c : found)
        EXPECT_TRUE(listed.insert({ int(c.kind), c.codeA, c.codeB }).second)
            << "listed twice: " << c.codeA.toStdString() << " " << c.codeB.toStdString();
    // The whole sets are compared, so a clash the function misses and one it invents both fail.
    EXPECT_EQ(listed, computedPairs(f.db()));

    // The planted pairs keep the test from passing when both sides agree on an empty or wrong set.
    const std::set<Pair> planted {
        { int(TermClashKind::Room), fx::kRoomClashClass, fx::kRoomClashOther },
        { int(TermClashKind::Room), fx::kOuterClass, fx::kInnerClass }, // one inside the other
        { int(TermClashKind::Lecturer), fx::kLecturerClashClass, fx::kLecturerClashOther },
        { int(TermClashKind::Lecturer), "2410000012", "2410000018" }, // slots 4 and 2/3
        { int(TermClashKind::Group), fx::kGroupClashClass, fx::kGroupClashOther },
    };
    for (const Pair &p : planted)
        EXPECT_TRUE(listed.count(p))
            << std::get<1>(p).toStdString() << " " << std::get<2>(p).toStdString();
}

TEST(TermClashesTest, APairShowsBothClassesAndWhatTheyShare)
{
    SmallFixture f;
    const QVector<TermClash> found = findTermClashes(f.db(), "2024/2025", "1");
    const auto room = std::find_if(found.begin(), found.end(), [](const TermClash &c) {
        return c.kind == TermClashKind::Room && c.codeA == fx::kRoomClashClass;
    });
    ASSERT_NE(room, found.end());
    EXPECT_EQ(room->what, fx::kRoom);
    EXPECT_EQ(room->day, "Senin");
    // The pair 1-3 and 3-5 shares only period 3, the edge of the inclusive overlap.
    EXPECT_EQ(room->periodsA, "1-3");
    EXPECT_EQ(room->periodsB, "3-5");
    EXPECT_FALSE(room->descriptionA.isEmpty());
    EXPECT_TRUE(room->descriptionB.contains("(A)")) << room->descriptionB.toStdString();
}

TEST(TermClashesTest, ScopeKeepsPairsWithOneClassInIt)
{
    SmallFixture f;
    // Scope holds only the second class of the planted room pair, so the pair must still come back
    // through that class.
    const QSet<QString> scope { fx::kRoomClashOther };
    const QVector<TermClash> found = findTermClashes(f.db(), "2024/2025", "1", &scope);
    ASSERT_FALSE(found.isEmpty());
    // Every pair kept must have the scoped class on one side.
    for (const TermClash &c : found)
        EXPECT_TRUE(c.codeA == fx::kRoomClashOther || c.codeB == fx::kRoomClashOther);
}

TEST(TermClashesTest, AFailingStatementIsReportedAndSaysIncomplete)
{
    SmallFixture f;
    // Without the view, a statement of the search fails: the result is empty, ok turns false and
    // exactly one error is shown.
    f.exec("DROP VIEW V_KELAS");
    bool ok = true;
    EXPECT_TRUE(findTermClashes(f.db(), "2024/2025", "1", nullptr, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.prompter().kinds(), QStringList { "error" });
}

TEST(TermClashesTest, StatementsParseAsTransactSql)
{
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    QStringList texts;
    // Student is parsed here too, though computedPairs models only the other three kinds.
    for (TermClashKind kind : { TermClashKind::Room, TermClashKind::Lecturer, TermClashKind::Group,
             TermClashKind::Student })
        texts << termClashStatement(kind, "2024/2025", "1").text;
    const ParseRun run = parseServerStatements(texts);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}
