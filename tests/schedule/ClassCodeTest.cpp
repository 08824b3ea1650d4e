// The next class code of a term: the number it gives, that it is read by an
// index seek, and that the store lock hands out each number once.
#include "schedule/ClassCode.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "tests/support/SmallFixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace kidora;
using namespace kidora::test;

namespace {

int nextNumber(Database &db, const QString &thnAjar, const QString &smtAjar)
{
    QSqlQuery q = db.makeQuery();
    QString error;
    if (!db.run(q, nextClassNumberStatement(thnAjar, smtAjar), &error) || !q.next()) {
        ADD_FAILURE() << error.toStdString();
        return -1;
    }
    return q.value(0).toInt();
}

void insertClass(Database &db, const QString &code, const QString &thnAjar, const QString &smtAjar)
{
    QSqlQuery q = db.makeQuery();
    QString error;
    EXPECT_TRUE(db.run(q,
        Statement("INSERT INTO KELAS (KODEKLS, KODEFAK, THNAJAR, SMTAJAR) VALUES (?, 'G', ?, ?)")
            .add(code)
            .add(thnAjar)
            .add(smtAjar),
        &error))
        << error.toStdString();
}

QString queryPlan(Database &db, const Statement &statement)
{
    QSqlQuery q = db.makeQuery();
    Statement explain = statement;
    explain.text = QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text;
    QString error;
    if (!db.run(q, explain, &error)) return error;
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + QLatin1Char('\n');
    return plan;
}

} // namespace

// Codes that do not follow the term's prefix count by the seven characters
// after their third, read as a number: a short code "241999" makes 999 the
// largest. A code whose number part is not digits is left out.
TEST(ClassCodeTest, CodesOfAnotherFormCountAsTheyAlwaysHave)
{
    SmallFixture fx;
    const struct
    {
        const char *before;
        int next;
    } cases[] = {
        { nullptr, 27 }, // the fixture's classes 2410000001..26
        { "9990000500", 501 }, // another prefix, a larger number
        { "241999", 1000 }, // a short code: "999" sorts after "0000500"
        { "241ABCDEFG", 1000 }, // not a number: left out, not read as 0
    };
    for (const auto &c : cases) {
        if (c.before) insertClass(fx.db(), c.before, "2024/2025", "1");
        EXPECT_EQ(nextNumber(fx.db(), "2024/2025", "1"), c.next) << (c.before ? c.before : "-");
    }
    EXPECT_EQ(classCodeOf("2024/2025", "1", 1000), "2410001000");
}

TEST(ClassCodeTest, TheLargestNumberIsOneIndexSeek)
{
    SmallFixture fx;
    const QString plan = queryPlan(fx.db(), nextClassNumberStatement("2024/2025", "1"));
    EXPECT_TRUE(plan.contains("USING COVERING INDEX IX_KELAS_NOMOR")
        || plan.contains("USING INDEX IX_KELAS_NOMOR"))
        << plan.toStdString();
}

// A database built before the index existed gets it when it is opened again.
TEST(ClassCodeTest, AnOlderDatabaseGetsTheIndexOnUpgrade)
{
    SmallFixture fx;
    fx.exec("DROP INDEX IX_KELAS_NOMOR");
    ASSERT_FALSE(
        queryPlan(fx.db(), nextClassNumberStatement("2024/2025", "1")).contains("IX_KELAS_NOMOR"));
    QString error;
    ASSERT_TRUE(upgradeSchema(fx.db(), &error)) << error.toStdString();
    const QString plan = queryPlan(fx.db(), nextClassNumberStatement("2024/2025", "1"));
    EXPECT_TRUE(plan.contains("IX_KELAS_NOMOR")) << plan.toStdString();
    EXPECT_TRUE(upgradeSchema(fx.db(), &error)) << "a second run changes nothing";
}

// Two workstations storing one after the other under the store lock each get
// a number of their own.
TEST(ClassCodeTest, TwoConnectionsUnderTheLockTakeTwoNumbers)
{
    SmallFixture fx;
    ConnectionSettings settings;
    settings.backend = Backend::Sqlite;
    settings.sqliteFile = fx.file();
    Database other(settings, QStringLiteral("other-workstation"));
    ASSERT_TRUE(other.open());
    QStringList codes;
    for (Database *db : { &fx.db(), &other }) {
        QString error;
        ASSERT_TRUE(db->beginStoreLock(&error)) << error.toStdString();
        const QString code = classCodeOf("2024/2025", "1", nextNumber(*db, "2024/2025", "1"));
        insertClass(*db, code, "2024/2025", "1");
        ASSERT_TRUE(db->commit(&error)) << error.toStdString();
        codes << code;
    }
    EXPECT_EQ(codes, (QStringList { "2410000027", "2410000028" }));
}
