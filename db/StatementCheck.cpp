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
            if (!entry.second.metaType().isValid())
                return QStringLiteral(
                    "Perintah SQL tidak dikirim: nilai parameter :%1 tidak bertipe.")
                    .arg(name);
        }
        if (!bound)
            return QStringLiteral("Perintah SQL tidak dikirim: parameter :%1 belum diberi nilai.")
                .arg(name);
    }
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

} // namespace kidora
