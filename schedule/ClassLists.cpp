/*
 * Builds the SQL statements that fill the class page's concentration, course and share-programme
 * lists, and does the period arithmetic of its form. Each statement is a Statement whose text is
 * assembled in order and whose values are bound by name, so optional filters are appended before
 * the closing ORDER BY. creditsFromCourseText reads the credit count back out of a course list
 * item, and endPeriod turns a start period and a length into the last period.
 */
#include "schedule/ClassLists.h"

#include "schedule/StatementParts.h"

namespace kidora::classlists {

Statement concentrations(const QString &kodePst)
{
    // The first arm yields one " - " row when the programme exists, so "no concentration" is
    // offered next to the programme's own concentrations; both arms use the same bound KODEPST.
    return Statement(
        QStringLiteral("SELECT ' - ' AS KODEPST2, ' - ' AS KODENAMA FROM LATIHAN.dbo.ZOB_FJP "
                       "WHERE KODEPST = :KODEPST UNION ALL SELECT KODEPST2, "
                       "KODEPST2+' - '+NAMAKONS AS KODENAMA FROM LATIHAN.dbo.ZOB_PST2 "
                       "WHERE KODEPST = :KODEPST ORDER BY KODEPST2"))
        .bind(QStringLiteral("KODEPST"), kodePst);
}

Statement courses(const QString &kodePst, const QString &thnKur, bool umumSaja)
{
    Statement s(QStringLiteral(
        "SELECT DISTINCT SM17_COURSE.COURSECODE, SM17_COURSE.COURSENAME, SM17_COURSE.CREDITHOURS, "
        "LATIHAN.dbo.fnMKNAMASKSSMT(SM17_COURSE.COURSECODE, SM17_COURSE.COURSENAME, "
        "SM17_COURSE.CREDITHOURS, SM17_COURSE.SKSTM, SM17_COURSE.SKSPR, "
        "SM18_PROGRAMCOURSES.SEMESTER) "
        "AS NAMASKS FROM LATIHAN.dbo.SM17_COURSE INNER JOIN LATIHAN.dbo.SM18_PROGRAMCOURSES ON "
        "SM17_COURSE.COURSECODE = SM18_PROGRAMCOURSES.COURSECODE                                   "
        "           "
        "AND SM17_COURSE.THNKUR = SM18_PROGRAMCOURSES.THNKUR WHERE SM18_PROGRAMCOURSES.PROGRAM = "
        ":KODEPST AND SM17_COURSE.THNKUR = :THNKUR"));
    s.bind(QStringLiteral("KODEPST"), kodePst).bind(QStringLiteral("THNKUR"), thnKur);
    // The general-course filter is appended before ORDER BY, which must stay the last clause.
    if (umumSaja) s.text += QStringLiteral(" AND SM17_COURSE.UMUM = 1 ");
    s.text += QStringLiteral(" ORDER BY SM17_COURSE.COURSECODE");
    return s;
}

Statement shareProgrammes(const QString &faculty, const QStringList &levels)
{
    // The text ends in "AND " on purpose: the excluded levels and programmes condition appended
    // next completes the WHERE clause.
    Statement s(QStringLiteral(
        "SELECT ZOB_FJP.KODEPST, ZOB_FAK.NAMAFAK3+' - '+ZOB_FJP.KODEPST+' - '+ZOB_FJP.NAMAPST+' - "
        "'+SUBSTRING(ZOB_FJP.JENJANG,1,2) NAMAPST, SUBSTRING(ZOB_FJP.JENJANG,1,2) JENJANG, "
        "ZOB_FJP.FAK KODEFAK, ZOB_FAK.NAMAFAK4, ZOB_FAK.NAMAFAK3 FROM LATIHAN.dbo.ZOB_FJP INNER "
        "JOIN LATIHAN.dbo.ZOB_FAK ON ZOB_FJP.FAK = ZOB_FAK.FAK WHERE ZOB_FJP.BARU = 1 AND "
        "ZOB_FJP.KODERAGAM = 1 AND "));
    s.text += excludedLevelsAndProgrammes();
    // An empty faculty drops the faculty filter, so programmes of all faculties are listed.
    if (!faculty.isEmpty()) {
        s.text += QStringLiteral(" AND ZOB_FJP.FAK = :FAK");
        s.bind(QStringLiteral("FAK"), faculty);
    }
    // The levels are bound one parameter each under the "Jenjang" prefix; an empty list omits the
    // IN clause, so every level is listed.
    if (!levels.isEmpty())
        s.text += QStringLiteral(" AND ZOB_FJP.JENJANG IN (")
            + s.bindList(QStringLiteral("Jenjang"), levels) + QLatin1Char(')');
    s.text += QStringLiteral(" ORDER BY ZOB_FAK.URUTFAK, ZOB_FJP.JENJANG, ZOB_FJP.KODEPST");
    return s;
}

bool creditsFromCourseText(const QString &text, int *credits)
{
    const int at = text.indexOf(QStringLiteral("sks ("));
    if (at < 0) return false;
    // The count stands right before " sks (": take the digits running back
    // from there, so two-digit counts are read whole.
    int end = at;
    // For "MT101 - Kalkulus I - 3 sks (2/1)" the search finds "sks (" after the space; stepping
    // back over the space leaves end just after "3", and the digit walk reads "3". "12 sks ("
    // reads 12.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    int start = end;
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    bool ok = false;
    const int value = text.mid(start, end - start).toInt(&ok);
    // No digits before "sks (" leaves an empty text, which toInt refuses; credits is then left
    // unchanged.
    if (!ok) return false;
    *credits = value;
    return true;
}

QString endPeriod(const QString &startPeriod, int hours)
{
    // Start "3" with 2 hours gives "4": periods 3 and 4.
    return QString::number(startPeriod.toInt() + hours - 1);
}

} // namespace kidora::classlists
