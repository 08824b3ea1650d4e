/*
 * Runs the report templates beside the program through ReportJob on the demo institution set up by
 * ContextFixture. Each prepared report is checked by its PDF text, page count, outline and named
 * objects, and by comparing its first page with a stored reference image. Each test picks a user
 * kind with become and may change the data module's context before run, which builds and prepares
 * in one step. Today's date is fixed in SetUp so dated lines stay the same.
 */
#include "report/PagePainter.h"
#include "report/ReportExport.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/schedule/ContextFixture.h"
#include "ui/report/ReportJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace kidora;
using namespace kidora::test;
using kidora::reports::findReportAction;

namespace {

// The four templates the build copies beside the programs, run on the small
// demo institution as the program runs them.
struct TemplateReportsTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        engine.setToday(QDate(2025, 1, 6));
    }

    // Builds the report for one action and curriculum into the fixture's engine, then prepares it;
    // when the build fails, the prompter's texts give the reason.
    report::ReportEngine &run(const char *action, const QString &curriculum = fx::kThnKur)
    {
        const ReportJob::Outcome outcome = job.build(*findReportAction(action), curriculum, engine);
        EXPECT_EQ(outcome, ReportJob::Outcome::Ready)
            << db.prompter().texts().join('\n').toStdString();
        EXPECT_TRUE(engine.prepare());
        return engine;
    }
    // Writes the prepared report as PDF (kept in $KIDORA_REPORT_OUT when set) and reads its text
    // back.
    QString pdf(const QString &name)
    {
        const QString keep = qEnvironmentVariable("KIDORA_REPORT_OUT");
        const QString file = (keep.isEmpty() ? dir.path() : keep) + "/" + name + ".pdf";
        EXPECT_TRUE(report::writePdf(engine.prepared(), file));
        return pdfText(file);
    }
    // One page drawn at 48 dpi, as compared with the kept reference image.
    QImage pageImage(int page)
    {
        const report::ReportPage &p = engine.prepared().pages.at(page);
        // Half scale in both directions, so the image measures half the page size in report units.
        const double scale = 0.5;
        QImage image(
            int(p.size.width() * scale), int(p.size.height() * scale), QImage::Format_RGB32);
        image.setDotsPerMeterX(1890);
        image.setDotsPerMeterY(1890);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        report::paintPage(painter, p);
        return image;
    }
    // Share of pixels whose grey level differs by more than a little.
    static double difference(const QImage &a, const QImage &b)
    {
        // Images of different sizes count as entirely different.
        if (a.size() != b.size()) return 1.0;
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 48) ++differing;
        return double(differing) / (a.width() * a.height());
    }
    void compareWithReference(const QString &name)
    {
        const QString reference = QFileInfo(QStringLiteral(__FILE__)).absolutePath()
            + QStringLiteral("/reference/") + name + ".png";
        const QImage image = pageImage(0);
        // With KIDORA_UPDATE_REFERENCE set, the current image is saved as the reference first, so
        // the comparison after it passes trivially.
        if (qEnvironmentVariableIsSet("KIDORA_UPDATE_REFERENCE")) {
            QDir().mkpath(QFileInfo(reference).absolutePath());
            ASSERT_TRUE(image.save(reference));
        }
        const QImage expected(reference);
        ASSERT_FALSE(expected.isNull()) << "missing " << reference.toStdString();
        // Both sides are converted to one format, and under 1% of their pixels may differ.
        EXPECT_LT(difference(image.convertToFormat(QImage::Format_RGB32),
                      expected.convertToFormat(QImage::Format_RGB32)),
            0.01)
            << name.toStdString();
    }
    QStringList scopeClasses(const char *action)
    {
        // Runs the same timetable statement the report is built from, for the session's group and
        // the curriculum, and returns its course codes, one per class.
        QueryDataSet ds(&db.db(), "scope");
        EXPECT_TRUE(OpenSQL(ds,
            reports::timetableStatement(
                *findReportAction(action), dm.session().group, dm.context(), fx::kThnKur)));
        return column(ds, "KODEMK");
    }

    QTemporaryDir dir;
    // The job reads its templates from the directory of the test program.
    ReportJob job { dm, QCoreApplication::applicationDirPath() };
    report::ReportEngine engine;
};

TEST_F(TemplateReportsTest, ClassTimetableOfAFaculty)
{
    become(Kind::Faculty);
    run("actRptKidoPst2");
    const QString text = pdf("r1-faculty");
    EXPECT_TRUE(text.contains("UNIVERSITAS ZOBRANA"));
    EXPECT_TRUE(text.contains("JADWAL KULIAH SEMESTER GANJIL TAHUN AKADEMIK 2024/2025"));
    EXPECT_TRUE(text.contains("FAKULTAS PENDIDIKAN MATEMATIKA DAN ILMU PENGETAHUAN ALAM"));
    EXPECT_TRUE(text.contains("Program Studi D0101 - Pendidikan Matematika (S1)"));
    EXPECT_TRUE(text.contains("Kelas A"));
    EXPECT_TRUE(text.contains("Kalkulus I"));
    // Every class of the scope is printed: each course code as often as the scope has it.
    const QStringList courses = scopeClasses("actRptKidoPst2");
    for (const QString &course : courses)
        EXPECT_EQ(text.count(course), courses.count(course)) << course.toStdString();
    const int pages = engine.prepared().pageCount();
    EXPECT_EQ(pages, 3) << "a page per programme";
    // Page number and total are equal on the last page.
    EXPECT_TRUE(text.contains(QStringLiteral("Halaman %1 dari %1").arg(pages)));
    EXPECT_TRUE(text.contains("Wakil Dekan I FPMIPA ZOB,"));
    compareWithReference("r1");
}

TEST_F(TemplateReportsTest, LecturerTimetableOnePagePerLecturer)
{
    become(Kind::Faculty);
    run("actRptKidoDsn2");
    const QString text = pdf("r2-faculty");
    // Lecturers 1001..1006 of faculty D, each on a page of their own.
    EXPECT_EQ(engine.prepared().pageCount(), 6);
    EXPECT_EQ(engine.prepared().outline.size(), 6);
    EXPECT_TRUE(text.contains("Kode Dosen"));
    EXPECT_TRUE(text.contains(": 1003"));
    EXPECT_TRUE(text.contains("Halaman 6 dari 6"));
    EXPECT_TRUE(text.contains("NIP. 197803122005011002"));
    compareWithReference("r2");
}

TEST_F(TemplateReportsTest, RoomTimetableOfTheInstitution)
{
    become(Kind::Institution);
    run("actRptKidoRng3");
    const QString text = pdf("r3-all");
    EXPECT_TRUE(text.contains("Ruang 01.4B 03 - Ruang Kuliah 4B-03"));
    EXPECT_TRUE(text.contains("Ruang P-301"));
    for (const QString &course : scopeClasses("actRptKidoRng3"))
        EXPECT_TRUE(text.contains(course)) << course.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("dari %1").arg(engine.prepared().pageCount())));
    compareWithReference("r3");
}

TEST_F(TemplateReportsTest, TeachingLoadOfTheGraduateSchool)
{
    become(Kind::Faculty);
    // Switches the context to the load faculty and its officials before the build, so the texts of
    // the signature lines come from these values.
    dm.context().KodeFak = fx::kLoadFaculty;
    dm.context().NamaFak3 = "SPs";
    dm.context().NamaPD1 = "Prof. Dr. Dadang Supriatna, M.Pd.";
    dm.context().NipPD1 = "196905211994031003";
    dm.session().group = fx::kLoadFaculty;
    run("actRptKidoDsnBeban2");
    // The named objects as the faculty "P" layout leaves them.
    EXPECT_DOUBLE_EQ(engine.findObject("Memo6")->rect.left(), 325);
    EXPECT_DOUBLE_EQ(engine.findObject("PicTTD_P")->rect.left(),
        engine.findObject("Picture1")->rect.left() - 75);
    EXPECT_DOUBLE_EQ(engine.findObject("PicTTD_L")->rect.top(), 84);
    EXPECT_DOUBLE_EQ(engine.findObject("PicTTD_L")->rect.left(), 412);
    EXPECT_TRUE(engine.findObject("PicTTD_P")->visible);
    EXPECT_FALSE(engine.findObject("PicTTD_L")->visible);
    const QString text = pdf("r4-P");
    EXPECT_TRUE(text.contains("BEBAN MENGAJAR DOSEN SPs"));
    EXPECT_TRUE(text.contains("SEMESTER GANJIL TAHUN AKADEMIK 2024/2025"));
    EXPECT_TRUE(text.contains("Kalvira, 6 Januari 2025"));
    EXPECT_TRUE(text.contains("a.n. Direktur"));
    EXPECT_TRUE(text.contains("Wakil Direktur Bidang Akademik dan Kemahasiswaan,"));
    EXPECT_TRUE(text.contains("NIP. 196905211994031003"));
    // A load total written with two decimals and a decimal comma.
    EXPECT_TRUE(text.contains("8,50"));
    EXPECT_TRUE(text.contains("Halaman 1 dari 1"));
    compareWithReference("r4");
}

TEST_F(TemplateReportsTest, EmptyCurriculumAsksForOneAndLeavesTheQuery)
{
    become(Kind::Faculty);
    // Kept to show that a refused build leaves the report query's text unchanged.
    const Statement before = dm.qryRptKelas.statement();
    for (const char *action : { "actRptKidoPst", "actRptKidoDsnBeban3" }) {
        db.prompter().clear();
        // Both actions are refused when the curriculum is empty, with one info prompt each.
        EXPECT_EQ(job.build(*findReportAction(action), QString(), engine),
            ReportJob::Outcome::NoCurriculum);
        EXPECT_EQ(db.prompter().texts(), QStringList { "Pilih Kurikulum" });
        EXPECT_EQ(db.prompter().kinds(), QStringList { "info" });
    }
    EXPECT_EQ(dm.qryRptKelas.statement().text, before.text);
    EXPECT_FALSE(dm.qryRptKelas.isOpen());
}

TEST_F(TemplateReportsTest, BrokenTemplateIsToldWithItsLine)
{
    // The job is pointed at a folder that holds only a broken r1.fr3, the template this action
    // loads.
    QTemporaryDir folder;
    QFile broken(folder.filePath("r1.fr3"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<kidora-report>\n<band kind=\"master\">\n</kidora-report>\n");
    broken.close();
    become(Kind::Faculty);
    ReportJob brokenJob(dm, folder.path());
    EXPECT_EQ(brokenJob.build(*findReportAction("actRptKidoPst"), fx::kThnKur, engine),
        ReportJob::Outcome::TemplateError);
    ASSERT_EQ(db.prompter().texts().size(), 1);
    EXPECT_TRUE(db.prompter().texts().first().contains("r1.fr3"));
    EXPECT_TRUE(db.prompter().texts().first().contains("baris 3"));
}

} // namespace
