/*
 * Runs the checks before a class row in qryKelas is posted and builds the SQL they need. attach
 * binds the before-post check and an around-write handler on qryKelas; the clash checks call
 * database functions, one per kind, either singly or several in one SELECT whose answer columns
 * are read back in order. Other checks cover the one-lecturer rule of a course, a lecturer's
 * credit load in the term, and the next class code. The check statements share the general-purpose
 * QueryGen, QueryGen2 and QueryGen3 data sets, so a result must be read before the next statement
 * on the same data set opens.
 */
#include "schedule/ClassSave.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassCode.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassGuards.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/DataModule.h"
#include "schedule/InstitutionRules.h"

#include <QLocale>

namespace kidora {

namespace {
// Lecturer and Lecturer2 both map to the lecturer function; only the bound lecturer code differs.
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
    // The same object serves both handlers, so it must outlive any post of qryKelas.
    dm_.qryKelas.events.beforePost = [this](QueryDataSet &ds) { return qryKelasBeforePost(ds); };
    dm_.qryKelas.events.aroundWrite = [this](QueryDataSet &ds, const std::function<bool()> &write) {
        return storeLocked(ds, write);
    };
}

QString ClassSave::angkatanMessage()
{
    return QStringLiteral("Angkatan harus 4 angka tahun, misalnya 2024");
}

namespace {
// The call of one clash function with its arguments bound under the prefix.
QString clashCall(ClassSave::Check kind, const ClassRow &row, const TermContext &c,
    const QString &prefix, Statement &s)
{
    // The check-specific values come first: one code for a room or lecturer, four for a group.
    // Seven shared values follow, so a room check passes 8 arguments and a group check 11.
    QStringList args;
    switch (kind) {
    case ClassSave::Check::Room:
        args << row["KODERUANG"];
        break;
    case ClassSave::Check::Lecturer:
        args << row["KODEDSN"];
        break;
    case ClassSave::Check::Lecturer2:
        args << row["KODEDSN2"];
        break;
    case ClassSave::Check::Group:
        args << row["KODEPST"] << row["KODEPSTK"] << row["TAHUNMSK"] << row["NAMAKELAS"];
        break;
    }
    // KODEKLS is passed as well; how the function treats it is up to the function.
    args << row["KODEHR"] << row["JAM1"] << row["JAM2"] << c.ThnAjar << c.SmtAjar << c.KodeFak
         << row["KODEKLS"];
    // Every argument is a text; an empty value goes as '' rather than NULL.
    for (QString &arg : args)
        if (arg.isNull()) arg = QStringLiteral("");
    // The arguments are bound in this order under the prefix, and the returned parameter text is
    // placed inside the call's parentheses.
    const QString params = s.bindList(prefix, args);
    return QStringLiteral("dbo.") + QLatin1String(functionOf(kind)) + QLatin1Char('(') + params
        + QLatin1Char(')');
}

// The bound names of each check's arguments in a SELECT of several checks.
QString prefixOf(ClassSave::Check kind)
{
    // A distinct prefix per kind keeps the bound names of several calls in one statement apart.
    switch (kind) {
    case ClassSave::Check::Room:
        return QStringLiteral("R");
    case ClassSave::Check::Lecturer:
        return QStringLiteral("D");
    case ClassSave::Check::Lecturer2:
        return QStringLiteral("E");
    case ClassSave::Check::Group:
        break;
    }
    return QStringLiteral("G");
}
} // namespace

Statement ClassSave::clashStatement(Check kind, const ClassRow &row, const TermContext &c)
{
    Statement s;
    // A single check uses prefix "A" and answers in column ADA.
    s.text = QStringLiteral("SELECT ") + clashCall(kind, row, c, QStringLiteral("A"), s)
        + QStringLiteral(" AS ADA");
    return s;
}

Statement ClassSave::clashesStatement(
    const QList<Check> &checks, const ClassRow &row, const TermContext &c)
{
    Statement s;
    QStringList columns;
    // Columns are numbered from 1 in the order of checks: {Room, Group} gives "SELECT
    // dbo.fnCekKlsNewRuang(...) AS ADA1, dbo.fnCekKlsNewRombel(...) AS ADA2".
    for (Check kind : checks)
        columns << clashCall(kind, row, c, prefixOf(kind), s)
                + QStringLiteral(" AS ADA%1").arg(columns.size() + 1);
    s.text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
    return s;
}

// The count before "=" of a clash function's answer; an answer that is no
// count is told and refuses the store.
bool ClassSave::readClashAnswer(const QString &ada, bool *clash)
{
    bool ok = false;
    // For "2=..." the text before "=" is "2", so the row clashes; "0" gives no clash. An answer
    // without "=" is read whole.
    const int count = ada.section(QLatin1Char('='), 0, 0).trimmed().toInt(&ok);
    if (!ok) {
        dm_.database().prompter()->error(QStringLiteral("'%1' is not a valid integer value")
                                             .arg(ada.section(QLatin1Char('='), 0, 0)));
        return false;
    }
    *clash = count > 0;
    return true;
}

bool ClassSave::CallClashFunction(Check kind, const ClassRow &row, bool *clash)
{
    const Statement s = clashStatement(kind, row, dm_.context());
    // A failed statement returns false with the clash flag untouched.
    if (!OpenSQL(dm_.QueryGen, s)) return false;
    return readClashAnswer(dm_.QueryGen.text(QStringLiteral("ADA")), clash);
}

bool ClassSave::CheckOneLecturerRule(const ClassRow &row)
{
    const TermContext &c = dm_.context();
    // The rule applies only from term "2023/2024" on, compared as text, and only when both
    // lecturers are filled.
    if (QString::compare(c.ThnAjar, QLatin1String("2023/2024")) < 0 || row["KODEDSN"].isEmpty()
        || row["KODEDSN2"].isEmpty())
        return true;
    // The course row stays in QueryGen3 while the lecturers are read through QueryGen2, so its
    // flags are still readable afterwards.
    if (!OpenSQL(dm_.QueryGen3,
            Statement(QStringLiteral("SELECT COURSECODE, COURSENAME, CREDITHOURS, SKSTM, SKSPR, "
                                     "KIDOLBH1 FROM LATIHAN.dbo.SM17_COURSE WHERE COURSECODE = "
                                     ":KODEMK AND THNKUR = :ThnKur"))
                .bind(QStringLiteral("KODEMK"), row["KODEMK"])
                .bind(QStringLiteral("ThnKur"), c.ThnKur)))
        return false;
    // A lecturer not found leaves the flag at whatever integer reads for no row; only a failed
    // statement stops the check.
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
    // Two lecturers are allowed when either has flag 1, the course's flag is 0, a curriculum up to
    // "2018" has no lecture credits but some practice credits, or curriculum "2024" has practice
    // credits.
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
    // An empty code tells the caller that the number could not be read.
    if (!OpenSQL(dm_.QueryGen, nextClassNumberStatement(c.ThnAjar, c.SmtAjar))) return QString();
    return classCodeOf(c.ThnAjar, c.SmtAjar, dm_.QueryGen.integer(QStringLiteral("KLS")));
}

bool ClassSave::CheckLecturerLoad(const ClassRow &row)
{
    const TermContext &c = dm_.context();
    // The load counts the lecturer's stored classes in this term and faculty, grouped into one row
    // per lecturer name.
    if (!OpenSQL(dm_.QueryGen,
            Statement(QStringLiteral(
                          "SELECT TEACHERNAME, COUNT(KODEMK) MK, SUM(CREDITHOURS) SKS FROM KELAS "
                          "INNER JOIN LATIHAN.dbo.SM31_TEACHER ON KELAS.KODEDSN = "
                          "SM31_TEACHER.TEACHERNUMBER COLLATE DATABASE_DEFAULT INNER JOIN "
                          "LATIHAN.dbo.SM17_COURSE ON "
                          "KELAS.KODEMK = SM17_COURSE.COURSECODE COLLATE DATABASE_DEFAULT AND "
                          "KELAS.THNKUR = "
                          "SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT WHERE KELAS.THNAJAR = "
                          ":ThnAjar AND "
                          "KELAS.SMTAJAR = :SmtAjar AND KELAS.KODEDSN = :KODEDSN AND "
                          "KELAS.KODEFAK = :KodeFak GROUP BY SM31_TEACHER.TEACHERNAME"))
                .bind(QStringLiteral("ThnAjar"), c.ThnAjar)
                .bind(QStringLiteral("SmtAjar"), c.SmtAjar)
                .bind(QStringLiteral("KODEDSN"), row["KODEDSN"])
                .bind(QStringLiteral("KodeFak"), c.KodeFak)))
        return false;
    const QueryDataSet &load = dm_.QueryGen;
    const double sks = load.value(QStringLiteral("SKS")).toDouble();
    // Under the limit the store goes on silently; over it, the user's answer to the warning
    // decides.
    if (!rules::exceedsGraduateLoad(sks)) return true;
    const QString text = load.text(QStringLiteral("TEACHERNAME")) + QStringLiteral("\r\n")
        + load.text(QStringLiteral("MK")) + QStringLiteral(" Mata Kuliah (")
        + QLocale().toString(sks) + QStringLiteral(" Sks)") + QStringLiteral("\r\n")
        + QStringLiteral("-> Lebih dari 9 Sks") + QStringLiteral("\r\n")
        + QStringLiteral("Simpan?");
    return dm_.database().prompter()->confirmWarning(text);
}

bool ClassSave::findClashes(const QList<Check> &checks, const ClassRow &row, ClashFlags *flags)
{
    // With no checks listed no statement runs, and the flags keep their values.
    if (!checks.isEmpty()) {
        if (!OpenSQL(dm_.QueryGen, clashesStatement(checks, row, dm_.context()))) return false;
        for (int i = 0; i < checks.size(); ++i) {
            bool clash = false;
            if (!readClashAnswer(dm_.QueryGen.text(QStringLiteral("ADA%1").arg(i + 1)), &clash))
                return false;
            // Only the listed kinds are written; flags of unlisted kinds stay as the caller set
            // them.
            switch (checks.at(i)) {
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
    }
    // With "Cek Dosen 2" unticked a second lecturer's clash neither refuses
    // the store nor shows in the message.
    if (!cekDosen2_) flags->lecturer2 = false;
    return true;
}

} // namespace kidora
