/*
 * Builds a named list of SQL statements by calling the program's statement builders with fixed
 * demo values. `scopes()` makes three user scopes. `addScoped` runs the scope-dependent builders
 * once per scope, labelling each statement with the scope's name. `addUnscoped` then adds the
 * builders that take no session. Every statement passes through `filled()`, which swaps `&WHRAND1`
 * and `&WHRAND2` for curriculum-year clauses and binds `:WhrThnKur` when the text uses it.
 * `builtStatements()` joins both parts in a fixed order.
 */
#include "tests/support/BuiltStatements.h"

#include "db/demo/DemoFixture.h"
#include "schedule/CalendarSelection.h"
#include "schedule/ClashScope.h"
#include "schedule/ClassCode.h"
#include "schedule/ClassLists.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/PlacementStatements.h"
#include "schedule/RepairStore.h"
#include "schedule/ReportStatements.h"
#include "schedule/RoomTimetable.h"
#include "schedule/StudentClashes.h"
#include "schedule/TermClashes.h"
#include "schedule/TermFilters.h"

namespace kidora::test {

namespace fx = demo::fixture;

namespace {

// One user's view: a label for statement names, the session that limits by group, and the term
// context.
struct Scope
{
    const char *name;
    Session session;
    TermContext context;
};

// Three scopes share the fixture's teaching year, semester and curriculum year. They differ only
// in group, faculty code, programme code and whether only general courses are shown.
QVector<Scope> scopes()
{
    QVector<Scope> list;
    const auto add = [&list](const char *name, const char *group, const char *kodeFak,
                         const char *kodePst, bool generalOnly) {
        // The session and context start value-initialised, so only the fields set below differ
        // between scopes.
        Scope s { name, {}, {} };
        s.session.group = QString::fromLatin1(group);
        s.session.generalCoursesOnly = generalOnly;
        s.context.ThnAjar = QString::fromLatin1(fx::kThnAjar);
        s.context.SmtAjar = QString::fromLatin1(fx::kSmtAjar);
        s.context.ThnKur = QString::fromLatin1(fx::kThnKur);
        s.context.KodeFak = QString::fromLatin1(kodeFak);
        s.context.KodePst = QString::fromLatin1(kodePst);
        list << s;
    };
    add("institution", "ZOB", "", "ZOB", false);
    add("faculty", fx::kFaculty, fx::kFaculty, "", false);
    add("programme, general courses", fx::kProgrammeGroup, fx::kFaculty, fx::kProgrammeGroup, true);
    return list;
}

// The curriculum clauses a curriculum change puts in place of the course
// lists' and the curriculum list's placeholders; the others stay empty.
Statement filled(Statement s)
{
    // The clause every `&WHRAND2` becomes, and the `&WHRAND1` clause for course lists that start
    // with `SELECT COURSECODE`.
    const QString kur = QStringLiteral(" AND THNKUR = :WhrThnKur");
    // Stays empty unless the text matches one of the two shapes below, so `&WHRAND1` is simply
    // removed from any other statement.
    QString first;
    if (s.text.startsWith(QLatin1String("SELECT COURSECODE")))
        first = kur;
    else if (s.text.contains(QLatin1String("FROM LATIHAN.dbo.SM18_PROGRAMCOURSES INNER JOIN")))
        first = QStringLiteral(" AND SM18_PROGRAMCOURSES.THNKUR = :WhrThnKur");
    // Placeholders are replaced before the bind check, so a statement whose only `:WhrThnKur` came
    // from a placeholder still gets the value bound.
    s.text.replace(QStringLiteral("&WHRAND1"), first);
    s.text.replace(QStringLiteral("&WHRAND2"), kur);
    // Binding happens only when the name appears in the text; statements without the clause carry
    // no `WhrThnKur` value.
    if (s.text.contains(QStringLiteral(":WhrThnKur")))
        s.bind(QStringLiteral("WhrThnKur"), QString::fromLatin1(fx::kThnKur));
    return s;
}

void addScoped(QVector<BuiltStatement> &out, const Scope &s)
{
    const QString &group = s.session.group;
    const QString &kur = s.context.ThnKur;
    // A suffix such as " (faculty)", so "courses" becomes "courses (faculty)" and the same
    // builder's output is told apart across the three scopes.
    const QString at = QStringLiteral(" (") + QLatin1String(s.name) + QLatin1Char(')');
    const auto add = [&](const char *what, const Statement &statement) {
        out << BuiltStatement { QLatin1String(what) + at, filled(statement) };
    };
    using statements::RoomScope;
    add("programmes", statements::programmes(group, s.context));
    add("concentrations", statements::concentrationsAll(group, s.context));
    add("courses", statements::courses(s.session, s.context));
    add("courses of the institution", statements::coursesAll(s.session));
    add("curriculum", statements::curriculum(group, s.context, kur));
    add("classes", statements::classes(s.session, s.context));
    add("report classes", statements::reportClasses(group, s.context));
    // The same room builder runs three times, once per `RoomScope`, under three different names.
    add("rooms", statements::rooms(group, s.context, RoomScope::Faculty));
    add("active rooms", statements::rooms(group, s.context, RoomScope::FacultyActive));
    add("rooms of the institution",
        statements::rooms(group, s.context, RoomScope::WholeInstitution));
    add("lecturer list", reports::lecturerList(group, s.context));
    // One statement per report action. `TeachingLoad` actions pass only their scope to
    // `teachingLoadStatement`; every other kind passes the whole action to `timetableStatement`.
    for (const reports::ReportAction &action : reports::reportActions()) {
        if (action.kind == reports::ReportKind::TeachingLoad)
            add("teaching load",
                reports::teachingLoadStatement(action.scope, group, s.context, kur));
        else
            add("timetable", reports::timetableStatement(action, group, s.context, kur));
    }
    add("room list", roomtimetable::roomListStatement(group, s.context));
    add("listed rooms' classes", roomtimetable::listedRoomsClassesStatement(group, s.context));
    add("clash list scope", clashScopeStatement(s.session, s.context));
}

// Builders that take no user scope, named without a suffix. Some names repeat, for example "clash
// function" once for each of four checks.
void addUnscoped(QVector<BuiltStatement> &out)
{
    const QString year = QString::fromLatin1(fx::kThnAjar);
    const QString semester = QString::fromLatin1(fx::kSmtAjar);
    const auto add = [&](const char *what, const Statement &statement) {
        out << BuiltStatement { QLatin1String(what), filled(statement) };
    };
    add("programmes of the institution", statements::programmesAll());
    add("lecturers", statements::lecturers());
    add("faculties", statements::faculties());
    add("days", statements::days());
    add("periods", statements::periods());
    add("terms", TermFilters::termListStatement());
    add("class page concentrations", classlists::concentrations(QStringLiteral("D0101")));
    add("class page courses", classlists::courses(QStringLiteral("D0101"), fx::kThnKur, true));
    add("share programmes", classlists::shareProgrammes(fx::kFaculty, { "S1", "S2" }));
    add("next class code", nextClassNumberStatement(year, semester));
    // A class row with each listed column set to "1", giving the clash builders a value for every
    // column named here.
    ClassRow row;
    for (const char *column : { "KODERUANG", "KODEDSN", "KODEPST", "KODEPSTK", "TAHUNMSK",
             "NAMAKELAS", "KODEHR", "JAM1", "JAM2" })
        row.set(QLatin1String(column), QStringLiteral("1"));
    TermContext term;
    term.ThnAjar = year;
    term.SmtAjar = semester;
    // Each check is built alone first, then all four are built together into one statement.
    for (ClassSave::Check check : { ClassSave::Check::Room, ClassSave::Check::Lecturer,
             ClassSave::Check::Lecturer2, ClassSave::Check::Group })
        add("clash function", ClassSave::clashStatement(check, row, term));
    add("clash functions together",
        ClassSave::clashesStatement({ ClassSave::Check::Room, ClassSave::Check::Lecturer,
                                        ClassSave::Check::Lecturer2, ClassSave::Check::Group },
            row, term));
    add("room days", roomtimetable::daysStatement());
    add("room periods", roomtimetable::periodsStatement());
    add("room classes", roomtimetable::roomClassesStatement(fx::kRoom, term));
    // One term-clash statement per kind, all under the same name.
    for (TermClashKind kind : { TermClashKind::Room, TermClashKind::Lecturer, TermClashKind::Group,
             TermClashKind::Student })
        add("term clashes", termClashStatement(kind, year, semester));
    add("students of a clashing pair",
        studentclash::sharedStudentsStatement(fx::kRoomClashClass, fx::kRoomClashOther));
    add("classes sharing students with the classes a repair may move",
        repair::sharedStudentsStatement(term, { fx::kRoomClashClass, fx::kRoomClashOther }));
    add("students meeting a class's new slot",
        studentclash::classSlotStatement(
            { fx::kEnrolledClass, year, semester, QStringLiteral("4"), "1", "2" }));
    placement::PlacementClass placed { fx::kEnrolledClass, QStringLiteral("D0101"),
        QStringLiteral("MT102"), QStringLiteral("A"), 0 };
    // `clashingStudents` is built with two listed students and again with one, so both list
    // lengths are covered.
    const QStringList listed { QStringLiteral("2401003"), QStringLiteral("2401004") };
    add("students placed twice by <<", placement::clashingStudents(placed, term, listed));
    add("students placed twice by <",
        placement::clashingStudents(placed, term, { QStringLiteral("2401003") }));
    add("listed students still free", placement::movableCount(placed, term, listed));
    add("move of listed students into a class", placement::assign(placed, term, listed));
    add("move of listed students out of a class", placement::release(placed, term, listed));
    // An empty student list, so the assign builder's output for nobody is covered too.
    add("move of nobody", placement::assign(placed, term, {}));
    add("placement class list", placement::classList(fx::kFaculty, term));
    add("placement participants", placement::participants(fx::kEnrolledClass));
    add("placement free students", placement::freeStudents(placed, term));
    add("placement count", placement::placedCount(fx::kEnrolledClass));
    add("calendar term dates", calendarexport::termDatesStatement(year, semester));
    add("calendar holidays",
        calendarexport::holidaysStatement(QDate(2024, 8, 1), QDate(2025, 1, 31)));
    // One calendar-classes statement per scope, each with the same code, group and year fields.
    for (CalendarScope scope : { CalendarScope::Lecturer, CalendarScope::Room,
             CalendarScope::StudentGroup, CalendarScope::Programme }) {
        CalendarChoice choice;
        choice.scope = scope;
        choice.code = QStringLiteral("1");
        choice.kodePstk = QStringLiteral("-");
        choice.tahunMsk = QStringLiteral("2024");
        choice.namaKelas = QStringLiteral("A");
        add("calendar classes", calendarexport::classesStatement(choice, year, semester));
    }
}

} // namespace

// The three scopes' statements come first, in `scopes()` order, then the unscoped ones.
QVector<BuiltStatement> builtStatements()
{
    QVector<BuiltStatement> out;
    for (const Scope &s : scopes())
        addScoped(out, s);
    addUnscoped(out);
    return out;
}

} // namespace kidora::test
