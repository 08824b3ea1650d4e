/*
 * Builds the statements that feed the calendar export: the term's first and last day, the holidays
 * in a date range, and the term's classes for one calendar choice, each with its values already
 * bound. classesStatement puts its text together in a fixed order: the shared head ending in the
 * term's WHERE, an optional curriculum condition, the scope condition from scopeCondition, and
 * finally ORDER BY. Any new condition has to go before that last step. The rows come out sorted,
 * so the events are built in a stable order.
 */
#include "schedule/CalendarSelection.h"
#include "schedule/TermContext.h"

namespace kidora::calendarexport {

namespace {

// Left joins throughout: a class whose room, lecturer or period has no row
// still reaches the export, which then leaves it out by name rather than
// silently.
QString classesHead()
{
    // The text ends inside the WHERE clause on the term, so every later condition starts with "
    // AND". TRY_CAST yields NULL for a period that is not a number, so the left join to
    // HARIJAMTDET gives no time instead of failing the query. COLLATE DATABASE_DEFAULT lets
    // columns from the other database be compared despite differing collations.
    return QStringLiteral(
               "SELECT KELAS.KODEKLS, KELAS.KODEPST, ZOB_FJP.NAMAPST, ZOB_FJP.JENJANG, "
               "KELAS.KODEMK, "
               "SM17_COURSE.COURSENAME, KELAS.NAMAKELAS, KELAS.KODEHR, KELAS.JAM1, KELAS.JAM2, "
               "HARIJAMTDET_1.JAM1 AS JAMMULAI, HARIJAMTDET_2.JAM2 AS JAMSELESAI, KELAS.KODERUANG, "
               "RUANGAN.NAMARUANG, RUANGAN.KODELOKASI, KELAS.KODEDSN, SM31_TEACHER.TEACHERNAME "
               "NAMADSN, "
               "KELAS.KODEDSN2, SM31_TEACHER_2.TEACHERNAME NAMADSN2, KELAS.KODEDSN3, "
               "SM31_TEACHER_3.TEACHERNAME NAMADSN3, KELAS.KODEDSN4, SM31_TEACHER_4.TEACHERNAME "
               "NAMADSN4 "
               "FROM KELAS LEFT JOIN LATIHAN.dbo.ZOB_FJP ON KELAS.KODEPST = ZOB_FJP.KODEPST "
               "COLLATE DATABASE_DEFAULT "
               "LEFT JOIN LATIHAN.dbo.SM17_COURSE ON KELAS.KODEMK = SM17_COURSE.COURSECODE COLLATE "
               "DATABASE_DEFAULT "
               "AND KELAS.THNKUR = SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT "
               "LEFT JOIN LATIHAN.dbo.SM31_TEACHER ON KELAS.KODEDSN = SM31_TEACHER.TEACHERNUMBER "
               "COLLATE DATABASE_DEFAULT "
               "LEFT JOIN LATIHAN.dbo.SM31_TEACHER AS SM31_TEACHER_2 "
               "ON KELAS.KODEDSN2 = SM31_TEACHER_2.TEACHERNUMBER COLLATE DATABASE_DEFAULT "
               "LEFT JOIN LATIHAN.dbo.SM31_TEACHER AS SM31_TEACHER_3 "
               "ON KELAS.KODEDSN3 = SM31_TEACHER_3.TEACHERNUMBER COLLATE DATABASE_DEFAULT "
               "LEFT JOIN LATIHAN.dbo.SM31_TEACHER AS SM31_TEACHER_4 "
               "ON KELAS.KODEDSN4 = SM31_TEACHER_4.TEACHERNUMBER COLLATE DATABASE_DEFAULT "
               "LEFT JOIN RUANGAN ON KELAS.KODERUANG = RUANGAN.KODERUANG AND RUANGAN.TAHUN = ")
        + roomSetSql(QStringLiteral("KELAS.THNAJAR"))
        + QStringLiteral(" LEFT JOIN HARIJAMTDET AS HARIJAMTDET_1 ON TRY_CAST(KELAS.JAM1 AS "
                         "SMALLINT) = HARIJAMTDET_1.JAMKE "
                         "LEFT JOIN HARIJAMTDET AS HARIJAMTDET_2 ON TRY_CAST(KELAS.JAM2 AS "
                         "SMALLINT) = HARIJAMTDET_2.JAMKE "
                         "WHERE KELAS.THNAJAR = :ThnAjar AND KELAS.SMTAJAR = :SmtAjar ");
}

// Each fragment opens with " AND" and ends with a space, so it joins the head and the ORDER BY
// that follows without running words together. The switch covers all four scopes, and s starts
// with empty text.
Statement scopeCondition(const CalendarChoice &choice)
{
    Statement s;
    switch (choice.scope) {
    case CalendarScope::Lecturer:
        // A lecturer in any of the four slots teaches the class.
        s.text = QStringLiteral(" AND (KELAS.KODEDSN = :Dsn1 OR KELAS.KODEDSN2 = :Dsn2 "
                                "OR KELAS.KODEDSN3 = :Dsn3 OR KELAS.KODEDSN4 = :Dsn4) ");
        // Each of the four placeholders gets its own name, and all of them are bound to the same
        // lecturer number.
        for (const char *name : { "Dsn1", "Dsn2", "Dsn3", "Dsn4" })
            s.bind(QString::fromLatin1(name), choice.code);
        break;
    case CalendarScope::Room:
        s.text = QStringLiteral(" AND KELAS.KODERUANG = :KODERUANG ");
        s.bind(QStringLiteral("KODERUANG"), choice.code);
        break;
    case CalendarScope::StudentGroup:
        // All four columns must match. The concentration is compared as given, so "-" matches only
        // rows storing "-".
        s.text = QStringLiteral(" AND KELAS.KODEPST = :KODEPST AND KELAS.KODEPSTK = :KODEPSTK "
                                "AND KELAS.TAHUNMSK = :TAHUNMSK AND KELAS.NAMAKELAS = :NAMAKELAS ");
        s.bind(QStringLiteral("KODEPST"), choice.code)
            .bind(QStringLiteral("KODEPSTK"), choice.kodePstk)
            .bind(QStringLiteral("TAHUNMSK"), choice.tahunMsk)
            .bind(QStringLiteral("NAMAKELAS"), choice.namaKelas);
        break;
    case CalendarScope::Programme:
        // The programme's own classes and the classes shared with it.
        s.text = QStringLiteral(" AND (KELAS.KODEPST = :KODEPST OR KELAS.KODEKLS IN "
                                "(SELECT KELASPST.KODEKLS FROM KELASPST "
                                "WHERE KELASPST.KODEPST = :KODEPSTBAGI)) ");
        // The same programme code is bound under two names: once for the class's own programme and
        // once for the shared-class subquery.
        s.bind(QStringLiteral("KODEPST"), choice.code)
            .bind(QStringLiteral("KODEPSTBAGI"), choice.code);
        break;
    }
    return s;
}

} // namespace

// Expects one row per academic year and semester; the caller decides what to do when there is
// none.
Statement termDatesStatement(const QString &thnAjar, const QString &smtAjar)
{
    return Statement(QStringLiteral("SELECT STARTDATE, ENDDATE FROM LATIHAN.dbo.SM69_ACADYEARDATES "
                                    "WHERE ACADYEAR = :ThnAjar AND SEMESTER = :SmtAjar"))
        .bind(QStringLiteral("ThnAjar"), thnAjar)
        .bind(QStringLiteral("SmtAjar"), smtAjar);
}

// For example, a term from 2024-09-02 to 2025-01-10 binds :SesudahAkhir to 2025-01-11. Rows come
// back in ascending date order.
Statement holidaysStatement(const QDate &start, const QDate &end)
{
    // The day after the end as an open bound: a holiday stored with a time of
    // day on the last day still counts.
    return Statement(QStringLiteral("SELECT TANGGAL, NAMAHARI FROM HARIRAYA "
                                    "WHERE TANGGAL >= :Mulai AND TANGGAL < :SesudahAkhir "
                                    "ORDER BY TANGGAL"))
        .bind(QStringLiteral("Mulai"), start)
        .bind(QStringLiteral("SesudahAkhir"), end.addDays(1));
}

Statement classesStatement(
    const CalendarChoice &choice, const QString &thnAjar, const QString &smtAjar)
{
    Statement s(classesHead());
    s.bind(QStringLiteral("ThnAjar"), thnAjar).bind(QStringLiteral("SmtAjar"), smtAjar);
    // An empty curriculum year adds no condition, so classes of every curriculum in the term are
    // read.
    if (!choice.thnKur.isEmpty())
        s.append(Statement(QStringLiteral(" AND KELAS.THNKUR = :ThnKur "))
                     .bind(QStringLiteral("ThnKur"), choice.thnKur));
    // The scope goes after the curriculum condition so that both narrow the term's WHERE before
    // the ORDER BY is added.
    s.append(scopeCondition(choice));
    // TRY_CAST sorts day and period codes as numbers, so "10" follows "9". KODEKLS breaks the
    // remaining ties, which keeps the order the same from run to run.
    s.text += QStringLiteral(
        "ORDER BY KELAS.KODEPST, KELAS.NAMAKELAS, TRY_CAST(KELAS.KODEHR AS SMALLINT), "
        "TRY_CAST(KELAS.JAM1 AS SMALLINT), KELAS.KODEKLS");
    return s;
}

} // namespace kidora::calendarexport
