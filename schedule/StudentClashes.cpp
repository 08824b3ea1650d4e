/*
 * Reads which students two classes share, and what moving a class to a slot would do to its
 * students, then turns the results into text. sharedStudents and outcomeOfSlot each build their
 * statement with the matching Statement function, open it through OpenSQL and copy the rows into
 * plain values. Outcome carries the distinct student count, one label per other class and the
 * "NIM|KODEKLS" placements. coveredBy checks a fresh outcome against one the user already
 * accepted, and storeQuestion turns an outcome into the confirmation text.
 */
#include "schedule/StudentClashes.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"

#include <QSet>

namespace kidora::studentclash {

namespace {
// How many other classes the store's question names.
constexpr int kClassesNamed = 3;
} // namespace

Statement sharedStudentsStatement(const QString &codeA, const QString &codeB)
{
    // The self-join on STUDENTID keeps only students enrolled in both classes. DISTINCT drops
    // repeats when enrolment rows repeat, and the LEFT JOIN keeps a student whose programme has no
    // ZOB_FJP row, with NAMAPST null.
    return Statement(
        QStringLiteral(
            "SELECT DISTINCT SM01_STUDENT.STUDENTID AS NIM, SM01_STUDENT.STUDENTNAME"
            " AS NAMAMHS, SM01_STUDENT.CURRENTPROGRAM AS KODEPST, ZOB_FJP.NAMAPST"
            " FROM LATIHAN.dbo.SM06_STUDENT_COURSE a"
            " INNER JOIN LATIHAN.dbo.SM06_STUDENT_COURSE b ON b.STUDENTID = a.STUDENTID"
            " INNER JOIN LATIHAN.dbo.SM01_STUDENT ON SM01_STUDENT.STUDENTID = a.STUDENTID"
            " LEFT JOIN LATIHAN.dbo.ZOB_FJP"
            " ON ZOB_FJP.KODEPST = SM01_STUDENT.CURRENTPROGRAM"
            " WHERE a.KODEKLS = :KODEKLS1 AND b.KODEKLS = :KODEKLS2"
            " ORDER BY SM01_STUDENT.STUDENTID"))
        .bind(QStringLiteral("KODEKLS1"), codeA)
        .bind(QStringLiteral("KODEKLS2"), codeB);
}

bool sharedStudents(
    Database &db, const QString &codeA, const QString &codeB, QVector<Student> *students)
{
    QueryDataSet ds(&db, QStringLiteral("qryBentrokMhs"));
    if (!OpenSQL(ds, sharedStudentsStatement(codeA, codeB))) return false;
    // The list is cleared only after the read succeeded, so a failed read leaves the caller's list
    // as it was.
    students->clear();
    for (int row = 0; row < ds.rowCount(); ++row) {
        const auto text = [&](const char *field) {
            // Each field is trimmed of surrounding blanks before it is stored.
            return ds.valueAt(row, QLatin1String(field)).toString().trimmed();
        };
        students->append({ text("NIM"), text("NAMAMHS"), text("KODEPST"), text("NAMAPST") });
    }
    return true;
}

QString studentLine(const Student &s)
{
    QString programme = s.programme;
    // The bracket holds the code, then the name when there is one. With code D0101 and no name the
    // line ends in "(D0101)", and with neither the bracket is left out.
    if (!s.programmeName.isEmpty()) programme += QLatin1Char(' ') + s.programmeName;
    return s.nim + QStringLiteral("  ") + s.name
        + (programme.isEmpty() ? QString() : QStringLiteral("  (") + programme + QLatin1Char(')'));
}

// The two TRY_CAST tests are an interval overlap: periods 3-4 and 4-6 overlap because 3 <= 6 and 4
// <= 4, while 3-4 and 5-6 do not because 5 > 4. A period that does not cast gives NULL, which
// drops the row. :Self keeps the class from clashing with itself.
Statement classSlotStatement(const Slot &slot)
{
    // From the class's own enrolments to the same students' other placements;
    // the enrolments are in LATIHAN, compared in this database's collation.
    return Statement(
        QStringLiteral("SELECT o.STUDENTID, k.KODEKLS, k.KODEMK, k.NAMAKELAS"
                       " FROM LATIHAN.dbo.SM06_STUDENT_COURSE e"
                       " INNER JOIN LATIHAN.dbo.SM06_STUDENT_COURSE o ON o.STUDENTID = e.STUDENTID"
                       " INNER JOIN KELAS k ON k.KODEKLS = o.KODEKLS COLLATE DATABASE_DEFAULT"
                       " WHERE e.KODEKLS = :KODEKLS AND k.KODEKLS <> :Self"
                       " AND k.THNAJAR = :ThnAjar AND k.SMTAJAR = :SmtAjar AND k.KODEHR = :KODEHR"
                       " AND TRY_CAST(k.JAM1 AS SMALLINT) <= TRY_CAST(:JAM2 AS SMALLINT)"
                       " AND TRY_CAST(:JAM1 AS SMALLINT) <= TRY_CAST(k.JAM2 AS SMALLINT)"
                       " ORDER BY k.KODEKLS, o.STUDENTID"))
        .bind(QStringLiteral("KODEKLS"), slot.kodeKls)
        .bind(QStringLiteral("Self"), slot.kodeKls)
        .bind(QStringLiteral("ThnAjar"), slot.thnAjar)
        .bind(QStringLiteral("SmtAjar"), slot.smtAjar)
        .bind(QStringLiteral("KODEHR"), slot.kodeHr)
        .bind(QStringLiteral("JAM2"), slot.jam2)
        .bind(QStringLiteral("JAM1"), slot.jam1);
}

// The outcome is reset first, so neither the early return nor a failed read leaves an earlier
// result in it.
bool outcomeOfSlot(Database &db, const Slot &slot, Outcome *outcome)
{
    *outcome = Outcome();
    // A class without a code has nobody placed in it yet.
    if (slot.kodeKls.isEmpty()) return true;
    QueryDataSet ds(&db, QStringLiteral("qryBentrokMhsKelas"));
    if (!OpenSQL(ds, classSlotStatement(slot))) return false;
    QSet<QString> students;
    QString lastClass;
    for (int row = 0; row < ds.rowCount(); ++row) {
        const QString nim = ds.valueAt(row, QStringLiteral("STUDENTID")).toString();
        const QString code = ds.valueAt(row, QStringLiteral("KODEKLS")).toString();
        // The set counts each student once, however many other classes they meet.
        students.insert(nim);
        outcome->placements << nim + QLatin1Char('|') + code;
        // Rows arrive ordered by class code, so comparing with the previous row's code adds each
        // other class's label once.
        if (code == lastClass) continue;
        lastClass = code;
        outcome->classes
            << QStringLiteral("%1 %2 (%3)")
                   .arg(code, ds.valueAt(row, QStringLiteral("KODEMK")).toString().trimmed(),
                       ds.valueAt(row, QStringLiteral("NAMAKELAS")).toString().trimmed());
    }
    outcome->students = students.size();
    return true;
}

bool Outcome::coveredBy(const Outcome &accepted) const
{
    // Every placement here must appear in the accepted outcome. An outcome with no placements is
    // always covered, and extra accepted placements do not matter.
    const QSet<QString> allowed(accepted.placements.begin(), accepted.placements.end());
    for (const QString &placement : placements)
        if (!allowed.contains(placement)) return false;
    return true;
}

QString storeQuestion(const Outcome &outcome)
{
    QString text = QStringLiteral("Hari/jam baru kelas ini bentrok dengan kelas lain yang diikuti"
                                  " %1 mahasiswa peserta kelas ini:")
                       .arg(outcome.students);
    // At most kClassesNamed classes are listed. With five, the text names three and adds "dan 2
    // kelas lain".
    for (int i = 0; i < outcome.classes.size() && i < kClassesNamed; ++i)
        text += QStringLiteral("\r\n- ") + outcome.classes.at(i);
    if (outcome.classes.size() > kClassesNamed)
        text += QStringLiteral("\r\n- dan %1 kelas lain")
                    .arg(outcome.classes.size() - kClassesNamed);
    return text + QStringLiteral("\r\n\r\nTetap simpan?");
}

} // namespace kidora::studentclash
