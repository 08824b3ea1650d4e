// "Salin Jadwal" as it reaches SQL Server: the real roll-forward through Qt's
// ODBC driver and FreeTDS to the TDS listener. However many classes the term
// has, the same requests go out: the lock, the next number, the counts and
// three set-based inserts, inside one transaction.

#include "db/Database.h"
#include "schedule/DataModule.h"
#include "schedule/RollForward.h"
#include "tests/db/wire/WireListener.h"
#include "tests/support/RecordingPrompter.h"

#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

#include <memory>

using namespace kidora;
using namespace kidora::test;

namespace {

// The requests of one write when the source term has `classes` classes.
QVector<QJsonObject> writeRequests(int classes, int *copied)
{
    WireListener listener;
    EXPECT_TRUE(listener.problem().isEmpty()) << listener.problem().toStdString();
    QTemporaryDir logDir;
    RecordingPrompter prompter;
    Database db(listener.settings(), QStringLiteral("wireSalin"));
    db.setPrompter(&prompter);
    db.setDefaultErrorLog(logDir.filePath(QStringLiteral("ErrorSQL.txt")));
    QString error;
    EXPECT_TRUE(db.open(&error)) << error.toStdString();
    TdmData dm(db);
    Session &s = dm.session();
    s.userCode = QStringLiteral("ADMIN");
    s.group = QStringLiteral("ZOB");
    s.firstOpenTerm = QStringLiteral("20251");
    s.curriculum2024Editable = true;
    dm.context().KodePst = QStringLiteral("ZOB");
    RollForwardPlan plan;
    plan.fromYear = QStringLiteral("2025/2026");
    plan.fromSemester = QStringLiteral("1");
    plan.toYear = QStringLiteral("2026/2027");
    plan.toSemester = QStringLiteral("1");

    listener.setRules({ rowsRule(QStringLiteral("sp_getapplock"), "GRANTED", { 0 }),
        rowsRule(QStringLiteral("SUBSTRING(KODEKLS,4,7)"), "KLS", { 1 }),
        rowsRule(QStringLiteral("SELECT COUNT(*) AS JML"), "JML", { classes }) });
    listener.clearRequests();
    RollForwardSummary summary;
    EXPECT_TRUE(rollForward(dm, plan, &summary, nullptr))
        << prompter.texts().join("|").toStdString();
    *copied = summary.copied;
    return listener.requests();
}

QStringList texts(const QVector<QJsonObject> &requests)
{
    QStringList list;
    for (const auto &r : requests)
        list << r.value("kind").toString() + QLatin1Char(':') + r.value("text").toString().left(40);
    return list;
}

} // namespace

TEST(RollForwardWire, TheSameRequestsForTenClassesOrTenThousand)
{
    const QString missing = WireListener::driverMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    int few = 0, many = 0;
    const QStringList small = texts(writeRequests(10, &few));
    const QStringList large = texts(writeRequests(10000, &many));
    EXPECT_EQ(few, 10);
    EXPECT_EQ(many, 10000);
    EXPECT_EQ(small, large);
    // One insert each of the classes, their shares and their history rows.
    for (const char *insert :
        { "INSERT INTO KELAS (", "INSERT INTO KELASPST", "INSERT INTO KELASHIST" })
        EXPECT_EQ(large.filter(QLatin1String(insert)).size(), 1) << insert;
    EXPECT_EQ(large.filter(QStringLiteral("BEGIN TRANSACTION")).size(), 1);
    EXPECT_EQ(large.filter(QStringLiteral("COMMIT TRANSACTION")).size(), 1);
    std::cout << "requests of one roll-forward: " << large.size() << "\n";
}
