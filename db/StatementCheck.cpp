/*
 * Checks a statement before it is sent. placeholdersOf scans the text once and collects ":NAME"
 * and "?" placeholders, and statementProblem matches them against the bound values and answers the
 * first mismatch as a user message. firstCharOutsideCodePage1252 walks a text by code point, and
 * serverTextProblem runs it over every string value, naming the field through fieldCaption. An
 * empty answer from either check means the statement may go.
 */
#include "db/StatementCheck.h"

namespace kidora {

namespace {
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past the quoted piece that opens at i (closing quote doubled inside).
int pastQuoted(const QString &text, int i, QChar close)
{
    int j = i + 1;
    while (j < text.size()) {
        if (text.at(j) == close) {
            if (j + 1 < text.size() && text.at(j + 1) == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return text.size();
}
} // namespace

Placeholders placeholdersOf(const QString &text)
{
    Placeholders found;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = pastQuoted(text, i, c);
        } else if (c == QLatin1Char('[')) {
            i = pastQuoted(text, i, QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // A line comment ends at its newline, which the loop then passes as an ordinary
            // character; without a newline the comment runs to the end.
            const int end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('?')) {
            ++found.positional;
            ++i;
        } else if (c == QLatin1Char(':') && isNameStart(next)
            && (i == 0 || (!isNameChar(text.at(i - 1)) && text.at(i - 1) != QLatin1Char(':')))) {
            // A colon counts only when a name starts right after it and no name character or
            // second colon stands before it, so "a:b" and "::x" give no placeholder, while
            // ":NAME1" yields "NAME1".
            int j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            found.named << text.mid(i + 1, j - i - 1);
            i = j;
        } else {
            ++i;
        }
    }
    return found;
}

QString statementProblem(const QString &text, const Statement &statement)
{
    const Placeholders used = placeholdersOf(text);
    for (const QString &name : used.named) {
        bool bound = false;
        for (const auto &entry : statement.named) {
            if (entry.first != name) continue;
            bound = true;
            // A default-constructed QVariant has no valid meta type, so such a value is refused
            // even though its name is bound.
            if (!entry.second.metaType().isValid())
                return QStringLiteral(
                    "Perintah SQL tidak dikirim: nilai parameter :%1 tidak bertipe.")
                    .arg(name);
        }
        if (!bound)
            return QStringLiteral("Perintah SQL tidak dikirim: parameter :%1 belum diberi nilai.")
                .arg(name);
    }
    // The counts must match exactly: "a = ? AND b = ?" with one positional value answers "2
    // parameter ? diberi 1 nilai".
    if (used.positional != statement.positional.size())
        return QStringLiteral("Perintah SQL tidak dikirim: %1 parameter ? diberi %2 nilai.")
            .arg(used.positional)
            .arg(statement.positional.size());
    for (int i = 0; i < statement.positional.size(); ++i) {
        if (!statement.positional.at(i).metaType().isValid())
            return QStringLiteral(
                "Perintah SQL tidak dikirim: nilai parameter ke-%1 tidak bertipe.")
                .arg(i + 1);
    }
    return QString();
}

namespace {
// The characters Windows-1252 places at 0x80..0x9F; below 0x80 and from 0xA0
// to 0xFF it matches Unicode.
bool inCodePage1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    static const char32_t extra[] = { 0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178 };
    for (char32_t e : extra)
        if (e == c) return true;
    return false;
}

// The field a parameter stands for, as the class page and the lists name it;
// the parameter's own name otherwise. "Old_X" and "NewX" name the field X.
QString fieldCaption(QString name)
{
    // Both prefixes can strip in turn, so "Old_NewKODEMK" becomes "KODEMK" and shows as "Mata
    // Kuliah"; "New" is dropped only before a capital, so a name like "News" stays as it is.
    if (name.startsWith(QLatin1String("Old_"))) name = name.mid(4);
    if (name.startsWith(QLatin1String("New")) && name.size() > 3 && name.at(3).isUpper())
        name = name.mid(3);
    static const struct
    {
        const char *column;
        const char *caption;
    } captions[] = {
        { "KODEKLS", "Kode Kelas" },
        { "NAMAKELAS", "Kelas" },
        { "KET", "Keterangan" },
        { "KELASTIPE", "Tipe Kelas" },
        { "TAHUNMSK", "Angkatan" },
        { "KODEPST", "Program Studi" },
        { "KODEPSTK", "Konsentrasi" },
        { "KODEMK", "Mata Kuliah" },
        { "KODEDSN", "Dosen 1" },
        { "KODEDSN2", "Dosen 2" },
        { "KODEDSN3", "Dosen 3" },
        { "KODEDSN4", "Dosen 4" },
        { "KODERUANG", "Ruang" },
        { "KODEHR", "Hari" },
        { "JAM1", "Jam Mulai" },
        { "JAM2", "Jam Selesai" },
        { "KODEUSER", "Nama Pengguna" },
    };
    for (const auto &c : captions)
        if (name == QLatin1String(c.column)) return QString::fromLatin1(c.caption);
    return name;
}

QString textProblem(const QString &field, const QVariant &value)
{
    // Only string values are checked; values of any other type pass.
    if (value.typeId() != QMetaType::QString) return QString();
    const QString text = value.toString();
    const int at = firstCharOutsideCodePage1252(text);
    if (at < 0) return QString();
    // The character is read as a whole code point at the reported index, so a surrogate pair for
    // U+1F600 is shown as that one character with "U+1F600"; shorter numbers are padded to four
    // hex digits.
    const char32_t c = QStringView(text).mid(at).toUcs4().value(0);
    const QString shown = QString::fromUcs4(&c, 1);
    return QStringLiteral("Isian \"%1\" memuat karakter \"%2\" (U+%3) yang tidak dapat dikirim ke "
                          "SQL Server: sambungan ke server hanya membawa huruf dan tanda dari kode "
                          "halaman Windows-1252. Ganti karakter itu, lalu coba lagi. Tidak ada "
                          "yang dikirim ke server.")
        .arg(field, shown,
            QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper());
}
} // namespace

int firstCharOutsideCodePage1252(const QString &text)
{
    const QStringView view(text);
    for (int i = 0; i < view.size(); ++i) {
        // A valid surrogate pair is joined into one code point, tested, and stepped over as two
        // units, so the answer points at its first unit: "A😀B" gives 1. A lone surrogate is tested
        // as itself and is reported.
        char32_t c = view.at(i).unicode();
        if (view.at(i).isHighSurrogate() && i + 1 < view.size() && view.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(view.at(i), view.at(i + 1));
        if (!inCodePage1252(c)) return i;
        if (c > 0xFFFF) ++i;
    }
    return -1;
}

QString serverTextProblem(const Statement &statement)
{
    for (const auto &entry : statement.named) {
        const QString problem = textProblem(fieldCaption(entry.first), entry.second);
        if (!problem.isEmpty()) return problem;
    }
    for (int i = 0; i < statement.positional.size(); ++i) {
        // Positional values have no field name, so they are named by position: the second one
        // becomes "nilai ke-2".
        const QString problem
            = textProblem(QStringLiteral("nilai ke-%1").arg(i + 1), statement.positional.at(i));
        if (!problem.isEmpty()) return problem;
    }
    return QString();
}

} // namespace kidora
