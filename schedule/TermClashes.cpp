/*
 * Finds, for one academic year and semester, pairs of classes that meet on the same day with
 * overlapping periods and share a room, a lecturer, a group, or students. statementText assembles
 * each kind's SQL from shared fragments: the pair columns, the overlap test, the V_KELAS
 * descriptions and, for lecturers, a CTE that unfolds the four lecturer slots. The pair columns
 * end with a comma, so each kind follows them with its own APA column. findTermClashesOfKinds runs
 * one statement per kind through one data set, keeps the pairs touching the scope, and reads
 * codes, day, periods and descriptions alike for every kind.
 */
#include "schedule/TermClashes.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"

namespace kidora {

namespace {

// The periods of two classes overlap: each starts no later than the other ends.
const char *const kOverlap = " AND TRY_CAST(a.JAM1 AS SMALLINT) <= TRY_CAST(b.JAM2 AS SMALLINT)"
                             " AND TRY_CAST(b.JAM1 AS SMALLINT) <= TRY_CAST(a.JAM2 AS SMALLINT)";

// What each pair shows: codes, day, periods and a short description of both
// classes, read through V_KELAS by key.
const char *const kPairColumns
    = "SELECT a.KODEKLS AS KODEKLS1, b.KODEKLS AS KODEKLS2, va.NAMAHR,"
      " a.JAM1 AS JAM11, a.JAM2 AS JAM12, b.JAM1 AS JAM21, b.JAM2 AS JAM22,"
      " va.NAMAMK AS NAMAMK1, va.NAMAKELAS AS NAMAKELAS1, va.NAMAPST AS NAMAPST1,"
      " vb.NAMAMK AS NAMAMK2, vb.NAMAKELAS AS NAMAKELAS2, vb.NAMAPST AS NAMAPST2, ";

// Both joins are inner, so a pair with a class missing from V_KELAS drops out of every list.
const char *const kDescriptions = " INNER JOIN V_KELAS va ON va.KODEKLS = a.KODEKLS"
                                  " INNER JOIN V_KELAS vb ON vb.KODEKLS = b.KODEKLS";

// The four lecturer slots of the term's classes as one row per filled slot.
const char *const kLecturerSlots
    = "WITH L AS (SELECT k.KODEKLS, k.KODEHR, k.JAM1, k.JAM2,"
      " CASE s.DSNKE WHEN 1 THEN k.KODEDSN WHEN 2 THEN k.KODEDSN2"
      " WHEN 3 THEN k.KODEDSN3 ELSE k.KODEDSN4 END AS KODEDSN"
      " FROM KELAS k CROSS JOIN (SELECT 1 AS DSNKE UNION ALL SELECT 2 UNION ALL SELECT 3"
      " UNION ALL SELECT 4) s WHERE k.THNAJAR = :ThnAjar AND k.SMTAJAR = :SmtAjar) ";

// Students in two places at once: every placed enrolment of the term's
// classes as (student, class, day, periods), joined to itself by student.
// The enrolments live in LATIHAN, the classes here: the class code is
// compared in this database's collation. A student counts once per pair even
// when two enrolment rows name the same class.
QString studentClashText(const QString &columns)
{
    // Q pairs two placements of one student on one day with overlapping periods. pa.KODEKLS <
    // pb.KODEKLS keeps each pair once and never pairs a class with itself, and periods that fail
    // to cast are NULL and never overlap. APA carries the pair's student count.
    return QStringLiteral("WITH P AS (SELECT e.STUDENTID, k.KODEKLS, k.KODEHR,"
                          " TRY_CAST(k.JAM1 AS SMALLINT) AS J1, TRY_CAST(k.JAM2 AS SMALLINT) AS J2"
                          " FROM KELAS k INNER JOIN LATIHAN.dbo.SM06_STUDENT_COURSE e"
                          " ON e.KODEKLS COLLATE DATABASE_DEFAULT = k.KODEKLS"
                          " WHERE k.THNAJAR = :ThnAjar AND k.SMTAJAR = :SmtAjar),"
                          " Q AS (SELECT pa.KODEKLS AS K1, pb.KODEKLS AS K2,"
                          " COUNT(DISTINCT pa.STUDENTID) AS JML FROM P pa INNER JOIN P pb"
                          " ON pb.STUDENTID = pa.STUDENTID AND pb.KODEHR = pa.KODEHR"
                          " AND pa.KODEKLS < pb.KODEKLS AND pa.J1 <= pb.J2 AND pb.J1 <= pa.J2"
                          " GROUP BY pa.KODEKLS, pb.KODEKLS) ")
        + columns
        + QStringLiteral("Q.JML AS APA FROM Q INNER JOIN KELAS a ON a.KODEKLS = Q.K1"
                         " INNER JOIN KELAS b ON b.KODEKLS = Q.K2")
        + QLatin1String(kDescriptions)
        + QStringLiteral(" ORDER BY va.KODEHR, a.KODEKLS, b.KODEKLS");
}

QString statementText(TermClashKind kind)
{
    const QString columns = QString::fromLatin1(kPairColumns);
    switch (kind) {
    // Classes with an empty room never clash, since the WHERE leaves them out. a.KODEKLS <
    // b.KODEKLS lists each pair once.
    case TermClashKind::Room:
        return columns
            + QStringLiteral("a.KODERUANG AS APA FROM KELAS a INNER JOIN KELAS b"
                             " ON b.KODERUANG = a.KODERUANG AND b.THNAJAR = a.THNAJAR"
                             " AND b.SMTAJAR = a.SMTAJAR AND b.KODEHR = a.KODEHR"
                             " AND a.KODEKLS < b.KODEKLS")
            + QLatin1String(kOverlap) + QLatin1String(kDescriptions)
            + QStringLiteral(" WHERE a.THNAJAR = :ThnAjar AND a.SMTAJAR = :SmtAjar"
                             " AND a.KODERUANG <> ''"
                             " ORDER BY va.KODEHR, a.KODERUANG, a.KODEKLS, b.KODEKLS");
    // The CROSS JOIN in L gives four rows per class, one per DSNKE, and the outer WHERE drops
    // empty slots. The term filter sits in L, and grouping by the pair folds the rows of shared
    // lecturers into one.
    case TermClashKind::Lecturer:
        // A pair that shares two lecturers is one clash: the lowest code names it.
        return QLatin1String(kLecturerSlots) + columns
            + QStringLiteral("MIN(a.KODEDSN) AS APA FROM L a INNER JOIN L b"
                             " ON b.KODEDSN = a.KODEDSN AND b.KODEHR = a.KODEHR"
                             " AND a.KODEKLS < b.KODEKLS")
            + QLatin1String(kOverlap) + QLatin1String(kDescriptions)
            + QStringLiteral(" WHERE a.KODEDSN <> ''"
                             " GROUP BY a.KODEKLS, b.KODEKLS, va.KODEHR, va.NAMAHR, a.JAM1, a.JAM2,"
                             " b.JAM1, b.JAM2, va.NAMAMK, va.NAMAKELAS, va.NAMAPST, vb.NAMAMK,"
                             " vb.NAMAKELAS, vb.NAMAPST"
                             " ORDER BY va.KODEHR, MIN(a.KODEDSN), a.KODEKLS, b.KODEKLS");
    // A group is KODEPST, KODEPSTK, TAHUNMSK and NAMAKELAS together; all four must match, and APA
    // joins them with spaces.
    case TermClashKind::Group:
        return columns
            + QStringLiteral("a.KODEPST + ' ' + a.KODEPSTK + ' ' + a.TAHUNMSK + ' ' + a.NAMAKELAS"
                             " AS APA FROM KELAS a INNER JOIN KELAS b"
                             " ON b.KODEPST = a.KODEPST AND b.KODEPSTK = a.KODEPSTK"
                             " AND b.TAHUNMSK = a.TAHUNMSK AND b.NAMAKELAS = a.NAMAKELAS"
                             " AND b.THNAJAR = a.THNAJAR AND b.SMTAJAR = a.SMTAJAR"
                             " AND b.KODEHR = a.KODEHR AND a.KODEKLS < b.KODEKLS")
            + QLatin1String(kOverlap) + QLatin1String(kDescriptions)
            + QStringLiteral(" WHERE a.THNAJAR = :ThnAjar AND a.SMTAJAR = :SmtAjar"
                             " AND a.KODEPST <> ''"
                             " ORDER BY va.KODEHR, a.KODEPST, a.KODEKLS, b.KODEKLS");
    case TermClashKind::Student:
        return studentClashText(columns);
    }
    // Reached only for a kind outside the four cases, giving an empty text.
    return QString();
}

// The suffix "1" or "2" picks the first or second class's columns. NAMAMK "Fisika", NAMAKELAS "B"
// and NAMAPST "Pendidikan Fisika" give "Fisika (B) - Pendidikan Fisika", and an empty class or
// programme name drops its part.
QString describe(const QueryDataSet &ds, int row, const char *suffix)
{
    const auto field = [&](const char *name) {
        return ds.valueAt(row, QString::fromLatin1(name) + QLatin1String(suffix))
            .toString()
            .trimmed();
    };
    QString text = field("NAMAMK");
    if (!field("NAMAKELAS").isEmpty())
        text += QStringLiteral(" (") + field("NAMAKELAS") + QLatin1Char(')');
    if (!field("NAMAPST").isEmpty()) text += QStringLiteral(" - ") + field("NAMAPST");
    return text;
}

QString periods(const QueryDataSet &ds, int row, const char *first, const char *last)
{
    // Joins the two raw values with a dash, such as "3-4", without trimming.
    return ds.valueAt(row, QLatin1String(first)).toString() + QLatin1Char('-')
        + ds.valueAt(row, QLatin1String(last)).toString();
}

} // namespace

QString studentCountText(int students)
{
    return QStringLiteral("%1 mahasiswa").arg(students);
}

QString termClashKindText(TermClashKind kind)
{
    switch (kind) {
    case TermClashKind::Room:
        return QStringLiteral("RUANGAN");
    case TermClashKind::Lecturer:
        return QStringLiteral("DOSEN");
    case TermClashKind::Group:
        return QStringLiteral("ROMBEL");
    case TermClashKind::Student:
        return QStringLiteral("MAHASISWA");
    }
    return QString();
}

Statement termClashStatement(TermClashKind kind, const QString &thnAjar, const QString &smtAjar)
{
    return Statement(statementText(kind))
        .bind(QStringLiteral("ThnAjar"), thnAjar)
        .bind(QStringLiteral("SmtAjar"), smtAjar);
}

// Room, lecturer and group clashes only; findTermClashes appends the student kind to these.
QVector<TermClashKind> hardTermClashKinds()
{
    return { TermClashKind::Room, TermClashKind::Lecturer, TermClashKind::Group };
}

QVector<TermClash> findTermClashes(Database &db, const QString &thnAjar, const QString &smtAjar,
    const QSet<QString> *scope, bool *ok)
{
    return findTermClashesOfKinds(
        db, thnAjar, smtAjar, hardTermClashKinds() << TermClashKind::Student, scope, ok);
}

QVector<TermClash> findTermClashesOfKinds(Database &db, const QString &thnAjar,
    const QString &smtAjar, const QVector<TermClashKind> &kinds, const QSet<QString> *scope,
    bool *ok)
{
    QVector<TermClash> clashes;
    // allRead turns false at the first failed statement and the loop stops there. Pairs of the
    // kinds read before are still returned.
    bool allRead = true;
    // One data set is reopened for each kind, so each kind's rows are copied out before the next
    // OpenSQL replaces them.
    QueryDataSet ds(&db, QStringLiteral("qryTermClashes"));
    for (TermClashKind kind : kinds) {
        if (!OpenSQL(ds, termClashStatement(kind, thnAjar, smtAjar))) {
            allRead = false;
            break;
        }
        for (int row = 0; row < ds.rowCount(); ++row) {
            TermClash c;
            c.kind = kind;
            c.codeA = ds.valueAt(row, QStringLiteral("KODEKLS1")).toString();
            c.codeB = ds.valueAt(row, QStringLiteral("KODEKLS2")).toString();
            // A scope keeps the pairs with a class in it; an empty one keeps none.
            if (scope && !scope->contains(c.codeA) && !scope->contains(c.codeB)) continue;
            // simplified trims and collapses inner runs of whitespace to one space, so padded
            // parts of the group text come out single-spaced.
            c.what = ds.valueAt(row, QStringLiteral("APA")).toString().simplified();
            if (kind == TermClashKind::Student) {
                // For students, APA is the count: 7 gives students 7 and what "7 mahasiswa".
                c.students = c.what.toInt();
                c.what = studentCountText(c.students);
            }
            c.day = ds.valueAt(row, QStringLiteral("NAMAHR")).toString();
            c.periodsA = periods(ds, row, "JAM11", "JAM12");
            c.periodsB = periods(ds, row, "JAM21", "JAM22");
            c.descriptionA = describe(ds, row, "1");
            c.descriptionB = describe(ds, row, "2");
            clashes.append(c);
        }
    }
    // ok may be null when the caller does not need the status.
    if (ok) *ok = allRead;
    return clashes;
}

} // namespace kidora
