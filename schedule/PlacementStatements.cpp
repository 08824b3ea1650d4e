/*
 * Builds the bound SQL statements of the student placement page. freeCondition is the shared WHERE
 * fragment for free enrolments: the free list, the assign update, movableCount and
 * clashingStudents all append it, so what the user sees, what is counted and what is written share
 * one condition. listedStudents narrows a statement to the chosen student numbers. Release, the
 * participant list and placedCount match on the class code instead.
 */
#include "schedule/PlacementStatements.h"

#include "schedule/DataModule.h"

namespace kidora::placement {

namespace {

// Shared by the participant and free lists so both show students in the same order.
const char *const kStudentOrder = " ORDER BY SM01_STUDENT.ADMISSIONYEAR, SM01_STUDENT.STUDENTID";

// The enrolments of the class's course in the term that are in no class of
// the term and curriculum, and whose programme maps to the class's programme.
// Written over the bare table name so that it serves the free list (joined)
// and the update (one table) alike.
Statement freeCondition(const PlacementClass &k, const TermContext &c)
{
    // The enrolment table is in another database, so its KODEKLS is compared in this database's
    // collation. The IS NULL branch is needed because NOT IN on a null KODEKLS yields unknown,
    // which would drop the enrolments that were never placed.
    Statement s(QStringLiteral(
        "SM06_STUDENT_COURSE.ACADYEAR = :ThnAjar AND SM06_STUDENT_COURSE.[LEVEL] = :SmtAjar"
        " AND SM06_STUDENT_COURSE.COURSE = :KODEMK"
        " AND SM06_STUDENT_COURSE.PROGRAM IN (SELECT ZOB_FJP.KODEPST FROM LATIHAN.dbo.ZOB_FJP"
        " WHERE ZOB_FJP.KODEPSTB = :KODEPST)"
        " AND (SM06_STUDENT_COURSE.KODEKLS IS NULL OR NOT SM06_STUDENT_COURSE.KODEKLS COLLATE "
        "DATABASE_DEFAULT IN"
        " (SELECT KELAS.KODEKLS FROM KELAS WHERE KELAS.THNAJAR = :KlsThnAjar"
        " AND KELAS.SMTAJAR = :KlsSmtAjar AND KELAS.THNKUR = :ThnKur))"));
    s.bind(QStringLiteral("ThnAjar"), c.ThnAjar)
        .bind(QStringLiteral("SmtAjar"), c.SmtAjar)
        .bind(QStringLiteral("KODEMK"), k.kodeMk)
        .bind(QStringLiteral("KODEPST"), k.kodePst)
        .bind(QStringLiteral("KlsThnAjar"), c.ThnAjar)
        .bind(QStringLiteral("KlsSmtAjar"), c.SmtAjar)
        .bind(QStringLiteral("ThnKur"), c.ThnKur);
    return s;
}

// The students of the list, by number; nobody when the list is empty.
Statement listedStudents(const QStringList &nims)
{
    // "1 = 0" makes the whole WHERE false, so an empty selection updates or counts nothing instead
    // of every free enrolment.
    if (nims.isEmpty()) return Statement(QStringLiteral(" AND 1 = 0"));
    Statement s;
    s.text = QStringLiteral(" AND SM06_STUDENT_COURSE.STUDENTID IN (")
        + s.bindList(QStringLiteral("NIM"), nims) + QLatin1Char(')');
    return s;
}

} // namespace

Statement classList(const QString &group, const TermContext &c)
{
    Statement s = statements::reportClasses(group, c);
    // The report list's columns, led by the code, the maximum and the count.
    const QString select = QStringLiteral("SELECT ");
    // The check runs only in debug builds; the columns are always inserted right after the leading
    // "SELECT ". For example, "SELECT KELAS.X ..." becomes "SELECT KELAS.KODEKLS, KELAS.JMLMHS,
    // (...) AS JMLTEMPAT, KELAS.X ...", and the trailing comma joins the report's own columns.
    Q_ASSERT(s.text.startsWith(select));
    s.text.insert(select.size(),
        QStringLiteral("KELAS.KODEKLS, KELAS.JMLMHS, (SELECT COUNT(*) FROM "
                       "LATIHAN.dbo.SM06_STUDENT_COURSE WHERE SM06_STUDENT_COURSE.KODEKLS COLLATE "
                       "DATABASE_DEFAULT = "
                       "KELAS.KODEKLS) AS JMLTEMPAT, "));
    // The Reports page's extra filter has no place here.
    s.text.replace(QStringLiteral("&WHRAND1"), QString());
    return s;
}

Statement participants(const QString &kodeKls)
{
    // Matches on the class code alone, with no term or course filter.
    return Statement(
        QStringLiteral("SELECT SM06_STUDENT_COURSE.KODEKLS, SM01_STUDENT.STUDENTID NIM,"
                       " SM01_STUDENT.STUDENTNAME NAMAMHS, SM01_STUDENT.ADMISSIONYEAR THNMASUK"
                       " FROM LATIHAN.dbo.SM06_STUDENT_COURSE INNER JOIN LATIHAN.dbo.SM01_STUDENT"
                       " ON SM06_STUDENT_COURSE.STUDENTID = SM01_STUDENT.STUDENTID"
                       " WHERE SM06_STUDENT_COURSE.KODEKLS = :KODEKLS")
        + QString::fromLatin1(kStudentOrder))
        .bind(QStringLiteral("KODEKLS"), kodeKls);
}

Statement freeStudents(const PlacementClass &k, const TermContext &c)
{
    Statement s(
        QStringLiteral("SELECT SM01_STUDENT.STUDENTID NIM, SM01_STUDENT.STUDENTNAME NAMAMHS,"
                       " SM01_STUDENT.ADMISSIONYEAR THNMASUK FROM LATIHAN.dbo.SM06_STUDENT_COURSE"
                       " INNER JOIN LATIHAN.dbo.SM01_STUDENT"
                       " ON SM06_STUDENT_COURSE.STUDENTID = SM01_STUDENT.STUDENTID WHERE "));
    // The free condition follows the open "WHERE ", and the shared order comes last.
    s.append(freeCondition(k, c));
    s.text += QString::fromLatin1(kStudentOrder);
    return s;
}

Statement assign(const PlacementClass &k, const TermContext &c, const QStringList &nims)
{
    Statement s(
        QStringLiteral("UPDATE LATIHAN.dbo.SM06_STUDENT_COURSE SET KODEKLS = :NewKODEKLS WHERE "));
    // The new class code is bound before the condition is appended. The update changes only rows
    // that still meet the free condition when it runs.
    s.bind(QStringLiteral("NewKODEKLS"), k.kodeKls);
    s.append(freeCondition(k, c));
    s.append(listedStudents(nims));
    return s;
}

Statement release(const PlacementClass &k, const TermContext &c, const QStringList &nims)
{
    // No free condition and no programme mapping here: a row is released by term, level, course
    // and its current class code.
    Statement s(QStringLiteral(
        "UPDATE LATIHAN.dbo.SM06_STUDENT_COURSE SET KODEKLS = NULL"
        " WHERE SM06_STUDENT_COURSE.ACADYEAR = :ThnAjar AND SM06_STUDENT_COURSE.[LEVEL] = :SmtAjar"
        " AND SM06_STUDENT_COURSE.COURSE = :KODEMK AND SM06_STUDENT_COURSE.KODEKLS = :KODEKLS"));
    s.bind(QStringLiteral("ThnAjar"), c.ThnAjar)
        .bind(QStringLiteral("SmtAjar"), c.SmtAjar)
        .bind(QStringLiteral("KODEMK"), k.kodeMk)
        .bind(QStringLiteral("KODEKLS"), k.kodeKls);
    s.append(listedStudents(nims));
    return s;
}

Statement movableCount(const PlacementClass &k, const TermContext &c, const QStringList &nims)
{
    Statement s(
        QStringLiteral("SELECT COUNT(*) AS JML FROM LATIHAN.dbo.SM06_STUDENT_COURSE WHERE "));
    // This is the same WHERE as assign() builds, so the count equals the rows assign() would
    // change if nothing changes in between.
    s.append(freeCondition(k, c));
    s.append(listedStudents(nims));
    return s;
}

Statement clashingStudents(const PlacementClass &k, const TermContext &c, const QStringList &nims)
{
    // o: the same student's other enrolments; p: the classes they name (the
    // enrolments are in LATIHAN, compared in this database's collation); t:
    // the class the students would go to.
    Statement s(QStringLiteral(
        "SELECT COUNT(DISTINCT SM06_STUDENT_COURSE.STUDENTID) AS JML"
        " FROM LATIHAN.dbo.SM06_STUDENT_COURSE INNER JOIN LATIHAN.dbo.SM06_STUDENT_COURSE o"
        " ON o.STUDENTID = SM06_STUDENT_COURSE.STUDENTID"
        " AND (o.COURSE <> SM06_STUDENT_COURSE.COURSE OR o.ACADYEAR <> SM06_STUDENT_COURSE.ACADYEAR"
        " OR o.[LEVEL] <> SM06_STUDENT_COURSE.[LEVEL])"
        " INNER JOIN KELAS p ON p.KODEKLS = o.KODEKLS COLLATE DATABASE_DEFAULT"
        " INNER JOIN KELAS t ON t.THNAJAR = p.THNAJAR AND t.SMTAJAR = p.SMTAJAR"
        " AND t.KODEHR = p.KODEHR AND t.KODEKLS <> p.KODEKLS"
        " AND TRY_CAST(p.JAM1 AS SMALLINT) <= TRY_CAST(t.JAM2 AS SMALLINT)"
        " AND TRY_CAST(t.JAM1 AS SMALLINT) <= TRY_CAST(p.JAM2 AS SMALLINT)"
        " WHERE t.KODEKLS = :Target AND "));
    // The text ends with "AND ", so the free condition and the student list extend the same WHERE.
    s.bind(QStringLiteral("Target"), k.kodeKls);
    s.append(freeCondition(k, c));
    s.append(listedStudents(nims));
    return s;
}

Statement placedCount(const QString &kodeKls)
{
    // Counts every enrolment naming the class, whatever its term or course.
    return Statement(QStringLiteral("SELECT COUNT(*) AS JML FROM LATIHAN.dbo.SM06_STUDENT_COURSE"
                                    " WHERE SM06_STUDENT_COURSE.KODEKLS = :KODEKLS"))
        .bind(QStringLiteral("KODEKLS"), kodeKls);
}

} // namespace kidora::placement
