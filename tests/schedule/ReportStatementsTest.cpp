/*
 * Checks that the timetable and teaching-load report statements return the right rows, in the
 * right order, for each kind of user, and that the teaching-load signature block follows the
 * faculty. `become` sets the user kind before a statement is built, because both builders read the
 * session group and the term context. `timetable` and `teachingLoad` open their statement into the
 * one shared `report` dataset and return a reference to it. Each call therefore replaces the rows
 * of the previous call, so a test must finish reading one result before it asks for the next.
 */
#include "schedule/ReportStatements.h"
#include "schedule/ReportSignature.h"
#include "tests/schedule/ContextFixture.h"

using namespace kidora;
using namespace kidora::reports;
using namespace kidora::test;

namespace {

struct ReportStatementsTest : ContextFixture
{
    // The only dataset the fixture has; every helper below reopens it, so references returned
    // earlier see the new rows.
    QueryDataSet report { &db.db(), "qryRptKelas" };

    // Runs a timetable report as the user of the given kind sees it.
    QueryDataSet &timetable(const char *action, const QString &curriculum = fx::kThnKur)
    {
        // Looks the report action up by its name, as the menu action names it.
        const ReportAction *a = findReportAction(action);
        EXPECT_NE(a, nullptr);
        // On failure the messages the prompter collected, which hold OpenSQL's error, are joined
        // into the test output.
        EXPECT_TRUE(
            OpenSQL(report, timetableStatement(*a, dm.session().group, dm.context(), curriculum)))
            << db.prompter().texts().join('\n').toStdString();
        return report;
    }
    QueryDataSet &teachingLoad(ReportScope scope, const QString &curriculum = fx::kThnKur)
    {
        EXPECT_TRUE(OpenSQL(
            report, teachingLoadStatement(scope, dm.session().group, dm.context(), curriculum)))
            << db.prompter().texts().join('\n').toStdString();
        return report;
    }
    // The class codes of the result, in row order, for the includes and excludes checks.
    QStringList classes(QueryDataSet &ds) { return column(ds, "KODEKLS"); }

    // True when the rows follow the order of the given fields (JAM fields as numbers).
    static bool ordered(const QueryDataSet &ds, const QStringList &fields)
    {
        // Compares each row with the one before it, field by field, as a sort key would: the first
        // field that differs decides and the later fields are not looked at.
        for (int r = 1; r < ds.rowCount(); ++r) {
            for (const QString &f : fields) {
                const QVariant a = ds.valueAt(r - 1, f), b = ds.valueAt(r, f);
                // JAM fields hold period numbers, so they compare as integers; as text, period 9
                // would sort after period 10. The subtraction of the two comparisons gives -1, 0
                // or 1.
                const int cmp = f.startsWith("JAM")
                    ? (a.toInt() > b.toInt()) - (a.toInt() < b.toInt())
                    : QString::compare(a.toString(), b.toString());
                // The earlier row is smaller in this field, so the pair is in order whatever the
                // later fields hold.
                if (cmp < 0) break;
                if (cmp > 0) return false;
            }
        }
        // A result of zero or one row counts as ordered.
        return true;
    }
};

// Class and faculty timetables sort by faculty, programme, class name, day, first and last period,
// then course.
const QStringList kClassOrder { "KODEFAK", "KODEPST", "NAMAKELAS", "KODEHR", "JAM1", "JAM2",
    "KODEMK" };
// Lecturer timetables put the lecturer first, so one lecturer's slots through the week stay
// together.
const QStringList kLecturerOrder { "KODEDSN", "KODEHR", "JAM1", "JAM2", "KODEMK", "KODEPST",
    "NAMAKELAS" };
// Room timetables group by faculty, location and room before programme and time.
const QStringList kRoomOrder { "KODEFAK", "KODELOKASI", "KODERUANG", "KODEPST", "KODEHR", "JAM1",
    "JAM2" };

// Each case gives the row count a scope must yield, plus one class it must list and one it must
// leave out; the excluded class shows where the scope stops.
TEST_F(ReportStatementsTest, ScopesOfEachUserKind)
{
    const struct
    {
        Kind kind;
        const char *action;
        int rows;
        const char *includes; // a class the scope must list
        const char *excludes; // and one it must not
    } cases[] = {
        // The whole institution: every class of the curriculum, no lecturer condition needed.
        { Kind::Institution, "actRptKidoPst", 24, "2410000015", "2410000011" },
        { Kind::Institution, "actRptKidoPst3", 24, "2410000022", "2410000024" },
        // Faculty D: its own classes; the all scope adds a class of faculty G that
        // has one of D's lecturers in its third slot.
        { Kind::Faculty, "actRptKidoPst", 15, "2410000026", "2410000014" },
        { Kind::Faculty, "actRptKidoPst2", 15, "2410000001", "2410000015" },
        { Kind::Faculty, "actRptKidoPst3", 16, "2410000014", "2410000015" },
        { Kind::Faculty, "actRptKidoRng3", 16, "2410000014", "2410000022" },
        // Programme D011: its classes; its faculty's classes that one of its
        // lecturers teaches (lecturer 1002 teaches none of D011's).
        { Kind::Programme, "actRptKidoPst", 6, "2410000026", "2410000001" },
        { Kind::Programme, "actRptKidoPst2", 13, "2410000001", "2410000002" },
        { Kind::Programme, "actRptKidoRng", 6, "2410000004", "2410000003" },
    };
    for (const auto &c : cases) {
        // Set before the statement is built, since the builder reads the group and context of this
        // user kind.
        become(c.kind);
        QueryDataSet &ds = timetable(c.action);
        const QStringList got = classes(ds);
        EXPECT_EQ(ds.rowCount(), c.rows) << c.action << " kind " << int(c.kind);
        EXPECT_TRUE(got.contains(c.includes)) << c.action;
        EXPECT_FALSE(got.contains(c.excludes)) << c.action;
        // Any action whose name contains "Rng" is a room timetable and is checked against the room
        // order.
        const bool room = QByteArray(c.action).contains("Rng");
        EXPECT_TRUE(ordered(ds, room ? kRoomOrder : kClassOrder)) << c.action;
    }
}

// A lecturer timetable lists a class once for each lecturer slot that matches the scope. DSNKE
// carries the slot number.
TEST_F(ReportStatementsTest, LecturerTimetableHasOneRowPerLecturerSlot)
{
    become(Kind::Faculty);
    QueryDataSet &faculty = timetable("actRptKidoDsn2");
    // 15 classes of D, one of them with a second lecturer.
    EXPECT_EQ(faculty.rowCount(), 16);
    EXPECT_TRUE(ordered(faculty, kLecturerOrder));
    // From here `faculty` names the same dataset, which now holds the rows of this action.
    QueryDataSet &all = timetable("actRptKidoDsn3");
    // ... and lecturer 1002 in the third slot of a class of faculty G.
    EXPECT_EQ(all.rowCount(), 17);
    // Looks up the row of class 2410000014 for the third-slot lecturer, who belongs to faculty D.
    const int row = all.findRow({ "KODEKLS", "KODEDSN" }, { "2410000014", fx::kThirdSlotLecturer });
    ASSERT_GE(row, 0);
    EXPECT_EQ(all.valueAt(row, "DSNKE").toInt(), 3);
    // The faculty G class shows up only for its D lecturer; its other slots add no rows.
    EXPECT_EQ(column(all, "KODEKLS").count("2410000014"), 1) << "G's other lecturers are not D's";
}

TEST_F(ReportStatementsTest, OtherCurriculumAndTermAreLeftOut)
{
    become(Kind::Institution);
    QueryDataSet &old = timetable("actRptKidoPst", fx::kOldThnKur);
    // Under the old curriculum only these two classes are listed, and in this order.
    EXPECT_EQ(classes(old), QStringList({ "2410000011", "2410000024" }));
}

// A class's credit hours are split evenly among its distinct lecturers, and each share is rounded
// to two decimals per class before the shares are added. The inserted classes use curriculum 2099
// so that fixture classes stay out of the totals.
TEST_F(ReportStatementsTest, TeachingLoadSharesCreditHours)
{
    // Classes of a curriculum of their own, so only they count.
    const char *const classes[] = {
        "'T1', 'D', 'D0101', '1001', '1002', '1003', '1004', 3, 'MT101'", // four lecturers
        "'T2', 'D', 'D0101', '1005', NULL, NULL, NULL, 3, 'MT101'", // one lecturer
        "'T3', 'D', 'D0101', '1006', '1006', NULL, NULL, 2, 'MT102'", // one lecturer in two slots
        "'T4', 'D', 'D0101', '9999', NULL, NULL, NULL, 3, 'MT102'", // no teacher row
        // Two hours shared by three: 0.67 each, rounded per class before adding up.
        "'T5', 'D', 'D0101', '1002', '1003', '1006', NULL, 2, 'MT102'",
        "'T6', 'D', 'D0101', '1002', '1003', '1006', NULL, 2, 'MT102'",
    };
    // The year, the semester and curriculum 2099 are appended to each row of values.
    for (const char *values : classes)
        db.exec(QStringLiteral(
            "INSERT INTO KELAS (KODEKLS, KODEFAK, KODEPST, KODEDSN, KODEDSN2, KODEDSN3, "
            "KODEDSN4, JMLJAM, KODEMK, THNAJAR, SMTAJAR, THNKUR) VALUES (%1, '2024/2025', '1', "
            "'2099')")
                    .arg(QString::fromLatin1(values)));
    // The institution user is used so that the scope itself does not filter out any of these
    // classes.
    become(Kind::Institution);
    QueryDataSet &load = teachingLoad(ReportScope::Programme, "2099");
    // Lecturer 9999 of T4 is missing: a lecturer with no teacher row does not reach the result.
    EXPECT_EQ(
        column(load, "KODEDSN"), QStringList({ "1001", "1002", "1003", "1004", "1005", "1006" }));
    const struct
    {
        const char *lecturer;
        double sks;
        int classes;
        int courses;
    } expected[] = {
        { "1001", 0.75, 1, 1 }, { "1002", 2.09, 3, 2 }, // 0.75 + 0.67 + 0.67, not 2.0833...
        { "1004", 0.75, 1, 1 }, { "1005", 3.0, 1, 1 }, { "1006", 3.34, 4, 3 }, // 2 + 0.67 + 0.67
    };
    for (const auto &e : expected) {
        const int row = load.findRow({ "KODEDSN" }, { e.lecturer });
        ASSERT_GE(row, 0) << e.lecturer;
        EXPECT_NEAR(load.valueAt(row, "JMLSKS").toDouble(), e.sks, 1e-9) << e.lecturer;
        EXPECT_EQ(load.valueAt(row, "JMLKLS").toInt(), e.classes) << e.lecturer;
        EXPECT_EQ(load.valueAt(row, "JMLMK").toInt(), e.courses) << e.lecturer;
    }
    // The name is filled in for each listed lecturer, not only the code.
    EXPECT_FALSE(load.valueAt(0, "NAMADSN").toString().isEmpty());
}

TEST_F(ReportStatementsTest, TeachingLoadOfAFacultyKeepsItsLecturers)
{
    become(Kind::Faculty);
    // The faculty is set in both the context and the session group after `become`, so the
    // statement scopes to the load faculty and not to the default one.
    dm.context().KodeFak = fx::kLoadFaculty;
    dm.session().group = fx::kLoadFaculty;
    QueryDataSet &load = teachingLoad(ReportScope::Faculty);
    EXPECT_EQ(column(load, "KODEDSN"), QStringList({ "3001", "3002", "3003" }));
    EXPECT_NEAR(load.valueAt(0, "JMLSKS").toDouble(), 9.0, 1e-9);
    EXPECT_EQ(load.valueAt(0, "JMLKLS").toInt(), 3);
    // 2 + 2 + 3 count whole and the last class's 3 is halved: 7 + 1.5 = 8.5.
    EXPECT_NEAR(load.valueAt(1, "JMLSKS").toDouble(), 8.5, 1e-9); // 2 + 2 + 3 + 3 shared by two
    EXPECT_NEAR(load.valueAt(2, "JMLSKS").toDouble(), 1.5, 1e-9);
}

// The signature block depends on the faculty, or, with no faculty, on the programme. P and H sign
// "a.n. Direktur"; a programme whose NamaFak3 is SPs signs like P but does not show the P picture.
// An empty NamaFak3 leaves a double space in the deputy line.
TEST(ReportSignature, BlockByFaculty)
{
    // The x position of the first picture, passed to the layout; only the graduate-school rows
    // expect a different picture x.
    const double picture1X = 500;
    const struct
    {
        const char *kodeFak;
        const char *kodePst;
        const char *namaFak3;
        const char *heading;
        const char *deputy;
        double signatureX;
        double pictureP;
        bool showL;
        bool showP;
    } cases[] = {
        { "D", "", "FPMIPA", "a.n. Dekan", "Wakil Dekan I FPMIPA ZOB,", 400, 412, false, false },
        { "P", "", "SPs", "a.n. Direktur", "Wakil Direktur Bidang Akademik dan Kemahasiswaan,", 325,
            425, false, true },
        { "H", "", "KDC", "a.n. Direktur", "Wakill Direktur KDC ZOB,", 400, 412, false, false },
        { "L", "L010", "FPEB", "a.n. Dekan", "Wakil Dekan I FPEB ZOB,", 400, 412, true, false },
        { "", "ZOB", "", "a.n. Dekan", "Wakil Dekan I  ZOB,", 400, 412, false, false },
        // A programme of the graduate school signs like the school.
        { "", "P010", "SPs", "a.n. Direktur", "Wakil Direktur Bidang Akademik dan Kemahasiswaan,",
            325, 425, false, false },
    };
    for (const auto &c : cases) {
        TermContext context;
        context.KodeFak = c.kodeFak;
        context.KodePst = c.kodePst;
        context.NamaFak3 = c.namaFak3;
        context.NamaPD1 = "Dr. Penanda Tangan";
        context.NipPD1 = "197001012000011001";
        const TeachingLoadLayout layout = teachingLoadLayout(context, picture1X);
        // The date stays as an expression string, so it is compared as literal text. The four
        // empty lines are the space left for the signature, above the name and NIP.
        const QStringList expected { "Kalvira, [FormatDateTime('d mmmm yyyy', <Date>)]", c.heading,
            c.deputy, "", "", "", "", "Dr. Penanda Tangan", "NIP. 197001012000011001" };
        EXPECT_EQ(layout.signatureLines, expected) << c.kodeFak;
        EXPECT_EQ(layout.titleFirstLine, QStringLiteral("BEBAN MENGAJAR DOSEN ") + c.namaFak3);
        EXPECT_DOUBLE_EQ(layout.signatureX, c.signatureX) << c.kodeFak;
        EXPECT_DOUBLE_EQ(layout.signaturePX, c.pictureP) << c.kodeFak;
        // The L picture position is the same for every faculty; only whether it is shown changes.
        EXPECT_DOUBLE_EQ(layout.signatureLX, 412);
        EXPECT_DOUBLE_EQ(layout.signatureLY, 84);
        EXPECT_EQ(layout.signatureLVisible, c.showL) << c.kodeFak;
        EXPECT_EQ(layout.signaturePVisible, c.showP) << c.kodeFak;
    }
}

} // namespace
