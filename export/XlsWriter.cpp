/*
 * Turns one XlsSheet into an .xls file in three layers. workbookStream builds the BIFF8 workbook
 * stream, toXls wraps it in memory as the Workbook stream of an OLE2 compound document through
 * libgsf, and writeFile checks that any old file can be replaced before it hands the bytes to
 * SafeFileWriter. The sheet substream is built first, in its own buffer, because its cells fill
 * the SharedStrings table that the globals must carry ahead of the sheet. SheetWriter picks one
 * record per QVariant by its type, and columnWidths sizes the COLINFO records from the same
 * values.
 */
#include "export/XlsWriter.h"

#include "core/SafeFileWriter.h"
#include "export/BiffGlobals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace kidora {

namespace {

using namespace biff;

bool isNumber(const QVariant &v)
{
    // Only these numeric type ids become NUMBER cells; a QString holding digits, or any other
    // type, falls through to the later branches of SheetWriter::cell.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A whole number of more than 15 digits (an 18-digit staff number held as an
// integer) cannot be shown exactly by a spreadsheet, which keeps 15: it is
// written as text, digit for digit.
bool isLongWholeNumber(const QVariant &v)
{
    // The largest whole number with 15 digits: a 16-digit value such as 1234567890123456 lies
    // above it and goes in as text. Int and UInt can never reach it, so they fall to the default.
    constexpr qulonglong kLargestExact = 999999999999999ULL;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Long:
        return qulonglong(qAbs(v.toLongLong())) > kLargestExact;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return v.toULongLong() > kLargestExact;
    default:
        return false;
    }
}

bool isEarlyDate(const QVariant &v)
{
    // Excel counts 1900 as a leap year, so serialDate's numbering matches Excel's only from this
    // day on; a QTime carries no date and is never early.
    const QDate firstDay(1900, 3, 1);
    return (v.typeId() == QMetaType::QDate && v.toDate() < firstDay)
        || (v.typeId() == QMetaType::QDateTime && v.toDateTime().date() < firstDay);
}

QString cellText(const QVariant &v)
{
    // The same cut text feeds both the string table and the column width, so a column is never
    // sized for characters that were not written.
    return v.toString().left(XlsWriter::kMaxTextLength);
}

// Characters a column needs for a value, as the user sees it.
int displayWidth(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return 10;
    case QMetaType::QDateTime:
        return 16;
    case QMetaType::QTime:
        return 5;
    default:
        return int(cellText(v).size());
    }
}

// Appends one cell record per call, adding texts to the string table it shares with
// workbookStream; both references must outlive it. Each record starts with row, column and XF
// index, cut to 16 bits, which kMaxRows and kMaxColumns keep in range.
class SheetWriter
{
public:
    SheetWriter(BiffStream &out, SharedStrings &strings)
        : out_(out)
        , strings_(strings)
    { }

    void cell(int row, int column, const QVariant &v, bool bold)
    {
        // Null and invalid values write no record at all, so the cell stays blank rather than
        // holding an empty text.
        if (v.isNull() || !v.isValid()) return;
        BiffBuffer b;
        b.u16(uint16_t(row));
        b.u16(uint16_t(column));
        // The order of branches matters: long whole numbers skip this one and reach the text
        // branch at the end, and early dates are caught before the date branches.
        if (isNumber(v) && !isLongWholeNumber(v)) {
            if (!std::isfinite(v.toDouble())) return; // no cell holds an infinity or NaN
            b.u16(bold ? kXfBold : kXfDefault);
            b.f64(v.toDouble());
            out_.record(kNumber, b);
        } else if (isEarlyDate(v)) {
            // Day numbers before March 1900 are off by Excel's phantom 29 February
            // or negative: such a date goes in as text.
            b.u16(bold ? kXfBold : kXfDefault);
            b.u32(strings_.add(v.typeId() == QMetaType::QDate
                    ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                    : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
            out_.record(kLabelSst, b);
        } else if (v.typeId() == QMetaType::QDate) {
            // Date, date-time and time cells always use their own XF, so the date cells of a bold
            // row are not bold.
            b.u16(kXfDate);
            b.f64(XlsWriter::serialDate(v.toDate()));
            out_.record(kNumber, b);
        } else if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            b.u16(kXfDateTime);
            b.f64(XlsWriter::serialDate(dt.date(), dt.time()));
            out_.record(kNumber, b);
        } else if (v.typeId() == QMetaType::QTime) {
            b.u16(kXfTime);
            // The time as a fraction of a day: 12:00 gives 43200000 / 86400000 = 0.5.
            b.f64(QTime(0, 0).msecsTo(v.toTime()) / 86400000.0);
            out_.record(kNumber, b);
        } else if (v.typeId() == QMetaType::Bool) {
            b.u16(bold ? kXfBold : kXfDefault);
            // The value byte, then a 0 byte marking it as a logical value rather than an error
            // code.
            b.u8(v.toBool() ? 1 : 0);
            b.u8(0);
            out_.record(kBoolErr, b);
        } else {
            const QString text = cellText(v);
            // A value whose text is empty writes nothing, so no empty entry reaches the string
            // table from here.
            if (text.isEmpty()) return;
            b.u16(bold ? kXfBold : kXfDefault);
            b.u32(strings_.add(text));
            out_.record(kLabelSst, b);
        }
    }

private:
    BiffStream &out_;
    SharedStrings &strings_;
};

// Each width starts at the header's length and grows to the widest non-group cell; a given width
// replaces it, otherwise 2 characters are added, and either is clamped to 6..80. Example: header
// Nama (4) and a longest cell of 20 give 22; an empty column with a 2-letter header gives 4,
// raised to 6.
QVector<int> columnWidths(const XlsSheet &sheet, int columns)
{
    QVector<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c)
        widths[c] = int(sheet.headers.value(c).size());
    for (const XlsRow &row : sheet.rows) {
        if (row.group) continue; // a group caption runs on over the empty cells beside it
        for (int c = 0; c < row.cells.size() && c < columns; ++c)
            widths[c] = qMax(widths[c], displayWidth(row.cells.at(c)));
    }
    for (int c = 0; c < columns; ++c) {
        const int given = sheet.columnWidths.value(c, 0);
        widths[c] = qBound(6, given > 0 ? given : widths[c] + 2, 80);
    }
    return widths;
}

void writeSheet(BiffStream &s, const XlsSheet &sheet, int columns, SharedStrings &strings)
{
    // 0x0010 is the worksheet substream type; the records follow as BOF, COLINFO, DIMENSIONS,
    // cells, WINDOW2, PANE, EOF.
    s.record(kBof, bof(0x0010));
    const QVector<int> widths = columnWidths(sheet, columns);
    for (int c = 0; c < columns; ++c) {
        BiffBuffer ci;
        ci.u16(uint16_t(c));
        ci.u16(uint16_t(c));
        // Widths are in 1/256 of a character: 22 characters give 5632, and the cap of 80 gives
        // 20480, which fits 16 bits.
        ci.u16(uint16_t(widths[c] * 256));
        ci.u16(kXfDefault);
        ci.u16(0);
        ci.u16(0);
        s.record(kColInfo, ci);
    }
    BiffBuffer dim;
    dim.u32(0);
    // Last row and last column are stored plus one: the header and every data row, and the column
    // count from workbookStream.
    dim.u32(uint32_t(1 + sheet.rows.size()));
    dim.u16(0);
    dim.u16(uint16_t(columns));
    dim.u16(0);
    s.record(kDimensions, dim);

    SheetWriter cells(s, strings);
    for (int c = 0; c < sheet.headers.size(); ++c)
        cells.cell(0, c, sheet.headers.at(c), true);
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const XlsRow &row = sheet.rows.at(r);
        for (int c = 0; c < row.cells.size() && c < columns; ++c)
            cells.cell(r + 1, c, row.cells.at(c), row.bold);
    }
    // The header row stays in view while the rows scroll (frozen pane).
    BiffBuffer w2;
    w2.u16(0x06B6 | 0x0008 | 0x0100);
    w2.u16(0);
    w2.u16(0);
    w2.u32(0x40);
    w2.u16(0);
    w2.u16(0);
    w2.u32(0);
    s.record(kWindow2, w2);
    BiffBuffer pane;
    // The split lies below one row and the lower pane starts at row 1, so only the header stays
    // fixed.
    pane.u16(0);
    pane.u16(1);
    pane.u16(1);
    pane.u16(0);
    pane.u8(2);
    pane.u8(0);
    s.record(kPane, pane);
    s.record(kEof, QByteArray());
}

// A sheet name the format accepts: at most 31 characters, none of []:*?/\.
QString sheetName(const QString &wanted)
{
    // Trimming first sends an all-space name to Sheet1. Example: "Kelas A/B: Pagi" becomes "Kelas
    // A_B_ Pagi". The 31 are counted in UTF-16 units.
    QString name = wanted.trimmed();
    for (QChar bad : { '[', ']', ':', '*', '?', '/', '\\' })
        name.replace(bad, QLatin1Char('_'));
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

struct GObjectUnref
{
    void operator()(void *o) const { g_object_unref(o); }
};

} // namespace

// Example: a date 61 days after day 0 at 18:00 gives 61 + 64800000 / 86400000 = 61.75.
double XlsWriter::serialDate(const QDate &date, const QTime &time)
{
    // Day 0 is 30/12/1899 for every date after February 1900.
    return double(QDate(1899, 12, 30).daysTo(date)) + QTime(0, 0).msecsTo(time) / 86400000.0;
}

QByteArray XlsWriter::workbookStream(const XlsSheet &sheet, QString *error)
{
    // Every row counts, group rows included, so the column count can exceed the number of headers.
    int columns = int(sheet.headers.size());
    for (const XlsRow &row : sheet.rows)
        columns = qMax(columns, int(row.cells.size()));
    const qsizetype rows = 1 + sheet.rows.size();
    // The header row counts, so 65535 data rows fit and 65536 are refused.
    if (rows > kMaxRows || columns > kMaxColumns) {
        if (error) {
            const QLocale id(QLocale::Indonesian, QLocale::Indonesia);
            *error = QStringLiteral(
                "Data terlalu besar untuk file Excel (.xls): %1 baris dan %2 kolom, "
                "sedangkan satu lembar paling banyak %3 baris dan %4 kolom.")
                         .arg(id.toString(qlonglong(rows)), id.toString(columns),
                             id.toString(kMaxRows), id.toString(kMaxColumns));
        }
        return {};
    }
    BiffStream globals;
    int offsetAt = 0;
    // writeGlobals reports in offsetAt where the BOUNDSHEET's sheet offset lies; it is filled in
    // once the globals are complete.
    writeGlobals(globals, sheetName(sheet.name), &offsetAt);
    // The cells fill the string table, which the globals carry before the sheet.
    SharedStrings strings;
    BiffStream body;
    writeSheet(body, sheet, columns, strings);
    // Written only after writeSheet has added every cell's text, and before the globals' EOF.
    strings.write(globals);
    globals.record(kEof, QByteArray());
    // The globals' length after their EOF is the absolute offset of the sheet's BOF, since the
    // body follows directly.
    globals.patchU32(offsetAt, uint32_t(globals.position()));
    QByteArray stream = globals.bytes() + body.bytes();
    // Excel wants a workbook stream of at least 4096 bytes (outside the
    // compound file's mini stream); the padding lies after the last EOF.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

QByteArray XlsWriter::toXls(const XlsSheet &sheet, QString *error)
{
    const QByteArray stream = workbookStream(sheet, error);
    if (stream.isEmpty()) return {};
    // gsf_init runs once per process, even when several threads export at the same time.
    static std::once_flag gsfReady;
    std::call_once(gsfReady, [] { gsf_init(); });

    std::unique_ptr<GsfOutput, GObjectUnref> sink(gsf_output_memory_new());
    std::unique_ptr<GsfOutfile, GObjectUnref> ole(gsf_outfile_msole_new(sink.get()));
    std::unique_ptr<GsfOutput, GObjectUnref> workbook(
        gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
    // The && chain stops at the first failure; a failed write leaves both outputs unclosed, and
    // the unique_ptrs release them in reverse order of declaration.
    const bool written = workbook
        && gsf_output_write(workbook.get(), size_t(stream.size()),
            reinterpret_cast<const guint8 *>(stream.constData()))
        && gsf_output_close(workbook.get()) && gsf_output_close(GSF_OUTPUT(ole.get()));
    if (!written) {
        if (error) *error = QStringLiteral("Dokumen Excel tidak dapat disusun.");
        return {};
    }
    const auto *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    // Closing the compound document closed its sink; the bytes stay until it is freed.
    QByteArray file(reinterpret_cast<const char *>(bytes), qsizetype(gsf_output_size(sink.get())));
    return file;
}

bool XlsWriter::writeFile(const XlsSheet &sheet, const QString &path, QString *error)
{
    const QByteArray file = toXls(sheet, error);
    if (file.isEmpty()) return false;
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [error](const QString &text) {
        if (error) *error = text;
        return false;
    };
    // A file the spreadsheet program still holds (or one made read-only)
    // cannot be replaced; opening it for writing without truncating tells.
    if (QFileInfo::exists(path)) {
        QFile old(path);
        if (!QFileInfo(path).isFile() || !old.open(QIODevice::ReadWrite))
            return fail(
                QStringLiteral("File %1 tidak dapat diganti: mungkin masih terbuka di program "
                               "spreadsheet. Tutup file itu lalu ulangi eksport.")
                    .arg(shown));
    }
    const FileWriteResult written = SafeFileWriter::write(path, file);
    // Open names the folder, Commit the file still in use, and Refused or Write pass on the
    // writer's own words.
    switch (written.step) {
    case FileWriteResult::Step::Written:
        break;
    case FileWriteResult::Step::Open:
        return fail(
            QStringLiteral("Folder program %1 tidak dapat ditulis; file %2 tidak dapat dibuat.")
                .arg(folder, QFileInfo(path).fileName()));
    case FileWriteResult::Step::Commit:
        return fail(QStringLiteral("File %1 tidak dapat diganti: mungkin masih terbuka di program "
                                   "spreadsheet. Tutup file itu lalu ulangi eksport.")
                        .arg(shown));
    case FileWriteResult::Step::Refused:
    case FileWriteResult::Step::Write:
        return fail(written.message);
    }
    return true;
}

} // namespace kidora
