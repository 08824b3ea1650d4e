/*
 * Runs the two refusal checks on an existing class through one COUNT helper that binds names to
 * values by position and reads column JML from the general query. CheckClassNotTaken counts the
 * class's students in two enrolment tables of the current term and refuses at the first count
 * above zero. CheckGeneralCourseRights asks whether the course is a general course and refuses
 * unless the session may change those. A failing statement answers false with no warning of its
 * own.
 */
#include "schedule/ClassGuards.h"

#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/InstitutionRules.h"

namespace kidora {

bool ClassGuards::count(
    const QString &sql, const QStringList &names, const QStringList &values, int *jml)
{
    Statement s(sql);
    // values.value(i) gives an empty string when there are fewer values than names, so a missing
    // value is bound as empty.
    for (int i = 0; i < names.size(); ++i)
        s.bind(names.at(i), values.value(i));
    if (!OpenSQL(dm_.QueryGen, s)) return false;
    *jml = dm_.QueryGen.integer(QStringLiteral("JML"));
    return true;
}

bool ClassGuards::CheckClassNotTaken(const QString &kodeKls)
{
    const TermContext &c = dm_.context();
    Prompter &prompter = *dm_.database().prompter();
    int jml = 0;
    // The class code is matched against NAMAKLS in this table and against KODEKLS in the second
    // one; both counts are kept to the current term.
    if (!count(QStringLiteral("SELECT COUNT(*) JML FROM QELWALIKK.dbo.MAHASISWAMK  WHERE THNAJAR = "
                              ":ThnAjar AND SMTAJAR = :SmtAjar AND NAMAKLS = :KODEKLS"),
            { QStringLiteral("ThnAjar"), QStringLiteral("SmtAjar"), QStringLiteral("KODEKLS") },
            { c.ThnAjar, c.SmtAjar, kodeKls }, &jml))
        return false;
    if (jml > 0) {
        prompter.warning(QStringLiteral("Kelas sudah diambil ") + QString::number(jml)
            + QStringLiteral(" mahasiswa"));
        return false;
    }
    if (!count(QStringLiteral("SELECT COUNT(*) JML FROM LATIHAN.dbo.SM06_STUDENT_COURSE  WHERE "
                              "ACADYEAR = :ThnAjar AND [LEVEL] = :SmtAjar AND KODEKLS = :KODEKLS"),
            { QStringLiteral("ThnAjar"), QStringLiteral("SmtAjar"), QStringLiteral("KODEKLS") },
            { c.ThnAjar, c.SmtAjar, kodeKls }, &jml))
        return false;
    if (jml > 0) {
        prompter.warning(QStringLiteral("Kelas sudah dikontrak ") + QString::number(jml)
            + QStringLiteral(" mahasiswa"));
        return false;
    }
    return true;
}

bool ClassGuards::CheckGeneralCourseRights(const QString &thnKur, const QString &kodeMk)
{
    const TermContext &c = dm_.context();
    const Session &session = dm_.session();
    // Whole-institution logins, a context with no faculty and regional campuses pass without
    // asking the database.
    if (isWholeInstitution(session.group) || c.KodeFak.isEmpty()
        || rules::isRegionalCampus(c.KodeFak))
        return true;
    int jml = 0;
    if (!count(QStringLiteral("SELECT COUNT(*) JML FROM LATIHAN.dbo.SM17_COURSE  WHERE THNKUR = "
                              ":THNKUR AND COURSECODE = :KODEMK AND UMUM = 1"),
            { QStringLiteral("THNKUR"), QStringLiteral("KODEMK") }, { thnKur, kodeMk }, &jml))
        return false;
    // A course that is not general passes for every session; only a general course is refused to a
    // session without the right.
    if (jml > 0 && !rules::mayChangeGeneralCourses(session)) {
        dm_.database().prompter()->warning(
            QStringLiteral("Kelas MKU hanya bisa diubah oleh koordinator"));
        return false;
    }
    return true;
}

} // namespace kidora
