#include "schedule/RoomTimetable.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/TermContext.h"

#include <algorithm>
#include <numeric>

namespace kidora {

namespace roomtimetable {

namespace {

// The select list and joins of the class statements, up to the room condition.
// extraColumns follow KELAS.JMLMHS: the class code, so that a cell finds its
// class row by KODEKLS, and for the statement over many rooms the room itself.
// Only the texts a cell shows are joined; the day and period times come from
// the header, read once, rather than from three joins on every row.
QString classesHead(const QString &extraColumns)
{
    return QStringLiteral(
               "SELECT KELAS.KODEPST, KELAS.KODEMK, KELAS.KODEDSN, KELAS.KODEHR, KELAS.JAM1, "
               "KELAS.JAM2, KELAS.NAMAKELAS, KELAS.JMLJAM, KELAS.THNKUR, KELAS.TAHUNMSK, "
               "ZOB_FJP.NAMAPST, ZOB_FJP.JENJANG, SM17_COURSE.COURSENAME NAMAMK, "
               "CAST(SM17_COURSE.CREDITHOURS AS SMALLINT) SKS, SM31_TEACHER.TEACHERNAME NAMADSN, "
               "KELAS.KODEDSN2, SM31_TEACHER_2.TEACHERNAME NAMADSN2, KELAS.JMLMHS")
        + extraColumns
        + QStringLiteral(" FROM KELAS INNER JOIN LATIHAN.dbo.ZOB_FJP ON KELAS.KODEPST = "
                         "ZOB_FJP.KODEPST COLLATE DATABASE_DEFAULT "
                         "INNER JOIN LATIHAN.dbo.SM17_COURSE ON KELAS.KODEMK = "
                         "SM17_COURSE.COURSECODE COLLATE DATABASE_DEFAULT "
                         "AND KELAS.THNKUR = SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT INNER "
                         "JOIN LATIHAN.dbo.SM31_TEACHER "
                         "ON KELAS.KODEDSN = SM31_TEACHER.TEACHERNUMBER COLLATE DATABASE_DEFAULT "
                         "LEFT JOIN LATIHAN.dbo.SM31_TEACHER "
                         "AS SM31_TEACHER_2 ON KELAS.KODEDSN2 = SM31_TEACHER_2.TEACHERNUMBER "
                         "COLLATE DATABASE_DEFAULT "
                         "INNER JOIN RUANGAN ON KELAS.KODERUANG = RUANGAN.KODERUANG "
                         "AND RUANGAN.TAHUN = :RoomSet WHERE KELAS.KODERUANG ");
}

// Day, periods and term: a class without them has no place in the grid.
Statement slotAndTermConditions(const TermContext &c)
{
    return Statement(QStringLiteral(" AND KELAS.KODEHR <>'' AND NOT KELAS.KODEHR IS NULL ")
        + QStringLiteral(" AND KELAS.JAM1 <>'' AND KELAS.JAM2 <>'' AND NOT KELAS.JAM1 IS "
                         "NULL AND NOT KELAS.JAM2 IS NULL ")
        + QStringLiteral(" AND KELAS.THNAJAR = :ThnAjar")
        + QStringLiteral(" AND KELAS.SMTAJAR = :SmtAjar"))
        .bind(QStringLiteral("ThnAjar"), c.ThnAjar)
        .bind(QStringLiteral("SmtAjar"), c.SmtAjar)
        // The room list of the term's year: one value, as every class is of that term.
        .bind(QStringLiteral("RoomSet"), roomSetFor(c.ThnAjar));
}

// The room list's condition: the user's faculty or shared with every faculty.
// Empty for the whole institution. qualifier prefixes the column names.
Statement roomListCondition(const QString &group, const TermContext &c, const QString &qualifier)
{
    Statement clause = FilterFakPst(
        QStringLiteral("W"), qualifier + QStringLiteral("KODEFAK"), QString(), group, c);
    if (!clause.text.isEmpty())
        clause.text += QStringLiteral("OR ") + qualifier + QStringLiteral("SEMUAFAK = 1 ");
    return clause;
}

// Column positions of a class statement's result, looked up once per data set.
struct ClassColumns
{
    explicit ClassColumns(const QueryDataSet &ds)
        : kodePst(ds.fieldIndex(QStringLiteral("KODEPST")))
        , kodeMk(ds.fieldIndex(QStringLiteral("KODEMK")))
        , kodeDsn(ds.fieldIndex(QStringLiteral("KODEDSN")))
        , kodeDsn2(ds.fieldIndex(QStringLiteral("KODEDSN2")))
        , kodeHr(ds.fieldIndex(QStringLiteral("KODEHR")))
        , jam1(ds.fieldIndex(QStringLiteral("JAM1")))
        , jam2(ds.fieldIndex(QStringLiteral("JAM2")))
        , jmlJam(ds.fieldIndex(QStringLiteral("JMLJAM")))
        , namaKelas(ds.fieldIndex(QStringLiteral("NAMAKELAS")))
        , jmlMhs(ds.fieldIndex(QStringLiteral("JMLMHS")))
        , namaPst(ds.fieldIndex(QStringLiteral("NAMAPST")))
        , jenjang(ds.fieldIndex(QStringLiteral("JENJANG")))
        , namaMk(ds.fieldIndex(QStringLiteral("NAMAMK")))
        , sks(ds.fieldIndex(QStringLiteral("SKS")))
        , namaDsn(ds.fieldIndex(QStringLiteral("NAMADSN")))
        , namaDsn2(ds.fieldIndex(QStringLiteral("NAMADSN2")))
        , thnKur(ds.fieldIndex(QStringLiteral("THNKUR")))
        , tahunMsk(ds.fieldIndex(QStringLiteral("TAHUNMSK")))
        , kodeKls(ds.fieldIndex(QStringLiteral("KODEKLS")))
        , kodeRuang(ds.fieldIndex(QStringLiteral("KODERUANG")))
    { }
    int kodePst, kodeMk, kodeDsn, kodeDsn2, kodeHr, jam1, jam2, jmlJam, namaKelas, jmlMhs, namaPst,
        jenjang, namaMk, sks, namaDsn, namaDsn2, thnKur, tahunMsk, kodeKls, kodeRuang;
};

QString textAt(const QueryDataSet &ds, int row, int column)
{
    return column < 0 ? QString() : ds.valueAt(row, column).toString();
}

// The cell text: time, class and size; programme; course; lecturer; second
// lecturer; curriculum and intake year. A line whose name is empty is left out.
QStringList linesOf(const QueryDataSet &ds, int row, const ClassColumns &k, const QString &start,
    const QString &end)
{
    auto t = [&](int column) { return textAt(ds, row, column); };
    const QString dash = QStringLiteral(" - ");
    const QString comma = QStringLiteral(", ");
    QStringList lines;
    lines.reserve(6);
    lines << start + dash + end + comma + t(k.namaKelas) + comma + t(k.jmlMhs);
    const QString namaPst = t(k.namaPst);
    if (!namaPst.isEmpty()) lines << t(k.kodePst) + dash + namaPst + dash + t(k.jenjang);
    const QString namaMk = t(k.namaMk);
    if (!namaMk.isEmpty()) lines << t(k.kodeMk) + dash + namaMk + dash + t(k.sks);
    const QString namaDsn = t(k.namaDsn);
    if (!namaDsn.isEmpty()) lines << t(k.kodeDsn) + dash + namaDsn;
    const QString namaDsn2 = t(k.namaDsn2);
    if (!namaDsn2.isEmpty()) lines << t(k.kodeDsn2) + dash + namaDsn2;
    lines << QStringLiteral("Kurikulum : ") + t(k.thnKur) + QStringLiteral(" ; Angkatan : ")
            + t(k.tahunMsk);
    return lines;
}

bool addRow(RoomWeek &week, const RoomHeader &header, const QueryDataSet &ds, int row,
    const ClassColumns &k)
{
    const QString kodeHr = textAt(ds, row, k.kodeHr);
    const QString jam1 = textAt(ds, row, k.jam1);
    bool dayOk = false, periodOk = false;
    const int day = kodeHr.trimmed().toInt(&dayOk);
    const int first = jam1.trimmed().toInt(&periodOk);
    if (!dayOk || !periodOk || !header.contains(first, day) || !header.hasDay(kodeHr)) return false;
    // A class whose periods are not in the period list has no times to show.
    const RoomPeriod *start = header.period(first);
    const RoomPeriod *end = header.period(textAt(ds, row, k.jam2).trimmed().toInt());
    if (!start || !end) return false;
    RoomCell cell;
    cell.row = first;
    cell.column = day;
    cell.span = qBound(
        1, textAt(ds, row, k.jmlJam).trimmed().toInt(), int(header.periods.size()) - first + 1);
    cell.lines = linesOf(ds, row, k, start->jam1, end->jam2);
    const QChar semicolon(QLatin1Char(';'));
    cell.key = textAt(ds, row, k.kodePst) + semicolon + textAt(ds, row, k.kodeMk) + semicolon
        + textAt(ds, row, k.kodeDsn) + semicolon + week.kodeRuang + semicolon + kodeHr + semicolon
        + jam1 + semicolon + textAt(ds, row, k.jam2);
    cell.kodeKls = textAt(ds, row, k.kodeKls);
    cell.red = RoomHeader::isMarked(first, day);

    // Cells may not overlap: a class starting on the same cell, or below it
    // within the new span, gives way; one that started above is cut short so
    // that the clash stays visible.
    for (int i = week.cells.size() - 1; i >= 0; --i) {
        RoomCell &other = week.cells[i];
        if (other.column != day) continue;
        if (other.row >= first && other.row < first + cell.span)
            week.cells.remove(i);
        else if (other.row < first && other.row + other.span > first)
            other.span = first - other.row;
    }
    week.cells.append(cell);
    return true;
}

// A room's rows by day, then first period, then class code (the later code
// takes a cell that two classes start on), as the cells are laid out.
void putInTimetableOrder(const QueryDataSet &rows, const ClassColumns &k, QVector<int> *order)
{
    struct Place
    {
        int day, first, row;
    };
    QVector<Place> places;
    places.reserve(order->size());
    for (int r : qAsConst(*order))
        places.append({ textAt(rows, r, k.kodeHr).trimmed().toInt(),
            textAt(rows, r, k.jam1).trimmed().toInt(), r });
    std::sort(places.begin(), places.end(), [&](const Place &a, const Place &b) {
        if (a.day != b.day) return a.day < b.day;
        if (a.first != b.first) return a.first < b.first;
        return textAt(rows, a.row, k.kodeKls) < textAt(rows, b.row, k.kodeKls);
    });
    for (int i = 0; i < places.size(); ++i)
        (*order)[i] = places.at(i).row;
}

QString comparable(const QString &code)
{
    int end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    return code.left(end).toUpper();
}

} // namespace

Statement roomClassesStatement(const QString &kodeRuang, const TermContext &c)
{
    Statement s(classesHead(QStringLiteral(", KELAS.KODEKLS")) + QStringLiteral("= :KODERUANG"));
    s.bind(QStringLiteral("KODERUANG"), kodeRuang);
    s.append(slotAndTermConditions(c));
    s.text += QStringLiteral(
        " ORDER BY TRY_CAST(KELAS.KODEHR AS SMALLINT), TRY_CAST(KELAS.JAM1 AS SMALLINT)");
    return s;
}

Statement roomListStatement(const QString &group, const TermContext &c)
{
    Statement s(QStringLiteral("SELECT KODEFAK, KODERUANG FROM RUANGAN "));
    s.append(roomListCondition(group, c, QString()));
    s.text += QStringLiteral("ORDER BY KODELOKASI, LANTAI, KODERUANG");
    return s;
}

Statement listedRoomsClassesStatement(const QString &group, const TermContext &c)
{
    const Statement listed = roomListCondition(group, c, QStringLiteral("DAFTAR."));
    // Every room is listed for the whole institution, which the join with the
    // year's room list already requires of each class.
    Statement s(classesHead(QStringLiteral(", KELAS.KODEKLS, KELAS.KODERUANG"))
        + (listed.text.isEmpty()
                ? QStringLiteral("IS NOT NULL")
                : QStringLiteral("IN (SELECT DAFTAR.KODERUANG FROM RUANGAN AS DAFTAR ")));
    if (!listed.text.isEmpty()) {
        s.append(listed);
        s.text += QLatin1Char(')');
    }
    // No order: the rows are dealt out to the rooms and put in day and period
    // order there, so the server does not sort the whole term.
    s.append(slotAndTermConditions(c));
    return s;
}

RoomWeek weekFrom(const QueryDataSet &rows, const RoomHeader &header, const QString &kodeRuang)
{
    RoomWeek week;
    week.kodeRuang = kodeRuang;
    if (kodeRuang.isEmpty()) return week;
    const ClassColumns columns(rows);
    QVector<int> all(rows.rowCount());
    std::iota(all.begin(), all.end(), 0);
    putInTimetableOrder(rows, columns, &all);
    for (int r : all)
        addRow(week, header, rows, r, columns);
    return week;
}

QHash<QString, RoomWeek> weeksFrom(
    const QueryDataSet &rows, const RoomHeader &header, const QVector<RoomListEntry> &rooms)
{
    const ClassColumns columns(rows);
    QHash<QString, QVector<int>> byRoom;
    for (int r = 0; r < rows.rowCount(); ++r)
        byRoom[textAt(rows, r, columns.kodeRuang)].append(r);
    // Built on the first room whose exact code has no rows.
    QHash<QString, QVector<int>> byComparable;
    QHash<QString, RoomWeek> weeks;
    for (const RoomListEntry &entry : rooms) {
        if (weeks.contains(entry.kodeRuang)) continue;
        RoomWeek &week = weeks[entry.kodeRuang];
        week.kodeRuang = entry.kodeRuang;
        if (entry.kodeRuang.isEmpty()) continue;
        // The exact code first; a server that matched the room regardless of
        // case or trailing blanks returned the rows under the class's spelling.
        QVector<int> mine = byRoom.value(entry.kodeRuang);
        if (mine.isEmpty()) {
            if (byComparable.isEmpty())
                for (auto it = byRoom.cbegin(); it != byRoom.cend(); ++it)
                    byComparable[comparable(it.key())] += it.value();
            mine = byComparable.value(comparable(entry.kodeRuang));
        }
        putInTimetableOrder(rows, columns, &mine);
        for (int r : mine)
            addRow(week, header, rows, r, columns);
    }
    return weeks;
}

bool loadRoom(TdmData &dm, const RoomHeader &header, const QString &kodeRuang, RoomWeek *week)
{
    *week = RoomWeek();
    week->kodeRuang = kodeRuang;
    if (kodeRuang.isEmpty()) return true;
    if (!OpenSQL(dm.QueryR, roomClassesStatement(kodeRuang, dm.context()))) return false;
    *week = weekFrom(dm.QueryR, header, kodeRuang);
    return true;
}

bool loadRoomList(TdmData &dm, const QString &group, QVector<RoomListEntry> *rooms)
{
    rooms->clear();
    if (!OpenSQL(dm.QueryGen2, roomListStatement(group, dm.context()))) return false;
    const int fak = dm.QueryGen2.fieldIndex(QStringLiteral("KODEFAK"));
    const int ruang = dm.QueryGen2.fieldIndex(QStringLiteral("KODERUANG"));
    rooms->reserve(dm.QueryGen2.rowCount());
    for (int r = 0; r < dm.QueryGen2.rowCount(); ++r)
        rooms->append({ textAt(dm.QueryGen2, r, fak), textAt(dm.QueryGen2, r, ruang) });
    return true;
}

bool loadListedRooms(TdmData &dm, const QString &group, const RoomHeader &header,
    const QVector<RoomListEntry> &rooms, QHash<QString, RoomWeek> *weeks)
{
    weeks->clear();
    if (!OpenSQL(dm.QueryR, listedRoomsClassesStatement(group, dm.context()))) return false;
    *weeks = weeksFrom(dm.QueryR, header, rooms);
    // Several thousand rows are not kept once they are dealt out.
    dm.QueryR.close();
    return true;
}

bool locateClass(QueryDataSet &qryKelas, const QString &kodeKls, const QString &gridKey)
{
    if (!kodeKls.isEmpty() && qryKelas.locate(QStringLiteral("KODEKLS"), kodeKls)) return true;
    return !gridKey.isEmpty() && qryKelas.locate(QStringLiteral("GRDKEY"), gridKey);
}

} // namespace roomtimetable

} // namespace kidora
