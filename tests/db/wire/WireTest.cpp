// What the editor sends to SQL Server, seen on the wire: the real Database
// through Qt's ODBC driver and FreeTDS, talking to the TDS listener of
// tds_listener.py on 127.0.0.1. It proves what the client sends and how it
// reacts to a reply; what a real server answers is not shown here.

#include "db/Command.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "tests/db/wire/WireListener.h"
#include "tests/support/RecordingPrompter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace kidora;
using namespace kidora::test;

namespace {

const QString kLock = QStringLiteral("sp_getapplock");
const char *const kRollback
    = "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION; SELECT @@TRANCOUNT AS TRANCOUNT";

class WireTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = WireListener::driverMissing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(listener.problem().isEmpty()) << listener.problem().toStdString();
        connect(listener.settings());
    }

    void connect(const ConnectionSettings &settings)
    {
        db.reset();
        db = std::make_unique<Database>(settings, QStringLiteral("wire"));
        db->setPrompter(&prompter);
        db->setDefaultErrorLog(logDir.filePath(QStringLiteral("ErrorSQL.txt")));
        db->setBusyTimeoutMs(300);
        QString error;
        ASSERT_TRUE(db->open(&error)) << error.toStdString();
    }

    void TearDown() override
    {
        if (HasFailure())
            for (const auto &r : listener.requests())
                std::cout << QJsonDocument(r).toJson(QJsonDocument::Compact).toStdString() << "\n";
    }

    QVector<QJsonObject> ofKind(const QString &kind) const
    {
        QVector<QJsonObject> list;
        for (const auto &r : listener.requests())
            if (r.value("kind").toString() == kind) list << r;
        return list;
    }
    // The batch texts, as standard strings so that a failure prints them.
    std::vector<std::string> batches() const
    {
        std::vector<std::string> texts;
        for (const auto &r : ofKind("batch"))
            texts.push_back(r.value("text").toString().toStdString());
        return texts;
    }
    bool sentBatch(const char *text) const
    {
        const auto all = batches();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    QVector<QJsonObject> calls(const QString &containing) const
    {
        QVector<QJsonObject> list;
        for (const auto &r : ofKind("rpc"))
            if (r.value("text").toString().contains(containing)) list << r;
        return list;
    }

    bool run(const Statement &statement, QString *error = nullptr)
    {
        QSqlQuery query = db->makeQuery();
        return db->run(query, statement, error);
    }

    QTemporaryDir logDir;
    WireListener listener;
    RecordingPrompter prompter;
    std::unique_ptr<Database> db;
};

// The class store as it reaches the server: session settings once after the
// login, the transaction as plain batches around the lock and the row, the
// parameters declared with their types, nothing left to cancel.
TEST_F(WireTest, StoreGoesOutAsBatchesAroundTypedParameters)
{
    EXPECT_TRUE(sentBatch(Database::serverSessionText().toStdString().c_str()));
    listener.clearRequests();
    listener.setRules({ rowsRule(kLock, "GRANTED", { 0 }) });

    QString error;
    ASSERT_TRUE(db->beginStoreLock(&error)) << error.toStdString();
    Statement insert("INSERT INTO KELAS (KODEKLS, NAMAKELAS, JMLJAM, EDITTGL, KET, BOBOT) "
                     "VALUES (:KODEKLS, :NAMAKELAS, :JMLJAM, :EDITTGL, :KET, :BOBOT)");
    insert.bind("KODEKLS", "2410000001")
        .bind("NAMAKELAS", QStringLiteral("A é"))
        .bind("JMLJAM", 2)
        .bind("EDITTGL", QVariant(QMetaType::fromType<QDateTime>()))
        .bind("KET", QVariant(QMetaType::fromType<QString>()))
        .bind("BOBOT", 1.5);
    ASSERT_TRUE(run(insert, &error)) << error.toStdString();
    ASSERT_TRUE(db->commit(&error)) << error.toStdString();

    EXPECT_EQ(batches(), (std::vector<std::string> { "BEGIN TRANSACTION", "COMMIT TRANSACTION" }));
    const QRegularExpression transactionControl(
        QStringLiteral("\\b(BEGIN|COMMIT|ROLLBACK)\\s+TRAN"),
        QRegularExpression::CaseInsensitiveOption);
    for (const auto &call : ofKind("rpc"))
        EXPECT_FALSE(call.value("text").toString().contains(transactionControl))
            << call.value("text").toString().toStdString();
    ASSERT_EQ(calls(kLock).size(), 1);
    EXPECT_EQ(calls(kLock).first().value("declared").toString(), "@P1 INT");
    EXPECT_TRUE(ofKind("tm").isEmpty());
    EXPECT_TRUE(ofKind("attention").isEmpty()) << "an answer was left unread and cancelled";

    // Texts go out as VARCHAR in the server's code page (Qt turns Unicode off
    // for FreeTDS); a NULL keeps its type, never VARBINARY.
    const auto stored = calls("INSERT INTO KELAS");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value("declared").toString(),
        "@P1 VARCHAR(10),@P2 VARCHAR(4),@P3 INT,@P4 DATETIME2,@P5 VARCHAR(1),@P6 FLOAT");
    const QJsonArray params = stored.first().value("params").toArray();
    ASSERT_GE(params.size(), 5);
    EXPECT_EQ(params.at(4).toObject().value("value").toString(), QStringLiteral("A é"))
        << "sent in code page 1252, the listener's collation";
}

TEST_F(WireTest, ParameterlessStatementsAreBatchesAndFaultyOnesAreNotSent)
{
    listener.clearRequests();
    ASSERT_TRUE(run(Statement("SELECT GETDATE() AS TGLJAM")));
    EXPECT_EQ(batches(), std::vector<std::string> { "SELECT GETDATE() AS TGLJAM" });
    EXPECT_TRUE(ofKind("rpc").isEmpty());

    listener.clearRequests();
    const struct
    {
        Statement statement;
        const char *error;
    } refused[] = {
        { Statement("UPDATE KELAS SET KET = :KET WHERE KODEKLS = :KODEKLS").bind("KET", "x"),
            "Perintah SQL tidak dikirim: parameter :KODEKLS belum diberi nilai." },
        { Statement("UPDATE KELAS SET EDITTGL = :EDITTGL").bind("EDITTGL", QVariant()),
            "Perintah SQL tidak dikirim: nilai parameter :EDITTGL tidak bertipe." },
        { Statement("DELETE FROM KELAS WHERE KODEKLS = ?"),
            "Perintah SQL tidak dikirim: 1 parameter ? diberi 0 nilai." },
    };
    for (const auto &c : refused) {
        QString error;
        EXPECT_FALSE(run(c.statement, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    EXPECT_TRUE(listener.requests().isEmpty()) << "a refused statement reached the wire";
}

// sp_getapplock's own result decides: granted at once, granted after the
// wait, or refused, which the user reads in words and which rolls back.
TEST_F(WireTest, LockResultIsReadAndARefusalIsToldInWords)
{
    const struct
    {
        const char *name;
        QJsonArray answers; // one per ask, in order; none: a result without rows
        bool granted;
        FailureKind kind;
        int asks;
    } cases[] = {
        { "granted", { 0 }, true, FailureKind::Other, 1 },
        { "granted after the wait", { -1, 1 }, true, FailureKind::Other, 2 },
        { "time-out", { -1, -1 }, false, FailureKind::Busy, 2 },
        { "deadlock victim", { -3 }, false, FailureKind::Busy, 1 },
        { "refused call", { -999 }, false, FailureKind::Other, 1 },
        { "no answer", {}, false, FailureKind::Other, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray rules { QJsonObject { { "case", c.name } } };
        for (const auto &answer : c.answers) {
            QJsonObject rule = rowsRule(kLock, "GRANTED", { answer });
            rule.insert("once", true);
            rules.append(rule);
        }
        if (c.answers.isEmpty()) rules.append(rowsRule(kLock, "GRANTED", {}));
        listener.setRules(rules);
        listener.clearRequests();
        prompter.messages.clear();

        EXPECT_EQ(db->beginStoreLock(), c.granted);
        const auto asks = calls(kLock);
        ASSERT_EQ(asks.size(), c.asks);
        if (c.asks == 2) { // the second ask waits as long as the editor does
            EXPECT_EQ(
                asks.at(1).value("params").toArray().last().toObject().value("value").toInt(), 300);
        }
        if (c.granted) {
            EXPECT_TRUE(db->inTransaction());
            db->rollback();
        } else {
            EXPECT_FALSE(db->inTransaction());
            EXPECT_EQ(db->lastFailure().kind, c.kind);
            ReportFailure(*db);
            ASSERT_EQ(prompter.messages.size(), 1);
            EXPECT_EQ(
                prompter.messages.first().text, failureMessage(c.kind, db->lastFailure().text));
            if (c.kind == FailureKind::Busy) {
                EXPECT_TRUE(prompter.messages.first().text.startsWith(
                    "Database sedang dipakai komputer lain"));
            }
        }
        EXPECT_EQ(batches(), (std::vector<std::string> { "BEGIN TRANSACTION", kRollback }));
        EXPECT_TRUE(db->isOpen()) << "the server said no transaction is left";
    }
}

// After any failure inside the store the server is asked to roll back what it
// still holds, even when this side never saw the BEGIN succeed.
TEST_F(WireTest, FailureInsideTheStoreRollsBackWhatTheServerHolds)
{
    listener.setRules({ rowsRule(kLock, "GRANTED", { 0 }),
        errorRule(
            "INSERT INTO KELAS", 547, "The INSERT statement conflicted with a constraint.") });
    listener.clearRequests();
    ASSERT_TRUE(db->beginStoreLock());
    EXPECT_FALSE(run(Statement("INSERT INTO KELAS (KODEKLS) VALUES (:K)").bind("K", "x")));
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(batches(), (std::vector<std::string> { "BEGIN TRANSACTION", kRollback }));

    // A BEGIN whose answer failed: the server may have started it all the same.
    listener.setRules({ errorRule("BEGIN TRANSACTION", 1205, "Transaction was deadlocked.") });
    listener.clearRequests();
    EXPECT_FALSE(db->beginStoreLock());
    EXPECT_EQ(batches(), (std::vector<std::string> { "BEGIN TRANSACTION", kRollback }));
    EXPECT_EQ(db->lastFailure().kind, FailureKind::Busy)
        << "the BEGIN's failure stays the one reported";
}

// FreeTDS words the first failure after a dropped link its own way; that
// failure already reconnects, and the next action works.
TEST_F(WireTest, DroppedLinkReconnectsOnTheFirstFailure)
{
    listener.setRules({ dropRule("UPDATE USERNAME") });
    listener.clearRequests();
    Command command(db.get(), QStringLiteral("SQLGen"));
    const Statement update
        = Statement("UPDATE USERNAME SET JMLSALAH=JMLSALAH+1 WHERE KODEUSER = :KODEUSER")
              .bind("KODEUSER", "ADMIN");
    EXPECT_FALSE(ExecSQL(command, update));
    ASSERT_EQ(prompter.messages.size(), 1);
    const QString shown = prompter.messages.first().text;
    EXPECT_TRUE(shown.contains("Unexpected EOF from the server")
        || shown.contains("Read from the server failed")
        || shown.contains("Write to the server failed"))
        << shown.toStdString();
    EXPECT_EQ(db->lastFailure().kind, FailureKind::LostLink);
    EXPECT_EQ(ofKind("login").size(), 1) << "reconnected at the first failure";
    EXPECT_TRUE(sentBatch(Database::serverSessionText().toStdString().c_str()))
        << "and the session set again";

    prompter.messages.clear();
    EXPECT_TRUE(ExecSQL(command, update));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// The first request after the login is one batch with every setting a write
// to KELAS (an indexed computed column) needs, and the version select; the
// version decides whether the editor runs at all.
TEST_F(WireTest, SessionBatchSetsTheOptionsAndChecksTheVersion)
{
    // After the login, Qt's driver asks for the type list; then the session batch.
    const auto all = listener.requests();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).value("kind").toString(), "login");
    EXPECT_EQ(all.at(1).value("text").toString(), "sp_datatype_info_100 11");
    EXPECT_EQ(all.at(2).value("kind").toString(), "batch") << "one batch, no prepared call";
    const QString session = all.at(2).value("text").toString();
    EXPECT_EQ(session, Database::serverSessionText());
    for (const char *option : { "NOCOUNT", "XACT_ABORT", "ANSI_NULLS", "ANSI_PADDING",
             "ANSI_WARNINGS", "ARITHABORT", "CONCAT_NULL_YIELDS_NULL", "QUOTED_IDENTIFIER" }) {
        const QRegularExpression on(
            QStringLiteral("SET [A-Z_, ]*\\b%1\\b[A-Z_, ]* ON;").arg(QLatin1String(option)));
        EXPECT_TRUE(session.contains(on)) << option;
    }
    EXPECT_TRUE(session.contains("SET NUMERIC_ROUNDABORT OFF;"));

    const struct
    {
        const char *version;
        bool runs;
    } cases[] = {
        { "11.0.2100.60", true }, // 2012
        { "13.0.5026.0", true }, // 2016
        { "10.50.6000.34", false }, // 2008 R2
        { "9.00.5000.00", false }, // 2005
        { "", false }, // no version: not started blind
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        listener.setRules({ QJsonObject { { "case", c.version } },
            rowsRule("ProductVersion", "VERSI", { QString::fromLatin1(c.version) }) });
        db->close();
        QString error;
        EXPECT_EQ(db->open(&error), c.runs) << error.toStdString();
        EXPECT_EQ(db->isOpen(), c.runs);
        EXPECT_EQ(db->openRefusal(), c.runs ? QString() : error);
        if (!c.runs) {
            // The start-up's connect tells the user in these words and logs it.
            prompter.messages.clear();
            EXPECT_FALSE(ConnectDatabase(*db));
            ASSERT_EQ(prompter.messages.size(), 1);
            EXPECT_EQ(prompter.messages.first().text, error);
            EXPECT_TRUE(error.contains(QStringLiteral("SQL Server"))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("2012"))
                || error.contains(QStringLiteral("tidak dapat dibaca")))
                << error.toStdString();
        }
    }
}

// A class name with a character outside code page 1252: FreeTDS would refuse
// the parameter on the client and leave the link unusable ("Invalid cursor
// state" from then on). The editor refuses it before anything goes out, names
// the field and the character, logs the values, and the link keeps serving.
TEST_F(WireTest, TextOutsideTheCodePageIsRefusedBeforeItIsSent)
{
    QJsonObject classRow { { "match", "SELECT KODEKLS, NAMAKELAS FROM KELAS" },
        { "rows",
            QJsonObject { { "columns",
                              QJsonArray { QJsonArray { "KODEKLS", "text" },
                                  QJsonArray { "NAMAKELAS", "text" } } },
                { "rows", QJsonArray { QJsonArray { "2410000001", "A" } } } } } };
    listener.setRules({ classRow });
    QueryDataSet kelas(db.get(), QStringLiteral("qryKelas"));
    kelas.setSql(QStringLiteral("SELECT KODEKLS, NAMAKELAS FROM KELAS"));
    kelas.setUpdateStatement(
        QStringLiteral("UPDATE KELAS SET NAMAKELAS = :NAMAKELAS WHERE KODEKLS = :Old_KODEKLS"));
    kelas.setKeyFields({ QStringLiteral("KODEKLS") });
    ASSERT_TRUE(kelas.open()) << kelas.lastError().toStdString();

    const struct
    {
        const char *text;
        const char *shown; // the character named, or null when it is sent
    } cases[] = {
        { "Kelas \xc4\x9f", "\"\xc4\x9f\" (U+011F)" }, // g with breve
        { "\xe2\x82\xac \xc3\xa9 \xe2\x80\x93", nullptr }, // euro, e acute, en dash: all in 1252
        { "A \xf0\x9f\x98\x80", "(U+1F600)" }, // outside the basic plane
        { "\xd0\x90", "(U+0410)" }, // Cyrillic A
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        listener.clearRequests();
        prompter.messages.clear();
        ASSERT_TRUE(kelas.edit());
        kelas.setValue(QStringLiteral("NAMAKELAS"), QString::fromUtf8(c.text));
        if (!c.shown) {
            EXPECT_TRUE(kelas.post()) << prompter.texts().join("|").toStdString();
            EXPECT_EQ(calls("UPDATE KELAS").size(), 1);
            continue;
        }
        EXPECT_FALSE(kelas.post());
        EXPECT_TRUE(listener.requests().isEmpty()) << "nothing of the store reached the wire";
        ASSERT_EQ(prompter.messages.size(), 1);
        const QString shown = prompter.messages.first().text;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Isian \"Kelas\" memuat karakter")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << shown.toStdString();
        EXPECT_TRUE(kelas.isEditing()) << "the row stays for the user to mend";
        EXPECT_TRUE(db->isOpen());
        QFile log(logDir.filePath(QStringLiteral("ErrorSQL.txt")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("NAMAKELAS = '")))
            << "logged with its values";
        // The same text in a plain statement is refused the same way.
        QString error;
        EXPECT_FALSE(run(Statement("SELECT KODEKLS FROM KELAS WHERE NAMAKELAS = :NAMAKELAS")
                             .bind("NAMAKELAS", QString::fromUtf8(c.text)),
            &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.shown))) << error.toStdString();
        EXPECT_TRUE(listener.requests().isEmpty());
        // And the link still serves the next statement.
        EXPECT_TRUE(run(Statement("SELECT KODEKLS FROM KELAS WHERE NAMAKELAS = :NAMAKELAS")
                            .bind("NAMAKELAS", QStringLiteral("A")),
            &error))
            << error.toStdString();
        kelas.cancel();
    }
}

// Should FreeTDS's texts of a link spoilt by a failed conversion reach the
// editor all the same, the link is opened again as after a dropped one.
TEST_F(WireTest, InvalidCursorStateReconnects)
{
    listener.setRules({ errorRule("UPDATE USERNAME", 0, "Invalid cursor state") });
    listener.clearRequests();
    Command command(db.get(), QStringLiteral("SQLGen"));
    const Statement update
        = Statement("UPDATE USERNAME SET JMLSALAH=JMLSALAH+1 WHERE KODEUSER = :KODEUSER")
              .bind("KODEUSER", "ADMIN");
    EXPECT_FALSE(ExecSQL(command, update));
    EXPECT_EQ(db->lastFailure().kind, FailureKind::LostLink);
    EXPECT_EQ(ofKind("login").size(), 1) << "opened again";
    EXPECT_TRUE(sentBatch(Database::serverSessionText().toStdString().c_str()));
    listener.setRules({});
    EXPECT_TRUE(ExecSQL(command, update));
}

// A statement the server keeps waiting ends at the statement time-out, which
// stays above the store lock's wait.
TEST_F(WireTest, BlockedStatementEndsAtTheStatementTimeOut)
{
    ConnectionSettings settings = listener.settings();
    settings.statementTimeoutSec = 1;
    connect(settings);
    db->setBusyTimeoutMs(500);
    EXPECT_EQ(db->statementTimeoutSec(), 3);
    db->close();
    db->setBusyTimeoutMs(0);
    ASSERT_TRUE(db->open());
    EXPECT_EQ(db->statementTimeoutSec(), 2);

    listener.setRules(
        { QJsonObject { { "match", "SELECT NILAI" }, { "delay", 4 }, { "once", true } } });
    QElapsedTimer clock;
    clock.start();
    QString error;
    const Statement read = Statement("SELECT NILAI FROM SETDEF WHERE SETING = :S").bind("S", "RUN");
    EXPECT_FALSE(run(read, &error));
    EXPECT_LT(clock.elapsed(), 3900);
    EXPECT_TRUE(error.contains("Timeout expired")) << error.toStdString();
    // The statement was cancelled on the server, and the link still serves.
    EXPECT_TRUE(run(read, &error)) << error.toStdString();
    EXPECT_EQ(ofKind("attention").size(), 1);
}

} // namespace
