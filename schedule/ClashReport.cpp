/*
 * Writes the text shown when a class clashes with one already stored. The text is a headline
 * naming the clash categories, then a block for the class being made, then a block for an existing
 * class that FindClashingClass looks up. Each block turns codes into names through the lookup_
 * tables. An "-> " prefix marks the lines that hold the shared room, lecturer or student group,
 * along with day and periods. FindClashingClass reuses dm_.QueryGen, so whatever that query held
 * before is replaced.
 */
#include "schedule/ClashReport.h"

#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"

namespace kidora {

namespace {
// Every report line is joined with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// Numbers the block's lines from 1; markedFor compares against these values only.
enum Line {
    Kurikulum = 1,
    ProgramStudi,
    Konsentrasi,
    MataKuliah,
    Angkatan,
    Dosen,
    Dosen2,
    Kelas,
    Ruang,
    Hari,
    Jam
};

// Day and periods are marked for every category, since any clash shares them. A group clash marks
// the four columns that identify a student group. Kurikulum and Mata Kuliah are never marked.
bool markedFor(ClashCategory category, int line)
{
    if (line == Hari || line == Jam) return true;
    switch (category) {
    case ClashCategory::Room:
        return line == Ruang;
    case ClashCategory::Lecturer:
        return line == Dosen;
    case ClashCategory::Lecturer2:
        return line == Dosen2;
    case ClashCategory::Group:
        return line == ProgramStudi || line == Konsentrasi || line == Angkatan || line == Kelas;
    }
    return false;
}

// The CR LF comes first, so each block's first line starts below its heading.
QString detailLine(bool marked, const QString &label, const QString &value)
{
    return kCrLf + (marked ? QStringLiteral("-> ") : QStringLiteral("     ")) + label + value;
}
} // namespace

// Packs the flags into bits: room 8, lecturer 4, lecturer2 2, group 1. For example, room plus
// group gives 9 and "RUANGAN DAN MAHASISWA". All fifteen non-zero keys have a text, so only "no
// flag set" reaches the empty default.
QString clashCategoryText(const ClashFlags &f)
{
    const int key
        = (f.room ? 8 : 0) | (f.lecturer ? 4 : 0) | (f.lecturer2 ? 2 : 0) | (f.group ? 1 : 0);
    switch (key) {
    case 8:
        return QStringLiteral("RUANGAN");
    case 4:
        return QStringLiteral("DOSEN");
    case 2:
        return QStringLiteral("DOSEN 2");
    case 1:
        return QStringLiteral("MAHASISWA");
    case 12:
        return QStringLiteral("RUANGAN DAN DOSEN");
    case 10:
        return QStringLiteral("RUANGAN DAN DOSEN 2");
    case 9:
        return QStringLiteral("RUANGAN DAN MAHASISWA");
    case 5:
        return QStringLiteral("DOSEN DAN MAHASISWA");
    case 3:
        return QStringLiteral("DOSEN 2 DAN MAHASISWA");
    case 6:
        return QStringLiteral("DOSEN/DOSEN 2");
    case 13:
        return QStringLiteral("RUANGAN, DOSEN DAN MAHASISWA");
    case 14:
        return QStringLiteral("RUANGAN, DOSEN DAN DOSEN 2");
    case 11:
        return QStringLiteral("RUANGAN, DOSEN 2 DAN MAHASISWA");
    case 7:
        return QStringLiteral("DOSEN, DOSEN 2 DAN MAHASISWA");
    case 15:
        return QStringLiteral("RUANGAN, DOSEN/DOSEN 2 DAN MAHASISWA");
    default:
        return QString();
    }
}

// Picks one category by priority: room, then lecturer, then lecturer2, then group. No flag at all
// also gives Group. That category decides which existing class is searched for and which lines are
// marked.
ClashCategory leadingCategory(const ClashFlags &f)
{
    if (f.room) return ClashCategory::Room;
    if (f.lecturer) return ClashCategory::Lecturer;
    if (f.lecturer2) return ClashCategory::Lecturer2;
    return ClashCategory::Group;
}

// storing is null for the class being made. It is set when row is the existing class, and it then
// points at the new class.
QString ClashReport::block(const ClassRow &row, ClashCategory category, const ClassRow *storing)
{
    auto find
        = [](const QueryDataSet &list, const QString &key, const QString &value,
              const QString &display) { return TdmLookUp::display(list, key, value, display); };
    // For example, in a Lecturer clash where the new class's KODEDSN 1001 is the existing class's
    // KODEDSN2, the mark moves to the Dosen 2 line. A lecturer matched in slot 3 or 4 keeps the
    // default marks.
    bool markDosen = markedFor(category, Dosen);
    bool markDosen2 = markedFor(category, Dosen2);
    if (storing) {
        // On the stored class the mark sits on the line that holds the shared lecturer.
        if (category == ClashCategory::Lecturer && storing->value("KODEDSN") == row["KODEDSN2"]) {
            markDosen = false;
            markDosen2 = true;
        } else if (category == ClashCategory::Lecturer2
            && storing->value("KODEDSN2") == row["KODEDSN"]) {
            markDosen = true;
            markDosen2 = false;
        }
    }
    const QueryDataSet &rooms = lookup_.qryRuang;
    const QString room = row["KODERUANG"];
    // Shown as "code - name ; location ; Lt. floor", each part looked up by the room code.
    const QString ruang = room + QStringLiteral(" - ")
        + find(rooms, QStringLiteral("KODERUANG"), room, QStringLiteral("NAMARUANG"))
        + QStringLiteral(" ; ")
        + find(rooms, QStringLiteral("KODERUANG"), room, QStringLiteral("KODELOKASI"))
        + QStringLiteral(" ; Lt. ")
        + find(rooms, QStringLiteral("KODERUANG"), room, QStringLiteral("LANTAI"));
    const QueryDataSet &periods = lookup_.qryHariJamTDet;
    // The start time of the first period and the end time of the last period.
    const QString jam = find(periods, QStringLiteral("JAMKE"), row["JAM1"], QStringLiteral("JAM1"))
        + QStringLiteral(" - ")
        + find(periods, QStringLiteral("JAMKE"), row["JAM2"], QStringLiteral("JAM2"));

    QString text = detailLine(false, QStringLiteral("Kurikulum = "), row["THNKUR"]);
    text += detailLine(markedFor(category, ProgramStudi), QStringLiteral("Program Studi = "),
        find(lookup_.qryPstAll, QStringLiteral("KODEPST"), row["KODEPST"],
            QStringLiteral("KODENAMA")));
    text += detailLine(markedFor(category, Konsentrasi), QStringLiteral("Konsentrasi = "),
        find(lookup_.qryPstKonsAll, QStringLiteral("KODEPST2"), row["KODEPSTK"],
            QStringLiteral("KODENAMA")));
    text += detailLine(false, QStringLiteral("Mata Kuliah = "),
        find(
            lookup_.qryMK, QStringLiteral("COURSECODE"), row["KODEMK"], QStringLiteral("NAMASKS")));
    text += detailLine(
        markedFor(category, Angkatan), QStringLiteral("Angkatan = "), row["TAHUNMSK"]);
    text += detailLine(markDosen, QStringLiteral("Dosen = "),
        find(lookup_.qryDsn, QStringLiteral("TEACHERNUMBER"), row["KODEDSN"],
            QStringLiteral("NAMADOSEN")));
    text += detailLine(markDosen2, QStringLiteral("Dosen 2 = "),
        find(lookup_.qryDsn, QStringLiteral("TEACHERNUMBER"), row["KODEDSN2"],
            QStringLiteral("NAMADOSEN")));
    text += detailLine(markedFor(category, Kelas), QStringLiteral("Kelas = "), row["NAMAKELAS"]);
    text += detailLine(markedFor(category, Ruang), QStringLiteral("Ruang = "), ruang);
    text += detailLine(true, QStringLiteral("Hari = "),
        find(lookup_.qryHariNama, QStringLiteral("KODEHR"), row["KODEHR"],
            QStringLiteral("NAMAHR")));
    text += detailLine(true, QStringLiteral("Jam = "), jam);
    return text;
}

// FindClashingClass returns an empty ClassRow when nothing is found or the query fails, and the
// second block is still built from whatever it returns.
QString ClashReport::BuildClashReport(const ClashFlags &flags, const ClassRow &row)
{
    const ClashCategory category = leadingCategory(flags);
    QString text = clashCategoryText(flags) + QStringLiteral(" SUDAH DIKIDORAKAN!") + kCrLf + kCrLf
        + QStringLiteral("Kidora yang sedang di buat:");
    text += block(row, category, nullptr);
    const ClassRow clashing = FindClashingClass(category, row);
    text += kCrLf + kCrLf + QStringLiteral("Kidora yang sudah ada:");
    text += block(clashing, category, &row);
    return text;
}

// Selects classes of the context's term that share the category's resource on the same day with
// overlapping periods, leaving out the class itself.
ClassRow ClashReport::FindClashingClass(ClashCategory category, const ClassRow &row)
{
    const TermContext &c = dm_.context();
    Statement s(
        QStringLiteral("SELECT * FROM KELAS WHERE THNAJAR = :ThnAjar AND SMTAJAR = :SmtAjar"));
    s.bind(QStringLiteral("ThnAjar"), c.ThnAjar).bind(QStringLiteral("SmtAjar"), c.SmtAjar);
    switch (category) {
    case ClashCategory::Room:
        s.text += QStringLiteral(" AND KODERUANG = :KODERUANG");
        s.bind(QStringLiteral("KODERUANG"), row["KODERUANG"]);
        break;
    case ClashCategory::Lecturer:
    case ClashCategory::Lecturer2:
        // The clash function counts the lecturer in any of the four slots.
        s.text += QStringLiteral(" AND (KODEDSN = :Dosen OR KODEDSN2 = :Dosen OR KODEDSN3 = :Dosen "
                                 "OR KODEDSN4 = :Dosen)");
        // One named parameter serves all four slots. It is bound to KODEDSN for Lecturer and to
        // KODEDSN2 for Lecturer2.
        s.bind(QStringLiteral("Dosen"),
            row[category == ClashCategory::Lecturer ? QStringLiteral("KODEDSN")
                                                    : QStringLiteral("KODEDSN2")]);
        break;
    case ClashCategory::Group:
        // Column by column rather than one run-together text, so that two
        // different groups whose codes happen to join alike do not match.
        s.text += QStringLiteral(" AND KODEPST = :KODEPST AND LTRIM(RTRIM(KODEPSTK)) = :KODEPSTK "
                                 "AND TAHUNMSK = :TAHUNMSK AND NAMAKELAS = :NAMAKELAS");
        // The concentration is trimmed on both the column and the value, so padding on either side
        // does not keep a group from matching.
        s.bind(QStringLiteral("KODEPST"), row["KODEPST"])
            .bind(QStringLiteral("KODEPSTK"), row["KODEPSTK"].trimmed())
            .bind(QStringLiteral("TAHUNMSK"), row["TAHUNMSK"])
            .bind(QStringLiteral("NAMAKELAS"), row["NAMAKELAS"]);
        break;
    }
    // Any overlap of the two period ranges, a class lying wholly inside the
    // new one included, so that the message always names a class that clashes.
    s.text += QStringLiteral(" AND KODEHR = :KODEHR AND TRY_CAST(JAM1 AS SMALLINT) <= :Jam2 "
                             "AND :Jam1 <= TRY_CAST(JAM2 AS SMALLINT) AND KODEKLS <> :KODEKLS ");
    // A new class has no code yet: compare with an empty text, not NULL, or
    // "KODEKLS <> NULL" would leave out every class.
    const QString ownCode = row["KODEKLS"].isNull() ? QStringLiteral("") : row["KODEKLS"];
    // With the new class on periods 3-5, an existing class on 5-7 matches (5 <= 5 and 3 <= 7),
    // while one on 6-7 does not. toInt turns a period that is not a number into 0.
    s.bind(QStringLiteral("KODEHR"), row["KODEHR"])
        .bind(QStringLiteral("Jam1"), row["JAM1"].toInt())
        .bind(QStringLiteral("Jam2"), row["JAM2"].toInt())
        .bind(QStringLiteral("KODEKLS"), ownCode);
    // Only the current row of QueryGen is turned into the result, so when several classes clash
    // just one is named.
    if (!OpenSQL(dm_.QueryGen, s) || dm_.QueryGen.isEmpty()) return ClassRow();
    return ClassRow::fromCurrent(dm_.QueryGen);
}

} // namespace kidora
