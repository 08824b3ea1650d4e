#include "schedule/RoomTimetable.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/TermContext.h"

namespace kidora {

bool RoomHeader::contains(int row, int column) const
{
    return row >= 1 && row <= periods.size() && column >= 1 && column <= days.size();
}

QString RoomHeader::defaultText(int row, int column) const
{
    if (!contains(row, column) || column > 7) return QString();
    const RoomPeriod &period = periods.at(row - 1);
    return period.jam1 + QStringLiteral(" - ") + period.jam2;
}

bool RoomHeader::isMarked(int row, int column)
{
    return column >= 1 && (row == 7 || row == 14 || (row == 6 && column == 5));
}

const RoomCell *RoomWeek::cellAt(int row, int column) const
{
    for (const RoomCell &cell : cells)
        if (cell.covers(row, column)) return &cell;
    return nullptr;
}

namespace roomtimetable {

namespace {

// The select list and joins of the class statements, up to the room condition.
// extraColumns follow KELAS.JMLMHS: the class code, so that a cell finds its
// class row by KODEKLS, and for the statement over many rooms the room itself.
QString classesHead(const QString &extraColumns)
{
    return QStringLiteral(
               "SELECT KELAS.KODEPST, KELAS.KODEMK, KELAS.KODEDSN, KELAS.KODEHR, KELAS.JAM1, "
               "KELAS.JAM2, KELAS.NAMAKELAS, KELAS.JMLJAM, KELAS.THNKUR, KELAS.TAHUNMSK, "
               "ZOB_FJP.NAMAPST, ZOB_FJP.JENJANG, KELAS.KODEPSTK, ZOB_PST2.NAMAKONS NAMAPSTK, "
               "SM17_COURSE.COURSENAME NAMAMK, CAST(SM17_COURSE.CREDITHOURS AS SMALLINT) SKS, "
               "KELAS.KODEDSN, SM31_TEACHER.TEACHERNAME NAMADSN, KELAS.KODEDSN2, "
               "SM31_TEACHER_2.TEACHERNAME NAMADSN2, KELAS.KODEDSN3, "
               "SM31_TEACHER_3.TEACHERNAME NAMADSN3, KELAS.KODEDSN4, "
               "SM31_TEACHER_4.TEACHERNAME NAMADSN4, HARINAMA.NAMAHR, HARIJAMTDET_1.JAM1 JAM11, "
               "HARIJAMTDET_1.JAM2 JAM12, HARIJAMTDET_2.JAM1 JAM21, HARIJAMTDET_2.JAM2 JAM22, "
               "KELAS.JMLMHS")
        + extraColumns
        + QStringLiteral(
            " FROM KELAS INNER JOIN LATIHAN.dbo.ZOB_FJP ON KELAS.KODEPST = ZOB_FJP.KODEPST "
            "LEFT JOIN LATIHAN.dbo.ZOB_PST2 ON KELAS.KODEPSTK = ZOB_PST2.KODEPST2 "
            "INNER JOIN LATIHAN.dbo.SM17_COURSE ON KELAS.KODEMK = SM17_COURSE.COURSECODE "
            "AND KELAS.THNKUR = SM17_COURSE.THNKUR INNER JOIN LATIHAN.dbo.SM31_TEACHER "
            "ON KELAS.KODEDSN = SM31_TEACHER.TEACHERNUMBER LEFT JOIN LATIHAN.dbo.SM31_TEACHER "
            "AS SM31_TEACHER_2 ON KELAS.KODEDSN2 = SM31_TEACHER_2.TEACHERNUMBER "
            "LEFT JOIN LATIHAN.dbo.SM31_TEACHER AS SM31_TEACHER_3 "
            "ON KELAS.KODEDSN3 = SM31_TEACHER_3.TEACHERNUMBER "
            "LEFT JOIN LATIHAN.dbo.SM31_TEACHER AS SM31_TEACHER_4 "
            "ON KELAS.KODEDSN4 = SM31_TEACHER_4.TEACHERNUMBER INNER JOIN RUANGAN "
            "ON KELAS.KODERUANG = RUANGAN.KODERUANG                   AND RUANGAN.TAHUN = "
            "CASE WHEN KELAS.THNAJAR>='2023/2024' THEN '2023' ELSE '2008' END "
            "INNER JOIN HARINAMA ON KELAS.KODEHR = HARINAMA.KODEHR "
            "INNER JOIN HARIJAMTDET AS HARIJAMTDET_1 ON KELAS.JAM1 = HARIJAMTDET_1.JAMKE "
            "INNER JOIN HARIJAMTDET AS HARIJAMTDET_2 ON KELAS.JAM2 = HARIJAMTDET_2.JAMKE "
            "WHERE KELAS.KODERUANG ");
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
        .bind(QStringLiteral("SmtAjar"), c.SmtAjar);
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
        , jam11(ds.fieldIndex(QStringLiteral("JAM11")))
        , jam22(ds.fieldIndex(QStringLiteral("JAM22")))
        , kodeKls(ds.fieldIndex(QStringLiteral("KODEKLS")))
        , kodeRuang(ds.fieldIndex(QStringLiteral("KODERUANG")))
    { }
    int kodePst, kodeMk, kodeDsn, kodeDsn2, kodeHr, jam1, jam2, jmlJam, namaKelas, jmlMhs, namaPst,
        jenjang, namaMk, sks, namaDsn, namaDsn2, thnKur, tahunMsk, jam11, jam22, kodeKls, kodeRuang;
};

QString textAt(const QueryDataSet &ds, int row, int column)
{
    return column < 0 ? QString() : ds.valueAt(row, column).toString();
}

// The cell text: time, class and size; programme; course; lecturer; second
// lecturer; curriculum and intake year. A line whose name is empty is left out.
QStringList linesOf(const QueryDataSet &ds, int row, const ClassColumns &k)
{
    auto t = [&](int column) { return textAt(ds, row, column); };
    const QString dash = QStringLiteral(" - ");
    const QString comma = QStringLiteral(", ");
    QStringList lines;
    lines.reserve(6);
    lines << t(k.jam11) + dash + t(k.jam22) + comma + t(k.namaKelas) + comma + t(k.jmlMhs);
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
    if (!dayOk || !periodOk || !header.contains(first, day)) return false;
    RoomCell cell;
    cell.row = first;
    cell.column = day;
    cell.span = qBound(
        1, textAt(ds, row, k.jmlJam).trimmed().toInt(), int(header.periods.size()) - first + 1);
    cell.lines = linesOf(ds, row, k);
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

QStringList dayNames(const QueryDataSet &days)
{
    QStringList names;
    const int name = days.fieldIndex(QStringLiteral("NAMAHR"));
    for (int r = 0; r < days.rowCount(); ++r)
        names << textAt(days, r, name);
    return names;
}

QVector<RoomPeriod> periodTimes(const QueryDataSet &periods)
{
    QVector<RoomPeriod> times;
    const int jam1 = periods.fieldIndex(QStringLiteral("JAM1"));
    const int jam2 = periods.fieldIndex(QStringLiteral("JAM2"));
    for (int r = 0; r < periods.rowCount(); ++r)
        times.append({ textAt(periods, r, jam1), textAt(periods, r, jam2) });
    return times;
}

// Room codes as SQL Server compares them: case and trailing blanks do not count.
QString comparable(const QString &code)
{
    int end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    return code.left(end).toUpper();
}

} // namespace

Statement daysStatement()
{
    return Statement(QStringLiteral("SELECT * FROM HARINAMA ORDER BY KODEHR"));
}

Statement periodsStatement()
{
    return Statement(QStringLiteral("SELECT * FROM HARIJAMTDET ORDER BY JAMKE "));
}

Statement roomClassesStatement(const QString &kodeRuang, const TermContext &c)
{
    Statement s(classesHead(QStringLiteral(", KELAS.KODEKLS")) + QStringLiteral("= :KODERUANG"));
    s.bind(QStringLiteral("KODERUANG"), kodeRuang);
    s.append(slotAndTermConditions(c));
    s.text
        += QStringLiteral(" ORDER BY CAST(KELAS.KODEHR AS SMALLINT), CAST(KELAS.JAM1 AS SMALLINT)");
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
    Statement s(classesHead(QStringLiteral(", KELAS.KODEKLS, KELAS.KODERUANG"))
        + QStringLiteral("IN (SELECT DAFTAR.KODERUANG FROM RUANGAN AS DAFTAR "));
    s.append(roomListCondition(group, c, QStringLiteral("DAFTAR.")));
    s.text += QLatin1Char(')');
    s.append(slotAndTermConditions(c));
    s.text += QStringLiteral(" ORDER BY KELAS.KODERUANG, CAST(KELAS.KODEHR AS SMALLINT), "
                             "CAST(KELAS.JAM1 AS SMALLINT)");
    return s;
}

RoomHeader headerFrom(const QueryDataSet &days, const QueryDataSet &periods)
{
    RoomHeader header;
    header.days = dayNames(days);
    header.periods = periodTimes(periods);
    return header;
}

RoomWeek weekFrom(const QueryDataSet &rows, const RoomHeader &header, const QString &kodeRuang)
{
    RoomWeek week;
    week.kodeRuang = kodeRuang;
    if (kodeRuang.isEmpty()) return week;
    const ClassColumns columns(rows);
    for (int r = 0; r < rows.rowCount(); ++r)
        addRow(week, header, rows, r, columns);
    return week;
}

QHash<QString, RoomWeek> weeksFrom(
    const QueryDataSet &rows, const RoomHeader &header, const QVector<RoomListEntry> &rooms)
{
    const ClassColumns columns(rows);
    QHash<QString, QVector<int>> byRoom, byComparable;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString room = textAt(rows, r, columns.kodeRuang);
        byRoom[room].append(r);
        byComparable[comparable(room)].append(r);
    }
    QHash<QString, RoomWeek> weeks;
    for (const RoomListEntry &entry : rooms) {
        if (weeks.contains(entry.kodeRuang)) continue;
        RoomWeek &week = weeks[entry.kodeRuang];
        week.kodeRuang = entry.kodeRuang;
        if (entry.kodeRuang.isEmpty()) continue;
        // The exact code first; a server that matched the room regardless of
        // case or trailing blanks returned the rows under the class's spelling.
        auto found = byRoom.constFind(entry.kodeRuang);
        const QVector<int> &mine
            = found != byRoom.constEnd() ? *found : byComparable.value(comparable(entry.kodeRuang));
        for (int r : mine)
            addRow(week, header, rows, r, columns);
    }
    return weeks;
}

QString roomKey(const QString &kodeFak, const QString &kodeRuang)
{
    QString key = kodeFak + QLatin1Char('_') + kodeRuang.trimmed();
    key.replace(QStringLiteral("  "), QStringLiteral(" "));
    for (QChar c : { QLatin1Char(' '), QLatin1Char('.'), QLatin1Char('-') })
        key.replace(c, QLatin1Char('_'));
    return key;
}

int subPageOf(int ordinal)
{
    return ordinal < 1 ? 1 : (ordinal - 1) / kRoomsPerSubPage + 1;
}

int positionOnSubPage(int ordinal)
{
    return ordinal < 1 ? 1 : (ordinal - 1) % kRoomsPerSubPage + 1;
}

QString subPageCaption(int subPage)
{
    return QStringLiteral("%1-%2")
        .arg((subPage - 1) * kRoomsPerSubPage + 1)
        .arg(subPage * kRoomsPerSubPage);
}

QString boxCaption(int ordinal, const QString &kodeRuang)
{
    return QString::number(ordinal) + QStringLiteral(". Ruang ") + kodeRuang;
}

QString refreshStatus(const QString &kodeRuang)
{
    return QStringLiteral("Refreshing ") + kodeRuang + QStringLiteral("...")
        + QString(30, QLatin1Char(' '));
}

bool isPeriodText(const QString &text)
{
    return text.size() == 13;
}

bool loadHeader(TdmData &dm, RoomHeader *header)
{
    // One scratch set serves both statements, so the days are taken over
    // before the periods replace them.
    if (!OpenSQL(dm.QueryGen, daysStatement())) return false;
    RoomHeader h;
    h.days = dayNames(dm.QueryGen);
    if (!OpenSQL(dm.QueryGen, periodsStatement())) return false;
    h.periods = periodTimes(dm.QueryGen);
    *header = h;
    return true;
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
