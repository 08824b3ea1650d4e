#include "schedule/ClassSave.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassGuards.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/DataModule.h"
#include "schedule/InstitutionRules.h"

#include <QRegularExpression>

// The steps a class row goes through before it is written, in their order.

namespace kidora {

namespace {
const QString kRequired[][3] = {
    { QStringLiteral("THNKUR"), QStringLiteral("Pilih Kurikulum"), QStringLiteral("THNKUR") },
    { QStringLiteral("NAMAKELAS"), QStringLiteral("Isi Kelas"), QStringLiteral("NAMAKELAS") },
    { QStringLiteral("TAHUNMSK"), QStringLiteral("Isi Angkatan"), QStringLiteral("TAHUNMSK") },
    { QStringLiteral("KODEPST"), QStringLiteral("Pilih Program Studi"), QStringLiteral("KODEPST") },
    { QStringLiteral("KODEMK"), QStringLiteral("Pilih Mata Kuliah"), QStringLiteral("KODEMK") },
    { QStringLiteral("KODEDSN"), QStringLiteral("Pilih Dosen"), QStringLiteral("KODEDSN") },
    { QStringLiteral("KODERUANG"), QStringLiteral("Pilih Ruang"), QStringLiteral("KODERUANG") },
    { QStringLiteral("KODEHR"), QStringLiteral("Pilih Hari"), QStringLiteral("KODEHR") },
    { QStringLiteral("JAM1"), QStringLiteral("Pilih Jam Dari"), QStringLiteral("JAM1") },
    { QStringLiteral("JAM2"), QStringLiteral("Pilih Jam Sampai"), QStringLiteral("JAM2") },
};

} // namespace

bool ClassSave::qryKelasBeforePost(QueryDataSet &ds)
{
    if (!classChangeAllowed(dm_)) return false;
    const ChangedColumns changed(ds, lifeCycle_.snapshot());
    checksRun_.clear();
    checkStudents_ = false;
    if (!passGuards(ds, changed)) return false;
    applyShareChoice(ds);
    if (!checkRequiredValues(ds) || !checkLecturers(ds) || !fillConcentrationAndFaculty(ds))
        return false;
    // The period flags of the clash checks are taken after this step, so that
    // an end period moved only by it still runs them.
    settleEndPeriod(ds);
    checksRun_ = checksFor(changed);
    // Only a stored class has students placed in it.
    checkStudents_ = slotMoved(changed);
    cekDosen2_ = view_.checkLecturer2();
    if (asksGraduateLoad(changed)
        && (!refuseClashesNow(ClassRow::fromCurrent(ds))
            || !CheckLecturerLoad(ClassRow::fromCurrent(ds))))
        return false;
    return stampTermAndEditor(ds, changed.isNew);
}

ClassSave::ChangedColumns::ChangedColumns(
    const QueryDataSet &ds, const QHash<QString, QString> &snapshot)
    : isNew(ds.state() == QueryDataSet::State::Insert)
    , ds_(ds)
    , snapshot_(snapshot)
{ }

bool ClassSave::ChangedColumns::operator()(const QString &column) const
{
    // Nothing counts as changed on a new row.
    return !isNew && ds_.text(column) != snapshot_.value(column);
}

bool ClassSave::passGuards(QueryDataSet &ds, const ChangedColumns &changed)
{
    ClassGuards guards(dm_);
    if (changed(QStringLiteral("KODEMK"))
        && !guards.CheckClassNotTaken(ds.text(QStringLiteral("KODEKLS"))))
        return false;
    return guards.CheckGeneralCourseRights(
        ds.text(QStringLiteral("THNKUR")), ds.text(QStringLiteral("KODEMK")));
}

void ClassSave::applyShareChoice(QueryDataSet &ds)
{
    const ClassEditorView::Share choice = view_.shareChoice();
    if (choice == ClassEditorView::Share::None) return;
    ds.setValue(QStringLiteral("SEMUAFAK"), choice == ClassEditorView::Share::SharedWithChosen);
    ds.setValue(QStringLiteral("SEMUAZOB"), choice == ClassEditorView::Share::SharedWithAll);
}

bool ClassSave::checkRequiredValues(QueryDataSet &ds)
{
    Prompter &prompter = *dm_.database().prompter();
    for (const auto &required : kRequired) {
        if (ds.text(required[0]).isEmpty()) {
            prompter.error(required[1]);
            focus_.focusField(required[2]);
            return false;
        }
    }
    // The intake year is a year: a partial one would match no student group
    // and so let a group clash through.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!fourDigits.match(ds.text(QStringLiteral("TAHUNMSK"))).hasMatch()) {
        prompter.error(angkatanMessage());
        focus_.focusField(QStringLiteral("TAHUNMSK"), true);
        return false;
    }
    return true;
}

bool ClassSave::checkLecturers(QueryDataSet &ds)
{
    if (!CheckOneLecturerRule(ClassRow::fromCurrent(ds))) return false;
    const QString dosen = ds.text(QStringLiteral("KODEDSN"));
    if (dosen.isEmpty() || dosen != ds.text(QStringLiteral("KODEDSN2"))) return true;
    dm_.database().prompter()->error(QStringLiteral("Dosen 1 dan Dosen 2 sama"));
    focus_.focusField(QStringLiteral("KODEDSN2"));
    return false;
}

bool ClassSave::fillConcentrationAndFaculty(QueryDataSet &ds)
{
    if (ds.text(QStringLiteral("KODEPSTK")).isEmpty())
        ds.setValue(QStringLiteral("KODEPSTK"), QStringLiteral("-"));
    ds.setValue(QStringLiteral("KODEPSTK"), ds.text(QStringLiteral("KODEPSTK")).trimmed());
    if (!ds.text(QStringLiteral("KODEFAK")).isEmpty()) return true;
    if (!OpenSQL(dm_.QueryGen2,
            Statement(
                QStringLiteral("SELECT FAK FROM LATIHAN.dbo.ZOB_FJP WHERE KODEPST = :KODEPST"))
                .bind(QStringLiteral("KODEPST"), ds.text(QStringLiteral("KODEPST")))))
        return false;
    ds.setValue(QStringLiteral("KODEFAK"), dm_.QueryGen2.text(QStringLiteral("FAK")));
    return true;
}

void ClassSave::settleEndPeriod(QueryDataSet &ds)
{
    // The end period follows from the start period and the course's hours.
    const int hours = ds.integer(QStringLiteral("JMLJAM"));
    if (!view_.courseShown() || !view_.startPeriodShown() || hours < 1) return;
    ds.setValue(QStringLiteral("JAM2"),
        QString::number(ds.text(QStringLiteral("JAM1")).toInt() + hours - 1));
    view_.redrawEndPeriod();
}

bool ClassSave::slotMoved(const ChangedColumns &changed)
{
    return changed(QStringLiteral("KODEHR")) || changed(QStringLiteral("JAM1"))
        || changed(QStringLiteral("JAM2"));
}

QList<ClassSave::Check> ClassSave::checksFor(const ChangedColumns &changed) const
{
    // Only the aspects that changed are checked; a new row or a moved slot
    // checks all four.
    const bool slotChanged = changed.isNew || slotMoved(changed);
    const bool groupChanged = changed(QStringLiteral("KODEPST"))
        || changed(QStringLiteral("KODEPSTK")) || changed(QStringLiteral("TAHUNMSK"))
        || changed(QStringLiteral("NAMAKELAS"));
    QList<Check> checks;
    if (slotChanged || changed(QStringLiteral("KODERUANG"))) checks << Check::Room;
    if (slotChanged || changed(QStringLiteral("KODEDSN"))) checks << Check::Lecturer;
    if (slotChanged || changed(QStringLiteral("KODEDSN2"))) checks << Check::Lecturer2;
    if (slotChanged || groupChanged) checks << Check::Group;
    return checks;
}

bool ClassSave::asksGraduateLoad(const ChangedColumns &changed) const
{
    return changed.isNew && rules::isGraduateSchool(dm_.context().KodeFak);
}

bool ClassSave::refuseClashesNow(const ClassRow &row)
{
    // Run before the load question so that no one is asked about a class that
    // cannot be stored; the store lock runs them again.
    ClashFlags flags;
    if (!findClashes(checksRun_, row, &flags)) return false;
    if (!flags.any()) return true;
    dm_.database().prompter()->clashReport(ClashReport(dm_, lookup_).BuildClashReport(flags, row));
    return false;
}

bool ClassSave::stampTermAndEditor(QueryDataSet &ds, bool isNew)
{
    const QString term = view_.termText();
    if (ds.text(QStringLiteral("THNAJAR")).isEmpty()) {
        dm_.context().ThnAjar = term.left(9);
        ds.setValue(QStringLiteral("THNAJAR"), dm_.context().ThnAjar);
    }
    if (ds.text(QStringLiteral("SMTAJAR")).isEmpty()) {
        dm_.context().SmtAjar = term.right(1);
        ds.setValue(QStringLiteral("SMTAJAR"), dm_.context().SmtAjar);
    }
    // A server time that cannot be read was reported by its read; the row is
    // not stored with an empty stamp.
    const QDateTime now = ServerNow(dm_.QueryGenF);
    if (!now.isValid()) return false;
    if (isNew && !ds.value(QStringLiteral("BUATTGL")).toDateTime().isValid())
        ds.setValue(QStringLiteral("BUATTGL"), now);
    // The insert writes the creation stamp only: a new row that held an edit
    // stamp the database does not have would read as changed elsewhere at
    // its next store.
    if (!isNew) {
        ds.setValue(QStringLiteral("EDITUSER"), dm_.session().userCode);
        ds.setValue(QStringLiteral("EDITTGL"), now);
    }
    return true;
}

} // namespace kidora
