/*
 * Tests schema setup: createSchema runs the schema scripts in name order into an empty file and
 * fails on a second run. upgradeSchema brings older views and tables up to the scripts' form
 * without writing to a file that is already current. The fixture creates the schema before each
 * test. insertClass builds a full class row with the editor's insert statement and named
 * parameters, which a test can rebind before running. Tests check the columns the database fills
 * in for a class, room display names, report view columns, unique period numbers and the lecturer
 * view's rows.
 */
#include "db/Schema.h"
#include "tests/db/DbQuery.h"
#include "tests/support/TempDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kidora;
using kidora::test::columnsOf;
using kidora::test::runs;
using kidora::test::scalar;
using kidora::test::TempDatabase;

namespace {

struct SchemaTest : ::testing::Test
{
    void SetUp() override
    {
        QString error;
        // The error text becomes the failure message, so a broken script is named in the test
        // output.
        ASSERT_TRUE(createSchema(t.db(), &error)) << error.toStdString();
    }
    TempDatabase t;
};

// An empty text column: a NULL that still says it is text.
QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// A class row written with the editor's own insert statement.
Statement insertClass(const QString &code, const QString &programme, const QString &course,
    const QVariant &lecturer2 = nullText())
{
    // Each listed column has a matching named parameter, and every one is bound below.
    Statement s(
        "INSERT INTO KELAS (KODEKLS, THNKUR, KODEFAK, NAMAKELAS, THNAJAR, SMTAJAR, TAHUNMSK,"
        " KODEPST, KODEPSTK, KODEKEL, KODEMK, JMLJAM, KODEDSN, KODEDSN2, KODEDSN3, KODEDSN4,"
        " JMLPES, KODERUANG, KODEHR, JAM1, JAM2, KET, KELASTIPE, JMLMHS, SEMUAFAK, SEMUAZOB,"
        " MBKM, PPG, KERJASAMA, BUATUSER, BUATTGL) VALUES (:KODEKLS, :THNKUR, :KODEFAK,"
        " :NAMAKELAS, :THNAJAR, :SMTAJAR, :TAHUNMSK, :KODEPST, :KODEPSTK, :KODEKEL, :KODEMK,"
        " :JMLJAM, :KODEDSN, :KODEDSN2, :KODEDSN3, :KODEDSN4, :JMLPES, :KODERUANG, :KODEHR,"
        " :JAM1, :JAM2, :KET, :KELASTIPE, :JMLMHS, :SEMUAFAK, :SEMUAZOB, :MBKM, :PPG,"
        " :KERJASAMA, :BUATUSER, :BUATTGL)");
    s.bind("KODEKLS", code).bind("THNKUR", "2024").bind("KODEFAK", "D").bind("NAMAKELAS", "A");
    s.bind("THNAJAR", "2024/2025").bind("SMTAJAR", "1").bind("TAHUNMSK", "2024");
    s.bind("KODEPST", programme).bind("KODEPSTK", "-").bind("KODEKEL", "R").bind("KODEMK", course);
    // KODEDSN2 defaults to a typed empty value. Passing a lecturer code makes the class shared by
    // two lecturers.
    s.bind("JMLJAM", 3).bind("KODEDSN", "1001").bind("KODEDSN2", lecturer2);
    s.bind("KODEDSN3", nullText()).bind("KODEDSN4", nullText()).bind("JMLPES", 40);
    s.bind("KODERUANG", "01.4B 03").bind("KODEHR", "1").bind("JAM1", "1").bind("JAM2", "3");
    s.bind("KET", nullText()).bind("KELASTIPE", "Reguler").bind("JMLMHS", 0);
    s.bind("SEMUAFAK", false).bind("SEMUAZOB", false).bind("MBKM", 0).bind("PPG", 0);
    s.bind("KERJASAMA", 0).bind("BUATUSER", "ADMIN").bind("BUATTGL", "2024-07-15 09:00:00");
    return s;
}

} // namespace

TEST(Schema, CreatedOnAnEmptyFileWithEveryTableAndView)
{
    TempDatabase t;
    // A fresh temporary file has no schema until createSchema runs.
    EXPECT_FALSE(schemaExists(t.db()));
    QString error;
    ASSERT_TRUE(createSchema(t.db(), &error)) << error.toStdString();
    EXPECT_TRUE(schemaExists(t.db()));
    const char *const objects[] = {
        "KELAS",
        "KELASPST",
        "RUANGAN",
        "HARINAMA",
        "HARIJAMTDET",
        "HARIJAMT",
        "HARIRAYA",
        "TBLKEL",
        "USERNAME",
        "SETDEF",
        "ZOB_FJP",
        "ZOB_FAK",
        "ZOB_PST2",
        "UNIVPSTRGM",
        "ZOB_THNSMT",
        "SM69_ACADYEARDATES",
        "SM17_COURSE",
        "SM18_PROGRAMCOURSES",
        "SM46_DIRECTORY",
        "SM31_TEACHER",
        "SM01_STUDENT",
        "SM06_STUDENT_COURSE",
        "MAHASISWAMK",
        "V_KELAS",
        "V_KELASDOSEN",
    };
    // Each name must appear exactly once in sqlite_master, whether it was created as a table or as
    // a view.
    for (const char *name : objects)
        EXPECT_EQ(scalar(t.db(),
                      Statement("SELECT COUNT(*) FROM sqlite_master WHERE name = ?")
                          .add(QString::fromLatin1(name)))
                      .toInt(),
            1)
            << name;
}

TEST(Schema, ScriptsRunInNameOrderAndASecondRunChangesNothing)
{
    const QStringList scripts = schemaScripts();
    ASSERT_GE(scripts.size(), 4);
    // 01_reference.sql is the first script, and the list equals its own sorted copy, so scripts
    // run in name order.
    EXPECT_TRUE(scripts.first().endsWith("01_reference.sql"));
    QStringList sorted = scripts;
    sorted.sort();
    EXPECT_EQ(scripts, sorted);

    TempDatabase t;
    ASSERT_TRUE(createSchema(t.db()));
    // Marker row. The second createSchema stops on the first script with "already exists", and the
    // marker is still there afterwards.
    t.exec("INSERT INTO SETDEF (SETING, NILAI) VALUES ('RUN', '1')");
    QString error;
    EXPECT_FALSE(createSchema(t.db(), &error));
    EXPECT_TRUE(error.startsWith("01_reference.sql: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("already exists")) << error.toStdString();
    EXPECT_EQ(scalar(t.db(), "SELECT NILAI FROM SETDEF WHERE SETING = 'RUN'").toString(), "1");
}

TEST_F(SchemaTest, ClassRowGetsItsDerivedColumnsFromTheDatabase)
{
    // D0111 is current (BARU 1) with group D011. D0191 is not current (BARU 0), so its class gets
    // no group code. D0201, in group D020, is the target of the update below.
    t.exec("INSERT INTO ZOB_FJP (KODEPST, KODEPSTBB, NAMAPST, FAK, BARU) VALUES"
           " ('D0111', 'D011', 'Matematika', 'D', 1), ('D0191', 'D019', 'Lama', 'D', 0),"
           " ('D0201', 'D020', 'Pendidikan Fisika', 'D', 1)");
    t.exec("INSERT INTO SM17_COURSE (COURSECODE, THNKUR, COURSENAME, CREDITHOURS) VALUES"
           " ('MT101', '2024', 'Kalkulus I', 3), ('MT102', '2024', 'Logika', 2)");
    ASSERT_TRUE(runs(t.db(), insertClass("2410000001", "D0111", "MT101", "1002")));
    ASSERT_TRUE(runs(t.db(), insertClass("2410000002", "D0191", "MT101")));

    const Statement first("SELECT KODEPSTBB, SKS, SKSB, JMLPILIH, JMLUSUL, JMLACC, JMLSEL, id_kls"
                          " FROM KELAS WHERE KODEKLS = '2410000001'");
    QSqlQuery q = t.db().makeQuery();
    QString error;
    ASSERT_TRUE(t.db().run(q, first, &error) && q.next()) << error.toStdString();
    EXPECT_EQ(q.value("KODEPSTBB").toString(), "D011");
    EXPECT_EQ(q.value("SKS").toInt(), 3);
    // SKS comes from MT101 (3 hours). With lecturers 1001 and 1002 sharing the class, SKSB is 3 /
    // 2 = 1.5.
    EXPECT_DOUBLE_EQ(q.value("SKSB").toDouble(), 1.5); // shared by two lecturers
    EXPECT_EQ(q.value("JMLPILIH").toInt(), 0);
    EXPECT_EQ(q.value("JMLSEL").toInt(), 0);
    const QString id = q.value("id_kls").toString();
    // 38 characters is a 36-character UUID with four hyphens inside braces. The second class gets
    // a different one.
    EXPECT_EQ(id.size(), 38);
    EXPECT_TRUE(id.startsWith('{') && id.endsWith('}') && id.count('-') == 4) << id.toStdString();
    EXPECT_NE(
        scalar(t.db(), "SELECT id_kls FROM KELAS WHERE KODEKLS = '2410000002'").toString(), id);

    // A programme with no current row has no group code.
    EXPECT_TRUE(
        scalar(t.db(), "SELECT KODEPSTBB FROM KELAS WHERE KODEKLS = '2410000002'").isNull());

    // Changing programme, course or lecturers through the editor's update keeps them in step.
    ASSERT_TRUE(runs(t.db(),
        Statement("UPDATE KELAS SET KODEPST = :KODEPST, KODEMK = :KODEMK,"
                  " KODEDSN2 = :KODEDSN2 WHERE KODEKLS = :Old_KODEKLS")
            .bind("KODEPST", "D0201")
            .bind("KODEMK", "MT102")
            .bind("KODEDSN2", nullText())
            .bind("Old_KODEKLS", "2410000001")));
    // After the update the group comes from D0201 (D020), SKS from MT102 (2), and with one
    // lecturer SKSB is the full 2.0.
    EXPECT_EQ(scalar(t.db(),
                  "SELECT KODEPSTBB || '/' || SKS || '/' || SKSB FROM KELAS"
                  " WHERE KODEKLS = '2410000001'")
                  .toString(),
        "D020/2/2.0");
}

TEST_F(SchemaTest, RoomDisplayNamesAreComputedFromTheRow)
{
    // The second room has no location, so its combined names drop the location part.
    t.exec("INSERT INTO RUANGAN (KODEFAK, KODERUANG, NAMARUANG, KODELOKASI, TAHUN) VALUES"
           " ('D', '01.4B 03', 'Ruang Kuliah 4B-03', 'Gedung A', '2023'),"
           " ('D', 'D-201', 'Ruang D-201', NULL, '2023')");
    const Statement s("SELECT RUANGAN.* FROM RUANGAN ORDER BY KODERUANG");
    const QStringList columns = columnsOf(t.db(), s);
    // These are read through RUANGAN.*, so they must be columns of the table itself, not of a
    // view.
    for (const char *c :
        { "NAMARUANG1", "NAMARUANG2", "NAMARUANG3", "NAMARUANG4", "AKTIF", "SEMUAFAK" })
        EXPECT_TRUE(columns.contains(c)) << c;
    QSqlQuery q = t.db().makeQuery();
    QString error;
    ASSERT_TRUE(t.db().run(q, s, &error) && q.next()) << error.toStdString();
    // Traced from the first row: NAMARUANG1 is code then name. NAMARUANG2 is code, name and
    // location joined by " - ". NAMARUANG3 and NAMARUANG4 give the name first.
    EXPECT_EQ(q.value("NAMARUANG1").toString(), "01.4B 03 Ruang Kuliah 4B-03");
    EXPECT_EQ(q.value("NAMARUANG2").toString(), "01.4B 03 - Ruang Kuliah 4B-03 - Gedung A");
    EXPECT_EQ(q.value("NAMARUANG3").toString(), "Ruang Kuliah 4B-03 01.4B 03");
    EXPECT_EQ(q.value("NAMARUANG4").toString(), "Ruang Kuliah 4B-03 - 01.4B 03 - Gedung A");
    EXPECT_EQ(q.value("AKTIF").toInt(), 1); // a new room is in use unless said otherwise
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("NAMARUANG2").toString(), "D-201 - Ruang D-201");
}

TEST_F(SchemaTest, ReportViewsCarryTheColumnsTheTemplatesRead)
{
    const QStringList common = {
        "THNAJAR",
        "SMTAJAR",
        "THNKUR",
        "KODEFAK",
        "NAMAFAK3",
        "NAMAPD1",
        "NIPPD1",
        "KODEPST",
        "KODEPSTBB",
        "NAMAPST",
        "JENJANG",
        "NAMAKELAS",
        "TAHUNMSK",
        "KODEMK",
        "NAMAMK",
        "SKS",
        "KODEDSN",
        "NAMADSN",
        "KODERUANG",
        "NAMARUANG2",
        "KODELOKASI",
        "KODEHR",
        "NAMAHR",
        "JAM1",
        "JAM2",
        "JAM11",
        "JAM22",
    };
    // Both report views must carry the shared column list. V_KELAS also exposes lecturer slots 2
    // to 4, while V_KELASDOSEN gives a slot number in DSNKE.
    const QStringList kelas = columnsOf(t.db(), "SELECT * FROM V_KELAS");
    const QStringList dosen = columnsOf(t.db(), "SELECT * FROM V_KELASDOSEN");
    for (const QString &c : common) {
        EXPECT_TRUE(kelas.contains(c)) << "V_KELAS " << c.toStdString();
        EXPECT_TRUE(dosen.contains(c)) << "V_KELASDOSEN " << c.toStdString();
    }
    for (const char *c : { "KODEDSN2", "KODEDSN3", "KODEDSN4" })
        EXPECT_TRUE(kelas.contains(c)) << c;
    EXPECT_TRUE(dosen.contains("DSNKE"));
}

TEST_F(SchemaTest, APeriodNumberIsUniqueOverAllTemplatesAsOnTheServer)
{
    // Classes join their periods by JAMKE alone: a second template's period 1
    // would give every class two rows.
    t.exec(
        "INSERT INTO HARIJAMTDET (KODEHJT, JAMKE, JAM1, JAM2) VALUES ('A', 1, '07:00', '07:50')");
    // Template B's period 1 is refused because template A already has JAMKE 1. Period 2 is
    // accepted.
    EXPECT_FALSE(runs(t.db(),
        Statement("INSERT INTO HARIJAMTDET (KODEHJT, JAMKE, JAM1, JAM2) "
                  "VALUES ('B', 1, '07:30', '08:20')")));
    EXPECT_TRUE(runs(t.db(),
        Statement("INSERT INTO HARIJAMTDET (KODEHJT, JAMKE, JAM1, JAM2) "
                  "VALUES ('B', 2, '07:50', '08:40')")));
}

// The lecturer view has one row per filled slot, a lecturer named twice in a
// class twice (the teaching load counts both), and no row for an empty slot.
TEST_F(SchemaTest, LecturerViewHasARowPerFilledSlot)
{
    Statement twice = insertClass("2410000001", "D0101", "MT101", QStringLiteral("1002"));
    // Slot 2 holds 1002, slot 3 repeats 1001 from slot 1, and slot 4 is an empty string. The first
    // class gives 3 rows and the second, with one lecturer, gives 1, for 4 in all.
    twice.bind("KODEDSN3", "1001").bind("KODEDSN4", "");
    ASSERT_TRUE(runs(t.db(), twice));
    ASSERT_TRUE(runs(t.db(), insertClass("2410000002", "D0101", "MT102")));
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM V_KELASDOSEN").toInt(), 4);
    // Ordered by slot, the first class reads "1:1001 2:1002 3:1001". The repeated lecturer appears
    // twice, and the empty slot 4 gives no row.
    EXPECT_EQ(scalar(t.db(),
                  "SELECT GROUP_CONCAT(DSNKE || ':' || KODEDSN, ' ') FROM (SELECT DSNKE, KODEDSN "
                  "FROM V_KELASDOSEN WHERE KODEKLS = '2410000001' ORDER BY DSNKE)")
                  .toString(),
        "1:1001 2:1002 3:1001");
}

// A file built with an earlier form of a view gets the script's form on open;
// a file whose views are current is not written to.
TEST_F(SchemaTest, AnOlderViewIsReplacedOnUpgradeAndACurrentOneIsLeftAlone)
{
    ASSERT_TRUE(runs(t.db(), Statement("DROP VIEW V_KELASDOSEN")));
    ASSERT_TRUE(runs(t.db(),
        Statement("CREATE VIEW V_KELASDOSEN AS SELECT 1 AS DSNKE, KODEKLS, KODEDSN FROM KELAS")));
    QString error;
    ASSERT_TRUE(upgradeSchema(t.db(), &error)) << error.toStdString();
    EXPECT_TRUE(columnsOf(t.db(), "SELECT * FROM V_KELASDOSEN").contains("NAMADSN"));
    // SQLite increases schema_version on any schema change. An unchanged value after a second
    // upgrade shows the current file was not rewritten.
    const int version = scalar(t.db(), "PRAGMA schema_version").toInt();
    ASSERT_TRUE(upgradeSchema(t.db(), &error)) << error.toStdString();
    EXPECT_EQ(scalar(t.db(), "PRAGMA schema_version").toInt(), version);
}

// A file whose history table predates the batch column gets it (and its
// index) on open, keeping its rows; a second open changes nothing.
TEST_F(SchemaTest, AHistoryTableWithoutTheBatchColumnGetsItOnUpgrade)
{
    ASSERT_TRUE(runs(t.db(), Statement("DROP TABLE KELASHIST")));
    // KELASHIST is recreated without KELOMPOK and given one row, so the upgrade must add the
    // column while keeping data.
    ASSERT_TRUE(runs(t.db(),
        Statement("CREATE TABLE KELASHIST (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " KODEKLS VARCHAR(100) NOT NULL, THNAJAR VARCHAR(10) NOT NULL,"
                  " SMTAJAR VARCHAR(10) NOT NULL, WAKTU DATETIME NOT NULL, USERID VARCHAR(20),"
                  " KOMPUTER VARCHAR(200), SESI VARCHAR(40) NOT NULL, JENIS VARCHAR(10) NOT NULL,"
                  " PERUBAHAN TEXT NOT NULL)")));
    ASSERT_TRUE(runs(t.db(),
        Statement("INSERT INTO KELASHIST (KODEKLS, THNAJAR, SMTAJAR, WAKTU, SESI, JENIS,"
                  " PERUBAHAN) VALUES ('K1', '2024/2025', '1', '2024-07-15', 'S', 'UBAH', '[]')")));
    QString error;
    ASSERT_TRUE(upgradeSchema(t.db(), &error)) << error.toStdString();
    EXPECT_TRUE(columnsOf(t.db(), "SELECT * FROM KELASHIST").contains("KELOMPOK"));
    // The existing row survives the upgrade, with KELOMPOK left NULL.
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM KELASHIST WHERE KELOMPOK IS NULL").toInt(), 1);
    EXPECT_EQ(
        scalar(t.db(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'IX_KELASHIST_KELOMPOK'")
            .toInt(),
        1);
    // Same check as for views: a second upgrade must leave schema_version unchanged.
    const int version = scalar(t.db(), "PRAGMA schema_version").toInt();
    ASSERT_TRUE(upgradeSchema(t.db(), &error)) << error.toStdString();
    EXPECT_EQ(scalar(t.db(), "PRAGMA schema_version").toInt(), version);
}
