#include "schedule/ClassSave.h"

#include "core/AppGlobals.h"
#include "core/Prompter.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassCode.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassGuards.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/DataModule.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace kidora {

namespace {
const QString kRequired[][3] = {
    { QStringLiteral("THNKUR"), QStringLiteral("Pilih Kurikulum"), QStringLiteral("THNKUR") },
    { QStringLiteral("NAMAKELAS"), QStringLiteral("Isi Kelas"), QStringLiteral("NAMAKELAS") },
    { QStringLiteral("TAHUNMSK"), QStringLiteral("Isi Angkatan"), QStringLiteral("TAHUNMSK") },
    { QStringLiteral("KODEPST"), QStringLiteral("Pilih Program Studi"), QStringLiteral("KODEPST") },
    { QStringLiteral("KODEMK"), QStringLiteral("Pilih Mata Kuliah"), QStringLiteral("KODEMK") },
    { QStringLiteral("KODEDSN"), QStringLiteral("Pilih Dosen"), QStringLiteral("KODEDSN") },
    { QStringLiteral("KODERUANG"), QStringLiteral("Pilih Ruang"), QStringLiteral("KODERUANG") },
    { QStringLiteral("KODEHR"), QStringLiteral("Pilih Hari"), QStringLiteral("KODEHR") },
    { QStringLiteral("JAM1"), QStringLiteral("Pilih Jam Dari"), QStringLiteral("JAM1") },
    { QStringLiteral("JAM2"), QStringLiteral("Pilih Jam Sampai"), QStringLiteral("JAM2") },
};

// Columns compared to tell whether another workstation changed the row.
const char *functionOf(ClassSave::Check kind)
{
    switch (kind) {
    case ClassSave::Check::Room:
        return "fnCekKlsNewRuang";
    case ClassSave::Check::Group:
        return "fnCekKlsNewRombel";
    default:
        return "fnCekKlsNewDosen";
    }
}
} // namespace

ClassSave::ClassSave(TdmData &dm, TdmLookUp &lookup, ClassEditorView &view, FocusRequester &focus,
    const ClassLifeCycle &lifeCycle)
    : dm_(dm)
    , lookup_(lookup)
    , view_(view)
    , focus_(focus)
    , lifeCycle_(lifeCycle)
{ }

void ClassSave::attach()
{
    dm_.qryKelas.events.beforePost = [this](QueryDataSet &ds) { return qryKelasBeforePost(ds); };
    dm_.qryKelas.events.aroundWrite = [this](QueryDataSet &ds, const std::function<bool()> &write) {
        return storeLocked(ds, write);
    };
}

QString ClassSave::angkatanMessage()
{
    return QStringLiteral("Angkatan harus 4 angka tahun, misalnya 2024");
}

bool ClassSave::CallClashFunction(Check kind, const ClassRow &row, bool *clash)
{
    const TermContext &c = dm_.context();
    QStringList args;
    switch (kind) {
    case Check::Room:
        args << row["KODERUANG"];
        break;
    case Check::Lecturer:
        args << row["KODEDSN"];
        break;
    case Check::Lecturer2:
        args << row["KODEDSN2"];
        break;
    case Check::Group:
        args << row["KODEPST"] << row["KODEPSTK"] << row["TAHUNMSK"] << row["NAMAKELAS"];
        break;
    }
    args << row["KODEHR"] << row["JAM1"] << row["JAM2"] << c.ThnAjar << c.SmtAjar << c.KodeFak
         << row["KODEKLS"];
    Statement s;
    QStringList params;
    for (int i = 0; i < args.size(); ++i) {
        const QString name = QStringLiteral("A%1").arg(i + 1);
        params << QLatin1Char(':') + name;
        // Every argument is a text; an empty value goes as '' rather than NULL.
        s.bind(name, args.at(i).isNull() ? QStringLiteral("") : args.at(i));
    }
    s.text = QStringLiteral("SELECT dbo.") + QLatin1String(functionOf(kind)) + QLatin1Char('(')
        + params.join(QLatin1Char(',')) + QStringLiteral(") AS ADA");
    if (!OpenSQL(dm_.QueryGen, s)) return false;
    const QString ada = dm_.QueryGen.text(QStringLiteral("ADA"));
    bool ok = false;
    const int count = ada.section(QLatin1Char('='), 0, 0).trimmed().toInt(&ok);
    if (!ok) {
        dm_.database().prompter()->error(QStringLiteral("'%1' is not a valid integer value")
                                             .arg(ada.section(QLatin1Char('='), 0, 0)));
        return false;
    }
    *clash = count > 0;
    return true;
}

bool ClassSave::CheckOneLecturerRule(const ClassRow &row)
{
    const TermContext &c = dm_.context();
    if (QString::compare(c.ThnAjar, QLatin1String("2023/2024")) < 0 || row["KODEDSN"].isEmpty()
        || row["KODEDSN2"].isEmpty())
        return true;
    if (!OpenSQL(dm_.QueryGen3,
            Statement(QStringLiteral("SELECT COURSECODE, COURSENAME, CREDITHOURS, SKSTM, SKSPR, "
                                     "KIDOLBH1 FROM LATIHAN.dbo.SM17_COURSE WHERE COURSECODE = "
                                     ":KODEMK AND THNKUR = :ThnKur"))
                .bind(QStringLiteral("KODEMK"), row["KODEMK"])
                .bind(QStringLiteral("ThnKur"), c.ThnKur)))
        return false;
    auto lecturerFlag = [this](const QString &code, int *flag) {
        if (!OpenSQL(dm_.QueryGen2,
                Statement(QStringLiteral("SELECT KIDOLBH1 FROM LATIHAN.dbo.SM31_TEACHER WHERE "
                                         "TEACHERNUMBER = :TEACHERNUMBER"))
                    .bind(QStringLiteral("TEACHERNUMBER"), code)))
            return false;
        *flag = dm_.QueryGen2.integer(QStringLiteral("KIDOLBH1"));
        return true;
    };
    int first = 0, second = 0;
    if (!lecturerFlag(row["KODEDSN"], &first) || !lecturerFlag(row["KODEDSN2"], &second))
        return false;
    const QueryDataSet &course = dm_.QueryGen3;
    const int courseFlag = course.integer(QStringLiteral("KIDOLBH1"));
    const int skstm = course.integer(QStringLiteral("SKSTM"));
    const int skspr = course.integer(QStringLiteral("SKSPR"));
    const bool allowed = first == 1 || second == 1 || courseFlag == 0
        || (QString::compare(c.ThnKur, QLatin1String("2018")) <= 0 && skstm == 0 && skspr > 0)
        || (c.ThnKur == QLatin1String("2024") && skspr > 0);
    if (allowed) return true;
    dm_.database().prompter()->error(QStringLiteral("Dosen hanya boleh 1"));
    focus_.focusField(QStringLiteral("KODEDSN2"));
    return false;
}

QString ClassSave::NextClassCode()
{
    const TermContext &c = dm_.context();
    if (!OpenSQL(dm_.QueryGen, nextClassNumberStatement(c.ThnAjar, c.SmtAjar))) return QString();
    return classCodeOf(c.ThnAjar, c.SmtAjar, dm_.QueryGen.integer(QStringLiteral("KLS")));
}

bool ClassSave::CheckLecturerLoad(const ClassRow &row)
{
    const TermContext &c = dm_.context();
    if (!OpenSQL(dm_.QueryGen,
            Statement(QStringLiteral(
                          "SELECT TEACHERNAME, COUNT(KODEMK) MK, SUM(CREDITHOURS) SKS FROM KELAS "
                          "INNER JOIN LATIHAN.dbo.SM31_TEACHER ON KELAS.KODEDSN = "
                          "SM31_TEACHER.TEACHERNUMBER INNER JOIN LATIHAN.dbo.SM17_COURSE ON "
                          "KELAS.KODEMK = SM17_COURSE.COURSECODE AND KELAS.THNKUR = "
                          "SM17_COURSE.THNKUR  WHERE KELAS.THNAJAR = :ThnAjar AND "
                          "KELAS.SMTAJAR = :SmtAjar AND KELAS.KODEDSN = :KODEDSN AND "
                          "KELAS.KODEFAK = :KodeFak GROUP BY SM31_TEACHER.TEACHERNAME"))
                .bind(QStringLiteral("ThnAjar"), c.ThnAjar)
                .bind(QStringLiteral("SmtAjar"), c.SmtAjar)
                .bind(QStringLiteral("KODEDSN"), row["KODEDSN"])
                .bind(QStringLiteral("KodeFak"), c.KodeFak)))
        return false;
    const QueryDataSet &load = dm_.QueryGen;
    const double sks = load.value(QStringLiteral("SKS")).toDouble();
    // Rounded half to even, as the institution counts credit loads.
    if (std::nearbyint(sks) <= 9) return true;
    const QString text = load.text(QStringLiteral("TEACHERNAME")) + QStringLiteral("\r\n")
        + load.text(QStringLiteral("MK")) + QStringLiteral(" Mata Kuliah (")
        + QLocale().toString(sks) + QStringLiteral(" Sks)") + QStringLiteral("\r\n")
        + QStringLiteral("-> Lebih dari 9 Sks") + QStringLiteral("\r\n")
        + QStringLiteral("Simpan?");
    return dm_.database().prompter()->confirmWarning(text);
}

bool ClassSave::runChecks(const QList<Check> &checks, const ClassRow &row, ClashFlags *flags)
{
    for (Check kind : checks) {
        bool clash = false;
        if (!CallClashFunction(kind, row, &clash)) return false;
        switch (kind) {
        case Check::Room:
            flags->room = clash;
            break;
        case Check::Lecturer:
            flags->lecturer = clash;
            break;
        case Check::Lecturer2:
            flags->lecturer2 = clash;
            break;
        case Check::Group:
            flags->group = clash;
            break;
        }
    }
    return true;
}

bool ClassSave::qryKelasBeforePost(QueryDataSet &ds)
{
    if (!classChangeAllowed(dm_)) return false;
    Prompter &prompter = *dm_.database().prompter();
    const bool isNew = ds.state() == QueryDataSet::State::Insert;
    checksRun_.clear();

    // 1. What changed since editing began (nothing counts as changed on a new
    // row). The period flags are taken after the end-period step below, so
    // that an end period moved only by that step still runs the clash checks.
    const auto &snap = lifeCycle_.snapshot();
    auto changed
        = [&](const QString &column) { return !isNew && ds.text(column) != snap.value(column); };
    const bool courseChanged = changed(QStringLiteral("KODEMK"));

    // 2-3. The guards.
    ClassGuards guards(dm_);
    if (courseChanged && !guards.CheckClassNotTaken(ds.text(QStringLiteral("KODEKLS"))))
        return false;
    if (!guards.CheckGeneralCourseRights(
            ds.text(QStringLiteral("THNKUR")), ds.text(QStringLiteral("KODEMK"))))
        return false;

    // 4. Sharing.
    switch (view_.shareChoice()) {
    case ClassEditorView::Share::NotShared:
        ds.setValue(QStringLiteral("SEMUAFAK"), false);
        ds.setValue(QStringLiteral("SEMUAZOB"), false);
        break;
    case ClassEditorView::Share::SharedWithChosen:
        ds.setValue(QStringLiteral("SEMUAFAK"), true);
        ds.setValue(QStringLiteral("SEMUAZOB"), false);
        break;
    case ClassEditorView::Share::SharedWithAll:
        ds.setValue(QStringLiteral("SEMUAFAK"), false);
        ds.setValue(QStringLiteral("SEMUAZOB"), true);
        break;
    case ClassEditorView::Share::None:
        break;
    }

    // 5. Required values.
    for (const auto &required : kRequired) {
        if (ds.text(required[0]).isEmpty()) {
            prompter.error(required[1]);
            focus_.focusField(required[2]);
            return false;
        }
    }

    // The intake year is a year: a partial one would match no student group
    // and so let a group clash through.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!fourDigits.match(ds.text(QStringLiteral("TAHUNMSK"))).hasMatch()) {
        prompter.error(angkatanMessage());
        focus_.focusField(QStringLiteral("TAHUNMSK"), true);
        return false;
    }

    // 6-7. Lecturers.
    if (!CheckOneLecturerRule(ClassRow::fromCurrent(ds))) return false;
    const QString dosen = ds.text(QStringLiteral("KODEDSN"));
    if (!dosen.isEmpty() && dosen == ds.text(QStringLiteral("KODEDSN2"))) {
        prompter.error(QStringLiteral("Dosen 1 dan Dosen 2 sama"));
        focus_.focusField(QStringLiteral("KODEDSN2"));
        return false;
    }

    // 8-9. Concentration and faculty.
    if (ds.text(QStringLiteral("KODEPSTK")).isEmpty())
        ds.setValue(QStringLiteral("KODEPSTK"), QStringLiteral("-"));
    ds.setValue(QStringLiteral("KODEPSTK"), ds.text(QStringLiteral("KODEPSTK")).trimmed());
    if (ds.text(QStringLiteral("KODEFAK")).isEmpty()) {
        if (!OpenSQL(dm_.QueryGen2,
                Statement(
                    QStringLiteral("SELECT FAK FROM LATIHAN.dbo.ZOB_FJP WHERE KODEPST = :KODEPST"))
                    .bind(QStringLiteral("KODEPST"), ds.text(QStringLiteral("KODEPST")))))
            return false;
        ds.setValue(QStringLiteral("KODEFAK"), dm_.QueryGen2.text(QStringLiteral("FAK")));
    }

    // The end period follows from the start period and the course's hours. It
    // is worked out before the clash checks so that they test the periods stored.
    const int hours = ds.integer(QStringLiteral("JMLJAM"));
    if (view_.courseShown() && view_.startPeriodShown() && hours >= 1) {
        ds.setValue(QStringLiteral("JAM2"),
            QString::number(ds.text(QStringLiteral("JAM1")).toInt() + hours - 1));
        view_.redrawEndPeriod();
    }

    // 10-12. Clash checks, only for the aspects that changed.
    const bool roomChanged = changed(QStringLiteral("KODERUANG"));
    const bool lecturerChanged = changed(QStringLiteral("KODEDSN"));
    const bool lecturer2Changed = changed(QStringLiteral("KODEDSN2"));
    const bool groupChanged = changed(QStringLiteral("KODEPST"))
        || changed(QStringLiteral("KODEPSTK")) || changed(QStringLiteral("TAHUNMSK"))
        || changed(QStringLiteral("NAMAKELAS"));
    const bool dayChanged = changed(QStringLiteral("KODEHR"));
    const bool periodChanged = changed(QStringLiteral("JAM1")) || changed(QStringLiteral("JAM2"));
    const bool slotChanged = isNew || dayChanged || periodChanged;
    if (slotChanged || roomChanged) checksRun_ << Check::Room;
    if (slotChanged || lecturerChanged) checksRun_ << Check::Lecturer;
    if (slotChanged || lecturer2Changed) checksRun_ << Check::Lecturer2;
    if (slotChanged || groupChanged) checksRun_ << Check::Group;
    cekDosen2_ = view_.checkLecturer2();
    const ClassRow row = ClassRow::fromCurrent(ds);
    ClashFlags flags;
    if (!runChecks(checksRun_, row, &flags)) return false;
    if (!cekDosen2_) flags.lecturer2 = false;
    if (flags.any()) {
        prompter.clashReport(ClashReport(dm_, lookup_).BuildClashReport(flags, row));
        return false;
    }

    // 14. Teaching load of faculty P (asked now: no question while the store lock is held).
    if (isNew && dm_.context().KodeFak == QLatin1String("P") && !CheckLecturerLoad(row))
        return false;

    // 16-17. Term and editor stamp.
    const QString term = view_.termText();
    if (ds.text(QStringLiteral("THNAJAR")).isEmpty()) {
        dm_.context().ThnAjar = term.left(9);
        ds.setValue(QStringLiteral("THNAJAR"), dm_.context().ThnAjar);
    }
    if (ds.text(QStringLiteral("SMTAJAR")).isEmpty()) {
        dm_.context().SmtAjar = term.right(1);
        ds.setValue(QStringLiteral("SMTAJAR"), dm_.context().SmtAjar);
    }
    // A server time that cannot be read was reported by its read; the row is
    // not stored with an empty stamp.
    const QDateTime now = ServerNow(dm_.QueryGenF);
    if (!now.isValid()) return false;
    if (isNew && !ds.value(QStringLiteral("BUATTGL")).toDateTime().isValid())
        ds.setValue(QStringLiteral("BUATTGL"), now);
    // The insert writes the creation stamp only: a new row that held an edit
    // stamp the database does not have would read as changed elsewhere at
    // its next store.
    if (!isNew) {
        ds.setValue(QStringLiteral("EDITUSER"), User().ActiveUserKode);
        ds.setValue(QStringLiteral("EDITTGL"), now);
    }
    return true;
}

} // namespace kidora
