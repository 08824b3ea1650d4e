/*
 * Copies the classes of one term into another and reports what the copy does. Both entry points
 * first check the plan for a refusal, then read the target term's next class number, build the
 * copy statements and read the counts. The preview inserts the copies inside a transaction that is
 * never committed, only so it can collect the new clashes. rollForward runs under the store lock
 * and inserts the classes, their shares and history rows under one batch name. The summary's text
 * method turns the counts and clashes into the message shown.
 */
#include "schedule/RollForward.h"

#include "db/Command.h"
#include "db/HeldMessages.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/StoreTransaction.h"
#include "schedule/ClassCode.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassHistory.h"
#include "schedule/DataModule.h"
#include "schedule/InstitutionRules.h"
#include "schedule/RollForwardStatements.h"
#include "schedule/TermFilters.h"

#include <QRegularExpression>
#include <QUuid>

namespace kidora {

namespace {

// For example, "2024/2025" with semester "1" gives "20241", which is compared as a string with the
// session's first open term.
QString termCodeOf(const QString &year, const QString &semester)
{
    return year.left(4) + semester;
}

// The curriculum years the edit rule opens for the target term, kept to the
// one asked for.
QStringList openCurricula(const Session &session, const RollForwardPlan &plan)
{
    TermContext target;
    target.ThnAjar = plan.toYear;
    target.SmtAjar = plan.toSemester;
    QStringList open;
    // Only these two curriculum years are offered. An empty curriculum in the plan tries both, and
    // each is kept only if the edit rule opens it for the target term.
    for (const QString &year : { QStringLiteral("2018"), QStringLiteral("2024") }) {
        if (!plan.curriculum.isEmpty() && plan.curriculum != year) continue;
        if (classesEditable(target, session, year)) open << year;
    }
    return open;
}

RollForwardStatements statementsFor(TdmData &dm, const RollForwardPlan &plan, int firstNumber)
{
    const Session &session = dm.session();
    RollForwardStatements s;
    s.plan = plan;
    s.group = session.group;
    s.scope = dm.context();
    s.generalCoursesOnly = session.generalCoursesOnly;
    // A faculty or programme user leaves the general courses to their
    // coordinators, as the store does; the regional campuses keep theirs.
    s.withoutGeneralCourses = !session.generalCoursesOnly && !isWholeInstitution(session.group)
        && !dm.context().KodeFak.isEmpty() && !rules::isRegionalCampus(dm.context().KodeFak)
        && !rules::mayChangeGeneralCourses(session);
    s.curricula = openCurricula(session, plan);
    s.firstNumber = firstNumber;
    s.user = session.userCode;
    return s;
}

// The target term's next class number; 0 after a reported failure.
int nextNumber(TdmData &dm, const RollForwardPlan &plan)
{
    QueryDataSet ds(&dm.database(), QStringLiteral("qrySalinNomor"));
    // An empty result also yields 0, and callers stop on any number not above zero.
    if (!OpenSQL(ds, nextClassNumberStatement(plan.toYear, plan.toSemester)) || ds.isEmpty())
        return 0;
    return ds.valueAt(0, QStringLiteral("KLS")).toInt();
}

// The counts and the inactive lecturers: two reads.
bool readSummary(TdmData &dm, const RollForwardStatements &s, RollForwardSummary *summary)
{
    QueryDataSet ds(&dm.database(), QStringLiteral("qrySalin"));
    if (!OpenSQL(ds, s.summary()) || ds.isEmpty()) return false;
    // For example, JML 120 and JMLADA 20 give 100 copies, coded from codeOf(0) to codeOf(99).
    const int inScope = ds.valueAt(0, QStringLiteral("JML")).toInt();
    summary->duplicates = ds.valueAt(0, QStringLiteral("JMLADA")).toInt();
    summary->copied = inScope - summary->duplicates;
    summary->roomsDropped = ds.valueAt(0, QStringLiteral("JMLTANPARUANG")).toInt();
    summary->withoutLecturer = ds.valueAt(0, QStringLiteral("JMLTANPADOSEN")).toInt();
    summary->inactiveLecturers.clear();
    // The second read runs only when lecturers are kept and some copy loses one. It reuses the
    // same data set and lists "code - name", or the bare code when the name is blank.
    if (s.plan.keepLecturers && summary->withoutLecturer > 0) {
        if (!OpenSQL(ds, s.inactiveLecturers())) return false;
        for (int r = 0; r < ds.rowCount(); ++r) {
            const QString name = ds.valueAt(r, QStringLiteral("TEACHERNAME")).toString().trimmed();
            const QString code = ds.valueAt(r, QStringLiteral("KODEDSN")).toString();
            summary->inactiveLecturers
                << (name.isEmpty() ? code : code + QStringLiteral(" - ") + name);
        }
    }
    summary->firstCode = summary->copied > 0 ? s.codeOf(0) : QString();
    summary->lastCode = summary->copied > 0 ? s.codeOf(summary->copied - 1) : QString();
    // Clashes are cleared here and filled only by readClashes, which the preview alone calls.
    summary->clashes.clear();
    return true;
}

bool execute(TdmData &dm, const Statement &statement)
{
    return ExecSQL(dm.SQLGenU, statement);
}

// The clashes of the copies in the target term, as "Cek Bentrok" finds them
// on the whole term: only pairs with a copy in them are new.
bool readClashes(TdmData &dm, const RollForwardStatements &s, RollForwardSummary *summary)
{
    // The whole target term is checked, then only pairs with a copy on either side are kept, so
    // clashes among existing classes are not reported again.
    QSet<QString> copies;
    for (int n = 0; n < summary->copied; ++n)
        copies.insert(s.codeOf(n));
    bool ok = false;
    const QVector<TermClash> all
        = findTermClashes(dm.database(), s.plan.toYear, s.plan.toSemester, nullptr, &ok);
    for (const TermClash &c : all)
        if (copies.contains(c.codeA) || copies.contains(c.codeB)) summary->clashes.append(c);
    return ok;
}

bool refused(TdmData &dm, const RollForwardPlan &plan)
{
    const QString refusal = rollForwardRefusal(dm.session(), plan);
    // An empty refusal means the plan may run; otherwise the warning is shown and the caller
    // stops.
    if (refusal.isEmpty()) return false;
    dm.database().prompter()->warning(refusal);
    return true;
}

} // namespace

int RollForwardPlan::yearShift() const
{
    // For example, "2023/2024" to "2024/2025" gives 1.
    return toYear.left(4).toInt() - fromYear.left(4).toInt();
}

int RollForwardSummary::clashesOf(TermClashKind kind) const
{
    int n = 0;
    for (const TermClash &c : clashes)
        n += c.kind == kind ? 1 : 0;
    return n;
}

QString RollForwardSummary::text(const RollForwardPlan &plan) const
{
    QStringList lines;
    lines << QStringLiteral("Dari %1 ke %2: %3 kelas disalin")
                 .arg(termTextOf(plan.fromYear, plan.fromSemester),
                     termTextOf(plan.toYear, plan.toSemester))
                 .arg(copied)
            + (copied > 0 ? QStringLiteral(" (kode %1 s.d. %2).").arg(firstCode, lastCode)
                          : QStringLiteral("."));
    lines << QStringLiteral("%1 kelas dilewati karena sudah ada di Tahun-Smt tujuan.")
                 .arg(duplicates);
    if (plan.keepRooms)
        lines << QStringLiteral("%1 kelas disalin tanpa ruang (ruang tidak aktif atau bukan"
                                " ruang Tahun-Smt tujuan).")
                     .arg(roomsDropped);
    if (plan.keepLecturers) {
        lines << QStringLiteral("%1 kelas disalin tanpa dosen yang tidak aktif lagi.")
                     .arg(withoutLecturer);
        if (!inactiveLecturers.isEmpty())
            lines << QStringLiteral("Dosen tidak aktif: ")
                    + inactiveLecturers.join(QStringLiteral(", "));
    }
    // The clash line appears whenever anything was copied, so a preview with copies and no clashes
    // still reports "Bentrok baru: 0".
    if (!clashes.isEmpty() || copied > 0) {
        lines << QStringLiteral("Bentrok baru: %1 (ruangan %2, dosen %3, rombel %4, mahasiswa %5).")
                     .arg(clashes.size())
                     .arg(clashesOf(TermClashKind::Room))
                     .arg(clashesOf(TermClashKind::Lecturer))
                     .arg(clashesOf(TermClashKind::Group))
                     .arg(clashesOf(TermClashKind::Student));
        for (const TermClash &c : clashes)
            lines << QStringLiteral("  %1 %2, %3: %4 %5 [%6] - %7 %8 [%9]")
                         .arg(termClashKindText(c.kind), c.what, c.day, c.codeA, c.descriptionA,
                             c.periodsA, c.codeB, c.descriptionB, c.periodsB);
    }
    return lines.join(QLatin1Char('\n'));
}

QString previousYearTerm(const QString &termText)
{
    QString year, semester;
    if (!takeTerm(termText, &year, &semester)) return QString();
    const int start = year.left(4).toInt() - 1;
    // For example, "2024/2025-1" gives "2023/2024-1"; text that takes no term gives an empty
    // string.
    return QStringLiteral("%1/%2-%3").arg(start).arg(start + 1).arg(semester);
}

bool takeTerm(const QString &termText, QString *year, QString *semester)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})/(\\d{4})-([123])$"));
    const QRegularExpressionMatch m = form.match(termText.trimmed());
    // The second year must follow the first, so "2024/2026-1" is refused. The year is the first
    // nine characters, e.g. "2024/2025", and the semester is 1, 2 or 3.
    if (!m.hasMatch() || m.captured(2).toInt() != m.captured(1).toInt() + 1) return false;
    *year = termText.trimmed().left(9);
    *semester = m.captured(3);
    return true;
}

QString termTextOf(const QString &year, const QString &semester)
{
    return year + QLatin1Char('-') + semester;
}

QString rollForwardRefusal(const Session &session, const RollForwardPlan &plan)
{
    // The order of checks decides which message the user gets. The last three cases give the same
    // class-change refusal.
    if (plan.fromYear.isEmpty() || plan.toYear.isEmpty())
        return QStringLiteral("Tahun-Smt asal dan tujuan harus diisi.");
    if (plan.fromYear == plan.toYear && plan.fromSemester == plan.toSemester)
        return QStringLiteral("Tahun-Smt asal dan tujuan sama.");
    if (session.readOnly) return classChangeRefusal();
    if (QString::compare(termCodeOf(plan.toYear, plan.toSemester), session.firstOpenTerm) < 0)
        return classChangeRefusal();
    if (openCurricula(session, plan).isEmpty()) return classChangeRefusal();
    return QString();
}

bool previewRollForward(TdmData &dm, const RollForwardPlan &plan, RollForwardSummary *summary)
{
    if (refused(dm, plan)) return false;
    Database &db = dm.database();
    HeldMessages held(db);
    // The copies are made only to let the clash statements see them; the
    // transaction is never committed (rolled back when it goes out of scope).
    StoreTransaction trial(db);
    if (!trial.began()) return false;
    // The number is read inside the trial, so the preview numbers the copies the same way a run
    // would at that moment.
    const int first = nextNumber(dm, plan);
    if (first <= 0) return false;
    const RollForwardStatements s = statementsFor(dm, plan, first);
    if (!readSummary(dm, s, summary)) return false;
    // With nothing to copy, the counts are the whole result: nothing is inserted and no clashes
    // are read.
    if (summary->copied == 0) return true;
    // Clashes are read only if the insert succeeded, and the trial rolls back either way when it
    // leaves scope.
    return execute(dm, s.insertClasses()) && readClashes(dm, s, summary);
}

bool rollForward(
    TdmData &dm, const RollForwardPlan &plan, RollForwardSummary *summary, QString *batch)
{
    if (refused(dm, plan)) return false;
    // The name is "SALIN-" followed by 32 hex digits. It is made once, so every history row of
    // this run carries the same batch.
    const QString name = QStringLiteral("SALIN-") + QUuid::createUuid().toString(QUuid::Id128);
    // The number read, the counts and the inserts all happen under one lock.
    return runUnderStoreLock(dm.database(), [&] {
        const int first = nextNumber(dm, plan);
        if (first <= 0) return false;
        const RollForwardStatements s = statementsFor(dm, plan, first);
        if (!readSummary(dm, s, summary)) return false;
        if (summary->copied == 0) return true;
        // Classes go first, then shares and history, and the first failure stops the rest. The
        // batch is set only after all three writes succeed, so a run with no copies leaves it
        // untouched.
        if (!execute(dm, s.insertClasses()) || !execute(dm, s.insertShares())
            || !execute(dm, s.insertHistory(name, workstationName(dm.session()), historySession())))
            return false;
        if (batch) *batch = name;
        return true;
    });
}

} // namespace kidora
