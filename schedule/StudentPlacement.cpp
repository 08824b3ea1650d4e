/*
 * Drives the page that places students in classes and takes them out again. The class list
 * classes_ feeds currentClass, and each reset or row change rereads the two student lists through
 * loadStudentLists. listsRead then records the fresh placed count in placedNow_ for the calculated
 * PESERTA column. A move collects the student numbers the source list shows and, for an
 * assignment, asks about size and clashes. It then runs batched updates with placed counts before
 * and after under runUnderStoreLock, and rereads both lists whatever the result. count_ serves
 * every count query, so those reads run one after another.
 */
#include "schedule/StudentPlacement.h"

#include "core/AppGlobals.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "db/StoreTransaction.h"
#include "schedule/DataModule.h"
#include "schedule/Settings.h"

namespace kidora {

using placement::PlacementClass;

namespace {
const QString kCode = QStringLiteral("KODEKLS");
} // namespace

bool placementPageShown(TdmData &dm)
{
    QString value;
    return ReadSetting(dm, QStringLiteral("PESERTA_TAMPIL"), &value) && value == QLatin1String("1");
}

StudentPlacement::StudentPlacement(TdmData &dm, QObject *parent)
    : QObject(parent)
    , dm_(dm)
    , classes_(&dm.database(), QStringLiteral("qryKelasPeserta"))
    , count_(&dm.database(), QStringLiteral("qryJmlPeserta"))
{
    // The count in placedNow_ wins over the JMLTEMPAT read with the list. With 12 placed and
    // JMLMHS 40 the text is "12 / 40"; with JMLMHS 0 or less it is just "12".
    classes_.addCalculatedField(QStringLiteral("PESERTA"), [this](const QueryDataSet &ds, int row) {
        const QString code = ds.valueAt(row, kCode).toString();
        const int placed
            = placedNow_.value(code, ds.valueAt(row, QStringLiteral("JMLTEMPAT")).toInt());
        const int max = ds.valueAt(row, QStringLiteral("JMLMHS")).toInt();
        return max > 0 ? QStringLiteral("%1 / %2").arg(placed).arg(max) : QString::number(placed);
    });
    // "No": the row's place in its list.
    for (QueryDataSet *list : { &dm.qryKelasPes, &dm.qryKelasMhs })
        if (!list->hasField(QStringLiteral("NO")))
            list->addCalculatedField(
                QStringLiteral("NO"), [](const QueryDataSet &, int row) { return row + 1; });
    // Both a full reset and a current-row change reread the student lists, except while
    // loadClasses holds loadingClasses_.
    connect(&classes_, &QueryDataSet::resetDone, this, &StudentPlacement::classRowChanged);
    connect(&classes_, &QueryDataSet::currentRowChanged, this, &StudentPlacement::classRowChanged);
}

QueryDataSet &StudentPlacement::participants()
{
    return dm_.qryKelasPes;
}

QueryDataSet &StudentPlacement::freeStudents()
{
    return dm_.qryKelasMhs;
}

QString StudentPlacement::refusalMessage()
{
    return QStringLiteral("Peserta kelas tidak dapat diubah pada Tahun-Smt dan Kurikulum ini.");
}

QString StudentPlacement::failedMessage()
{
    return QStringLiteral("Mahasiswa tidak dipindahkan.\r\n"
                          "Kedua daftar menampilkan peserta seperti yang tersimpan di database.");
}

QString StudentPlacement::movedDiffersMessage(int moved, int shown)
{
    return QStringLiteral(
        "%1 mahasiswa dipindahkan, daftar menampilkan %2.\r\n"
        "Data peserta telah diubah dari komputer lain; kedua daftar dibaca ulang.")
        .arg(moved)
        .arg(shown);
}

QString StudentPlacement::sizeQuestion(const PlacementClass &k, int count)
{
    return QStringLiteral("Kelas %1 (%2) akan berisi %3 mahasiswa, melebihi Maks. Mhs. %4.\r\n"
                          "Tetap dipindahkan?")
        .arg(k.namaKelas, k.kodeKls)
        .arg(count)
        .arg(k.maxStudents);
}

QString StudentPlacement::studentClashQuestion(const PlacementClass &k, int count)
{
    return QStringLiteral("%1 mahasiswa yang dipindahkan ke kelas %2 (%3) sudah berada di kelas"
                          " lain pada hari dan jam yang bentrok.\r\nTetap dipindahkan?")
        .arg(count)
        .arg(k.namaKelas, k.kodeKls);
}

PlacementClass StudentPlacement::currentClass() const
{
    PlacementClass k;
    // Without an open list or a current row, a default PlacementClass comes back, which callers
    // test with isValid.
    if (!classes_.isOpen() || classes_.currentRow() < 0) return k;
    k.kodeKls = classes_.text(kCode);
    k.kodePst = classes_.text(QStringLiteral("KODEPST"));
    k.kodeMk = classes_.text(QStringLiteral("KODEMK"));
    k.namaKelas = classes_.text(QStringLiteral("NAMAKELAS"));
    k.maxStudents = classes_.integer(QStringLiteral("JMLMHS"));
    return k;
}

bool StudentPlacement::mayMove() const
{
    return dm_.classEditAllowed() && !dm_.session().readOnly;
}

bool StudentPlacement::loadClasses()
{
    // The code is taken before the reread so locate can find the same class again. placedNow_ is
    // cleared because the new list carries fresh JMLTEMPAT counts.
    const QString current = currentClass().kodeKls;
    placedNow_.clear();
    bool ok = false;
    {
        // One reading of the student lists, after the class is found again.
        loadingClasses_ = true;
        // While loadingClasses_ is set, the reset and row signals from this open and the locate do
        // not read the lists. That leaves a single read after the flag is cleared.
        ok = OpenSQL(classes_, placement::classList(dm_.session().group, dm_.context()));
        if (ok && !current.isEmpty()) classes_.locate(kCode, current);
        loadingClasses_ = false;
    }
    loadStudentLists();
    return ok;
}

void StudentPlacement::classRowChanged()
{
    if (!loadingClasses_) loadStudentLists();
}

bool StudentPlacement::loadStudentLists()
{
    // With a page check set that answers false, nothing is read and listsChanged is not emitted.
    if (pageActive_ && !pageActive_()) return false;
    const PlacementClass k = currentClass();
    bool ok = true;
    if (!k.isValid()) {
        participants().close();
        freeStudents().close();
    } else {
        ok = OpenSQL(participants(), placement::participants(k.kodeKls));
        // The second list is opened even when the first failed, and "&& ok" keeps the first
        // failure in the result.
        ok = OpenSQL(freeStudents(), placement::freeStudents(k, dm_.context())) && ok;
    }
    listsRead();
    return ok;
}

void StudentPlacement::reloadLists()
{
    ReopenSQL(participants());
    ReopenSQL(freeStudents());
    listsRead();
}

void StudentPlacement::listsRead()
{
    previewEnabled_ = participants().isOpen() && participants().rowCount() > 0;
    const PlacementClass k = currentClass();
    if (k.isValid() && participants().isOpen()) {
        // The fresh participant count replaces the class's count in PESERTA. rowChanged on the
        // current row makes the grid redraw that cell.
        placedNow_.insert(k.kodeKls, participants().rowCount());
        emit classes_.rowChanged(classes_.currentRow());
    }
    emit listsChanged();
}

bool StudentPlacement::assignSelected()
{
    return move(Direction::Assign, false);
}

bool StudentPlacement::assignAll()
{
    return move(Direction::Assign, true);
}

bool StudentPlacement::releaseSelected()
{
    return move(Direction::Release, false);
}

bool StudentPlacement::releaseAll()
{
    return move(Direction::Release, true);
}

QString StudentPlacement::noNumberMessage()
{
    return QStringLiteral("Mahasiswa ini tidak mempunyai NIM: tidak ada yang dipindahkan.");
}

bool StudentPlacement::move(Direction direction, bool wholeList)
{
    const PlacementClass k = currentClass();
    QueryDataSet &from = direction == Direction::Assign ? freeStudents() : participants();
    // Nothing shown, nothing selected: nothing runs.
    if (!k.isValid() || !from.isOpen() || from.isEmpty() || (!wholeList && from.currentRow() < 0))
        return false;
    Prompter &prompter = *dm_.database().prompter();
    if (!mayMove()) {
        prompter.warning(refusalMessage());
        return false;
    }
    // The move names the students the list shows (or the one selected) by
    // number, never a condition that could take in students the list never
    // showed. A row without a number is no student to move.
    QStringList nims;
    if (wholeList) {
        for (int row = 0; row < from.rowCount(); ++row)
            nims << from.valueAt(row, QStringLiteral("NIM")).toString().trimmed();
    } else {
        nims << from.text(QStringLiteral("NIM")).trimmed();
    }
    // Blank numbers are dropped and repeats kept once, so shown counts distinct students: rows
    // "A", "", "A", "B" give 2.
    nims.removeAll(QString());
    nims.removeDuplicates();
    if (nims.isEmpty()) {
        prompter.warning(noNumberMessage());
        return false;
    }
    const int shown = nims.size();
    // Only assignments ask first, size before clashes. A failed count or a "no" stops the move
    // before anything is written.
    if (direction == Direction::Assign
        && (!confirmSize(k, nims) || !confirmStudentClashes(k, nims)))
        return false;
    int moved = 0;
    // moved is set only when ok is true, which the check below relies on.
    const bool ok = runMove(k, nims, direction, &moved);
    // Both lists show what the database holds now, after a failure too.
    reloadLists();
    if (!ok) {
        prompter.warning(failedMessage());
        return false;
    }
    // For example, 10 shown and 8 moved means other workstations changed the lists meanwhile.
    if (moved != shown) prompter.info(movedDiffersMessage(moved, shown));
    return true;
}

QVector<QStringList> StudentPlacement::batches(const QStringList &nims)
{
    QVector<QStringList> out;
    // Each batch holds kStudentsPerStatement numbers, with the last possibly fewer. If that were
    // 100, 250 numbers would give batches of 100, 100 and 50.
    for (int i = 0; i < nims.size(); i += placement::kStudentsPerStatement)
        out << nims.mid(i, placement::kStudentsPerStatement);
    return out;
}

bool StudentPlacement::sumCounts(const std::function<Statement(const QStringList &)> &statement,
    const QStringList &nims, int *total)
{
    *total = 0;
    // The counts of all batches are summed. The first failed read returns false and leaves a
    // partial total.
    for (const QStringList &batch : batches(nims)) {
        if (!OpenSQL(count_, statement(batch))) return false;
        *total += count_.integer(QStringLiteral("JML"));
    }
    return true;
}

bool StudentPlacement::confirmSize(const PlacementClass &k, const QStringList &nims)
{
    // A maximum of zero or less means no limit, so nothing is counted or asked.
    if (k.maxStudents <= 0) return true;
    // The question counts the listed students still free: those the move takes.
    int placed = 0, incoming = 0;
    if (!countPlaced(k.kodeKls, &placed)) return false;
    if (!sumCounts(
            [&](const QStringList &batch) {
                return placement::movableCount(k, dm_.context(), batch);
            },
            nims, &incoming))
        return false;
    // With 38 placed and 5 incoming against a maximum of 40 the total is 43, so the user is asked
    // and the answer decides.
    if (placed + incoming <= k.maxStudents) return true;
    return dm_.database().prompter()->ask(sizeQuestion(k, placed + incoming));
}

bool StudentPlacement::confirmStudentClashes(const PlacementClass &k, const QStringList &nims)
{
    int count = 0;
    if (!sumCounts(
            [&](const QStringList &batch) {
                return placement::clashingStudents(k, dm_.context(), batch);
            },
            nims, &count))
        return false;
    // With no clashing student nothing is asked and the move may go ahead.
    return count == 0 || dm_.database().prompter()->ask(studentClashQuestion(k, count));
}

bool StudentPlacement::countPlaced(const QString &kodeKls, int *count)
{
    // count_ is reopened for this count, replacing whatever count it held.
    if (!OpenSQL(count_, placement::placedCount(kodeKls))) return false;
    *count = count_.integer(QStringLiteral("JML"));
    return true;
}

// The update and the counts around it in one transaction: either every
// student of the list moves or none does. The counts tell how many moved
// (the server's own row count is switched off by NOCOUNT).
bool StudentPlacement::runMove(
    const PlacementClass &k, const QStringList &nims, Direction direction, int *moved)
{
    // Messages raised while the lock is held wait until it is released.
    int before = 0, after = 0;
    // Any false from the work ends it, and runUnderStoreLock rolls back, so no batch stays
    // applied. before and after are read inside the same transaction as the updates.
    const bool ok = runUnderStoreLock(dm_.database(), [&] {
        if (!countPlaced(k.kodeKls, &before)) return false;
        for (const QStringList &batch : batches(nims)) {
            const Statement update = direction == Direction::Assign
                ? placement::assign(k, dm_.context(), batch)
                : placement::release(k, dm_.context(), batch);
            if (!ExecSQL(dm_.SQLGen, update)) return false;
        }
        return countPlaced(k.kodeKls, &after);
    });
    if (!ok) return false;
    *moved = direction == Direction::Assign ? after - before : before - after;
    return true;
}

} // namespace kidora
