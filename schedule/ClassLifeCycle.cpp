/*
 * Runs the class data set's edit life cycle: attach binds handlers on qryKelas that refuse an
 * insert, edit or delete the user may not make, fill a new row's defaults, take the before-edit
 * snapshot, confirm and write a delete, and redraw the room timetable. ClassShares is settled
 * after a post or a cancel and attached alongside, so the class and its shared programmes move
 * together. The view supplies the selected term, curriculum and programme, the lookup lists turn
 * codes into names, and FocusRequester moves the cursor to the field a refusal points at. attach
 * must run before the data set fires any of these events.
 */
#include "schedule/ClassLifeCycle.h"

#include "core/AppGlobals.h"
#include "core/Prompter.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "db/StoreTransaction.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassGuards.h"
#include "schedule/ClassHistory.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"

namespace kidora {

ClassLifeCycle::ClassLifeCycle(
    TdmData &dm, TdmLookUp &lookup, ClassEditorView &view, FocusRequester &focus)
    : dm_(dm)
    , lookup_(lookup)
    , view_(view)
    , focus_(focus)
    , shares_(dm, view)
{ }

const QStringList &ClassLifeCycle::snapshotColumns()
{
    // Built once on first call; beforeEdit stores exactly these twelve columns, in this order, and
    // nothing else.
    static const QStringList columns { QStringLiteral("THNKUR"), QStringLiteral("KODERUANG"),
        QStringLiteral("KODEMK"), QStringLiteral("KODEDSN"), QStringLiteral("KODEDSN2"),
        QStringLiteral("KODEPST"), QStringLiteral("KODEPSTK"), QStringLiteral("TAHUNMSK"),
        QStringLiteral("NAMAKELAS"), QStringLiteral("KODEHR"), QStringLiteral("JAM1"),
        QStringLiteral("JAM2") };
    return columns;
}

QString ClassLifeCycle::programmeCode(const QString &item)
{
    // For an item such as "IF - Informatika" the " - " is at index 2, so the result is "IF"; an
    // item without " - " gives an empty code.
    const int at = item.indexOf(QStringLiteral(" - "));
    return at < 0 ? QString() : item.left(at);
}

void ClassLifeCycle::attach()
{
    // Every handler captures this, so the object must stay alive for as long as qryKelas can fire
    // these events.
    QueryDataSet &ds = dm_.qryKelas;
    ds.events.beforeInsert = [this](QueryDataSet &d) { return beforeInsert(d); };
    ds.events.onNewRecord = [this](QueryDataSet &d) { newRecord(d); };
    ds.events.beforeEdit = [this](QueryDataSet &d) { return beforeEdit(d); };
    ds.events.beforeDelete = [this](QueryDataSet &d) { return beforeDelete(d); };
    ds.events.aroundDelete = [this](QueryDataSet &d, const std::function<bool()> &write) {
        return deleteLocked(d, write);
    };
    // The shares are settled before the redraw, so the timetable is drawn after the class and its
    // shared programmes agree.
    ds.events.afterPost = [this](QueryDataSet &d) {
        shares_.settle();
        afterChange(d);
    };
    ds.events.afterCancel = [this](QueryDataSet &) { shares_.settle(); };
    ds.events.afterDelete = [this](QueryDataSet &d) { afterChange(d); };
    ds.events.afterRefresh = [this](QueryDataSet &d) { afterChange(d); };
    shares_.attach();
}

bool ClassLifeCycle::beforeInsert(QueryDataSet &)
{
    // The edit rule is asked first; when it refuses, the term and curriculum are not checked and
    // no field gets focus.
    if (!classChangeAllowed(dm_)) return false;
    Prompter &prompter = *dm_.database().prompter();
    // A new row takes its term-based values from the context and its curriculum from the view, so
    // both selectors must be filled before the insert may start.
    if (view_.termText().isEmpty()) {
        prompter.info(QStringLiteral("Pilih Tahun-Semester"));
        focus_.focusField(QStringLiteral("TERM"));
        return false;
    }
    if (view_.curriculumText().isEmpty()) {
        prompter.info(QStringLiteral("Pilih Kurikulum"));
        focus_.focusField(QStringLiteral("THNKUR"));
        return false;
    }
    // The new row is filled from the form's first field, so Tab then runs
    // through the form in order.
    focus_.focusField(QStringLiteral("KODEPST"));
    return true;
}

void ClassLifeCycle::newRecord(QueryDataSet &ds)
{
    const TermContext &c = dm_.context();
    // The defaults come from the selectors and the term context, so a new class always belongs to
    // the term and curriculum on screen.
    ds.setValue(QStringLiteral("THNKUR"), view_.curriculumText());
    ds.setValue(QStringLiteral("KODEFAK"), c.KodeFak);
    ds.setValue(QStringLiteral("THNAJAR"), c.ThnAjar);
    ds.setValue(QStringLiteral("SMTAJAR"), c.SmtAjar);
    const QString item = view_.programmeItem();
    // With no programme selected KODEPST is left unset, for the user to pick; KODEPSTK always
    // starts as "-".
    if (!item.isEmpty()) ds.setValue(QStringLiteral("KODEPST"), programmeCode(item));
    ds.setValue(QStringLiteral("KODEPSTK"), QStringLiteral("-"));
    ds.setValue(QStringLiteral("SEMUAFAK"), false);
    // SEMUAZOB is required too: a new class is not shared with the whole
    // institution until the share option says so.
    ds.setValue(QStringLiteral("SEMUAZOB"), false);
    ds.setValue(QStringLiteral("MBKM"), 0);
    ds.setValue(QStringLiteral("PPG"), 0);
    ds.setValue(QStringLiteral("KERJASAMA"), 0);
    // The creator's code and the server's clock, read through QueryGenF, mark who made the row and
    // when, independent of the client's clock.
    ds.setValue(QStringLiteral("BUATUSER"), dm_.session().userCode);
    ds.setValue(QStringLiteral("BUATTGL"), ServerNow(dm_.QueryGenF));
}

bool ClassLifeCycle::beforeEdit(QueryDataSet &ds)
{
    if (!classChangeAllowed(dm_)) return false;
    if (view_.curriculumText().isEmpty()) {
        dm_.database().prompter()->info(QStringLiteral("Pilih Kurikulum"));
        focus_.focusField(QStringLiteral("THNKUR"));
        return false;
    }
    // Cleared first so no value from an earlier edit survives; the snapshot then holds the row as
    // it was before any typing.
    snapshot_.clear();
    for (const QString &column : snapshotColumns())
        snapshot_.insert(column, ds.text(column));
    return true;
}

QString ClassLifeCycle::deleteConfirmation(const ClassRow &row) const
{
    // Lines end in a bare CR (char 13), not CR LF.
    const QChar cr(13);
    auto show
        = [](const QueryDataSet &list, const QString &key, const QString &value,
              const QString &display) { return TdmLookUp::display(list, key, value, display); };
    QString text = QStringLiteral("HAPUS KIDORA ?") + cr + cr;
    text += QStringLiteral("Kurikulum = ") + row["THNKUR"] + cr;
    text += QStringLiteral("Program Studi = ")
        + show(
            lookup_.qryPst, QStringLiteral("KODEPST"), row["KODEPST"], QStringLiteral("KODENAMA"))
        + cr;
    text += QStringLiteral("Konsentrasi = ")
        + show(lookup_.qryPstKons, QStringLiteral("KODEPST2"), row["KODEPSTK"],
            QStringLiteral("KODENAMA"))
        + cr;
    text += QStringLiteral("Angkatan = ") + row["TAHUNMSK"] + cr;
    text += QStringLiteral("Mata Kuliah = ")
        + show(
            lookup_.qryMK, QStringLiteral("COURSECODE"), row["KODEMK"], QStringLiteral("NAMASKS"))
        + cr;
    text += QStringLiteral("Dosen = ")
        + show(lookup_.qryDsn, QStringLiteral("TEACHERNUMBER"), row["KODEDSN"],
            QStringLiteral("NAMADOSEN"))
        + cr;
    // The second lecturer is listed only while the view's lecturer-2 option is ticked.
    if (view_.checkLecturer2())
        text += QStringLiteral("Dosen 2 = ")
            + show(lookup_.qryDsn, QStringLiteral("TEACHERNUMBER"), row["KODEDSN2"],
                QStringLiteral("NAMADOSEN"))
            + cr;
    text += QStringLiteral("Kelas = ") + row["NAMAKELAS"] + cr;
    text += QStringLiteral("Ruang = ")
        + show(lookup_.qryRuang, QStringLiteral("KODERUANG"), row["KODERUANG"],
            QStringLiteral("NAMARUANG"))
        + cr;
    text += QStringLiteral("Hari = ")
        + show(
            lookup_.qryHariNama, QStringLiteral("KODEHR"), row["KODEHR"], QStringLiteral("NAMAHR"))
        + cr;
    text += QStringLiteral("Jam = ")
        + show(
            lookup_.qryHariJamTDet, QStringLiteral("JAMKE"), row["JAM1"], QStringLiteral("JAM1"));
    // A class with no JAM2 shows only its start period.
    if (!row["JAM2"].isEmpty())
        text += QStringLiteral(" - ")
            + show(lookup_.qryHariJamTDet, QStringLiteral("JAMKE"), row["JAM2"],
                QStringLiteral("JAM2"))
            + cr + cr;
    return text;
}

bool ClassLifeCycle::beforeDelete(QueryDataSet &ds)
{
    // The steps run in order and stop at the first refusal: edit rule, the class not being taken,
    // the general-course rights for its curriculum and course, and last the user's answer to the
    // confirmation.
    if (!classChangeAllowed(dm_)) return false;
    ClassGuards guards(dm_);
    if (!guards.CheckClassNotTaken(ds.text(QStringLiteral("KODEKLS")))) return false;
    if (!guards.CheckGeneralCourseRights(
            ds.text(QStringLiteral("THNKUR")), ds.text(QStringLiteral("KODEMK"))))
        return false;
    return dm_.database().prompter()->ask(deleteConfirmation(ClassRow::fromCurrent(ds)));
}

bool ClassLifeCycle::deleteLocked(QueryDataSet &ds, const std::function<bool()> &write)
{
    // The code and the history values are read before the lock, while the row is still current and
    // not yet deleted.
    const QString code = ds.text(QStringLiteral("KODEKLS"));
    const QVector<ColumnChange> before = rowChanges(ds, HistoryKind::Delete);
    // The && chain stops at the first failing step: when the share delete fails the row itself is
    // not written, and no history row is written unless both deletes succeed.
    return runUnderStoreLock(dm_.database(), [&] {
        return ExecSQL(dm_.SQLGenU,
                   Statement(QStringLiteral("DELETE FROM KELASPST WHERE KODEKLS = :KODEKLS"))
                       .bind(QStringLiteral("KODEKLS"), code))
            && write() && writeHistory(dm_, code, HistoryKind::Delete, before);
    });
}

QString ClassLifeCycle::discardQuestion()
{
    return QStringLiteral("Perubahan pada kelas ini belum disimpan.\r\nBuang perubahan?");
}

bool ClassLifeCycle::cancelEdit()
{
    QueryDataSet &ds = dm_.qryKelas;
    // Not editing means nothing to drop, so the cancel counts as done.
    if (!ds.isEditing()) return true;
    // An edit with no typed change is cancelled without a question.
    if (ds.isModified() && !dm_.database().prompter()->ask(discardQuestion())) return false;
    ds.cancel();
    return true;
}

void ClassLifeCycle::afterChange(QueryDataSet &ds)
{
    // The redraw follows the room of the row now current, and only while the class page is
    // showing.
    if (view_.classPageActive()) view_.redrawRoomTimetable(ds.text(QStringLiteral("KODERUANG")));
}

} // namespace kidora
