/*
 * Builds the SQL text and bound values of a roll-forward's statements from one plan and the user's
 * scope. sourceClasses filters the source term, copiedClasses also leaves out what alreadyThere
 * finds, and each public statement wraps one of the two. Every insert numbers its rows with the
 * same ROW_NUMBER over the source code, so one source class gets the same new code in the class,
 * share and history inserts while all three see the same rows. withUsedValues then drops each
 * binding a statement's text does not name.
 */
#include "schedule/RollForwardStatements.h"

#include "db/StatementCheck.h"
#include "schedule/ClassCode.h"

namespace kidora {

namespace {

// The columns a copy takes over unchanged.
const char *const kCopiedColumns = "s.KODEFAK, s.NAMAKELAS, s.KODEPST, s.KODEPSTK, s.KODEKEL,"
                                   " s.KODEMK, s.JMLJAM, s.JMLPES, s.KET, s.KELASTIPE,"
                                   " s.SEMUAFAK, s.SEMUAZOB, s.MBKM, s.PPG, s.KERJASAMA";

// A general course of the class's curriculum.
const char *const kGeneralCourse
    = "EXISTS (SELECT 1 FROM LATIHAN.dbo.SM17_COURSE u WHERE u.COURSECODE COLLATE DATABASE_DEFAULT "
      "= s.KODEMK"
      " AND u.THNKUR COLLATE DATABASE_DEFAULT = s.THNKUR AND u.UMUM = 1)";

// True when the column's value is the number of a teacher whose status is 'A'; the collation
// clause lets the value be compared with the other database's column without a collation conflict.
QString activeLecturer(const QString &column)
{
    return QStringLiteral(
        "EXISTS (SELECT 1 FROM LATIHAN.dbo.SM31_TEACHER d"
        " WHERE d.TEACHERNUMBER COLLATE DATABASE_DEFAULT = %1 AND d.[STATUS] = 'A')")
        .arg(column);
}

// The statement without the values its text does not use (the shared parts
// bind every value any statement may need).
Statement withUsedValues(Statement s)
{
    // Keeps only the bindings whose names appear as placeholders, in their bound order;
    // inactiveLecturers, for one, never names :SetRuang though sourceClasses binds it.
    const QStringList used = placeholdersOf(s.text).named;
    QVector<QPair<QString, QVariant>> kept;
    for (const auto &entry : s.named)
        if (used.contains(entry.first)) kept.append(entry);
    s.named = kept;
    return s;
}

} // namespace

void RollForwardStatements::bindTerms(Statement &s) const
{
    s.bind(QStringLiteral("DariThn"), plan.fromYear)
        .bind(QStringLiteral("DariSmt"), plan.fromSemester)
        .bind(QStringLiteral("KeThn"), plan.toYear)
        .bind(QStringLiteral("KeSmt"), plan.toSemester);
}

// The number is firstNumber + n, so codeOf(0) is the first copy's code, and its first three
// characters serve as :Awalan in every insert.
QString RollForwardStatements::codeOf(int n) const
{
    return classCodeOf(plan.toYear, plan.toSemester, firstNumber + n);
}

// The target term's prefix and seven digits, counted from the first number
// in the order of the source codes: the same code for the same source class
// in every statement.
QString RollForwardStatements::newCode() const
{
    // Example: with :NomorAwal 42, the third row gives 10000000 + 41 + 3 = 10000044, whose
    // characters from the second on are "0000044"; the leading 1 keeps the zeros the cast would
    // drop.
    return QStringLiteral("CONCAT(:Awalan, SUBSTRING(CAST(10000000 + :NomorAwal - 1"
                          " + ROW_NUMBER() OVER (ORDER BY s.KODEKLS) AS VARCHAR(8)), 2, 7))");
}

QString RollForwardStatements::intake() const
{
    // The column stays as it is when the intake is kept or both terms lie in the same academic
    // year; otherwise a numeric intake moves by :Geser, e.g. "2025" with a shift of 1 gives
    // "2026".
    if (plan.keepIntake || plan.yearShift() == 0) return QStringLiteral("s.TAHUNMSK");
    // An intake that is no year stays as it is.
    return QStringLiteral("CASE WHEN COALESCE(s.TAHUNMSK, '') = '' THEN s.TAHUNMSK ELSE"
                          " COALESCE(CAST(TRY_CAST(s.TAHUNMSK AS INT) + :Geser AS VARCHAR(10)),"
                          " s.TAHUNMSK) END");
}

QString RollForwardStatements::room() const
{
    // A kept room stays only if RUANGAN lists it as active under :SetRuang, the room set
    // sourceClasses binds for the target year; otherwise the copy gets no room.
    if (!plan.keepRooms) return QStringLiteral("NULL");
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM RUANGAN r WHERE r.KODERUANG ="
                          " s.KODERUANG AND r.TAHUN = :SetRuang AND r.AKTIF = 1)"
                          " THEN s.KODERUANG ELSE NULL END");
}

QString RollForwardStatements::lecturer(const QString &column) const
{
    if (!plan.keepLecturers) return QStringLiteral("NULL");
    const QString c = QStringLiteral("s.") + column;
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE NULL END").arg(activeLecturer(c), c);
}

QString RollForwardStatements::lostLecturer(const QString &column) const
{
    const QString c = QStringLiteral("s.") + column;
    // True only for a source lecturer that is not blank and not active, so an empty lecturer
    // column never counts as a lost one.
    return QStringLiteral("(COALESCE(%1, '') <> '' AND NOT %2)").arg(c, activeLecturer(c));
}

QString RollForwardStatements::slot(const QString &column) const
{
    return plan.keepSlots ? QStringLiteral("s.") + column : QStringLiteral("NULL");
}

// The target match compares the target's intake with the source's intake after intake() shifts it,
// and treats a NULL and an empty concentration as equal. The zero-padded :NomorAwalTeks makes the
// text comparison of the seven digits agree with numeric order. The second EXISTS passes only the
// lowest-coded of classes repeated in the source term.
QString RollForwardStatements::alreadyThere() const
{
    // Only the target's classes from before this roll-forward count (their
    // numbers are below the first new one), so the statements that follow
    // the insert of the copies still choose the same classes.
    return QStringLiteral(
        "(EXISTS (SELECT 1 FROM KELAS t WHERE t.KODEPST = s.KODEPST"
        " AND t.TAHUNMSK = %1 AND t.NAMAKELAS = s.NAMAKELAS"
        " AND COALESCE(t.KODEPSTK, '') = COALESCE(s.KODEPSTK, '')"
        " AND t.THNAJAR = :KeThn AND t.SMTAJAR = :KeSmt AND t.KODEMK = s.KODEMK"
        " AND t.THNKUR = s.THNKUR AND SUBSTRING(t.KODEKLS, 4, 7) < :NomorAwalTeks)"
        " OR EXISTS (SELECT 1 FROM KELAS g WHERE g.KODEPST = s.KODEPST"
        " AND g.TAHUNMSK = s.TAHUNMSK AND g.NAMAKELAS = s.NAMAKELAS"
        " AND COALESCE(g.KODEPSTK, '') = COALESCE(s.KODEPSTK, '')"
        " AND g.THNAJAR = s.THNAJAR AND g.SMTAJAR = s.SMTAJAR AND g.KODEMK = s.KODEMK"
        " AND g.THNKUR = s.THNKUR AND g.KODEKLS < s.KODEKLS))")
        .arg(intake());
}

Statement RollForwardStatements::sourceClasses(const QString &from) const
{
    Statement s(from + QStringLiteral(" WHERE s.THNAJAR = :DariThn AND s.SMTAJAR = :DariSmt"));
    s.append(FilterFakPst(QStringLiteral("A"), QStringLiteral("s.KODEFAK"),
        QStringLiteral("s.KODEPSTBB"), group, scope));
    if (!plan.faculty.isEmpty()) {
        s.text += QStringLiteral(" AND s.KODEFAK = :Fakultas");
        s.bind(QStringLiteral("Fakultas"), plan.faculty);
    }
    if (!plan.programme.isEmpty()) {
        s.text += QStringLiteral(" AND s.KODEPST = :Prodi");
        s.bind(QStringLiteral("Prodi"), plan.programme);
    }
    s.text += QStringLiteral(" AND s.THNKUR IN (") + s.bindList(QStringLiteral("Kur"), curricula)
        + QLatin1Char(')');
    if (generalCoursesOnly)
        s.text += QStringLiteral(" AND ") + QLatin1String(kGeneralCourse);
    else if (withoutGeneralCourses)
        s.text += QStringLiteral(" AND NOT ") + QLatin1String(kGeneralCourse);
    bindTerms(s);
    s.bind(QStringLiteral("KeThn"), plan.toYear);
    // Seven digits with leading zeros, e.g. 42 gives "0000042", to compare with the digits after a
    // target code's prefix.
    s.bind(QStringLiteral("NomorAwalTeks"),
        QStringLiteral("%1").arg(firstNumber, 7, 10, QLatin1Char('0')));
    // Bound only when intake() writes :Geser, and :SetRuang below only when room() writes it.
    if (!plan.keepIntake && plan.yearShift() != 0)
        s.bind(QStringLiteral("Geser"), plan.yearShift());
    if (plan.keepRooms) s.bind(QStringLiteral("SetRuang"), roomSetFor(plan.toYear));
    return s;
}

Statement RollForwardStatements::copiedClasses(const QString &from) const
{
    Statement s = sourceClasses(from);
    // The same text as sourceClasses plus the duplicate test, so the inserts and the lecturer list
    // see the same rows in the same code order.
    s.text += QStringLiteral(" AND NOT ") + alreadyThere();
    return s;
}

Statement RollForwardStatements::summary() const
{
    // A copy counts as losing a lecturer when any of its four columns loses one; when lecturers
    // are not kept, none is counted.
    const QString lost = plan.keepLecturers
        ? QStringLiteral("CASE WHEN %1 OR %2 OR %3 OR %4 THEN 1 ELSE 0 END")
              .arg(lostLecturer(QStringLiteral("KODEDSN")),
                  lostLecturer(QStringLiteral("KODEDSN2")),
                  lostLecturer(QStringLiteral("KODEDSN3")),
                  lostLecturer(QStringLiteral("KODEDSN4")))
        : QStringLiteral("0");
    // A room is counted as dropped when the source has one but room() yields NULL for it.
    const QString roomLost = plan.keepRooms
        ? QStringLiteral(
            "CASE WHEN COALESCE(s.KODERUANG, '') <> '' AND %1 IS NULL THEN 1 ELSE 0 END")
              .arg(room())
        : QStringLiteral("0");
    // Duplicates are counted in JMLADA, and losses only for the rows that will be copied; the
    // COALESCEs give 0 instead of NULL when no source class is in scope.
    Statement s(QStringLiteral("SELECT COUNT(*) AS JML, COALESCE(SUM(x.ADA), 0) AS JMLADA,"
                               " COALESCE(SUM(CASE WHEN x.ADA = 0 THEN x.TANPARUANG ELSE 0 END), 0)"
                               " AS JMLTANPARUANG,"
                               " COALESCE(SUM(CASE WHEN x.ADA = 0 THEN x.TANPADOSEN ELSE 0 END), 0)"
                               " AS JMLTANPADOSEN FROM (SELECT CASE WHEN ")
        + alreadyThere() + QStringLiteral(" THEN 1 ELSE 0 END AS ADA, ") + roomLost
        + QStringLiteral(" AS TANPARUANG, ") + lost + QStringLiteral(" AS TANPADOSEN"));
    // sourceClasses rather than copiedClasses, so JML includes the duplicates that JMLADA counts.
    s.append(sourceClasses());
    s.text += QStringLiteral(") x");
    return withUsedValues(s);
}

Statement RollForwardStatements::inactiveLecturers() const
{
    // The cross join turns each copied class into four rows, row n reading lecturer column n.
    Statement s(QStringLiteral(
        "SELECT l.KODEDSN, MAX(d.TEACHERNAME) AS TEACHERNAME FROM (SELECT CASE n.DSNKE"
        " WHEN 1 THEN s.KODEDSN WHEN 2 THEN s.KODEDSN2 WHEN 3 THEN s.KODEDSN3"
        " ELSE s.KODEDSN4 END AS KODEDSN"));
    s.append(copiedClasses(QStringLiteral(" FROM KELAS s CROSS JOIN (SELECT 1 AS DSNKE UNION ALL"
                                          " SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) n")));
    // The LEFT JOIN also lists a code that has no teacher row, with a NULL name; blank and NULL
    // codes are left out, and GROUP BY lists each lecturer once however many classes name them.
    s.text += QStringLiteral(") l LEFT JOIN LATIHAN.dbo.SM31_TEACHER d ON d.TEACHERNUMBER COLLATE "
                             "DATABASE_DEFAULT = l.KODEDSN"
                             " WHERE l.KODEDSN <> '' AND (d.[STATUS] IS NULL OR d.[STATUS] <> 'A')"
                             " GROUP BY l.KODEDSN ORDER BY l.KODEDSN");
    return withUsedValues(s);
}

Statement RollForwardStatements::insertClasses() const
{
    Statement s(
        QStringLiteral("INSERT INTO KELAS (KODEKLS, THNAJAR, SMTAJAR, THNKUR, TAHUNMSK, KODEDSN,"
                       " KODEDSN2, KODEDSN3, KODEDSN4, KODERUANG, KODEHR, JAM1, JAM2, JMLMHS,"
                       " BUATUSER, BUATTGL, KODEFAK, NAMAKELAS, KODEPST, KODEPSTK, KODEKEL,"
                       " KODEMK, JMLJAM, JMLPES, KET, KELASTIPE, SEMUAFAK, SEMUAZOB, MBKM, PPG,"
                       " KERJASAMA) SELECT ")
        + newCode() + QStringLiteral(", :KeThn, :KeSmt, s.THNKUR, ") + intake()
        + QStringLiteral(", ") + lecturer(QStringLiteral("KODEDSN")) + QStringLiteral(", ")
        + lecturer(QStringLiteral("KODEDSN2")) + QStringLiteral(", ")
        + lecturer(QStringLiteral("KODEDSN3")) + QStringLiteral(", ")
        + lecturer(QStringLiteral("KODEDSN4")) + QStringLiteral(", ") + room()
        + QStringLiteral(", ") + slot(QStringLiteral("KODEHR")) + QStringLiteral(", ")
        + slot(QStringLiteral("JAM1")) + QStringLiteral(", ") + slot(QStringLiteral("JAM2"))
        + QStringLiteral(", 0, :Pengguna, GETDATE(), ") + QLatin1String(kCopiedColumns));
    s.append(copiedClasses());
    s.bind(QStringLiteral("Awalan"), codeOf(0).left(3))
        .bind(QStringLiteral("NomorAwal"), firstNumber);
    s.bind(QStringLiteral("Pengguna"), user);
    return withUsedValues(s);
}

Statement RollForwardStatements::insertShares() const
{
    // Pairs each source code with its new code, computed as in insertClasses, and copies the
    // source's KELASPST rows to the new code; a class without shared programmes adds no row.
    Statement s(QStringLiteral("INSERT INTO KELASPST (KODEKLS, KODEPST) SELECT c.KODEBARU,"
                               " p.KODEPST FROM (SELECT s.KODEKLS AS ASAL, ")
        + newCode() + QStringLiteral(" AS KODEBARU"));
    s.append(copiedClasses());
    s.text += QStringLiteral(") c INNER JOIN KELASPST p ON p.KODEKLS = c.ASAL");
    s.bind(QStringLiteral("Awalan"), codeOf(0).left(3))
        .bind(QStringLiteral("NomorAwal"), firstNumber);
    return withUsedValues(s);
}

// One SALIN row per copy, carrying the batch name in KELOMPOK, by which an undo finds the copies
// again; the rows go in new-code order.
Statement RollForwardStatements::insertHistory(
    const QString &batch, const QString &workstation, const QString &session) const
{
    // PERUBAHAN names the source class: [["KODEKLS", source, copy]].
    Statement s(QStringLiteral("INSERT INTO KELASHIST (KODEKLS, THNAJAR, SMTAJAR, WAKTU, USERID,"
                               " KOMPUTER, SESI, JENIS, PERUBAHAN, KELOMPOK) SELECT c.KODEBARU,"
                               " :KeThn, :KeSmt, GETDATE(), :Pengguna, :Komputer, :Sesi, 'SALIN',"
                               " CONCAT('[[\"KODEKLS\",\"', c.ASAL, '\",\"', c.KODEBARU, '\"]]'),"
                               " :Kelompok FROM (SELECT s.KODEKLS AS ASAL, ")
        + newCode() + QStringLiteral(" AS KODEBARU"));
    s.append(copiedClasses());
    s.text += QStringLiteral(") c ORDER BY c.KODEBARU");
    s.bind(QStringLiteral("Awalan"), codeOf(0).left(3))
        .bind(QStringLiteral("NomorAwal"), firstNumber);
    s.bind(QStringLiteral("Pengguna"), user)
        .bind(QStringLiteral("Komputer"), workstation)
        .bind(QStringLiteral("Sesi"), session)
        .bind(QStringLiteral("Kelompok"), batch);
    return withUsedValues(s);
}

} // namespace kidora
