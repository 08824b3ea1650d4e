/*
 * SQLite scalar functions that rebuild display texts inside the embedded database. Each fn...
 * function returns NULL for a NULL or empty code. Otherwise it joins its text arguments with " - "
 * through joinParts, and the course variants append credits that courseText builds from numberArg.
 * Arguments are read as UTF-8 through textArg, and every result leaves through resultText.
 */
#include "db/ServerTextFunctions.h"

#include <QDateTime>
#include <QString>

#include <cmath>

namespace kidora::servertext {

namespace {

// ---- argument helpers -----------------------------------------------------

QString textArg(sqlite3_value *value)
{
    // For a NULL argument SQLite gives a null pointer, read here as an empty string. The byte
    // count is taken after the text conversion, as SQLite requires.
    const auto *text = sqlite3_value_text(value);
    if (!text) return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_value_bytes(value));
}

QString numberArg(sqlite3_value *value)
{
    // NULL and blank text both read as "0", so missing credits still print a number.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QStringLiteral("0");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        // Whole floats below 1e15 print without a fraction, so 3.0 gives "3" while 2.5 stays
        // "2.5".
        if (std::floor(number) == number && std::fabs(number) < 1e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number);
    }
    default: {
        const QString text = textArg(value).trimmed();
        return text.isEmpty() ? QStringLiteral("0") : text;
    }
    }
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed on return.
    sqlite3_result_text(context, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// "a - b - c", leaving out empty parts after the first.
QString joinParts(std::initializer_list<QString> parts)
{
    QString out;
    bool first = true;
    for (const QString &part : parts) {
        // The first part is kept even when empty, so ("", "Nama") gives " - Nama".
        if (first) {
            out = part;
            first = false;
        } else if (!part.trimmed().isEmpty()) {
            out += QStringLiteral(" - ") + part;
        }
    }
    return out;
}

QString courseText(sqlite3_value **argv, bool withSplit)
{
    // Example: ("MK1", "Kalkulus", 3, 2, 1) with the split gives "MK1 - Kalkulus - 3 sks (2/1)".
    QString credits = numberArg(argv[2]) + QStringLiteral(" sks");
    if (withSplit)
        credits += QStringLiteral(" (") + numberArg(argv[3]) + QLatin1Char('/') + numberArg(argv[4])
            + QLatin1Char(')');
    return joinParts({ textArg(argv[0]), textArg(argv[1]) }) + QStringLiteral(" - ") + credits;
}

} // namespace

void getdate(sqlite3_context *context, int, sqlite3_value **)
{
    // This is the local time of the process, given as text rather than a date value.
    resultText(
        context, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void fnKodeNama(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return sqlite3_result_null(context);
    resultText(context, joinParts({ textArg(argv[0]), textArg(argv[1]) }));
}

void fnPstNama(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return sqlite3_result_null(context);
    resultText(context, joinParts({ textArg(argv[0]), textArg(argv[1]), textArg(argv[2]) }));
}

void fnFakPstNama(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Here the code is the second argument. An empty faculty drops its separator, so ("", "P1",
    // "Nama", "X") gives "P1 - Nama - X".
    if (emptyCode(argv[1])) return sqlite3_result_null(context);
    const QString faculty = textArg(argv[0]);
    const QString rest = joinParts({ textArg(argv[1]), textArg(argv[2]), textArg(argv[3]) });
    resultText(
        context, faculty.trimmed().isEmpty() ? rest : faculty + QStringLiteral(" - ") + rest);
}

void fnMkNama(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return sqlite3_result_null(context);
    resultText(context, courseText(argv, false));
}

void fnMkNamaSks(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return sqlite3_result_null(context);
    resultText(context, courseText(argv, true));
}

void fnMkNamaSksSmt(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (emptyCode(argv[0])) return sqlite3_result_null(context);
    QString text = courseText(argv, true);
    // The semester is added only when argv[5] is neither NULL nor blank text.
    if (sqlite3_value_type(argv[5]) != SQLITE_NULL && !textArg(argv[5]).trimmed().isEmpty())
        text += QStringLiteral(" - Smt ") + numberArg(argv[5]);
    resultText(context, text);
}

void fnKataSc(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    QString text = textArg(argv[0]).toLower();
    // A letter right after a digit does not start a word, so "2nd ab-cd o'neil" becomes "2nd Ab-Cd
    // O'Neil".
    bool wordStart = true;
    for (QChar &c : text) {
        if (c.isLetter()) {
            if (wordStart) c = c.toUpper();
            wordStart = false;
        } else {
            wordStart = !c.isDigit();
        }
    }
    resultText(context, text);
}

} // namespace kidora::servertext
