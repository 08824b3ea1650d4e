/*
 * Keeps the KELASPST rows of the class in focus through the events of qryKelasPst. For a stored
 * class each insert, edit or delete goes to the database at once, with a history row, through
 * writeStored. For a class still in insert state, the events only update pending_, and nothing is
 * written. Later the class store calls writePending inside its own transaction, and settle then
 * empties the list and reloads it.
 */
#include "schedule/ClassShares.h"

#include "core/Prompter.h"
#include "db/Command.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "db/StoreTransaction.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassHistory.h"
#include "schedule/DataModule.h"

namespace kidora {

namespace {
// The class code and programme code are bound, not spliced into the SQL text.
Statement insertShare(const QString &kodeKls, const QString &kodePst)
{
    return Statement(
        QStringLiteral("INSERT INTO KELASPST (KODEKLS, KODEPST) VALUES (:KODEKLS, :KODEPST)"))
        .bind(QStringLiteral("KODEKLS"), kodeKls)
        .bind(QStringLiteral("KODEPST"), kodePst);
}
} // namespace

ClassShares::ClassShares(TdmData &dm, ClassEditorView &view)
    : dm_(dm)
    , view_(view)
{ }

bool ClassShares::classIsNew() const
{
    return dm_.qryKelas.state() == QueryDataSet::State::Insert;
}

void ClassShares::attach()
{
    QueryDataSet &list = dm_.qryKelasPst;
    // One guard serves insert, edit and delete, so any refusal of the edit rule stops the list
    // change before it starts.
    const QueryDataSet::Guard allowed = [this](QueryDataSet &) { return classChangeAllowed(dm_); };
    list.events.beforeInsert = allowed;
    list.events.beforeEdit = allowed;
    list.events.beforeDelete = allowed;
    list.events.onNewRecord = [this](QueryDataSet &d) {
        d.setValue(QStringLiteral("KODEKLS"), dm_.qryKelas.text(QStringLiteral("KODEKLS")));
    };
    // For a class without its code the row waits in the list and in pending_.
    list.events.aroundWrite = [this](QueryDataSet &d, const std::function<bool()> &write) {
        // For a stored class, an edit records the old code as before, while an insert records an
        // empty before, so the history shows e.g. "" to "P1".
        if (!classIsNew())
            return writeStored(write,
                d.state() == QueryDataSet::State::Edit
                    ? d.oldValue(QStringLiteral("KODEPST")).toString()
                    : QString(),
                d.text(QStringLiteral("KODEPST")));
        // Editing a waiting row swaps its code in place: pending [A, B] with B changed to C
        // becomes [A, C]. An empty or duplicate code is not added.
        if (d.state() == QueryDataSet::State::Edit)
            pending_.removeOne(d.oldValue(QStringLiteral("KODEPST")).toString());
        const QString code = d.text(QStringLiteral("KODEPST"));
        if (!code.isEmpty() && !pending_.contains(code)) pending_ << code;
        // The write callback is never called here, so the row lives only in the list and in
        // pending_.
        return true;
    };
    list.events.aroundDelete = [this](QueryDataSet &d, const std::function<bool()> &write) {
        if (!classIsNew()) return writeStored(write, d.text(QStringLiteral("KODEPST")), QString());
        pending_.removeOne(d.text(QStringLiteral("KODEPST")));
        return true;
    };
}

bool ClassShares::sharedWithChosen() const
{
    // While the class is being edited, the unsaved choice on the page decides, not the stored
    // SEMUAFAK flag.
    if (dm_.qryKelas.isEditing())
        return view_.shareChoice() == ClassEditorView::Share::SharedWithChosen;
    return dm_.qryKelas.boolean(QStringLiteral("SEMUAFAK"));
}

bool ClassShares::mayAdd()
{
    // A current row below zero means no class is in focus.
    if (!sharedWithChosen() || dm_.qryKelas.currentRow() < 0) return false;
    return classChangeAllowed(dm_);
}

void ClassShares::addProgrammes(const QStringList &codes)
{
    if (!mayAdd() || codes.isEmpty()) return;
    QueryDataSet &list = dm_.qryKelasPst;
    // A closed list is opened by reloading it; if the reload fails, nothing is added.
    if (!list.isOpen() && !dm_.reloadSharedProgrammes()) return;
    for (const QString &code : codes) {
        // A failed append stops the loop, unlike a failed post.
        if (!list.append()) break;
        list.setValue(QStringLiteral("KODEPST"), code);
        if (!list.post()) list.cancel(); // reported; the remaining programmes are still tried
    }
    // A stored class shows its list as the database holds it now.
    if (!classIsNew()) dm_.reloadSharedProgrammes();
}

void ClassShares::removeAll()
{
    if (!sharedWithChosen() || dm_.qryKelas.currentRow() < 0 || !classChangeAllowed(dm_)) return;
    if (!dm_.database().prompter()->askWithCaption(
            removeAllQuestion(), QStringLiteral("Konfirmasi")))
        return;
    if (classIsNew()) {
        pending_.clear();
    } else {
        QStringList codes;
        for (int row = 0; row < dm_.qryKelasPst.rowCount(); ++row)
            codes << dm_.qryKelasPst.valueAt(row, QStringLiteral("KODEPST")).toString();
        // All removed codes go into one history entry as "A, B", with an empty after.
        writeStored(
            [this] {
                return ExecSQL(dm_.SQLGenU,
                    Statement(QStringLiteral("DELETE FROM KELASPST WHERE KODEKLS = :KODEKLS"))
                        .bind(QStringLiteral("KODEKLS"),
                            dm_.qryKelas.text(QStringLiteral("KODEKLS"))));
            },
            codes.join(QStringLiteral(", ")), QString());
    }
    dm_.reloadSharedProgrammes();
}

bool ClassShares::writeStored(
    const std::function<bool()> &write, const QString &before, const QString &after)
{
    const QVector<ColumnChange> change { { QStringLiteral("KELASPST"), before, after } };
    // The history row is written only if the write returned true, because && stops at the first
    // false.
    return runUnderStoreLock(dm_.database(), [&] {
        return write()
            && writeHistory(
                dm_, dm_.qryKelas.text(QStringLiteral("KODEKLS")), HistoryKind::Change, change);
    });
}

bool ClassShares::writePending(const QString &kodeKls) const
{
    // Stops at the first failed insert and returns false; the caller's transaction owns whatever
    // came before.
    for (const QString &code : pending_)
        if (!ExecSQL(dm_.SQLGenU, insertShare(kodeKls, code))) return false;
    return true;
}

void ClassShares::settle()
{
    pending_.clear();
    if (dm_.qryKelasPst.isOpen()) dm_.reloadSharedProgrammes();
}

} // namespace kidora
