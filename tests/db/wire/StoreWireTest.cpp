// The real class store (ClassSave on qryKelas) as it reaches SQL Server: the
// data module, the class rules and the store lock through Qt's ODBC driver
// and FreeTDS to the TDS listener. It counts what an action costs on the
// wire: the statements the editor runs and the requests (round trips) the
// listener receives for them, and checks that nothing the statement lints
// refuse ever goes out.

#include "db/Database.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "schedule/StudentPlacement.h"
#include "tests/db/wire/WireListener.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ServerParser.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace kidora;
using namespace kidora::test;

namespace {

class WireClassPage : public ClassEditorView, public FocusRequester
{
public:
    QString termText() const override { return QStringLiteral("2024/2025-1"); }
    QString curriculumText() const override { return QStringLiteral("2024"); }
    QString programmeItem() const override { return QStringLiteral("D0101 - Matematika - S1"); }
    Share shareChoice() const override { return Share::None; }
    bool checkLecturer2() const override { return true; }
    bool courseShown() const override { return false; }
    bool startPeriodShown() const override { return false; }
    bool classPageActive() const override { return true; }
    void redrawRoomTimetable(const QString &) override { }
    void focusField(const QString &, bool) override { }
};

// The stored class the listener answers for the class list, column by column.
const struct
{
    const char *column;
    const char *kind;
    const char *value; // null: NULL
} kStoredClass[] = {
    { "KODEKLS", "text", "2410000001" },
    { "THNKUR", "text", "2024" },
    { "KODEFAK", "text", "D" },
    { "NAMAKELAS", "text", "A" },
    { "THNAJAR", "text", "2024/2025" },
    { "SMTAJAR", "text", "1" },
    { "TAHUNMSK", "text", "2024" },
    { "KODEPST", "text", "D0101" },
    { "KODEPSTK", "text", "-" },
    { "KODEKEL", "text", nullptr },
    { "KODEMK", "text", "MT101" },
    { "JMLJAM", "int", "2" },
    { "KODEDSN", "text", "1001" },
    { "KODEDSN2", "text", nullptr },
    { "KODEDSN3", "text", nullptr },
    { "KODEDSN4", "text", nullptr },
    { "JMLPES", "int", "40" },
    { "KODERUANG", "text", "D-201" },
    { "KODEHR", "text", "1" },
    { "JAM1", "text", "1" },
    { "JAM2", "text", "2" },
    { "KET", "text", nullptr },
    { "KELASTIPE", "text", nullptr },
    { "JMLMHS", "int", "40" },
    { "SEMUAFAK", "int", "0" },
    { "SEMUAZOB", "int", "0" },
    { "MBKM", "int", "0" },
    { "PPG", "int", "0" },
    { "KERJASAMA", "int", "0" },
    { "BUATUSER", "text", "ADMIN" },
    { "BUATTGL", "text", "2024-07-15 09:00:00" },
    { "EDITUSER", "text", nullptr },
    { "EDITTGL", "text", nullptr },
    { "JENJANG", "text", "S1" },
};

QJsonObject storedClassRule(const QString &match)
{
    QJsonArray columns, row;
    for (const auto &c : kStoredClass) {
        columns.append(QJsonArray { c.column, c.kind });
        if (!c.value)
            row.append(QJsonValue());
        else if (QLatin1String(c.kind) == QLatin1String("int"))
            row.append(QString::fromLatin1(c.value).toInt());
        else
            row.append(QString::fromLatin1(c.value));
    }
    return QJsonObject { { "match", match },
        { "rows", QJsonObject { { "columns", columns }, { "rows", QJsonArray { row } } } } };
}

// The clash checks' answer, one SELECT of up to four functions: the first
// column (the room, when it is checked) says `first`, the others no clash.
QJsonObject clashRule(const QString &first)
{
    QJsonArray columns, row;
    for (int i = 1; i <= 4; ++i) {
        columns.append(QJsonArray { QStringLiteral("ADA%1").arg(i), "text" });
        row.append(i == 1 ? first : QStringLiteral("0="));
    }
    return QJsonObject { { "match", "fnCekKlsNew" },
        { "rows", QJsonObject { { "columns", columns }, { "rows", QJsonArray { row } } } } };
}

// What one action cost.
struct Cost
{
    int statements = 0;
    int roundTrips = 0;
    int underLock = 0; // round trips from the BEGIN to the COMMIT or rollback
    int attentions = 0; // cancel requests of the driver, among the round trips
};

class StoreWire : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = WireListener::driverMissing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(listener.problem().isEmpty()) << listener.problem().toStdString();
        db = std::make_unique<Database>(listener.settings(), QStringLiteral("wireStore"));
        db->setPrompter(&prompter);
        db->setDefaultErrorLog(logDir.filePath(QStringLiteral("ErrorSQL.txt")));
        db->setStatementObserver([this](const Statement &s) { seen << s.text; });
        QString error;
        ASSERT_TRUE(db->open(&error)) << error.toStdString();
        dm = std::make_unique<TdmData>(*db);
        Session &s = dm->session();
        s.userCode = QStringLiteral("ADMIN");
        s.group = QStringLiteral("ZOB");
        TermContext &c = dm->context();
        c.ThnAjar = QStringLiteral("2024/2025");
        c.SmtAjar = QStringLiteral("1");
        c.ThnKur = QStringLiteral("2024");
        c.KodeFak = QStringLiteral("D");
        dm->setClassEditAllowed(true);
        lookup = std::make_unique<TdmLookUp>(*dm);
        lifeCycle = std::make_unique<ClassLifeCycle>(*dm, *lookup, page, page);
        lifeCycle->attach();
        save = std::make_unique<ClassSave>(*dm, *lookup, page, page, *lifeCycle);
        save->attach();
        listener.setRules(rules());
        dm->qryKelas.setSql(QStringLiteral("SELECT KELAS.*, ZOB_FJP.JENJANG FROM KELAS INNER JOIN "
                                           "LATIHAN.dbo.ZOB_FJP ON KELAS.KODEPST = ZOB_FJP.KODEPST "
                                           "COLLATE DATABASE_DEFAULT"));
        ASSERT_TRUE(dm->qryKelas.open()) << dm->qryKelas.lastError().toStdString();
    }

    void TearDown() override
    {
        if (HasFailure())
            for (const auto &r : listener.requests())
                std::cout << QJsonDocument(r).toJson(QJsonDocument::Compact).toStdString() << "\n";
    }

    // The answers a store needs; `extra` rules come first.
    QJsonArray rules(const QJsonArray &extra = {}) const
    {
        QJsonArray all = extra;
        all.append(rowsRule(QStringLiteral("sp_getapplock"), "GRANTED", { 0 }));
        all.append(clashRule(QStringLiteral("0=")));
        all.append(rowsRule(QStringLiteral("SUBSTRING(KODEKLS,4,7)"), "KLS", { 27 }));
        all.append(rowsRule(QStringLiteral("GETDATE() AS TGLJAM"), "TGLJAM",
            { QStringLiteral("2024-09-02T10:00:00") }));
        all.append(rowsRule(QStringLiteral("SELECT FAK FROM"), "FAK", { QStringLiteral("D") }));
        all.append(rowsRule(QStringLiteral("COUNT(*)"), "JML", { 0 }));
        all.append(storedClassRule(QStringLiteral("FROM KELAS WHERE KODEKLS")));
        all.append(storedClassRule(QStringLiteral("SELECT KELAS.*")));
        return all;
    }

    // Runs an action and counts its statements and the requests it sent.
    Cost measure(const std::function<void()> &action)
    {
        seen.clear();
        listener.clearRequests();
        action();
        Cost cost;
        cost.statements = seen.size();
        if (qEnvironmentVariableIsSet("KIDORA_WIRE_TRACE"))
            for (const QJsonObject &r : listener.requests())
                std::cout << "   " << r.value("kind").toString().toStdString() << " "
                          << r.value("proc").toString().toStdString() << " "
                          << r.value("text").toString().simplified().left(90).toStdString() << "\n";
        bool locked = false;
        for (const QJsonObject &r : listener.requests()) {
            const QString kind = r.value("kind").toString();
            if (kind == QLatin1String("login")) continue;
            ++cost.roundTrips;
            if (kind == QLatin1String("attention")) ++cost.attentions;
            const QString text = r.value("text").toString();
            if (text.startsWith(QLatin1String("BEGIN TRAN"))) locked = true;
            if (locked) ++cost.underLock;
            if (text.startsWith(QLatin1String("COMMIT"))
                || text.contains(QLatin1String("ROLLBACK")))
                locked = false;
        }
        return cost;
    }

    // The texts that reached the wire as statements (remote calls and batches
    // of a kind the parser knows), for the lints.
    QStringList wireStatements() const
    {
        QStringList texts;
        for (const QJsonObject &r : listener.requests()) {
            const QString text = r.value("text").toString().trimmed();
            if (text.startsWith(QLatin1String("SELECT")) || text.startsWith(QLatin1String("INSERT"))
                || text.startsWith(QLatin1String("UPDATE"))
                || text.startsWith(QLatin1String("DELETE")))
                texts << text;
        }
        return texts;
    }

    void typeNewClass()
    {
        QueryDataSet &k = dm->qryKelas;
        ASSERT_TRUE(k.append());
        for (const char *field : { "TAHUNMSK", "NAMAKELAS", "KODEMK", "KODEDSN", "KODERUANG",
                 "KODEHR", "JAM1", "JAM2" }) {
            for (const auto &c : kStoredClass)
                if (QLatin1String(c.column) == QLatin1String(field))
                    k.setValue(QLatin1String(field), QString::fromLatin1(c.value));
        }
        k.setValue(QStringLiteral("NAMAKELAS"), QStringLiteral("B"));
        k.setValue(QStringLiteral("JMLJAM"), 2);
    }

    QTemporaryDir logDir;
    WireListener listener;
    RecordingPrompter prompter;
    WireClassPage page;
    std::unique_ptr<Database> db;
    std::unique_ptr<TdmData> dm;
    std::unique_ptr<TdmLookUp> lookup;
    std::unique_ptr<ClassLifeCycle> lifeCycle;
    std::unique_ptr<ClassSave> save;
    QStringList seen;
};

void report(const char *action, const Cost &cost)
{
    std::cout << "wire: " << action << ": " << cost.statements << " statements, " << cost.roundTrips
              << " round trips, " << cost.underLock << " under the lock\n";
}

} // namespace

TEST_F(StoreWire, NewEditRefusedAndFailedStoresOnTheWire)
{
    QueryDataSet &k = dm->qryKelas;
    const Cost newRow = measure([&] { typeNewClass(); });
    report("new row", newRow);
    ASSERT_TRUE(k.isEditing()) << prompter.texts().join("|").toStdString();

    QStringList sent;
    const Cost stored
        = measure([&] { EXPECT_TRUE(k.post()) << prompter.texts().join("|").toStdString(); });
    sent << wireStatements();
    report("store a new class", stored);
    EXPECT_EQ(k.text(QStringLiteral("KODEKLS")), QStringLiteral("2410000027"));
    // Its history row goes in the store's transaction, before the commit.
    {
        QStringList order;
        for (const QJsonObject &r : listener.requests()) {
            const QString text = r.value("text").toString();
            for (const char *step : { "BEGIN TRANSACTION", "INSERT INTO KELAS (",
                     "INSERT INTO KELASHIST", "COMMIT TRANSACTION" })
                if (text.startsWith(QLatin1String(step))) order << QLatin1String(step);
        }
        EXPECT_EQ(order,
            (QStringList { "BEGIN TRANSACTION", "INSERT INTO KELAS (", "INSERT INTO KELASHIST",
                "COMMIT TRANSACTION" }));
    }

    // An edit of the stored row: another room.
    ASSERT_TRUE(k.first());
    ASSERT_EQ(k.text(QStringLiteral("KODEKLS")), QStringLiteral("2410000001"));
    const Cost edited = measure([&] {
        ASSERT_TRUE(k.edit());
        k.setValue(QStringLiteral("KODERUANG"), QStringLiteral("D-202"));
        EXPECT_TRUE(k.post()) << prompter.texts().join("|").toStdString();
    });
    sent << wireStatements();
    report("store an edit (another room)", edited);

    // Refused: the room clashes. The lock is released and nothing written.
    listener.setRules(rules({ clashRule(QStringLiteral("1=2410000002")) }));
    prompter.messages.clear();
    const Cost refused = measure([&] {
        ASSERT_TRUE(k.edit());
        k.setValue(QStringLiteral("KODERUANG"), QStringLiteral("D-203"));
        EXPECT_FALSE(k.post());
    });
    sent << wireStatements();
    report("store refused (room clash)", refused);
    EXPECT_EQ(prompter.messages.size(), 1) << "the clash report, once";
    for (const QJsonObject &r : listener.requests())
        EXPECT_FALSE(r.value("text").toString().startsWith(QLatin1String("UPDATE KELAS")))
            << "a refused store writes nothing";
    EXPECT_EQ(listener.requests().constLast().value("text").toString().left(38),
        QStringLiteral("SELECT * FROM KELAS WHERE THNAJAR = @P"))
        << "the clashing class is read after the lock is released";

    // Failed: the server refuses the row; the transaction is rolled back.
    listener.setRules(rules({ errorRule(QStringLiteral("UPDATE KELAS"), 2628,
        QStringLiteral("String or binary data would be truncated.")) }));
    prompter.messages.clear();
    const Cost failed = measure([&] { EXPECT_FALSE(k.post()); });
    sent << wireStatements();
    report("store failed (row refused)", failed);
    EXPECT_TRUE(listener.requests().constLast().value("text").toString().contains(
        QLatin1String("ROLLBACK TRANSACTION")));
    EXPECT_TRUE(k.isEditing()) << "the typing stays";

    // A class name the server connection cannot carry: refused by the store
    // before its first statement, the field and the character named.
    listener.setRules(rules());
    prompter.messages.clear();
    const Cost outside = measure([&] {
        k.setValue(QStringLiteral("NAMAKELAS"), QString::fromUtf8("Kelas \xc4\x9f"));
        EXPECT_FALSE(k.post());
    });
    report("store refused (text outside code page 1252)", outside);
    EXPECT_EQ(outside.roundTrips, 0);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().text.startsWith(
        QString::fromUtf8("Isian \"Kelas\" memuat karakter \"\xc4\x9f\" (U+011F)")))
        << prompter.messages.first().text.toStdString();
    k.setValue(QStringLiteral("NAMAKELAS"), QStringLiteral("C"));
    EXPECT_TRUE(k.post()) << "the link still serves" << prompter.texts().join("|").toStdString();

    // A delete of the stored class, confirmed.
    k.cancel();
    ASSERT_TRUE(k.first());
    prompter.answers.enqueue(true);
    const Cost deleted
        = measure([&] { EXPECT_TRUE(k.remove()) << prompter.texts().join("|").toStdString(); });
    sent << wireStatements();
    report("delete a class", deleted);

    // What the store costs on the wire: a new class at most 8 round trips
    // while the lock is held and 14 in all; no store above 12 round trips.
    EXPECT_LE(stored.underLock, 8);
    EXPECT_LE(stored.roundTrips, 14);
    for (const Cost &cost : { edited, refused, failed, deleted })
        EXPECT_LE(cost.roundTrips, 12);
    // A write answered as a server answers it (no rows) leaves nothing for
    // the driver to cancel: no attention request follows the DELETE.
    EXPECT_EQ(deleted.attentions, 0);

    // No statement the lints refuse reached the wire.
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const ParseRun run = parseServerStatements(sent);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

// A table answer of text and number columns, for the rules below.
QJsonObject tableRule(const QString &match, const QJsonArray &columns, const QJsonArray &rows)
{
    return QJsonObject { { "match", match },
        { "rows", QJsonObject { { "columns", columns }, { "rows", rows } } } };
}

// "Peserta": one student placed in a class through the listener, the move
// under the store lock as one update, its round trips counted.
TEST_F(StoreWire, PlacementMoveOnTheWire)
{
    const QJsonArray student { QJsonArray { "NIM", "text" }, QJsonArray { "NAMAMHS", "text" },
        QJsonArray { "THNMASUK", "text" } };
    listener.setRules(rules({
        tableRule(QStringLiteral("AS JMLTEMPAT"),
            QJsonArray { QJsonArray { "KODEKLS", "text" }, QJsonArray { "JMLMHS", "int" },
                QJsonArray { "JMLTEMPAT", "int" }, QJsonArray { "KODEPST", "text" },
                QJsonArray { "KODEMK", "text" }, QJsonArray { "NAMAKELAS", "text" } },
            QJsonArray { QJsonArray { "2410000001", 40, 0, "D0101", "MT101", "A" } }),
        tableRule(QStringLiteral("ZOB_FJP.KODEPSTB"), student,
            QJsonArray { QJsonArray { "2401003", "Siti", "2024" } }),
        tableRule(QStringLiteral("SM01_STUDENT.STUDENTNAME NAMAMHS"), student, QJsonArray {}),
    }));
    StudentPlacement placement(*dm);
    ASSERT_TRUE(placement.loadClasses()) << prompter.texts().join("|").toStdString();
    ASSERT_EQ(placement.freeStudents().rowCount(), 1);
    prompter.answers.enqueue(true);
    QStringList sent;
    const Cost moved = measure([&] { EXPECT_TRUE(placement.assignSelected()); });
    sent << wireStatements();
    report("place one student (Peserta)", moved);
    QStringList order;
    for (const QJsonObject &r : listener.requests()) {
        const QString text = r.value("text").toString();
        for (const char *step :
            { "BEGIN TRANSACTION", "UPDATE LATIHAN.dbo.SM06_STUDENT_COURSE", "COMMIT TRANSACTION" })
            if (text.startsWith(QLatin1String(step))) order << QLatin1String(step);
    }
    EXPECT_EQ(order,
        (QStringList {
            "BEGIN TRANSACTION", "UPDATE LATIHAN.dbo.SM06_STUDENT_COURSE", "COMMIT TRANSACTION" }));
    // Above the goal of 12: the size and student-clash questions read three
    // counts before the lock, the placed count is read under the lock before
    // and after the update, and both lists are read again. Kept from growing.
    EXPECT_LE(moved.roundTrips, 16);
    EXPECT_LE(moved.underLock, 9);
    EXPECT_EQ(moved.attentions, 0) << "nothing after the UPDATE is cancelled";

    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const ParseRun run = parseServerStatements(sent);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}
