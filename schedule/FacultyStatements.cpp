/*
 * Builds, without touching the database, the Statement (text plus bound values) for each list that
 * depends on the user's group, the term and the curriculum year. Most builders start from a fixed
 * SELECT and append the faculty or programme filter from FilterFakPst. Some also add the term
 * condition, and all finish with ORDER BY. The markers &WHRAND1 and &WHRAND2 are written into some
 * texts as they stand; nothing here fills them.
 */
#include "schedule/DataModule.h"
#include "schedule/StatementParts.h"

// The statements of the lists that follow the user's faculty or programme, the
// term and the curriculum year. Clause texts keep the editor's established
// wording; every value (term, codes, curriculum year) is a bound parameter.

namespace kidora::statements {

namespace {

Statement termCondition(const TermContext &c)
{
    // Starts with AND, so it relies on the text before it already being inside a WHERE clause; the
    // term's year and semester are bound as ThnAjar and SmtAjar.
    return Statement(QStringLiteral(" AND KELAS.THNAJAR = :ThnAjar AND KELAS.SMTAJAR = :SmtAjar"))
        .bind(QStringLiteral("ThnAjar"), c.ThnAjar)
        .bind(QStringLiteral("SmtAjar"), c.SmtAjar);
}

} // namespace

Statement programmes(const QString &group, const TermContext &c)
{
    // The fixed text ends in an open AND, which the excluded levels and programmes text completes
    // before the filter Statement is appended. ORDER BY 1 sorts by the first column, the PSTNAMA
    // label built from KODEPST1, while KODENAMA uses KODEPST.
    Statement s(QStringLiteral(
        "SELECT ZOB_FJP.KODEPST1+' - '+ZOB_FJP.NAMAPST+' - '+ZOB_FJP.JENJANG AS PSTNAMA, "
        "ZOB_FJP.KODEPST, ZOB_FJP.KODEPST KODEPSTK, ZOB_FJP.NAMAPST, ZOB_FJP.JENJANG, "
        "ZOB_FJP.KODEPST+' - '+ZOB_FJP.NAMAPST+' - '+ZOB_FJP.JENJANG AS KODENAMA, "
        "UNIVPSTRGM.NAMARAGAM AS KETERANGAN FROM LATIHAN.dbo.ZOB_FJP "
        "LEFT JOIN LATIHAN.dbo.UNIVPSTRGM ON ZOB_FJP.KODERAGAM = UNIVPSTRGM.KODERAGAM "
        "WHERE ZOB_FJP.BARU = 1 AND "));
    s.text += excludedLevelsAndProgrammes();
    s.append(FilterFakPst(QStringLiteral("A"), QStringLiteral("ZOB_FJP.FAK"),
        QStringLiteral("ZOB_FJP.KODEPSTBB"), group, c));
    s.text += QStringLiteral("ORDER BY 1");
    return s;
}

Statement concentrationsAll(const QString &group, const TermContext &c)
{
    // The inner join keeps only concentrations whose programme has a ZOB_FJP row; ORDER BY 2 sorts
    // by the second column, KODEPST2.
    Statement s(QStringLiteral(
        "SELECT ZOB_PST2.KODEPST, ZOB_PST2.KODEPST2, ZOB_PST2.NAMAKONS, ZOB_FJP.JENJANG, "
        "ZOB_PST2.KODEPST2+' - '+ZOB_PST2.NAMAKONS AS KODENAMA FROM LATIHAN.dbo.ZOB_PST2 "
        "INNER JOIN LATIHAN.dbo.ZOB_FJP ON ZOB_PST2.KODEPST = ZOB_FJP.KODEPST "));
    s.append(FilterFakPst(QStringLiteral("W"), QStringLiteral("ZOB_FJP.FAK"),
        QStringLiteral("ZOB_FJP.KODEPSTBB"), group, c));
    s.text += QStringLiteral("ORDER BY 2");
    return s;
}

Statement programmesAll()
{
    // Takes no group or term: it lists every programme with BARU = 1 of every faculty, less the
    // whole-institution exclusions. The fifth column is the full JENJANG; the seventh, also named
    // JENJANG, holds only its first two characters. ORDER BY 1, 5, 2 sorts by URUTFAK, then the
    // full JENJANG, then KODEPST.
    return Statement(
        QStringLiteral(
            "SELECT ZOB_FAK.URUTFAK, ZOB_FJP.KODEPST, ZOB_FJP.KODEPST KODEPSTK, ZOB_FJP.NAMAPST, "
            "ZOB_FJP.JENJANG, LATIHAN.dbo.fnFAKPSTNAMA(ZOB_FAK.NAMAFAK3, ZOB_FJP.KODEPST, "
            "ZOB_FJP.NAMAPST, ZOB_FJP.JENJANG) PSTNAMA, SUBSTRING(ZOB_FJP.JENJANG,1,2) JENJANG, "
            "ZOB_FJP.FAK KODEFAK, ZOB_FAK.NAMAFAK4, ZOB_FAK.NAMAFAK3, "
            "LATIHAN.dbo.fnPSTNAMA(ZOB_FJP.KODEPST, ZOB_FJP.NAMAPST, ZOB_FJP.JENJANG) KODENAMA, "
            "UNIVPSTRGM.NAMARAGAM KETERANGAN FROM LATIHAN.dbo.ZOB_FJP "
            "INNER JOIN LATIHAN.dbo.ZOB_FAK ON ZOB_FJP.FAK = ZOB_FAK.FAK "
            "LEFT JOIN LATIHAN.dbo.UNIVPSTRGM ON ZOB_FJP.KODERAGAM = UNIVPSTRGM.KODERAGAM "
            "WHERE ZOB_FJP.BARU = 1 AND ")
        + excludedLevelsAndProgrammes(ExcludedLevels::WholeInstitution)
        + QStringLiteral("ORDER BY 1, 5, 2"));
}

Statement courses(const Session &session, const TermContext &c)
{
    Statement s(QStringLiteral(
        "SELECT COURSECODE, COURSENAME, CREDITHOURS, THNKUR, SKSTM, SKSPR, "
        "LATIHAN.dbo.fnMKNAMASKS(COURSECODE, COURSENAME, CREDITHOURS, SKSTM, SKSPR) AS NAMASKS "
        "FROM LATIHAN.dbo.SM17_COURSE WHERE COURSECODE IN "
        "(SELECT DISTINCT SM18_PROGRAMCOURSES.COURSECODE FROM LATIHAN.dbo.SM18_PROGRAMCOURSES "
        "INNER JOIN LATIHAN.dbo.ZOB_FJP ON SM18_PROGRAMCOURSES.PROGRAM = ZOB_FJP.KODEPST "));
    // The filter goes inside the open IN (...) subquery, which the literal " &WHRAND1)" closes. So
    // &WHRAND1 sits within the programme-course subquery and &WHRAND2 follows it in the outer
    // query. With generalCoursesOnly, only courses with UMUM = 1 remain.
    s.append(FilterFakPst(QStringLiteral("W"), QStringLiteral("ZOB_FJP.FAK"),
        QStringLiteral("ZOB_FJP.KODEPSTBB"), session.group, c));
    s.text += QStringLiteral(" &WHRAND1) &WHRAND2 ");
    if (session.generalCoursesOnly) s.text += QStringLiteral(" AND SM17_COURSE.UMUM = 1 ");
    s.text += QStringLiteral(" ORDER BY COURSECODE");
    return s;
}

Statement coursesAll(const Session &session)
{
    Statement s(QStringLiteral(
        "SELECT COURSECODE, COURSENAME, CREDITHOURS, THNKUR, SKSTM, SKSPR, "
        "LATIHAN.dbo.fnMKNAMASKS(COURSECODE, COURSENAME, CREDITHOURS, SKSTM, SKSPR) AS NAMASKS "
        "FROM LATIHAN.dbo.SM17_COURSE WHERE NOT COURSECODE IS NULL &WHRAND2 "));
    if (session.generalCoursesOnly) s.text += QStringLiteral(" AND UMUM = 1 ");
    s.text += QStringLiteral(" ORDER BY COURSECODE");
    return s;
}

Statement lecturers()
{
    // Lists only lecturers with STATUS 'A'. The left join keeps a lecturer whose FACULTY matches
    // no faculty, with NAMAFAK3 then null, and COALESCE turns a null KIDOLBH1 into 0.
    return Statement(QStringLiteral(
        "SELECT SM31_TEACHER.TEACHERNUMBER, SM31_TEACHER.TEACHERNAME, "
        "SM31_TEACHER.TEACHERNUMBER + ' - ' + SM31_TEACHER.TEACHERNAME AS NAMADOSEN, "
        "ZOB_FAK.NAMAFAK3, COALESCE(SM31_TEACHER.KIDOLBH1,0) KIDOLBH1, SM31_TEACHER.KIDOLBH1KET "
        "FROM LATIHAN.dbo.SM31_TEACHER LEFT OUTER JOIN LATIHAN.dbo.ZOB_FAK "
        "ON SM31_TEACHER.FACULTY = ZOB_FAK.FAK WHERE SM31_TEACHER.[STATUS] = 'A' "
        "ORDER BY SM31_TEACHER.TEACHERNUMBER"));
}

Statement curriculum(const QString &group, const TermContext &c, const QString &thnKur)
{
    Statement s(QStringLiteral(
        "SELECT LATIHAN.dbo.fnPSTNAMA(SM18_PROGRAMCOURSES.PROGRAM, ZOB_FJP.NAMAPST, "
        "ZOB_FJP.JENJANG) AS PSTNAMA, LATIHAN.dbo.fnMKNAMASKS(SM18_PROGRAMCOURSES.COURSECODE, "
        "SM17_COURSE.COURSENAME, SM17_COURSE.CREDITHOURS, SM17_COURSE.SKSTM, SM17_COURSE.SKSPR) "
        "AS MKNAMA, SM18_PROGRAMCOURSES.PENGALI, SM18_PROGRAMCOURSES.SEMESTER, "
        "SM18_PROGRAMCOURSES.SMT, ZOB_FJP.JENJANG, SM18_PROGRAMCOURSES.KELOMPOK + ' - ' + "
        "SM46_DIRECTORY.DESCRIPTION AS KELOMPOK, SM18_PROGRAMCOURSES.THNKUR, "
        "CAST(SM17_COURSE.CREDITHOURS AS SMALLINT) SKS, SM17_COURSE.SKSTM, SM17_COURSE.SKSPR "
        "FROM LATIHAN.dbo.SM18_PROGRAMCOURSES INNER JOIN LATIHAN.dbo.SM17_COURSE "
        "ON SM18_PROGRAMCOURSES.COURSECODE = SM17_COURSE.COURSECODE "
        "AND SM18_PROGRAMCOURSES.THNKUR = SM17_COURSE.THNKUR "
        "INNER JOIN LATIHAN.dbo.SM46_DIRECTORY ON SM18_PROGRAMCOURSES.KELOMPOK = "
        "SM46_DIRECTORY.DIRECTORYCODE AND SM18_PROGRAMCOURSES.THNKUR = "
        "SM46_DIRECTORY.DIRECTORYCODE2 INNER JOIN LATIHAN.dbo.ZOB_FJP "
        "ON SM18_PROGRAMCOURSES.PROGRAM = ZOB_FJP.KODEPST "
        "WHERE SM46_DIRECTORY.DIRECTORYTYPE = '032' AND ZOB_FJP.BARU = 1 "
        "AND SM18_PROGRAMCOURSES.THNKUR = :KurThnKur &WHRAND1 "));
    // The list holds one curriculum year only. The inner joins drop programme courses that lack a
    // matching course of that year, a directory entry of type '032' for their group and year, or a
    // ZOB_FJP row with BARU = 1. The filter receives SM18_PROGRAMCOURSES.PROGRAM for both of its
    // column arguments.
    s.bind(QStringLiteral("KurThnKur"), thnKur);
    s.append(FilterFakPst(QStringLiteral("AL"), QStringLiteral("SM18_PROGRAMCOURSES.PROGRAM"),
        QStringLiteral("SM18_PROGRAMCOURSES.PROGRAM"), group, c));
    s.text += QStringLiteral("ORDER BY SM18_PROGRAMCOURSES.PROGRAM, SM18_PROGRAMCOURSES.KELOMPOK, "
                             "SM18_PROGRAMCOURSES.COURSECODE");
    return s;
}

Statement classes(const Session &session, const TermContext &c)
{
    // The inner joins leave out class rows whose programme, or whose course in the class's own
    // curriculum year, cannot be found. COLLATE DATABASE_DEFAULT lets KELAS columns compare with
    // the other database's columns. The term condition follows the filter, then &WHRAND1 and, with
    // generalCoursesOnly, UMUM = 1.
    Statement s(
        QStringLiteral("SELECT KELAS.*, ZOB_FJP.JENJANG FROM KELAS INNER JOIN LATIHAN.dbo.ZOB_FJP "
                       "ON KELAS.KODEPST = ZOB_FJP.KODEPST COLLATE DATABASE_DEFAULT INNER JOIN "
                       "LATIHAN.dbo.SM17_COURSE "
                       "ON KELAS.KODEMK = SM17_COURSE.COURSECODE COLLATE DATABASE_DEFAULT AND "
                       "KELAS.THNKUR = SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT "));
    s.append(FilterFakPst(QStringLiteral("W"), QStringLiteral("KELAS.KODEFAK"),
        QStringLiteral("KELAS.KODEPSTBB"), session.group, c));
    s.append(termCondition(c));
    s.text += QStringLiteral(" &WHRAND1 ");
    if (session.generalCoursesOnly) s.text += QStringLiteral(" AND SM17_COURSE.UMUM = 1 ");
    s.text += QStringLiteral(" ORDER BY KELAS.KODEPST, KELAS.NAMAKELAS");
    return s;
}

Statement reportClassesHead(bool withClassCode)
{
    // Only the head: the text ends in "WHERE KELAS.THNAJAR = ", so the caller must append the
    // year, as reportClasses does with :ThnAjar. withClassCode puts KODEKLS first. Every join is
    // outer, so a class still appears with null columns when its programme, course, lecturers,
    // room, day or periods are missing. ANGKATAN subtracts an offset from the year in THNAJAR's
    // first four characters; the offset comes from the course's SEMESTER in its programme's
    // curriculum, with one formula for SMTAJAR '2' and another otherwise.
    return Statement(QStringLiteral("SELECT ")
        + (withClassCode ? QStringLiteral("KELAS.KODEKLS, ") : QString())
        + QStringLiteral(
            "KELAS.THNKUR, KELAS.THNAJAR, KELAS.SMTAJAR, KELAS.KODEPST, ZOB_FJP.NAMAPST, "
            "ZOB_FJP.JENJANG, KELAS.KODEMK, SM17_COURSE.CREDITHOURS, CASE WHEN KELAS.KET IS NULL "
            "OR "
            "LTRIM(RTRIM(KELAS.KET))='' THEN SM17_COURSE.COURSENAME ELSE "
            "SM17_COURSE.COURSENAME+' ('+KELAS.KET+')' END AS COURSENAME, KELAS.TAHUNMSK, "
            "KELAS.KODEDSN, KELAS.KODEDSN2, KELAS.KODEDSN3, KELAS.KODEDSN4, "
            "SM31_TEACHER.TEACHERNAME, "
            "SM31_TEACHER2.TEACHERNAME TEACHERNAME2, SM31_TEACHER3.TEACHERNAME TEACHERNAME3, "
            "SM31_TEACHER4.TEACHERNAME TEACHERNAME4, KELAS.NAMAKELAS, KELAS.KODERUANG, "
            "RUANGAN.NAMARUANG, KELAS.KODEHR, HARINAMA.NAMAHR, KELAS.JAM1, HARIJAMTDET1.JAM1 AS "
            "JAMKE1, KELAS.JAM2, HARIJAMTDET2.JAM2 AS JAMKE2, KELAS.JMLPES, "
            "LATIHAN.dbo.fnPSTNAMA(KELAS.KODEPST, ZOB_FJP.NAMAPST, ZOB_FJP.JENJANG) AS PSTNAMA, "
            "LATIHAN.dbo.fnMKNAMA(KELAS.KODEMK, SM17_COURSE.COURSENAME, SM17_COURSE.CREDITHOURS) "
            "AS "
            "MKNAMA, LATIHAN.dbo.fnKODENAMA(KELAS.KODEDSN, SM31_TEACHER.TEACHERNAME) AS DSNNAMA, "
            "LATIHAN.dbo.fnKODENAMA(KELAS.KODEDSN2, SM31_TEACHER2.TEACHERNAME) AS DSNNAMA2, "
            "LATIHAN.dbo.fnKODENAMA(KELAS.KODEDSN3, SM31_TEACHER3.TEACHERNAME) AS DSNNAMA3, "
            "LATIHAN.dbo.fnKODENAMA(KELAS.KODEDSN4, SM31_TEACHER4.TEACHERNAME) AS DSNNAMA4, "
            "CAST(SUBSTRING(KELAS.THNAJAR,1,4) AS SMALLINT)-CASE WHEN KELAS.SMTAJAR = '2' THEN "
            "CASE WHEN SM18_PROGRAMCOURSES.SEMESTER/2>0 THEN SM18_PROGRAMCOURSES.SEMESTER/2+0.5-1 "
            "ELSE SM18_PROGRAMCOURSES.SEMESTER/2-1 END ELSE CASE WHEN "
            "SM18_PROGRAMCOURSES.SEMESTER/2+0.5>0 THEN SM18_PROGRAMCOURSES.SEMESTER/2+1-1 ELSE "
            "SM18_PROGRAMCOURSES.SEMESTER/2+0.5-1 END END AS ANGKATAN, KELAS.KET, "
            "RUANGAN.NAMARUANG1, RUANGAN.NAMARUANG2, RUANGAN.NAMARUANG3, RUANGAN.NAMARUANG4 "
            "FROM KELAS LEFT OUTER JOIN LATIHAN.dbo.ZOB_FJP ON KELAS.KODEPST = ZOB_FJP.KODEPST "
            "COLLATE DATABASE_DEFAULT "
            "LEFT OUTER JOIN LATIHAN.dbo.SM17_COURSE ON KELAS.KODEMK = SM17_COURSE.COURSECODE "
            "COLLATE DATABASE_DEFAULT "
            "AND KELAS.THNKUR = SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT LEFT OUTER JOIN "
            "(SELECT DISTINCT THNKUR, "
            "PROGRAM, "
            "COURSECODE, SEMESTER FROM LATIHAN.dbo.SM18_PROGRAMCOURSES) AS SM18_PROGRAMCOURSES "
            "ON KELAS.KODEMK = SM18_PROGRAMCOURSES.COURSECODE COLLATE DATABASE_DEFAULT AND "
            "KELAS.KODEPST = "
            "SM18_PROGRAMCOURSES.PROGRAM COLLATE DATABASE_DEFAULT AND KELAS.THNKUR = "
            "SM18_PROGRAMCOURSES.THNKUR COLLATE DATABASE_DEFAULT "
            "LEFT OUTER JOIN LATIHAN.dbo.SM31_TEACHER ON KELAS.KODEDSN = "
            "SM31_TEACHER.TEACHERNUMBER COLLATE DATABASE_DEFAULT "
            "LEFT OUTER JOIN LATIHAN.dbo.SM31_TEACHER SM31_TEACHER2 ON KELAS.KODEDSN2 = "
            "SM31_TEACHER2.TEACHERNUMBER COLLATE DATABASE_DEFAULT LEFT OUTER JOIN "
            "LATIHAN.dbo.SM31_TEACHER SM31_TEACHER3 "
            "ON KELAS.KODEDSN3 = SM31_TEACHER3.TEACHERNUMBER COLLATE DATABASE_DEFAULT LEFT OUTER "
            "JOIN "
            "LATIHAN.dbo.SM31_TEACHER "
            "SM31_TEACHER4 ON KELAS.KODEDSN4 = SM31_TEACHER4.TEACHERNUMBER COLLATE "
            "DATABASE_DEFAULT LEFT JOIN RUANGAN "
            "ON KELAS.KODERUANG = RUANGAN.KODERUANG AND RUANGAN.TAHUN = ")
        + roomSetSql(QStringLiteral("KELAS.THNAJAR"))
        + QStringLiteral(
            " LEFT OUTER JOIN HARINAMA "
            "ON KELAS.KODEHR = HARINAMA.KODEHR LEFT OUTER JOIN HARIJAMTDET AS HARIJAMTDET1 "
            "ON TRY_CAST(KELAS.JAM1 AS SMALLINT) = HARIJAMTDET1.JAMKE LEFT OUTER JOIN HARIJAMTDET "
            "AS HARIJAMTDET2 "
            "ON TRY_CAST(KELAS.JAM2 AS SMALLINT) = HARIJAMTDET2.JAMKE WHERE KELAS.THNAJAR = "));
}

Statement reportClasses(const QString &group, const TermContext &c)
{
    // Completes the head with the bound year and semester, then adds the filter and &WHRAND1.
    // Periods sort as numbers through TRY_CAST, so JAM1 10 follows 9 rather than 1.
    Statement s = reportClassesHead();
    s.text += QStringLiteral(":ThnAjar AND KELAS.SMTAJAR = :SmtAjar");
    s.bind(QStringLiteral("ThnAjar"), c.ThnAjar).bind(QStringLiteral("SmtAjar"), c.SmtAjar);
    s.append(FilterFakPst(QStringLiteral("A"), QStringLiteral("KELAS.KODEFAK"),
        QStringLiteral("KELAS.KODEPSTBB"), group, c));
    s.text += QStringLiteral(" &WHRAND1 ")
        + QStringLiteral(" ORDER BY KELAS.KODEPST, KELAS.NAMAKELAS, KELAS.KODEHR, "
                         "TRY_CAST(KELAS.JAM1 AS SMALLINT)");
    return s;
}

Statement rooms(const QString &group, const TermContext &c, RoomScope scope)
{
    Statement s(QStringLiteral(
        "SELECT RUANGAN.*, ZOB_FAK.NAMAFAK3 FROM RUANGAN LEFT JOIN LATIHAN.dbo.ZOB_FAK "
        "ON RUANGAN.KODEFAK = ZOB_FAK.FAK COLLATE DATABASE_DEFAULT WHERE NOT RUANGAN.KODERUANG IS "
        "NULL"));
    // The faculty condition is added unless scope is WholeInstitution or isWholeInstitution(group)
    // holds. It keeps the context faculty's rooms and those with SEMUAFAK = 1, so for a
    // whole-institution group Faculty and FacultyActive are not limited by faculty.
    if (scope != RoomScope::WholeInstitution && !isWholeInstitution(group)) {
        s.text += QStringLiteral(" AND (RUANGAN.KODEFAK = :CtxKodeFak OR RUANGAN.SEMUAFAK = 1)");
        s.bind(QStringLiteral("CtxKodeFak"), c.KodeFak);
    }
    s.text += QStringLiteral(" AND RUANGAN.TAHUN = :RoomSet ");
    // Every scope keeps only the room list that c.roomSet() names; FacultyActive further keeps
    // only rooms with AKTIF = 1.
    s.bind(QStringLiteral("RoomSet"), c.roomSet());
    if (scope == RoomScope::FacultyActive) s.text += QStringLiteral(" AND RUANGAN.AKTIF = 1 ");
    s.text += QStringLiteral(" ORDER BY RUANGAN.KODEFAK, RUANGAN.KODELOKASI, RUANGAN.LANTAI, "
                             "RUANGAN.KODERUANG");
    return s;
}

Statement faculties()
{
    // Faculties come in their URUTFAK order; the \r\n in the text only break lines for the server.
    return Statement(QStringLiteral("SELECT FAK, NAMAFAK4, NAMAFAK3\r\nFROM LATIHAN.dbo.ZOB_FAK\r\n"
                                    "ORDER BY URUTFAK"));
}

Statement days()
{
    return Statement(QStringLiteral("SELECT * FROM HARINAMA\r\nORDER BY KODEHR"));
}

Statement periods()
{
    // Periods are grouped by KODEHJT, then ordered by JAMKE.
    return Statement(QStringLiteral("SELECT * FROM HARIJAMTDET\r\nORDER BY KODEHJT, JAMKE"));
}

} // namespace kidora::statements
