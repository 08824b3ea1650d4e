/*
 * Builds the full demo institution and checks that it is repeatable for a seed and has the scale
 * and shape of a large university. It checks rooms in two room lists, teachers, students,
 * faculties, terms back to 2009/2010, thousands of classes and hundreds of thousands of
 * enrolments, with only a few deliberate student and room clashes. A SHA-256 digest over every
 * KELAS column compares two builds. The seed test shows that small builds with different seeds
 * keep the fixture's codes while their full rows differ.
 */
#include "db/demo/DemoInstitution.h"
#include "tests/db/DbQuery.h"
#include "tests/support/TempDatabase.h"

#include <QCryptographicHash>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::scalar;
using kidora::test::TempDatabase;

namespace {

// Digest of every KELAS row, all columns, in code order.
QByteArray classDigest(Database &db)
{
    QSqlQuery q = db.makeQuery();
    QString error;
    EXPECT_TRUE(db.run(q, "SELECT * FROM KELAS ORDER BY KODEKLS", &error)) << error.toStdString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (q.next()) {
        // Each value is followed by the 0x1F unit separator and each row by a newline, so a value
        // moving across a column or row boundary changes the digest; a null value and an empty
        // string hash the same.
        for (int i = 0; i < q.record().count(); ++i)
            hash.addData(q.value(i).toString().toUtf8() + '\x1f');
        hash.addData("\n");
    }
    return hash.result().toHex();
}

// A statement that does not run or returns no row counts as 0.
int count(Database &db, const QString &sql)
{
    return scalar(db, sql).toInt();
}

} // namespace

// Building the full institution takes several seconds, so one test builds it
// twice and then looks at the first build.
TEST(FullDemo, IsRepeatableAndHasTheScaleOfALargeUniversity)
{
    // Two separate temporary files are built from seed 7, and only the first build gets a progress
    // callback.
    TempDatabase first("full1");
    TempDatabase second("full2");
    QString error;
    QVector<int> progress;
    // The callback records each percent, so the test can check that progress starts at 0, ends at
    // 100 and never goes down.
    ASSERT_TRUE(buildDemoDatabase(first.db(), DemoSize::Full, 7, &error, [&progress](int percent) {
        progress << percent;
    })) << error.toStdString();
    ASSERT_TRUE(buildDemoDatabase(second.db(), DemoSize::Full, 7, &error)) << error.toStdString();
    // Equal digests show that the same seed yields identical classes in every column.
    EXPECT_EQ(classDigest(first.db()), classDigest(second.db()));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    Database &db = first.db();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM RUANGAN"), 570);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM RUANGAN WHERE TAHUN = '2008'"), 0);
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM RUANGAN WHERE TAHUN = '2023'"), 0);
    // Room codes containing a dot, a hyphen or a blank must all occur; each pattern puts the LIKE
    // wildcard % around the character.
    for (const char *pattern : { "%.%", "%-%", "% %" })
        EXPECT_GT(
            count(
                db, QString("SELECT COUNT(*) FROM RUANGAN WHERE KODERUANG LIKE '%1'").arg(pattern)),
            0)
            << pattern;
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SM31_TEACHER"), 2000);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SM01_STUDENT"), 40000);
    EXPECT_GE(count(db, "SELECT COUNT(*) FROM ZOB_FJP WHERE BARU = 1"), 110);
    for (const char *faculty : { "D", "G", "H", "I", "J", "K", "L", "P" })
        EXPECT_EQ(
            count(db, QString("SELECT COUNT(*) FROM ZOB_FAK WHERE FAK = '%1'").arg(faculty)), 1);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM USERNAME"), demoUsers().size());
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SETDEF"), 12);

    // Terms from 2009/2010 with short terms; the calendar row of today is the current term.
    EXPECT_EQ(scalar(db, "SELECT MIN(THNAJAR) FROM ZOB_THNSMT").toString(), "2009/2010");
    EXPECT_GT(count(db, "SELECT COUNT(*) FROM ZOB_THNSMT WHERE SMTAJAR = '3'"), 10);
    // The current term is read from the calendar row that contains today. TS_BUKA must be the
    // year's first four characters plus the semester; for example, 2024/2025 and 1 give 20241.
    QSqlQuery q = db.makeQuery();
    ASSERT_TRUE(db.run(q,
                    "SELECT ACADYEAR, SEMESTER FROM LATIHAN.dbo.SM69_ACADYEARDATES"
                    " WHERE (GETDATE()>=STARTDATE) AND (GETDATE()<=ENDDATE)",
                    &error)
        && q.next())
        << error.toStdString();
    const QString year = q.value(0).toString();
    const QString semester = q.value(1).toString();
    EXPECT_FALSE(q.next()) << "one calendar row contains today";
    EXPECT_EQ(scalar(db, "SELECT NILAI FROM SETDEF WHERE SETING = 'TS_BUKA'").toString(),
        year.left(4) + semester);

    // About 9,000 classes in the current term, all with a programme group code.
    const QString term = QString(" WHERE THNAJAR = '%1' AND SMTAJAR = '%2'").arg(year, semester);
    // term is appended as the WHERE clause, so only the current term's classes are counted.
    const int classes = count(db, "SELECT COUNT(*) FROM KELAS" + term);
    EXPECT_GE(classes, 8000);
    EXPECT_LE(classes, 10500);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM KELAS WHERE KODEPSTBB IS NULL"), 0);
    EXPECT_GT(count(db,
                  "SELECT COUNT(*) FROM SM06_STUDENT_COURSE WHERE ACADYEAR = '" + year
                      + "' AND [LEVEL] = '" + semester + "'"),
        200000);

    // A few dozen students placed in two classes at once, made on purpose.
    const int studentClashes = count(db,
        "SELECT COUNT(*) FROM (SELECT a.KODEKLS, b.KODEKLS AS K2"
        " FROM SM06_STUDENT_COURSE ea INNER JOIN KELAS a ON a.KODEKLS = ea.KODEKLS"
        " INNER JOIN SM06_STUDENT_COURSE eb ON eb.STUDENTID = ea.STUDENTID"
        " INNER JOIN KELAS b ON b.KODEKLS = eb.KODEKLS AND b.THNAJAR = a.THNAJAR"
        " AND b.SMTAJAR = a.SMTAJAR AND b.KODEHR = a.KODEHR AND a.KODEKLS < b.KODEKLS"
        " AND CAST(a.JAM1 AS INTEGER) <= CAST(b.JAM2 AS INTEGER)"
        " AND CAST(b.JAM1 AS INTEGER) <= CAST(a.JAM2 AS INTEGER)"
            + QString(term).replace("THNAJAR", "a.THNAJAR").replace("SMTAJAR", "a.SMTAJAR")
            + " GROUP BY a.KODEKLS, b.KODEKLS)");
    // Counts distinct class pairs that share a student on the same day with overlapping periods.
    // Each pair is counted once because a.KODEKLS < b.KODEKLS, and periods 1-3 and 3-4 overlap
    // since 1 <= 4 and 3 <= 3. The term's columns are qualified with the alias so the self-join's
    // WHERE clause is not ambiguous.
    EXPECT_GE(studentClashes, 20);
    EXPECT_LE(studentClashes, 80);

    // Rooms are mostly free of clashes: only the few made on purpose.
    const int roomClashes = count(db,
        "SELECT COUNT(*) FROM KELAS A INNER JOIN KELAS B ON"
        " A.KODERUANG = B.KODERUANG AND A.THNAJAR = B.THNAJAR AND"
        " A.SMTAJAR = B.SMTAJAR AND A.KODEHR = B.KODEHR AND"
        " A.KODEKLS < B.KODEKLS AND CAST(A.JAM1 AS INTEGER) <="
        " CAST(B.JAM2 AS INTEGER) AND CAST(B.JAM1 AS INTEGER) <="
        " CAST(A.JAM2 AS INTEGER)"
            + QString(term).replace("THNAJAR", "A.THNAJAR").replace("SMTAJAR", "A.SMTAJAR"));
    // Uses the same overlap test for classes in the same room, day and term, counting each pair
    // once; this must find at least one deliberate clash and no more than ten.
    EXPECT_GE(roomClashes, 1);
    EXPECT_LE(roomClashes, 10);
    // Every class's room is in the room list of its academic year.
    EXPECT_EQ(
        count(db,
            "SELECT COUNT(*) FROM KELAS LEFT JOIN RUANGAN ON KELAS.KODERUANG = RUANGAN.KODERUANG"
            " AND RUANGAN.TAHUN = CASE WHEN KELAS.THNAJAR>='2023/2024' THEN '2023' ELSE '2008' END"
            " WHERE RUANGAN.KODERUANG IS NULL"),
        0);
}

// Seeds 1 and 2 give the same concatenation of class code, room and first period, but different
// full-row digests, so only columns outside those three change with the seed.
TEST(DemoSeed, OnlyTheSmallFixturesRowIdentifiersFollowTheSeed)
{
    TempDatabase a("seedA");
    TempDatabase b("seedB");
    ASSERT_TRUE(buildDemoDatabase(a.db(), DemoSize::Small, 1));
    ASSERT_TRUE(buildDemoDatabase(b.db(), DemoSize::Small, 2));
    // The fixture's codes and periods stay; only the row identifiers follow the seed.
    EXPECT_EQ(scalar(a.db(), "SELECT group_concat(KODEKLS || KODERUANG || JAM1, ',') FROM KELAS")
                  .toString(),
        scalar(b.db(), "SELECT group_concat(KODEKLS || KODERUANG || JAM1, ',') FROM KELAS")
            .toString());
    EXPECT_NE(classDigest(a.db()), classDigest(b.db()));
}
