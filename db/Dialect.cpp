#include "db/Dialect.h"

#include <QRegularExpression>
#include <QVector>

namespace kidora {

namespace {

struct Segment
{
    bool literal;
    QString text;
};

// Splits a statement into code and string-literal pieces ('..' with '' inside).
QVector<Segment> splitLiterals(const QString &text)
{
    QVector<Segment> segments;
    QString current;
    bool inLiteral = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!inLiteral) {
            if (c == QLatin1Char('\'')) {
                if (!current.isEmpty()) segments.append({ false, current });
                current = c;
                inLiteral = true;
            } else {
                current += c;
            }
            continue;
        }
        current += c;
        if (c == QLatin1Char('\'')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
                current += text.at(++i); // doubled quote stays inside the literal
            } else {
                segments.append({ true, current });
                current.clear();
                inLiteral = false;
            }
        }
    }
    if (!current.isEmpty()) segments.append({ inLiteral, current });
    return segments;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A "+" is text concatenation when a string literal stands right beside it.
QString concatenationPlus(const QVector<Segment> &segments, int index)
{
    const QString &code = segments.at(index).text;
    QString out;
    out.reserve(code.size());
    for (int i = 0; i < code.size(); ++i) {
        if (code.at(i) != QLatin1Char('+')) {
            out += code.at(i);
            continue;
        }
        const bool literalBefore
            = index > 0 && segments.at(index - 1).literal && isBlank(code.left(i));
        const bool literalAfter = index + 1 < segments.size() && segments.at(index + 1).literal
            && isBlank(code.mid(i + 1));
        out += (literalBefore || literalAfter) ? QStringLiteral("||") : QStringLiteral("+");
    }
    return out;
}

QString rewriteCode(QString code)
{
    static const QRegularExpression prefixes(
        QStringLiteral("\\b(?:(?:LATIHAN|QELWALIKK)\\.)?dbo\\."),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression smallint(
        QStringLiteral("\\bAS\\s+SMALLINT\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isnull(
        QStringLiteral("\\bISNULL\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression len(
        QStringLiteral("\\bLEN\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tryCast(
        QStringLiteral("\\bTRY_CAST\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nolock(QStringLiteral("\\bWITH\\s*\\(\\s*NOLOCK\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression collate(QStringLiteral("\\s+COLLATE\\s+DATABASE_DEFAULT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    code.replace(prefixes, QString());
    code.replace(smallint, QStringLiteral("AS INTEGER"));
    code.replace(isnull, QStringLiteral("IFNULL("));
    code.replace(len, QStringLiteral("LENGTH("));
    code.replace(nolock, QString());
    // One file, one collation: there is nothing to reconcile between databases.
    code.replace(collate, QString());
    // SQLite's CAST never fails: it already does what TRY_CAST does on the server.
    code.replace(tryCast, QStringLiteral("CAST("));
    return code;
}

// "SELECT TOP n" (the first one) becomes a LIMIT at the end of the statement.
QString moveTopToLimit(QVector<Segment> &segments)
{
    static const QRegularExpression top(QStringLiteral("\\b(SELECT\\s+)TOP\\s+(\\d+)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto &segment : segments) {
        if (segment.literal) continue;
        const QRegularExpressionMatch match = top.match(segment.text);
        if (match.hasMatch()) {
            segment.text.replace(match.capturedStart(), match.capturedLength(), match.captured(1));
            return match.captured(2);
        }
    }
    return QString();
}

// The index just past the parenthesis that closes the one at `open`, string
// literals skipped; -1 when it is never closed.
int closingParenthesis(const QString &text, int open)
{
    int depth = 0;
    bool inLiteral = false;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            inLiteral = !inLiteral; // a doubled quote toggles twice
        } else if (!inLiteral && c == QLatin1Char('(')) {
            ++depth;
        } else if (!inLiteral && c == QLatin1Char(')')) {
            if (--depth == 0) return i + 1;
        }
    }
    return -1;
}

// "CAST(x AS DECIMAL(p,s))" (or NUMERIC) becomes "ROUND(x, s)". The server
// rounds a value to s decimals when it converts it to a fixed-point type;
// SQLite keeps the number as it was (DECIMAL is only an affinity there), so a
// teaching load shared by three lecturers would read 0.6666666667 instead of
// the server's 0.67 and totals would differ by a cent.
QString roundFixedPointCasts(const QString &text)
{
    static const QRegularExpression castStart(
        QStringLiteral("\\bCAST\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fixedPoint(
        QStringLiteral(
            "^(.*)\\s+AS\\s+(?:DECIMAL|NUMERIC)\\s*\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!text.contains(QLatin1String("DECIMAL"), Qt::CaseInsensitive)
        && !text.contains(QLatin1String("NUMERIC"), Qt::CaseInsensitive))
        return text;
    QString out;
    int from = 0;
    for (;;) {
        // Only a CAST outside string literals counts.
        QRegularExpressionMatch match = castStart.match(text, from);
        while (match.hasMatch() && text.left(match.capturedStart()).count(QLatin1Char('\'')) % 2)
            match = castStart.match(text, match.capturedEnd());
        if (!match.hasMatch()) break;
        const int open = match.capturedEnd() - 1;
        const int close = closingParenthesis(text, open);
        if (close < 0) break;
        // Casts inside the argument are rewritten first.
        const QString inner = roundFixedPointCasts(text.mid(open + 1, close - open - 2));
        const QRegularExpressionMatch type = fixedPoint.match(inner);
        out += text.mid(from, match.capturedStart() - from);
        out += type.hasMatch()
            ? QStringLiteral("ROUND(%1, %2)").arg(type.captured(1).trimmed(), type.captured(2))
            : text.mid(match.capturedStart(), open + 1 - match.capturedStart()) + inner
                + QLatin1Char(')');
        from = close;
    }
    return out + text.mid(from);
}

} // namespace

QString adaptStatement(const QString &text, Backend backend)
{
    if (backend == Backend::SqlServer) return text;

    QVector<Segment> segments = splitLiterals(roundFixedPointCasts(text));
    // N'..' literals: drop the N that stands right before the quote.
    for (int i = 0; i + 1 < segments.size(); ++i) {
        QString &code = segments[i].text;
        if (!segments[i].literal && segments[i + 1].literal && code.endsWith(QLatin1Char('N'))
            && (code.size() == 1 || !code.at(code.size() - 2).isLetterOrNumber()))
            code.chop(1);
    }
    const QString limit = moveTopToLimit(segments);
    QVector<Segment> rewritten = segments;
    for (int i = 0; i < segments.size(); ++i) {
        if (segments[i].literal) continue;
        rewritten[i].text = rewriteCode(concatenationPlus(segments, i));
    }
    QString out;
    for (const auto &segment : rewritten)
        out += segment.text;
    if (!limit.isEmpty()) {
        int end = out.size();
        while (end > 0 && (out.at(end - 1).isSpace() || out.at(end - 1) == QLatin1Char(';')))
            --end;
        out = out.left(end) + QStringLiteral(" LIMIT ") + limit + out.mid(end);
    }
    return out;
}

} // namespace kidora
