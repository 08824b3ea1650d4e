/*
 * Builds a term's clash-repair problem from the database, writes proposed class moves with their
 * history rows, and undoes a written repair batch. loadProblem gathers the movable classes from
 * hard term clashes, then all placed classes, the rooms, days and periods, and the student counts
 * shared between classes. applyMoves gives each batch a name made of the repair prefix and a UUID,
 * then hands it to writeMoves. writeMoves rechecks every move against the stored class and room,
 * updates KELAS and writes history in one transaction, and can refuse the batch when the result
 * clashes. undoRepair rebuilds reverse moves from the batch's history rows and writes them without
 * the clash check; it shares dm.QueryGen2 with refusalOf, so it copies its rows out before
 * writing.
 */
#include "schedule/RepairStore.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/HeldMessages.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/StoreTransaction.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassHistory.h"
#include "schedule/DataModule.h"
#include "schedule/TermClashes.h"
#include "schedule/TermContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace kidora::repair {

namespace {

// Undo batches are named after the repair batch with "-BATAL" appended, so they also start with
// this prefix and isRepairBatch accepts them too.
const QString kBatchPrefix = QStringLiteral("PERBAIKAN-");

// A null cell becomes an empty string, so callers test emptiness rather than null.
QString text(const QueryDataSet &ds, int row, const char *column)
{
    return ds.valueAt(row, QLatin1String(column)).toString().trimmed();
}

// An empty or non-numeric cell sets *ok to false and returns 0, since QString::toInt returns 0
// when it fails.
int number(const QueryDataSet &ds, int row, const char *column, bool *ok)
{
    return text(ds, row, column).toInt(ok);
}

// What a move changes, in the history's column terms.
QVector<ColumnChange> changesOf(const Placement &from, const Placement &to)
{
    // Only differing columns are listed, so two equal placements give an empty vector. Example:
    // moving from day 2 to day 3 with the same room and periods yields the single change KODEHR
    // "2" to "3".
    QVector<ColumnChange> changes;
    if (from.room != to.room) changes.append({ QStringLiteral("KODERUANG"), from.room, to.room });
    if (from.day != to.day)
        changes.append(
            { QStringLiteral("KODEHR"), QString::number(from.day), QString::number(to.day) });
    if (from.first != to.first)
        changes.append(
            { QStringLiteral("JAM1"), QString::number(from.first), QString::number(to.first) });
    if (from.last != to.last)
        changes.append(
            { QStringLiteral("JAM2"), QString::number(from.last), QString::number(to.last) });
    return changes;
}

// Why one move cannot be written now; "" when it can. Reads the class and,
// for a new room, the room.
bool refusalOf(TdmData &dm, const Move &m, QString *refusal)
{
    // This reuses the shared dm.QueryGen2, so its earlier rows are replaced. A false return means
    // a query failed; true with *refusal left untouched means the move may be written.
    QueryDataSet &q = dm.QueryGen2;
    if (!OpenSQL(q,
            Statement(QStringLiteral("SELECT KODERUANG, KODEHR, JAM1, JAM2, JMLMHS, THNAJAR"
                                     " FROM KELAS WHERE KODEKLS = :Kls"))
                .bind(QStringLiteral("Kls"), m.code)))
        return false;
    bool okDay = false, okFirst = false, okLast = false;
    const Placement now = q.isEmpty()
        ? Placement()
        : Placement { text(q, 0, "KODERUANG"), number(q, 0, "KODEHR", &okDay),
              number(q, 0, "JAM1", &okFirst), number(q, 0, "JAM2", &okLast) };
    // The optimistic check requires the stored room, day and periods to equal the move's "from"
    // exactly. A deleted class or any change to one of these columns refuses the whole batch.
    if (q.isEmpty() || now != m.from) {
        *refusal = QStringLiteral("Kelas %1 sudah diubah atau dihapus di komputer lain sejak"
                                  " usulan dibuat. Tidak ada perubahan yang diterapkan;"
                                  " buat usulan baru.")
                       .arg(m.code);
        return true;
    }
    // Participants and THNAJAR are read before q is reopened for the room query, because reopening
    // replaces these rows.
    const int participants = text(q, 0, "JMLMHS").toInt();
    const QString thnAjar = text(q, 0, "THNAJAR");
    // A move that keeps its room, or clears it, needs no room check.
    if (m.to.room == m.from.room || m.to.room.isEmpty()) return true;
    if (!OpenSQL(q,
            Statement(QStringLiteral("SELECT KAPASITAS, AKTIF FROM RUANGAN"
                                     " WHERE KODERUANG = :Ruang AND TAHUN = :RoomSet"))
                .bind(QStringLiteral("Ruang"), m.to.room)
                .bind(QStringLiteral("RoomSet"), roomSetFor(thnAjar))))
        return false;
    // The room is looked up in the room set derived from the class's THNAJAR. A missing row or
    // AKTIF 0 refuses the move first; otherwise a capacity below the participant count refuses it,
    // e.g. KAPASITAS 30 against JMLMHS 35.
    if (q.isEmpty() || q.valueAt(0, QStringLiteral("AKTIF")).toInt() == 0)
        *refusal = QStringLiteral("Ruang %1 tidak aktif lagi. Tidak ada perubahan yang"
                                  " diterapkan; buat usulan baru.")
                       .arg(m.to.room);
    else if (q.valueAt(0, QStringLiteral("KAPASITAS")).toInt() < participants)
        *refusal = QStringLiteral("Ruang %1 hanya untuk %2 mahasiswa; kelas %3 %4 mahasiswa."
                                  " Tidak ada perubahan yang diterapkan.")
                       .arg(m.to.room)
                       .arg(q.valueAt(0, QStringLiteral("KAPASITAS")).toInt())
                       .arg(m.code)
                       .arg(participants);
    return true;
}

// Writes the moves with their history rows in one transaction under the
// store lock, then (when `refuseClashes`) asks the whole-term clash
// statements about the moved classes; any refusal rolls everything back.
bool writeMoves(TdmData &dm, const QVector<Move> &moves, const QString &batch, bool refuseClashes)
{
    Database &db = dm.database();
    // When class changes are not allowed, this returns false before any transaction starts and no
    // refusal is shown.
    if (!classChangeAllowed(dm)) return false;
    QString refusal;
    // The lambda bounds the lifetime of the held messages and the transaction, so every early
    // return leaves that scope before the refusal warning below is shown.
    const bool written = [&] {
        HeldMessages held(db);
        StoreTransaction transaction(db);
        if (!transaction.began()) return false;
        // A single server timestamp is taken for the whole batch, so every updated class gets the
        // same EDITTGL.
        const QDateTime now = ServerNow(dm.QueryGenF);
        if (!now.isValid()) return false;
        QSet<QString> moved;
        for (const Move &m : moves) {
            // The first refused move stops the loop; its text is kept in `refusal` for the warning
            // after the lambda.
            if (!refusalOf(dm, m, &refusal)) return false;
            if (!refusal.isEmpty()) return false;
            // Both the update and its history row must succeed; if either fails, the batch is left
            // uncommitted.
            if (!ExecSQL(dm.SQLGenU,
                    Statement(
                        QStringLiteral(
                            "UPDATE KELAS SET KODERUANG = :Ruang, KODEHR = :Hari, JAM1 = :Jam1,"
                            " JAM2 = :Jam2, EDITUSER = :Pengguna, EDITTGL = :Waktu"
                            " WHERE KODEKLS = :Kls"))
                        .bind(QStringLiteral("Ruang"), m.to.room)
                        .bind(QStringLiteral("Hari"), QString::number(m.to.day))
                        .bind(QStringLiteral("Jam1"), QString::number(m.to.first))
                        .bind(QStringLiteral("Jam2"), QString::number(m.to.last))
                        .bind(QStringLiteral("Pengguna"), dm.session().userCode)
                        .bind(QStringLiteral("Waktu"), now)
                        .bind(QStringLiteral("Kls"), m.code))
                || !writeHistory(dm, m.code, HistoryKind::Change, changesOf(m.from, m.to), batch))
                return false;
            // Only the moved codes are passed to the clash search, which limits it to clashes
            // involving them.
            moved.insert(m.code);
        }
        if (!refuseClashes) return transaction.commit();
        bool ok = false;
        const TermContext &c = dm.context();
        // The search runs inside the same transaction after all updates, so it sees the new
        // placements together.
        const QVector<TermClash> clashes
            = findTermClashesOfKinds(db, c.ThnAjar, c.SmtAjar, hardTermClashKinds(), &moved, &ok);
        if (!ok) return false;
        // Only the first clash is reported, even when several are found.
        if (!clashes.isEmpty()) {
            const TermClash &first = clashes.first();
            refusal = QStringLiteral("Kelas %1 dan %2 bentrok (%3 %4, %5). Keadaan jadwal sudah"
                                     " berubah sejak usulan dibuat. Tidak ada perubahan yang"
                                     " diterapkan; buat usulan baru.")
                          .arg(first.codeA, first.codeB, termClashKindText(first.kind), first.what,
                              first.day);
            return false;
        }
        return transaction.commit();
    }();
    if (!refusal.isEmpty()) {
        db.prompter()->warning(refusal);
    }
    // False covers refusals, query failures and a disallowed change alike; only a refusal has
    // produced a warning here.
    return written;
}

} // namespace

// QHash::insert replaces on a duplicate key, so when a KODEHR repeats, the name from its last row
// wins.
QHash<int, QString> dayNames(const QueryDataSet &days)
{
    QHash<int, QString> names;
    for (int r = 0; r < days.rowCount(); ++r)
        names.insert(days.valueAt(r, QStringLiteral("KODEHR")).toInt(),
            days.valueAt(r, QStringLiteral("NAMAHR")).toString());
    return names;
}

bool isRepairBatch(const QString &batch)
{
    return batch.startsWith(kBatchPrefix);
}

// This pairs each listed class with every other class of the term that shares a student with it,
// counting those students once each per pair. Term values are bound before the IN list is
// appended, and the GROUP BY closes the text.
Statement sharedStudentsStatement(const TermContext &term, const QStringList &codes)
{
    Statement s(QStringLiteral(
        "WITH P AS (SELECT e.STUDENTID, k.KODEKLS FROM KELAS k"
        " INNER JOIN LATIHAN.dbo.SM06_STUDENT_COURSE e"
        " ON e.KODEKLS COLLATE DATABASE_DEFAULT = k.KODEKLS"
        " WHERE k.THNAJAR = :ThnAjar AND k.SMTAJAR = :SmtAjar)"
        " SELECT pa.KODEKLS AS K1, pb.KODEKLS AS K2, COUNT(DISTINCT pa.STUDENTID) AS JML"
        " FROM P pa INNER JOIN P pb ON pb.STUDENTID = pa.STUDENTID AND pb.KODEKLS <> pa.KODEKLS"
        " WHERE pa.KODEKLS IN ("));
    s.bind(QStringLiteral("ThnAjar"), term.ThnAjar);
    s.bind(QStringLiteral("SmtAjar"), term.SmtAjar);
    s.text += s.bindList(QStringLiteral("Kls"), codes)
        + QStringLiteral(") GROUP BY pa.KODEKLS, pb.KODEKLS");
    return s;
}

bool loadProblem(Database &db, const TermContext &term, const QueryDataSet &rooms,
    const QueryDataSet &days, const QueryDataSet &periods, const QSet<QString> &scope,
    const QSet<QString> &pinned, Problem *problem)
{
    *problem = Problem();
    bool ok = false;
    // An empty scope here is the whole term (the caller has already refused
    // a scope that holds no class).
    const QVector<TermClash> clashes = findTermClashesOfKinds(db, term.ThnAjar, term.SmtAjar,
        hardTermClashKinds(), scope.isEmpty() ? nullptr : &scope, &ok);
    if (!ok) return false;
    QHash<QString, QString> descriptions;
    // Each clash is taken from both sides. Descriptions are kept for every side, but a class
    // becomes movable only when it is in scope (or the scope is empty) and not pinned. Example:
    // for a clash A–B with B pinned, A becomes movable with a reason naming B, and B only gets its
    // description.
    for (const TermClash &c : clashes) {
        const QString pair[2][3]
            = { { c.codeA, c.codeB, c.descriptionA }, { c.codeB, c.codeA, c.descriptionB } };
        for (const auto &side : pair) {
            descriptions.insert(side[0], side[2]);
            if ((!scope.isEmpty() && !scope.contains(side[0])) || pinned.contains(side[0]))
                continue;
            problem->movable.insert(side[0]);
            problem->reasons[side[0]] << QStringLiteral("%1 dengan %2 (%3)")
                                             .arg(termClashKindText(c.kind), side[1], c.what);
        }
    }

    // A local dataset, separate from the shared dm queries, that is reopened for each query below.
    QueryDataSet q(&db, QStringLiteral("qryRepair"));
    if (!OpenSQL(q,
            Statement(
                QStringLiteral(
                    "SELECT KODEKLS, KODERUANG, KODEHR, JAM1, JAM2, KODEDSN, KODEDSN2, KODEDSN3,"
                    " KODEDSN4, KODEPST, KODEPSTK, TAHUNMSK, NAMAKELAS, JMLMHS FROM KELAS"
                    " WHERE THNAJAR = :ThnAjar AND SMTAJAR = :SmtAjar"))
                .bind(QStringLiteral("ThnAjar"), term.ThnAjar)
                .bind(QStringLiteral("SmtAjar"), term.SmtAjar)))
        return false;
    // Every class of the term is loaded, not only the movable ones, so the fixed classes still
    // occupy their slots.
    for (int r = 0; r < q.rowCount(); ++r) {
        ClassInfo c;
        c.code = text(q, r, "KODEKLS");
        bool okDay = false, okFirst = false, okLast = false;
        c.at = { text(q, r, "KODERUANG"), number(q, r, "KODEHR", &okDay),
            number(q, r, "JAM1", &okFirst), number(q, r, "JAM2", &okLast) };
        // A class without a day or periods is nowhere yet: it clashes with
        // nothing and nothing is moved around it.
        if (!okDay || !okFirst || !okLast || c.at.first > c.at.last) {
            // The class is dropped from movable even when a clash listed it.
            problem->movable.remove(c.code);
            continue;
        }
        // Up to four lecturer codes are kept; blank slots are skipped.
        for (const char *slot : { "KODEDSN", "KODEDSN2", "KODEDSN3", "KODEDSN4" })
            if (!text(q, r, slot).isEmpty()) c.lecturers << text(q, r, slot);
        // Classes without KODEPST get no group key; the key joins the four columns with '|'.
        if (!text(q, r, "KODEPST").isEmpty())
            c.group = QStringList { text(q, r, "KODEPST"), text(q, r, "KODEPSTK"),
                text(q, r, "TAHUNMSK"), text(q, r, "NAMAKELAS") }
                          .join(QLatin1Char('|'));
        c.participants = text(q, r, "JMLMHS").toInt();
        c.description = descriptions.value(c.code);
        problem->classes.append(c);
    }

    for (int r = 0; r < rooms.rowCount(); ++r) {
        const QVariant active = rooms.valueAt(r, QStringLiteral("AKTIF"));
        // Only an AKTIF value of exactly 0 excludes a room; a null or missing AKTIF counts as
        // active.
        if (active.isValid() && !active.isNull() && active.toInt() == 0) continue;
        const RoomInfo room { text(rooms, r, "KODERUANG"), text(rooms, r, "KODELOKASI"),
            text(rooms, r, "KODEFAK"), rooms.valueAt(r, QStringLiteral("KAPASITAS")).toInt() };
        if (!room.code.isEmpty()) problem->rooms.append(room);
    }
    // allRooms holds every room of the term's room set, inactive ones included, keyed by code; a
    // duplicate code keeps its last row.
    if (!OpenSQL(q,
            Statement(QStringLiteral("SELECT KODERUANG, KODELOKASI, KODEFAK, KAPASITAS FROM RUANGAN"
                                     " WHERE TAHUN = :RoomSet"))
                .bind(QStringLiteral("RoomSet"), term.roomSet())))
        return false;
    for (int r = 0; r < q.rowCount(); ++r)
        problem->allRooms.insert(text(q, r, "KODERUANG"),
            { text(q, r, "KODERUANG"), text(q, r, "KODELOKASI"), text(q, r, "KODEFAK"),
                q.valueAt(r, QStringLiteral("KAPASITAS")).toInt() });
    // Days and periods keep the order of the given datasets.
    for (int r = 0; r < days.rowCount(); ++r)
        problem->days << days.valueAt(r, QStringLiteral("KODEHR")).toInt();
    for (int r = 0; r < periods.rowCount(); ++r)
        problem->periods << periods.valueAt(r, QStringLiteral("JAMKE")).toInt();

    // When nothing is movable, the shared-student query is skipped, which also keeps the IN list
    // from being empty.
    if (problem->movable.isEmpty()) return true;
    // Sorting gives the statement a stable order of bound codes.
    QStringList codes = problem->movable.values();
    codes.sort();
    if (!OpenSQL(q, sharedStudentsStatement(term, codes))) return false;
    for (int r = 0; r < q.rowCount(); ++r) {
        const QString a = text(q, r, "K1"), b = text(q, r, "K2");
        // Both directions come back when both classes may move: keep one.
        if (problem->movable.contains(b) && b < a) continue;
        problem->sharedStudents.append({ a, b, q.valueAt(r, QStringLiteral("JML")).toInt() });
    }
    return true;
}

bool applyMoves(TdmData &dm, const QVector<Move> &moves, QString *batch)
{
    // The name is created before writing, but *batch is set only on success; a null batch pointer
    // is allowed.
    const QString name = kBatchPrefix + QUuid::createUuid().toString(QUuid::Id128);
    if (!writeMoves(dm, moves, name, true)) return false;
    if (batch) *batch = name;
    return true;
}

bool undoRepair(TdmData &dm, const QString &batch)
{
    // Only "UBAH" history rows of this batch are read, ordered by ID so that later changes come
    // after earlier ones.
    QueryDataSet &q = dm.QueryGen2;
    if (!OpenSQL(q,
            Statement(QStringLiteral("SELECT KODEKLS, PERUBAHAN FROM KELASHIST"
                                     " WHERE KELOMPOK = :Kelompok AND JENIS = 'UBAH'"
                                     " ORDER BY ID"))
                .bind(QStringLiteral("Kelompok"), batch)))
        return false;
    // Per class, its changes in the batch oldest first: the oldest "before"
    // of a column is where the class goes back to, the newest "after" where
    // the repair left it.
    QStringList order;
    QHash<QString, QStringList> changes;
    for (int r = 0; r < q.rowCount(); ++r) {
        const QString code = text(q, r, "KODEKLS");
        // `order` keeps each class's first appearance, so undo moves are written in the order the
        // repair touched them.
        if (!changes.contains(code)) order << code;
        changes[code] << q.valueAt(r, QStringLiteral("PERUBAHAN")).toString();
    }
    QVector<Move> moves;
    for (const QString &code : qAsConst(order)) {
        if (!OpenSQL(q,
                Statement(
                    QStringLiteral(
                        "SELECT KODERUANG, KODEHR, JAM1, JAM2 FROM KELAS WHERE KODEKLS = :Kls"))
                    .bind(QStringLiteral("Kls"), code)))
            return false;
        if (q.isEmpty()) {
            dm.database().prompter()->warning(
                QStringLiteral("Kelas %1 sudah dihapus; perbaikan ini tidak dapat dibatalkan.")
                    .arg(code));
            return false;
        }
        Move m;
        m.code = code;
        bool ok = false;
        // The current placement becomes "from", so the recheck in writeMoves compares against what
        // is stored now.
        m.from = { text(q, 0, "KODERUANG"), number(q, 0, "KODEHR", &ok), number(q, 0, "JAM1", &ok),
            number(q, 0, "JAM2", &ok) };
        // `left` starts at the current placement, so columns the batch never changed always match
        // in the check below.
        Placement left = m.from;
        m.to = m.from;
        QSet<QString> seen;
        for (const QString &json : changes.value(code)) {
            // Each PERUBAHAN is read as an array of [column, before, after]; text that does not
            // parse yields an empty array and contributes nothing.
            for (const QJsonValue &row : QJsonDocument::fromJson(json.toUtf8()).array()) {
                const QJsonArray change = row.toArray();
                const QString column = change.at(0).toString();
                const QString before = change.at(1).toString(), after = change.at(2).toString();
                // The first change of a column gives the target "before"; each later one updates
                // the "after" the repair left. Example: day 2→3 and then 3→4 gives to.day 2 and
                // left.day 4.
                const bool first = !seen.contains(column);
                seen.insert(column);
                if (column == QLatin1String("KODERUANG")) {
                    if (first) m.to.room = before;
                    left.room = after;
                } else if (column == QLatin1String("KODEHR")) {
                    if (first) m.to.day = before.toInt();
                    left.day = after.toInt();
                } else if (column == QLatin1String("JAM1")) {
                    if (first) m.to.first = before.toInt();
                    left.first = after.toInt();
                } else if (column == QLatin1String("JAM2")) {
                    if (first) m.to.last = before.toInt();
                    left.last = after.toInt();
                }
            }
        }
        // If the batch's last "after" differs from the stored value, the class was edited since,
        // and the whole undo stops before anything is written.
        if (left != m.from) {
            dm.database().prompter()->warning(
                QStringLiteral("Kelas %1 sudah diubah lagi sejak perbaikan ini; perbaikan tidak"
                               " dapat dibatalkan sebagai satu kesatuan.")
                    .arg(code));
            return false;
        }
        // A class already back at its old place needs no move.
        if (m.to != m.from) moves.append(m);
    }
    // If no class needs to move, the undo succeeds without writing any rows.
    if (moves.isEmpty()) return true;
    // The classes go back to the places they had, clashes included: that is
    // what undoing the repair means.
    return writeMoves(dm, moves, batch + QStringLiteral("-BATAL"), false);
}

} // namespace kidora::repair
