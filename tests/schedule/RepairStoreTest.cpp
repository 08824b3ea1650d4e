// The repair proposal on the small demo institution: read from the database,
// solved, applied in one transaction and undone as one unit. Whether clashes
// are left is asked of the whole-term clash statements, not of the solver.
#include "schedule/RepairStore.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/demo/DemoFixture.h"
#include "schedule/DataModule.h"
#include "schedule/TermClashes.h"
#include "tests/support/SmallFixture.h"

#include <gtest/gtest.h>

using namespace kidora;
using namespace kidora::test;
namespace fx = kidora::demo::fixture;

namespace {

// Each test works as an administrator scoped to the whole institution in the fixture term. Rooms,
// days and periods are opened once in SetUp because loadProblem reads them as given.
struct RepairStoreTest : ::testing::Test
{
    void SetUp() override
    {
        Session &s = dm.session();
        s.userCode = QStringLiteral("ADMIN");
        s.group = QStringLiteral("ZOB");
        dm.context().ThnAjar = fx::kThnAjar;
        dm.context().SmtAjar = fx::kSmtAjar;
        dm.context().KodePst = QStringLiteral("ZOB");
        // Without this permission applyMoves refuses, as the last test shows.
        dm.setClassEditAllowed(true);
        // Only rooms of the 2023 set are offered to the solver, which is the room set of the
        // fixture's academic year.
        ASSERT_TRUE(OpenSQL(
            rooms, Statement("SELECT * FROM RUANGAN WHERE TAHUN = '2023' ORDER BY KODERUANG")));
        ASSERT_TRUE(OpenSQL(days, Statement("SELECT * FROM HARINAMA ORDER BY KODEHR")));
        ASSERT_TRUE(
            OpenSQL(periods, Statement("SELECT * FROM HARIJAMTDET ORDER BY KODEHJT, JAMKE")));
    }

    // Builds a Problem from the database, optionally limited to a scope and with pinned classes
    // kept in place, then solves it with default options. A failed load fails the test but still
    // returns a proposal.
    repair::Proposal propose(const QSet<QString> &scope = {}, const QSet<QString> &pinned = {})
    {
        repair::Problem problem;
        EXPECT_TRUE(repair::loadProblem(
            db.db(), dm.context(), rooms, days, periods, scope, pinned, &problem));
        return repair::propose(problem);
    }
    // Hard clash pairs of the term (room, lecturer, student group).
    int hardClashes()
    {
        bool ok = false;
        // Clash pairs are counted by the whole-term clash statements on the database, not by the
        // solver, and ok must come back true.
        const int n = findTermClashesOfKinds(
            db.db(), fx::kThnAjar, fx::kSmtAjar, hardTermClashKinds(), nullptr, &ok)
                          .size();
        EXPECT_TRUE(ok);
        return n;
    }
    // Every class of the term with its place, "code room day first-last".
    QStringList places()
    {
        // Lines are ordered by class code, so two snapshots compare equal only when every class
        // keeps its room, day and periods.
        QueryDataSet q(&db.db(), "places");
        EXPECT_TRUE(OpenSQL(q,
            Statement("SELECT KODEKLS, KODERUANG, KODEHR, JAM1, JAM2 FROM KELAS"
                      " WHERE THNAJAR = :T ORDER BY KODEKLS")
                .bind("T", fx::kThnAjar)));
        QStringList out;
        for (int r = 0; r < q.rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3 %4-%5")
                       .arg(q.valueAt(r, "KODEKLS").toString(),
                           q.valueAt(r, "KODERUANG").toString(), q.valueAt(r, "KODEHR").toString(),
                           q.valueAt(r, "JAM1").toString(), q.valueAt(r, "JAM2").toString());
        return out;
    }
    int count(const QString &sql)
    {
        QueryDataSet q(&db.db(), "count");
        EXPECT_TRUE(OpenSQL(q, Statement(sql)));
        // Callers must alias the count column as N.
        return q.valueAt(0, "N").toInt();
    }
    QString messages() { return db.prompter().texts().join(" | "); }

    SmallFixture db;
    TdmData dm { db.db() };
    QueryDataSet rooms { &db.db(), "rooms" }, days { &db.db(), "days" },
        periods { &db.db(), "periods" };
};

} // namespace

TEST_F(RepairStoreTest, AppliedProposalLeavesNoClashAndUndoesAsOneUnit)
{
    // The fixture must start with clashes, or the checks below would prove nothing.
    ASSERT_GT(hardClashes(), 0);
    const QStringList before = places();
    const repair::Proposal proposal = propose();
    ASSERT_EQ(proposal.outcome, repair::Proposal::Outcome::Optimal);
    EXPECT_TRUE(proposal.stuck.isEmpty());
    ASSERT_FALSE(proposal.moves.isEmpty());
    for (const repair::Move &m : proposal.moves)
        EXPECT_FALSE(m.why.isEmpty()) << m.code.toStdString();

    QString batch;
    // batch receives the tag under which applyMoves wrote one KELASHIST row per move.
    ASSERT_TRUE(repair::applyMoves(dm, proposal.moves, &batch)) << messages().toStdString();
    EXPECT_TRUE(repair::isRepairBatch(batch));
    EXPECT_EQ(hardClashes(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) N FROM KELASHIST WHERE KELOMPOK = '" + batch + "'"),
        proposal.moves.size());
    EXPECT_NE(places(), before);

    ASSERT_TRUE(repair::undoRepair(dm, batch)) << messages().toStdString();
    EXPECT_EQ(places(), before);
    // Undone once; a second undo finds the classes no longer where the repair left them.
    EXPECT_FALSE(repair::undoRepair(dm, batch));
    EXPECT_EQ(places(), before);
}

TEST_F(RepairStoreTest, AMoveWhoseWorldChangedIsRefusedAndNothingApplied)
{
    // The proposal is solved on this fixture's database, then applied to a fresh copy that was
    // changed in between. The first case moves the last class to period 9, and the second stores a
    // class into the place the first move targets.
    const repair::Proposal proposal = propose();
    ASSERT_GE(proposal.moves.size(), 2);
    const struct
    {
        const char *label;
        QString change; // what another workstation did meanwhile
        QString told; // part of the refusal
    } cases[] = {
        { "the last class was moved elsewhere",
            "UPDATE KELAS SET JAM1 = '9', JAM2 = '9' WHERE KODEKLS = '" + proposal.moves.last().code
                + "'",
            proposal.moves.last().code },
        { "a class was stored into the place the first move takes",
            QStringLiteral("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, KODERUANG, KODEHR, JAM1,"
                           " JAM2) VALUES ('2410009999', '%1', '%2', '%3', '%4', '%5', '%6')")
                .arg(fx::kThnAjar, fx::kSmtAjar, proposal.moves.first().to.room)
                .arg(proposal.moves.first().to.day)
                .arg(proposal.moves.first().to.first)
                .arg(proposal.moves.first().to.last),
            "bentrok" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh database per case keeps one case's change from reaching the next.
        SmallFixture fresh;
        TdmData freshDm { fresh.db() };
        freshDm.session() = dm.session();
        freshDm.context() = dm.context();
        freshDm.setClassEditAllowed(true);
        fresh.exec(c.change);
        QueryDataSet q(&fresh.db(), "places");
        const auto snapshot = [&] {
            EXPECT_TRUE(OpenSQL(q,
                Statement("SELECT KODEKLS || KODERUANG || KODEHR || JAM1 || JAM2 AS P FROM KELAS"
                          " ORDER BY KODEKLS")));
            QStringList out;
            for (int r = 0; r < q.rowCount(); ++r)
                out << q.valueAt(r, "P").toString();
            return out;
        };
        const QStringList before = snapshot();
        // A refusal must leave every class unchanged, name the class or report a clash in its
        // message, and write no history rows under a repair tag.
        EXPECT_FALSE(repair::applyMoves(freshDm, proposal.moves));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(fresh.prompter().texts().join(" ").contains(c.told))
            << fresh.prompter().texts().join(" | ").toStdString();
        ASSERT_TRUE(OpenSQL(
            q, Statement("SELECT COUNT(*) N FROM KELASHIST WHERE KELOMPOK LIKE 'PERBAIKAN-%'")));
        EXPECT_EQ(q.valueAt(0, "N").toInt(), 0);
    }
}

TEST_F(RepairStoreTest, OnlyClassesInScopeAndNotPinnedMove)
{
    const QString a = fx::kRoomClashClass, b = fx::kRoomClashOther;
    const struct
    {
        const char *label;
        QSet<QString> scope, pinned;
        QStringList mayMove;
    } cases[] = {
        { "one class of the pair in the list", { a }, {}, { a } },
        { "the other one pinned", { a, b }, { b }, { a } },
        { "the only class in the list pinned", { a }, { a }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A scope limits which classes are read as movable, and pinned classes are excluded from
        // it. In the third case nothing moves even though the clash remains.
        const repair::Proposal proposal = propose(c.scope, c.pinned);
        QStringList moved;
        for (const repair::Move &m : proposal.moves)
            moved << m.code;
        EXPECT_EQ(moved, c.mayMove);
    }
}

TEST_F(RepairStoreTest, RefusedWhereTheEditRuleSaysNo)
{
    const repair::Proposal proposal = propose();
    // On failure, prints the outcome, the stuck count and the class count to show why no move was
    // proposed.
    ASSERT_FALSE(proposal.moves.isEmpty())
        << proposal.outcomeText(10).toStdString() << " stuck " << proposal.stuck.size()
        << " classes " << proposal.classes;
    const QStringList before = places();
    // Permission is withdrawn only after solving, so the refusal has to come from applyMoves
    // itself; places stay unchanged and a message is shown.
    dm.setClassEditAllowed(false);
    EXPECT_FALSE(repair::applyMoves(dm, proposal.moves));
    EXPECT_EQ(places(), before);
    EXPECT_FALSE(messages().isEmpty());
}
