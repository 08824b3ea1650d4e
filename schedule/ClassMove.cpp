/*
 * Decides whether a stored class may be dragged to another room, day or start period, and carries
 * out the move. A move is modelled as the class's stored row with the target's room, day and
 * periods set (movedRow); targetRefusal rejects it from the header and lookup lists alone, shade
 * adds the database conflict check for hovering, and store writes it by editing and posting the
 * row in qryKelas. Every step finds the class by KODEKLS in qryKelas, so a class outside the
 * user's loaded list can neither be shaded nor moved. The lookup lists for days and rooms are
 * opened on demand.
 */
#include "schedule/ClassMove.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassEditRule.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "schedule/RoomTimetable.h"
#include "schedule/SlotBusy.h"

namespace kidora {

namespace {

// Reads the row by position rather than by moving the data set's cursor, so looking at a class
// does not change the current row; null values become "".
ClassRow rowAt(const QueryDataSet &ds, int row)
{
    ClassRow values;
    const QStringList fields = ds.fieldNames();
    for (int c = 0; c < fields.size(); ++c) {
        const QVariant v = ds.valueAt(row, c);
        values.set(fields.at(c), v.isNull() ? QString() : v.toString());
    }
    return values;
}

// A lookup list the check needs, read when it is not open yet. False when
// it cannot be read (reported by the read): the target is then refused.
bool ensureOpen(QueryDataSet &list)
{
    // An already open list is used as it is, without rereading.
    return list.isOpen() || OpenList(list);
}

} // namespace

ClassMove::ClassMove(TdmData &dm, TdmLookUp &lookup)
    : dm_(dm)
    , lookup_(lookup)
{ }

QString ClassMove::notListedText(const QString &kodeKls)
{
    return QStringLiteral("Kelas %1 tidak ada di daftar kelas Anda (Tahun-Smt, Kurikulum dan "
                          "lingkup yang dipilih); kelas itu tidak dapat dipindah di sini.")
        .arg(kodeKls);
}

QString ClassMove::pendingEditText()
{
    return QStringLiteral("Simpan atau batalkan dulu kelas yang sedang diubah.");
}

QString ClassMove::freeText(const QString &kodeRuang, const QString &day, int first, int last)
{
    return QStringLiteral("Bebas: ruang %1, %2 jam %3-%4").arg(kodeRuang, day).arg(first).arg(last);
}

int ClassMove::rowOf(const QString &kodeKls) const
{
    // -1 for an empty code or a closed class list, so callers treat both as "not listed".
    if (kodeKls.isEmpty() || !dm_.qryKelas.isOpen()) return -1;
    return dm_.qryKelas.findRow({ QStringLiteral("KODEKLS") }, { kodeKls });
}

QString ClassMove::dayName(int day, const RoomHeader &header) const
{
    // Without day codes the day number is a 1-based position: day 3 names days[2]. With codes the
    // position is that of the code: codes "1","2","5" and day 5 give days[2]. A day not found
    // gives index -1, and the number itself, such as "4", is shown.
    const int at
        = header.dayCodes.isEmpty() ? day - 1 : int(header.dayCodes.indexOf(QString::number(day)));
    return header.days.value(at, QString::number(day));
}

QString ClassMove::dragRefusal(const QString &kodeKls) const
{
    if (!dm_.classEditAllowed()) return classChangeRefusal(dm_);
    if (dm_.qryKelas.isEditing()) return pendingEditText();
    if (rowOf(kodeKls) < 0) return notListedText(kodeKls);
    return QString();
}

bool ClassMove::movedRow(const QString &kodeKls, const MoveTarget &target, ClassRow *row) const
{
    const int r = rowOf(kodeKls);
    if (r < 0) return false;
    *row = rowAt(dm_.qryKelas, r);
    // The end period follows the class's hours, as the store settles it.
    int length = row->value(QStringLiteral("JMLJAM")).trimmed().toInt();
    // A missing or non-numeric JMLJAM reads as 0 and falls back to the stored row's own length,
    // never below 1.
    if (length < 1) length = qMax(1, lengthOf(*row));
    row->set(QStringLiteral("KODERUANG"), target.kodeRuang);
    row->set(QStringLiteral("KODEHR"), QString::number(target.day));
    row->set(QStringLiteral("JAM1"), QString::number(target.firstPeriod));
    // Start 3 with a length of 2 gives JAM2 = 4.
    row->set(QStringLiteral("JAM2"), QString::number(target.firstPeriod + length - 1));
    return true;
}

MoveTarget ClassMove::currentPlace(const QString &kodeKls) const
{
    MoveTarget place;
    const int r = rowOf(kodeKls);
    // A class not listed gets the default place: empty room, day 0, period 0.
    if (r < 0) return place;
    const QueryDataSet &ds = dm_.qryKelas;
    place.kodeRuang = ds.valueAt(r, QStringLiteral("KODERUANG")).toString().trimmed();
    place.day = ds.valueAt(r, QStringLiteral("KODEHR")).toString().trimmed().toInt();
    place.firstPeriod = ds.valueAt(r, QStringLiteral("JAM1")).toString().trimmed().toInt();
    return place;
}

QString ClassMove::targetRefusal(const ClassRow &moved, const RoomHeader &header) const
{
    int first = 0, last = 0;
    periodsOf(moved, &first, &last);
    const int day = moved[QStringLiteral("KODEHR")].toInt();
    const QString kodeHr = QString::number(day);
    // Without day codes the day must lie within 1..number of header days; with codes it must be
    // one of them.
    const bool dayInHeader = header.dayCodes.isEmpty() ? day >= 1 && day <= header.days.size()
                                                       : header.dayCodes.contains(kodeHr);
    // A start before period 1 or past the header's last period is outside the schedule.
    if (!dayInHeader || first < 1 || first > header.periods.size())
        return QStringLiteral("Di luar jadwal: tidak ada hari %1 jam %2.").arg(kodeHr).arg(first);
    // A header of 10 periods refuses a class from period 9 to 11, since it runs past period 10.
    if (last > header.periods.size())
        return QStringLiteral("Jam %1-%2 melewati jam terakhir hari itu (jam %3).")
            .arg(first)
            .arg(last)
            .arg(header.periods.size());

    const QString name = dayName(day, header);
    if (!ensureOpen(lookup_.qryHariNama))
        return QStringLiteral("Daftar hari tidak dapat dibaca; kelas tidak dipindah.");
    // A day missing from the user's day list is treated as blocked for that user.
    if (lookup_.qryHariNama.findRow({ QStringLiteral("KODEHR") }, { kodeHr }) < 0)
        return QStringLiteral("Hari %1 diblokir untuk Anda.").arg(name);

    // The room is checked only when it changes: a class may stay in the room
    // it has, as the form lets it.
    const QString room = moved[QStringLiteral("KODERUANG")].trimmed();
    const int r = rowOf(moved[QStringLiteral("KODEKLS")]);
    const QString storedRoom
        = r < 0 ? QString() : dm_.qryKelas.valueAt(r, QStringLiteral("KODERUANG")).toString();
    // When the room is unchanged neither the room list nor the capacity is checked, so a class
    // already over a room's size may still move within that room.
    if (room == storedRoom.trimmed()) return QString();
    if (!ensureOpen(lookup_.qryRuang))
        return QStringLiteral("Daftar ruang tidak dapat dibaca; kelas tidak dipindah.");
    const int at = lookup_.qryRuang.findRow({ QStringLiteral("KODERUANG") }, { room });
    if (at < 0) return QStringLiteral("Ruang %1 tidak ada di daftar ruang Anda.").arg(room);
    // A missing KAPASITAS or JMLMHS reads as 0; a room of 30 seats refuses a class of 35.
    const int capacity = lookup_.qryRuang.valueAt(at, QStringLiteral("KAPASITAS")).toInt();
    const int participants = moved[QStringLiteral("JMLMHS")].trimmed().toInt();
    if (capacity < participants)
        return QStringLiteral("Ruang %1 hanya untuk %2 mahasiswa; kelas ini %3 mahasiswa.")
            .arg(room)
            .arg(capacity)
            .arg(participants);
    return QString();
}

TargetShade ClassMove::shade(
    const QString &kodeKls, const MoveTarget &target, const RoomHeader &header)
{
    // The shade stays Refused, with its text as the reason, for an unlisted class or a target
    // refused without the database.
    TargetShade shade;
    ClassRow moved;
    if (!movedRow(kodeKls, target, &moved)) {
        shade.text = notListedText(kodeKls);
        return shade;
    }
    periodsOf(moved, &shade.firstPeriod, &shade.lastPeriod);
    shade.text = targetRefusal(moved, header);
    if (!shade.text.isEmpty()) return shade;
    bool ok = false;
    // One conflict statement for the moved row; its periods were already checked against the
    // header above.
    shade.conflicts = findClassConflicts(dm_.database(), dm_.context(), moved, &ok);
    // A failed statement is shown as Failed, not as free, so an unchecked target is never offered
    // as open.
    if (!ok) {
        shade.kind = TargetShade::Kind::Failed;
        shade.text = QStringLiteral("Bentrok tidak dapat diperiksa.");
    } else if (shade.conflicts.isEmpty()) {
        shade.kind = TargetShade::Kind::Free;
        shade.text = freeText(
            target.kodeRuang, dayName(target.day, header), shade.firstPeriod, shade.lastPeriod);
    } else {
        shade.kind = TargetShade::Kind::Clash;
        QStringList lines;
        for (const ClassConflict &c : qAsConst(shade.conflicts))
            lines << c.text;
        shade.text = QStringLiteral("Bentrok: ") + lines.join(QStringLiteral("; "));
    }
    return shade;
}

bool ClassMove::store(const QString &kodeKls, const MoveTarget &target, const RoomHeader &header)
{
    Prompter &prompter = *dm_.database().prompter();
    // The edit rule tells its own refusal.
    if (!classChangeAllowed(dm_)) return false;
    const QString refusal = dragRefusal(kodeKls);
    if (!refusal.isEmpty()) {
        prompter.warning(refusal);
        return false;
    }
    ClassRow moved;
    // dragRefusal has just proved the class is listed, so this cannot fail here.
    movedRow(kodeKls, target, &moved);
    const QString refused = targetRefusal(moved, header);
    if (!refused.isEmpty()) {
        prompter.warning(refused);
        return false;
    }
    // Dropping a class on its own place succeeds without editing or posting the row.
    if (target == currentPlace(kodeKls)) return true; // dropped where it stands

    QueryDataSet &kelas = dm_.qryKelas;
    // Editing and posting qryKelas runs the handlers bound to that data set, the same path a
    // change typed in the form takes.
    if (!kelas.moveTo(rowOf(kodeKls)) || !kelas.edit()) return false;
    for (const QString &column : { QStringLiteral("KODERUANG"), QStringLiteral("KODEHR"),
             QStringLiteral("JAM1"), QStringLiteral("JAM2") })
        kelas.setValue(column, moved[column]);
    // A refused post is cancelled, so the edit buffer is dropped and the row keeps its stored
    // room, day and periods.
    if (kelas.post()) return true;
    kelas.cancel();
    return false;
}

} // namespace kidora
