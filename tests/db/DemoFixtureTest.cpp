/*
 * Builds the small demo database into a temporary SQLite file and checks the fixture that is
 * placed in it by hand. This covers the named clash pairs as the clash functions report them, edge
 * cases for rooms, curricula, students and teaching load, the demo users with their password
 * forms, the settings rows and the calendar. The SmallDemo fixture builds with DemoSize::Small and
 * kDefaultDemoSeed in SetUp, so each test starts from a fresh database. Statements are written in
 * server form, with dbo. prefixes and database names, and go through Database::run as the editor's
 * own statements do. The last test shows that the builder refuses a database that already has the
 * schema.
 */
#include "db/demo/DemoFixture.h"
#include "db/PasswordHash.h"
#include "db/Schema.h"
#include "db/demo/DemoInstitution.h"
#include "tests/db/DbQuery.h"
#include "tests/support/TempDatabase.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::scalar;
using kidora::test::TempDatabase;
namespace fx = kidora::demo::fixture;

namespace {

// A failed build ends the test inside SetUp and prints the builder's error text.
struct SmallDemo : ::testing::Test
{
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(buildDemoDatabase(t.db(), DemoSize::Small, kDefaultDemoSeed, &error))
            << error.toStdString();
    }
    // Reads the first column of the first row as an int. A statement that does not run or returns
    // no row gives 0, and so does a flag column holding 0, which is how the UMUM and AKTIF checks
    // below see false.
    int count(const QString &sql) { return scalar(t.db(), sql).toInt(); }
    // Owns the temporary database for as long as the test object lives.
    TempDatabase t;
};

// The clash functions' answer for a stored class of the fixture term, as the
// editor asks when the class is stored again.
struct StoredClass
{
    // group holds KODEPST, KODEPSTK, TAHUNMSK and NAMAKELAS in that order, and lecturers holds up
    // to four lecturer codes; empty or null columns read as empty strings.
    QString code, room, day, from, to, group[4], lecturers[4];
};

// Reads every class of the fixture term, sorted by code, so the clash test can replay each class
// with its own stored values.
QVector<StoredClass> fixtureTermClasses(Database &db)
{
    QSqlQuery q = db.makeQuery();
    QString error;
    EXPECT_TRUE(db.run(q,
        Statement("SELECT KODEKLS, KODERUANG, KODEHR, JAM1, JAM2, KODEPST, KODEPSTK,"
                  " TAHUNMSK, NAMAKELAS, KODEDSN, KODEDSN2, KODEDSN3, KODEDSN4"
                  " FROM KELAS WHERE THNAJAR = ? AND SMTAJAR = ? ORDER BY KODEKLS")
            .add(fx::kThnAjar)
            .add(fx::kSmtAjar),
        &error))
        << error.toStdString();
    QVector<StoredClass> classes;
    while (q.next()) {
        StoredClass c;
        c.code = q.value(0).toString();
        c.room = q.value(1).toString();
        c.day = q.value(2).toString();
        c.from = q.value(3).toString();
        c.to = q.value(4).toString();
        // Columns 5 to 8 are the group parts and 9 to 12 the lecturers, following the SELECT
        // order.
        for (int i = 0; i < 4; ++i) {
            c.group[i] = q.value(5 + i).toString();
            c.lecturers[i] = q.value(9 + i).toString();
        }
        classes << c;
    }
    return classes;
}

} // namespace

// Each clash function is asked about every fixture-term class, using that class's own slot and
// code as when it is stored again. '1=' plus the partner's code is expected only for the named
// pairs and '0=' for every other class, so any clash the fixture did not intend fails the test.
TEST_F(SmallDemo, OnlyTheNamedPairsClash)
{
    // Expected clashes, each seen from both classes of the pair.
    QHash<QString, QString> roomClash = {
        { fx::kRoomClashClass, fx::kRoomClashOther },
        { fx::kRoomClashOther, fx::kRoomClashClass },
        { fx::kOuterClass, fx::kInnerClass },
        { fx::kInnerClass, fx::kOuterClass },
    };
    QHash<QString, QString> lecturerClash = {
        { fx::kLecturerClashClass, fx::kLecturerClashOther },
        { fx::kLecturerClashOther, fx::kLecturerClashClass },
    };
    QHash<QString, QString> groupClash = {
        { fx::kGroupClashClass, fx::kGroupClashOther },
        { fx::kGroupClashOther, fx::kGroupClashClass },
    };
    const QVector<StoredClass> classes = fixtureTermClasses(t.db());
    // Pins the class count, so a missing or extra class cannot pass unnoticed.
    ASSERT_EQ(classes.size(), fx::kFixtureTermClasses);
    auto expected = [](const QHash<QString, QString> &pairs, const QString &code) {
        return pairs.contains(code) ? "1=" + pairs.value(code) : QStringLiteral("0=");
    };
    for (const StoredClass &c : classes) {
        // Appends the parameters shared by all three functions after the function-specific ones:
        // day, first and last period, year, term, the 'D' argument and the class's own code.
        auto term = [&](Statement s) {
            return s.add(c.day)
                .add(c.from)
                .add(c.to)
                .add(fx::kThnAjar)
                .add(fx::kSmtAjar)
                .add("D")
                .add(c.code);
        };
        EXPECT_EQ(
            scalar(t.db(),
                term(Statement("SELECT dbo.fnCekKlsNewRuang(?,?,?,?,?,?,?,?) AS ADA").add(c.room)))
                .toString(),
            expected(roomClash, c.code))
            << c.code.toStdString();
        // Each non-empty lecturer slot is checked on its own, so a clash through the second, third
        // or fourth slot must be reported as well.
        for (const QString &lecturer : c.lecturers) {
            if (lecturer.isEmpty()) continue;
            EXPECT_EQ(scalar(t.db(),
                          term(Statement("SELECT dbo.fnCekKlsNewDosen(?,?,?,?,?,?,?,?) AS ADA")
                                   .add(lecturer)))
                          .toString(),
                expected(lecturerClash, c.code))
                << c.code.toStdString() << " " << lecturer.toStdString();
        }
        // The group function takes the four group parts before the seven shared parameters, which
        // makes eleven placeholders.
        Statement group("SELECT dbo.fnCekKlsNewRombel(?,?,?,?,?,?,?,?,?,?,?) AS ADA");
        group.add(c.group[0]).add(c.group[1]).add(c.group[2]).add(c.group[3]);
        EXPECT_EQ(scalar(t.db(), term(group)).toString(), expected(groupClash, c.code))
            << c.code.toStdString();
    }
}

// Edge cases the fixture names one by one; each check reads one row or count directly.
TEST_F(SmallDemo, NamedCasesAreThere)
{
    // The third-slot lecturer is busy on Rabu 5-7 only through that slot.
    EXPECT_EQ(scalar(t.db(),
                  Statement("SELECT dbo.fnCekKlsNewDosen(?, '3', '6', '6', ?, ?, '', '')")
                      .add(fx::kThirdSlotLecturer)
                      .add(fx::kThnAjar)
                      .add(fx::kSmtAjar))
                  .toString(),
        QString("1=") + fx::kThirdSlotClass);
    // The same room, day and periods in other terms do not count.
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM KELAS WHERE KODERUANG = '%1' AND KODEHR = '1'"
                            " AND JAM1 = '1' AND KODEKLS IN ('%2', '%3')")
                        .arg(fx::kRoom, fx::kOlderTermClass, fx::kPreviousYearClass)),
        2);
    // The shared class has two programme rows in KELASPST and SEMUAFAK set, which count reads as
    // 1.
    EXPECT_EQ(
        count(QString("SELECT COUNT(*) FROM KELASPST WHERE KODEKLS = '%1'").arg(fx::kSharedClass)),
        2);
    EXPECT_EQ(
        count(QString("SELECT SEMUAFAK FROM KELAS WHERE KODEKLS = '%1'").arg(fx::kSharedClass)), 1);
    // The general course is general only in curriculum 2024.
    EXPECT_EQ(
        count(QString("SELECT UMUM FROM SM17_COURSE WHERE COURSECODE = '%1' AND THNKUR = '2024'")
                  .arg(fx::kGeneral2024Course)),
        1);
    // UMUM is 0 for the same course in curriculum 2018.
    EXPECT_EQ(
        count(QString("SELECT UMUM FROM SM17_COURSE WHERE COURSECODE = '%1' AND THNKUR = '2018'")
                  .arg(fx::kGeneral2024Course)),
        0);
    // The not-general class uses that course with curriculum 2018, so it must not count as
    // general; || is the SQLite concatenation written directly.
    EXPECT_EQ(scalar(t.db(),
                  QString("SELECT KODEMK || '/' || THNKUR FROM KELAS WHERE KODEKLS = '%1'")
                      .arg(fx::kNotGeneralClass))
                  .toString(),
        QString(fx::kGeneral2024Course) + "/2018");
    // Students: chosen (student-choice system) and placed (enrolments).
    EXPECT_EQ(
        count(QString("SELECT COUNT(*) JML FROM QELWALIKK.dbo.MAHASISWAMK  WHERE THNAJAR = '%1'"
                      " AND SMTAJAR = '%2' AND NAMAKLS = '%3'")
                  .arg(fx::kThnAjar, fx::kSmtAjar, fx::kChosenClass)),
        fx::kChosenCount);
    // Enrolments are counted in the LATIHAN table, keyed by ACADYEAR and [LEVEL] instead of
    // THNAJAR and SMTAJAR, with the expected count taken from the fixture.
    EXPECT_EQ(count(QString(
                  "SELECT COUNT(*) JML FROM LATIHAN.dbo.SM06_STUDENT_COURSE  WHERE ACADYEAR = '%1'"
                  " AND [LEVEL] = '%2' AND KODEKLS = '%3'")
                        .arg(fx::kThnAjar, fx::kSmtAjar, fx::kEnrolledClass)),
        fx::kEnrolledCount);
    // Rooms: the code with dots and a blank is in both lists under two names.
    EXPECT_EQ(scalar(t.db(),
                  QString("SELECT group_concat(TAHUN || '=' || NAMARUANG, ';') FROM"
                          " (SELECT * FROM RUANGAN WHERE KODERUANG = '%1' ORDER BY TAHUN)")
                      .arg(fx::kRoom))
                  .toString(),
        QString("2008=%1;2023=%2").arg(fx::kRoomName2008, fx::kRoomName2023));
    // The inactive room's AKTIF reads as 0.
    EXPECT_EQ(
        count(QString("SELECT AKTIF FROM RUANGAN WHERE KODERUANG = '%1'").arg(fx::kInactiveRoom)),
        0);
    // Teaching load in faculty P: 9 and 10 credits as first lecturer.
    const QString load(
        "SELECT SUM(CREDITHOURS) FROM KELAS INNER JOIN SM17_COURSE ON KELAS.KODEMK ="
        " SM17_COURSE.COURSECODE AND KELAS.THNKUR = SM17_COURSE.THNKUR WHERE"
        " KELAS.THNAJAR = '2024/2025' AND KELAS.SMTAJAR = '1' AND KELAS.KODEFAK = 'P'"
        " AND KELAS.KODEDSN = '%1'");
    // Sums credit hours only over classes where the lecturer is in the first slot, KODEDSN, in
    // faculty P and term 2024/2025 semester 1.
    EXPECT_EQ(count(load.arg(fx::kLoadNineLecturer)), 9);
    EXPECT_EQ(count(load.arg(fx::kLoadTenLecturer)), 10);
}

// Each USERNAME row must match its DemoUser entry. Plain-text users keep the password as stored
// text, and the rest keep a value that isPasswordHash recognises; verifyPassword accepts the clear
// password either way. The failed-attempt counter starts at 0.
TEST_F(SmallDemo, UsersSettingsAndCalendar)
{
    const QVector<DemoUser> users = demoUsers();
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERNAME"), users.size());
    QSet<QString> groups;
    for (const DemoUser &user : users) {
        QSqlQuery q = t.db().makeQuery();
        QString error;
        ASSERT_TRUE(t.db().run(q,
                        Statement("SELECT * FROM USERNAME WHERE KODEUSER = ?").add(user.id), &error)
            && q.next())
            << user.id.toStdString();
        const QString sandi = q.value("SANDI").toString();
        if (user.plainText)
            EXPECT_EQ(sandi, user.password) << user.id.toStdString();
        else
            EXPECT_NE(sandi, user.password) << user.id.toStdString();
        EXPECT_EQ(isPasswordHash(sandi), !user.plainText) << user.id.toStdString();
        EXPECT_TRUE(verifyPassword(sandi, user.password)) << user.id.toStdString();
        EXPECT_EQ(q.value("KODEGROUP").toString(), user.group);
        EXPECT_EQ(q.value("STATUS").toBool(), user.active);
        EXPECT_EQ(q.value("BACASAJA").toBool(), user.readOnly);
        EXPECT_EQ(q.value("UMUMSAJA").toBool(), user.generalOnly);
        EXPECT_EQ(q.value("JMLSALAH").toInt(), 0);
        groups << user.group;
    }
    // Every group form: the whole institution, faculties, programmes.
    EXPECT_TRUE(groups.contains("ZOB") && groups.contains(fx::kFaculty)
        && groups.contains(fx::kLoadFaculty) && groups.contains(fx::kProgrammeGroup));
    // These three user codes must each exist as exactly one row.
    for (const char *coordinator : { "OPR039", "PULV002", "PULV024" })
        EXPECT_EQ(
            count(QString("SELECT COUNT(*) FROM USERNAME WHERE KODEUSER = '%1'").arg(coordinator)),
            1);
    // A programme group finds its faculty through the current programme row; the old one does not.
    EXPECT_EQ(scalar(t.db(),
                  QString("SELECT FAK FROM LATIHAN.dbo.ZOB_FJP WHERE BARU = 1 AND KODEPSTBB = '%1'")
                      .arg(fx::kProgrammeGroup))
                  .toString(),
        "D");
    // The old programme group has no row with BARU = 1, so no faculty can be found for it.
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM ZOB_FJP WHERE BARU = 1 AND KODEPSTBB = '%1'")
                        .arg(fx::kOldProgrammeGroup)),
        0);

    // Every setting must exist as a row. THNAJAR and SMTAJAR must be present with empty values
    // rather than missing, because a null value fails the first check below.
    const QHash<QString, QString> settings = {
        { "RUN", "1" },
        { "TS_BUKA", fx::kOpenTerm },
        { "KUR_THN_DEF", "2024" },
        { "KUR_THN_EDIT", "1" },
        { "KUR_2018_EDIT", "1" },
        { "KUR_2024_EDIT", "1" },
        { "MUSTVERSION", "0" },
        { "CURRAPPVERSION", "v01.04.2026" },
        { "HARI_BLOK", "Sabtu,Minggu" },
        { "PESERTA_TAMPIL", "1" },
        { "THNAJAR", "" },
        { "SMTAJAR", "" },
    };
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const QVariant value
            = scalar(t.db(), Statement("SELECT NILAI FROM SETDEF WHERE SETING = ?").add(it.key()));
        EXPECT_FALSE(value.isNull()) << it.key().toStdString();
        EXPECT_EQ(value.toString(), it.value()) << it.key().toStdString();
    }

    // With SETDEF THNAJAR empty the calendar row containing today decides: the fixture term.
    EXPECT_EQ(scalar(t.db(),
                  "SELECT ACADYEAR + '-' + SEMESTER FROM LATIHAN.dbo.SM69_ACADYEARDATES"
                  " WHERE (GETDATE()>=STARTDATE) AND (GETDATE()<=ENDDATE)")
                  .toString(),
        fx::kTermText);
    // Exactly one calendar row may contain today; with two or more, the term taken from the
    // calendar would be ambiguous.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SM69_ACADYEARDATES WHERE (GETDATE()>=STARTDATE) AND "
                    "(GETDATE()<=ENDDATE)"),
        1);
    // Seven day names, with code 7 named Minggu, and 14 period rows in set '01'.
    EXPECT_EQ(count("SELECT COUNT(*) FROM HARINAMA"), 7);
    EXPECT_EQ(
        scalar(t.db(), "SELECT NAMAHR FROM HARINAMA WHERE KODEHR = '7'").toString(), "Minggu");
    EXPECT_EQ(count("SELECT COUNT(*) FROM HARIJAMTDET WHERE KODEHJT = '01'"), 14);
}

// Building onto a file that already has the schema must fail with an error text and leave KELAS
// empty, so demo rows are not mixed into an existing database.
TEST(DemoDatabase, RefusesAFileThatAlreadyHasTables)
{
    TempDatabase t;
    ASSERT_TRUE(createSchema(t.db()));
    QString error;
    EXPECT_FALSE(buildDemoDatabase(t.db(), DemoSize::Small, 1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM KELAS").toInt(), 0);
}
