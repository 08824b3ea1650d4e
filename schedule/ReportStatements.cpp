/*
 * Builds the SQL of the printed reports. A fixed table of menu actions gives each report its kind,
 * scope and template. The timetable and teaching-load statements are put together from smaller
 * Statements: the term condition, the curriculum, the scope filter and the lecturer sub-select.
 * Each piece is appended so that its bound values travel with its text. Faculty-wide and
 * institution-wide reports also keep classes to lecturers in the user's list, while programme
 * reports rely on the scope filter alone.
 */
#include "schedule/ReportStatements.h"

namespace kidora::reports {

namespace {

// The term values, bound once under names every piece shares.
Statement termCondition(const TermContext &c)
{
    // Every copy binds the same two names to the same values, so one statement can append this
    // condition several times.
    Statement s(QStringLiteral(" WHERE THNAJAR = :RptThnAjar AND SMTAJAR = :RptSmtAjar"));
    s.bind(QStringLiteral("RptThnAjar"), c.ThnAjar);
    s.bind(QStringLiteral("RptSmtAjar"), c.SmtAjar);
    return s;
}

Statement termAndCurriculum(const TermContext &c, const QString &curriculum)
{
    Statement s = termCondition(c);
    // The curriculum is matched exactly, so timetables and loads cover one curriculum, unlike the
    // lecturer list.
    s.text += QStringLiteral(" AND THNKUR = :RptThnKur");
    s.bind(QStringLiteral("RptThnKur"), curriculum);
    return s;
}

Statement inList(const QString &column, const Statement &list)
{
    // The column name goes into the text as given, and the list's bound values come along with it,
    // e.g. "KODEDSN IN (SELECT DISTINCT KODEDSN FROM (...) TBLDSN)".
    Statement s(column + QStringLiteral(" IN ("));
    s.append(list);
    s.text += QLatin1Char(')');
    return s;
}

} // namespace

const QVector<ReportAction> &reportActions()
{
    // The static table is built on the first call and returned by reference, so pointers from
    // findReportAction stay valid for the program's lifetime.
    static const QVector<ReportAction> actions = {
        { "actRptKidoPst", "Kidora per-Kelas Program Studi", ReportKind::ClassTimetable,
            ReportScope::Programme, "r1.fr3" },
        { "actRptKidoPst2", "Kidora per-Kelas Fakultas", ReportKind::ClassTimetable,
            ReportScope::Faculty, "r1.fr3" },
        { "actRptKidoPst3", "Kidora per-Kelas Semua", ReportKind::ClassTimetable, ReportScope::All,
            "r1.fr3" },
        { "actRptKidoDsn", "Kidora per-Dosen Prodi", ReportKind::LecturerTimetable,
            ReportScope::Programme, "r2.fr3" },
        { "actRptKidoDsn2", "Kidora per-Dosen Fakultas", ReportKind::LecturerTimetable,
            ReportScope::Faculty, "r2.fr3" },
        { "actRptKidoDsn3", "Kidora per-Dosen Semua", ReportKind::LecturerTimetable,
            ReportScope::All, "r2.fr3" },
        { "actRptKidoRng", "Kidora per-Ruangan Prodi", ReportKind::RoomTimetable,
            ReportScope::Programme, "r3.fr3" },
        { "actRptKidoRng2", "Kidora per-Ruangan Fakultas", ReportKind::RoomTimetable,
            ReportScope::Faculty, "r3.fr3" },
        { "actRptKidoRng3", "Kidora per-Ruangan Semua", ReportKind::RoomTimetable, ReportScope::All,
            "r3.fr3" },
        { "actRptKidoDsnBeban", "Beban mengajar Dosen di Prodi", ReportKind::TeachingLoad,
            ReportScope::Programme, "r4.fr3" },
        { "actRptKidoDsnBeban2", "Beban mengajar Dosen di Fakultas", ReportKind::TeachingLoad,
            ReportScope::Faculty, "r4.fr3" },
        { "actRptKidoDsnBeban3", "Beban mengajar Dosen Semua", ReportKind::TeachingLoad,
            ReportScope::All, "r4.fr3" },
    };
    return actions;
}

const ReportAction *findReportAction(const QString &objectName)
{
    // This is an exact match on the object name over the table; an unknown name gives nullptr.
    for (const ReportAction &action : reportActions())
        if (objectName == QLatin1String(action.objectName)) return &action;
    return nullptr;
}

Statement lecturerList(const QString &group, const TermContext &context)
{
    // The same filter is appended to both halves of the union, so both lecturer slots are limited
    // to the same classes.
    const Statement f = FilterFakPst(QStringLiteral("A"), QStringLiteral("KODEFAK"),
        QStringLiteral("KODEPSTBB"), group, context);
    // Only the first and second lecturer slots feed the list. The outer DISTINCT merges a lecturer
    // who is first in one class and second in another into one row.
    Statement s(QStringLiteral(
        "SELECT DISTINCT KODEDSN FROM (SELECT DISTINCT KODEDSN       FROM KELAS      "));
    s.append(termCondition(context));
    s.text += QStringLiteral(" AND NOT KODEDSN IS NULL ");
    s.append(f);
    s.text
        += QStringLiteral("      UNION ALL       SELECT DISTINCT KODEDSN2       FROM KELAS      ");
    s.append(termCondition(context));
    s.text += QStringLiteral(" AND NOT KODEDSN2 IS NULL");
    s.append(f);
    s.text += QStringLiteral(") TBLDSN");
    return s;
}

Statement scopeFilter(ReportScope scope, const QString &group, const TermContext &context)
{
    // Programme scope filters on both faculty and programme columns and Faculty on the faculty
    // column only. All returns an empty Statement, so appending it adds nothing.
    switch (scope) {
    case ReportScope::Programme:
        return FilterFakPst(QStringLiteral("A"), QStringLiteral("KODEFAK"),
            QStringLiteral("KODEPSTBB"), group, context);
    case ReportScope::Faculty:
        return FilterFakPst(
            QStringLiteral("A"), QStringLiteral("KODEFAK"), QString(), group, context);
    case ReportScope::All:
        break;
    }
    return Statement();
}

Statement timetableStatement(const ReportAction &action, const QString &group,
    const TermContext &context, const QString &curriculum)
{
    Statement s(action.kind == ReportKind::LecturerTimetable
            ? QStringLiteral("SELECT * FROM V_KELASDOSEN ")
            : QStringLiteral("SELECT * FROM V_KELAS "));
    s.append(termAndCurriculum(context, curriculum));
    s.append(scopeFilter(action.scope, group, context));
    // Programme reports skip the lecturer condition. A lecturer timetable needs the first slot in
    // the list, while other kinds take a class when any of its four slots holds a listed lecturer.
    // This brings in classes elsewhere that are taught by the scope's lecturers.
    if (action.scope != ReportScope::Programme) {
        const Statement l = lecturerList(group, context);
        if (action.kind == ReportKind::LecturerTimetable) {
            s.text += QStringLiteral(" AND ");
            s.append(inList(QStringLiteral("KODEDSN"), l));
        } else {
            s.text += QStringLiteral(" AND (");
            s.append(inList(QStringLiteral("KODEDSN"), l));
            // This gives " AND (KODEDSN IN (...) OR KODEDSN2 IN (...) OR KODEDSN3 IN (...) OR
            // KODEDSN4 IN (...))", with the list's bindings appended four times.
            for (const char *slot : { "KODEDSN2", "KODEDSN3", "KODEDSN4" }) {
                s.text += QStringLiteral(" OR ");
                s.append(inList(QLatin1String(slot), l));
            }
            s.text += QLatin1Char(')');
        }
    }
    switch (action.kind) {
    case ReportKind::ClassTimetable:
        // TRY_CAST sorts periods as numbers, so "10" comes after "9", and it yields NULL instead
        // of failing on non-numeric text.
        s.text += QStringLiteral(
            " ORDER BY KODEFAK, KODEPST, NAMAKELAS, KODEHR, TRY_CAST(JAM1 AS SMALLINT), "
            " TRY_CAST(JAM2 AS SMALLINT), KODEMK, KODEDSN, KODELOKASI, KODERUANG");
        break;
    case ReportKind::LecturerTimetable:
        s.text += QStringLiteral(
            " ORDER BY KODEDSN, KODEHR, TRY_CAST(JAM1 AS SMALLINT), TRY_CAST(JAM2 AS SMALLINT), "
            " KODEMK, KODEPST, NAMAKELAS, KODELOKASI, KODERUANG");
        break;
    case ReportKind::RoomTimetable:
    // The teaching-load kind shares the room order in this statement.
    case ReportKind::TeachingLoad:
        s.text += QStringLiteral(" ORDER BY KODEFAK, KODELOKASI, KODERUANG, KODEPST, KODEHR, "
                                 "TRY_CAST(JAM1 AS SMALLINT), "
                                 " TRY_CAST(JAM2 AS SMALLINT), KODEMK, KODEDSN, NAMAKELAS");
        break;
    }
    return s;
}

Statement teachingLoadStatement(
    ReportScope scope, const QString &group, const TermContext &context, const QString &curriculum)
{
    // The scope clause and the lecturer list are built once and reused in each of the four slot
    // branches.
    const Statement scopeClause = scopeFilter(scope, group, context);
    const Statement l
        = scope == ReportScope::Programme ? Statement() : lecturerList(group, context);
    // For a slot column, this builds the term and curriculum condition, then the slot limited to
    // the lecturer list outside programme scope, then the scope clause. For example, the KODEDSN2
    // branch needs the second lecturer to be listed.
    auto where = [&](const char *slotColumn) {
        Statement w = termAndCurriculum(context, curriculum);
        if (scope != ReportScope::Programme) {
            w.text += QStringLiteral(" AND ");
            w.append(inList(QLatin1String(slotColumn), l));
        }
        w.append(scopeClause);
        return w;
    };
    // Each filled slot counts 1, so JML1+JML2+JML3+JML4 is the number of lecturers on the class.
    const QString counts
        = QStringLiteral("            CASE WHEN NOT KODEDSN IS NULL THEN 1 ELSE 0 END AS JML1, "
                         "            CASE WHEN NOT KODEDSN2 IS NULL THEN 1 ELSE 0 END AS JML2, "
                         "            CASE WHEN NOT KODEDSN3 IS NULL THEN 1 ELSE 0 END AS JML3, "
                         "            CASE WHEN NOT KODEDSN4 IS NULL THEN 1 ELSE 0 END AS JML4 "
                         "            FROM KELAS ");
    // A class's hours are split evenly among its lecturers. The FLOAT cast avoids integer
    // division, e.g. 3 hours and two lecturers give 1.50 each rather than 1. NULLIF turns a class
    // with no lecturer into NULL instead of dividing by zero. Each share is rounded to two
    // decimals before summing.
    const QString share = QStringLiteral("      SUM(CAST(JMLJAM/NULLIF(CAST(JML1+JML2+JML3+JML4 AS "
                                         "FLOAT), 0) AS DECIMAL(18,2))) AS JMLSKS ");

    // The first union branch names the columns. The slot 2–4 branches put their lecturer column in
    // KODEDSN's place, so every row holds one lecturer and one slot.
    Statement s(
        QStringLiteral(
            "SELECT TBLDSNSKS.THNAJAR, TBLDSNSKS.SMTAJAR, TBLDSNSKS.KODEDSN, "
            "SM31_TEACHER.TEACHERNAME AS NAMADSN, "
            "SUM(TBLDSNSKS.JMLKLS) AS JMLKLS, SUM(TBLDSNSKS.JMLMK) AS JMLMK, SUM(TBLDSNSKS.JMLSKS) "
            "AS JMLSKS "
            "FROM (SELECT 1 AS DSNKE, THNAJAR, SMTAJAR, KODEDSN, COUNT(KODEKLS) AS JMLKLS, "
            "COUNT(DISTINCT KODEMK) AS JMLMK, "
            "      SUM(CAST(JMLJAM/NULLIF(CAST(JML1+JML2+JML3+JML4 AS FLOAT), 0) AS "
            "DECIMAL(18,2))) AS JMLSKS "
            "      FROM (SELECT THNAJAR, SMTAJAR, KODEDSN, KODEKLS, KODEMK, JMLJAM, ")
        + counts);
    s.append(where("KODEDSN"));
    s.text += QStringLiteral(") AS TBLKLS       GROUP BY THNAJAR, SMTAJAR, KODEDSN ");
    // Branches for slots 2 to 4 follow; the last one closes the derived table TBLDSNSKS.
    for (int slot = 2; slot <= 4; ++slot) {
        const QString column = QStringLiteral("KODEDSN%1").arg(slot);
        s.text += QStringLiteral(
            "      UNION ALL       SELECT %1, THNAJAR, SMTAJAR, %2, COUNT(KODEKLS) AS JMLKLS, "
            "COUNT(DISTINCT KODEMK) AS JMLMK, ")
                      .arg(slot)
                      .arg(column);
        s.text += share;
        s.text
            += QStringLiteral("      FROM (SELECT THNAJAR, SMTAJAR, %1, KODEKLS, KODEMK, JMLJAM, ")
                   .arg(column);
        s.text += counts;
        // The byte array lives until the end of this statement, so where() uses the column name
        // while it still exists.
        s.append(where(column.toLatin1().constData()));
        s.text += QStringLiteral(") AS TBLKLS       GROUP BY THNAJAR, SMTAJAR, %1 ").arg(column);
        if (slot == 4) s.text += QStringLiteral(") AS TBLDSNSKS ");
    }
    // Rows of the four slots are summed per lecturer. For example, first lecturer in two classes
    // and second in one gives JMLKLS 3. Course counts are distinct within a slot only, so a course
    // taught in two slots adds 2.
    s.text += QStringLiteral(
        "INNER JOIN LATIHAN.dbo.SM31_TEACHER ON TBLDSNSKS.KODEDSN = SM31_TEACHER.TEACHERNUMBER "
        "GROUP BY TBLDSNSKS.THNAJAR, TBLDSNSKS.SMTAJAR, TBLDSNSKS.KODEDSN, "
        "SM31_TEACHER.TEACHERNAME "
        "ORDER BY TBLDSNSKS.KODEDSN");
    return s;
}

} // namespace kidora::reports
