/*
 * Compiles report texts with bracketed expressions and evaluates them against an
 * ExpressionContext. CompiledText::compile splits the source into segments, each a literal run
 * followed by an optional tree that Parser builds from one bracket's content; evaluate joins the
 * literals with each tree's value as displayText shows it. Nodes are constants, variables looked
 * up in the context, or calls dispatched by callFunction, which formats values or asks the context
 * for aggregates.
 */
#include "report/Expression.h"

#include "core/Formats.h"

#include <QLocale>

#include <cmath>

namespace kidora::report {

// Kind selects the fields in use: constant for Constant, name for Variable, name and args for
// Call.
struct ExpressionNode
{
    enum class Kind { Constant, Variable, Call };
    Kind kind = Kind::Constant;
    QVariant constant;
    QString name;
    QVector<std::shared_ptr<ExpressionNode>> args;

    QVariant evaluate(const ExpressionContext &context) const;
    bool mentions(const QString &variableName) const
    {
        // Matches regardless of case and searches call arguments recursively, so count(<id>)
        // mentions id; a constant mentions nothing.
        if (kind == Kind::Variable && name.compare(variableName, Qt::CaseInsensitive) == 0)
            return true;
        for (const auto &arg : args)
            if (arg->mentions(variableName)) return true;
        return false;
    }
};

namespace {

// A small recursive-descent parser over one bracketed expression.
class Parser
{
public:
    explicit Parser(const QString &text)
        : text_(text)
    { }

    std::shared_ptr<ExpressionNode> parseWhole()
    {
        // Text left over fails the whole parse: "<a> <b>" stops after <a> and returns null.
        auto node = parseExpression();
        skipSpace();
        return node && pos_ == text_.size() ? node : nullptr;
    }

private:
    void skipSpace()
    {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
    }
    bool isNameChar(QChar c) const
    {
        // Letters, digits, '_' and '#'; bare names and <...> names use the same set.
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
    }

    QString parseName()
    {
        const int start = pos_;
        while (pos_ < text_.size() && isNameChar(text_.at(pos_)))
            ++pos_;
        return text_.mid(start, pos_ - start);
    }

    std::shared_ptr<ExpressionNode> parseExpression()
    {
        skipSpace();
        if (pos_ >= text_.size()) return nullptr;
        auto node = std::make_shared<ExpressionNode>();
        const QChar c = text_.at(pos_);
        // A quoted text, with '' standing for one quote: 'it''s' gives it's.
        if (c == QLatin1Char('\'')) {
            QString value;
            ++pos_;
            while (pos_ < text_.size()) {
                if (text_.at(pos_) == QLatin1Char('\'')) {
                    if (pos_ + 1 < text_.size() && text_.at(pos_ + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    node->constant = value;
                    return node;
                }
                value += text_.at(pos_++);
            }
            return nullptr; // unterminated text
        }
        // Angle brackets allow a variable name that starts with a digit, which the bare form would
        // read as a number.
        if (c == QLatin1Char('<')) {
            ++pos_;
            node->kind = ExpressionNode::Kind::Variable;
            node->name = parseName();
            if (node->name.isEmpty() || pos_ >= text_.size() || text_.at(pos_) != QLatin1Char('>'))
                return nullptr;
            ++pos_;
            return node;
        }
        // A leading '-' then digits and dots, which must convert whole: "-" and "1.2.3" fail, and
        // "1e5" stops at 'e', whose leftover fails the parse.
        if (c.isDigit() || c == QLatin1Char('-')) {
            const int start = pos_++;
            while (pos_ < text_.size()
                && (text_.at(pos_).isDigit() || text_.at(pos_) == QLatin1Char('.')))
                ++pos_;
            bool ok = false;
            const double number = text_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok) return nullptr;
            node->constant = number;
            return node;
        }
        // A bare name is a call when '(' follows, spaces allowed between, and a variable
        // otherwise.
        node->name = parseName();
        if (node->name.isEmpty()) return nullptr;
        skipSpace();
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('(')) {
            node->kind = ExpressionNode::Kind::Call;
            ++pos_;
            skipSpace();
            // f() is a call with no args; otherwise arguments are separated by commas, and a
            // missing ')' fails.
            if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char(')')) {
                ++pos_;
                return node;
            }
            for (;;) {
                auto arg = parseExpression();
                if (!arg) return nullptr;
                node->args << arg;
                skipSpace();
                if (pos_ >= text_.size()) return nullptr;
                if (text_.at(pos_) == QLatin1Char(',')) {
                    ++pos_;
                    continue;
                }
                if (text_.at(pos_) == QLatin1Char(')')) {
                    ++pos_;
                    return node;
                }
                return nullptr;
            }
        }
        node->kind = ExpressionNode::Kind::Variable;
        return node;
    }

    // A reference: the parsed string must outlive the Parser, as in compile, where both live in
    // one expression.
    const QString &text_;
    int pos_ = 0;
};

QVariant callFunction(const ExpressionNode &node, const ExpressionContext &context)
{
    const QString fn = node.name.toLower();
    // Arguments are evaluated only when a function asks for them; a missing one is an invalid
    // QVariant.
    auto arg = [&](int i) {
        return i < node.args.size() ? node.args.at(i)->evaluate(context) : QVariant();
    };
    // Aggregates take the field's name, not its value: only a variable argument yields one,
    // anything else an empty name.
    auto fieldArg = [&](int i) {
        return i < node.args.size() && node.args.at(i)->kind == ExpressionNode::Kind::Variable
            ? node.args.at(i)->name
            : QString();
    };
    // formatdatetime(pattern, value): read as a date-time when it converts to a valid one, else as
    // a date; an invalid date formats to an empty text.
    if (fn == QLatin1String("formatdatetime")) {
        QVariant value = arg(1);
        const QDate date = value.canConvert<QDateTime>() && value.toDateTime().isValid()
            ? value.toDateTime().date()
            : value.toDate();
        return formatIndonesianDate(date, arg(0).toString());
    }
    if (fn == QLatin1String("formatnumber")) {
        bool ok = false;
        const double number = arg(0).toDouble(&ok);
        // formatnumber(value, decimals): a value that does not convert to a number gives an empty
        // text.
        return ok ? formatNumber(number, arg(1).toInt()) : QString();
    }
    // choose(value, key1, result1, ..., default) compares as texts and returns the matching result
    // unchanged. With 6 args the pairs at 1 and 3 are tried and arg 5 is the default; with 5 args
    // no default remains and the result is invalid.
    if (fn == QLatin1String("choose")) {
        const QString value = arg(0).toString();
        int i = 1;
        for (; i + 1 < node.args.size(); i += 2)
            if (arg(i).toString() == value) return arg(i + 1);
        return i < node.args.size() ? arg(i) : QVariant();
    }
    if (fn == QLatin1String("upper")) return arg(0).toString().toUpper();
    if (fn == QLatin1String("trim")) return arg(0).toString().trimmed();
    // Arguments empty after trimming are dropped, so absent parts leave no blank line.
    if (fn == QLatin1String("lines")) {
        QStringList parts;
        for (int i = 0; i < node.args.size(); ++i) {
            const QString part = displayText(arg(i)).trimmed();
            if (!part.isEmpty()) parts << part;
        }
        return parts.join(QLatin1Char('\n'));
    }
    if (fn == QLatin1String("concat")) {
        // Unlike lines, concat keeps each part's spaces and empty parts.
        QString out;
        for (int i = 0; i < node.args.size(); ++i)
            out += displayText(arg(i));
        return out;
    }
    if (fn == QLatin1String("sum") || fn == QLatin1String("count")
        || fn == QLatin1String("countdistinct") || fn == QLatin1String("min")
        || fn == QLatin1String("max"))
        return context.aggregate(fn, fieldArg(0));
    // An unknown function gives an invalid value, which displayText shows as empty.
    return QVariant();
}

} // namespace

QVariant ExpressionNode::evaluate(const ExpressionContext &context) const
{
    switch (kind) {
    case Kind::Constant:
        return constant;
    case Kind::Variable:
        return context.variable(name);
    case Kind::Call:
        return callFunction(*this, context);
    }
    return {};
}

// Example: "Hal [<page>] dari [count(<id>)]" gives segments ("Hal ", page) and (" dari ", count);
// no trailing segment is added, as the last literal is empty.
CompiledText CompiledText::compile(const QString &source)
{
    CompiledText out;
    out.source_ = source;
    QString literal;
    int i = 0;
    while (i < source.size()) {
        const QChar c = source.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // "[[" is an escaped '[' and opens no expression; ']' needs no escape outside one.
        if (i + 1 < source.size() && source.at(i + 1) == QLatin1Char('[')) {
            literal += c;
            i += 2;
            continue;
        }
        // Find the closing bracket outside quoted texts.
        int j = i + 1;
        bool quoted = false;
        // Each apostrophe toggles quoting, so '' toggles twice and a ']' inside quotes does not
        // close the bracket.
        for (; j < source.size(); ++j) {
            if (source.at(j) == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && source.at(j) == QLatin1Char(']'))
                break;
        }
        // An unclosed '[' takes the rest of the source as literal text.
        if (j >= source.size()) {
            literal += source.mid(i);
            break;
        }
        const QString inner = source.mid(i + 1, j - i - 1);
        auto node = Parser(inner).parseWhole();
        if (!node) {
            // A bracket that does not parse stays in the output as written, brackets included.
            literal += source.mid(i, j - i + 1);
        } else {
            out.segments_.append({ literal, node });
            literal.clear();
            out.constant_ = false;
        }
        i = j + 1;
    }
    // An empty source still gets one empty segment, so segments_ is never empty.
    if (!literal.isEmpty() || out.segments_.isEmpty()) out.segments_.append({ literal, nullptr });
    return out;
}

QString CompiledText::evaluate(const ExpressionContext &context) const
{
    QString out;
    for (const Segment &segment : segments_) {
        out += segment.literal;
        if (segment.node) out += displayText(segment.node->evaluate(context));
    }
    return out;
}

bool CompiledText::mentions(const QString &variableName) const
{
    for (const Segment &segment : segments_)
        if (segment.node && segment.node->mentions(variableName)) return true;
    return false;
}

QString formatIndonesianDate(const QDate &date, const QString &pattern)
{
    if (!date.isValid()) return QString();
    // Month letters are "m" in the pattern; minutes ("n") are not needed for dates.
    QString qtPattern;
    // Reads the pattern in runs of one letter regardless of case: "d mmmm yyyy" becomes "d MMMM
    // yyyy". An m run maps to at most four M, d and y keep their length in lower case, other
    // letters are quoted so Qt prints them as they are, and anything else is copied.
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        int run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c.toLower())
            ++run;
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('m'))
            qtPattern += QString(qMin(run, 4), QLatin1Char('M'));
        else if (lower == QLatin1Char('d') || lower == QLatin1Char('y'))
            qtPattern += QString(run, lower);
        else if (c.isLetter())
            qtPattern += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');
        else
            qtPattern += QString(run, c);
        i += run;
    }
    // Month and day names come out in Indonesian.
    return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(date, qtPattern);
}

QString displayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Within 1e-9 of a whole number shows no decimals: 3.0000000001 gives 3, while 2.5 goes
        // through formatNumber with 2 decimals.
        if (std::abs(d - std::round(d)) < 1e-9) return QString::number(qlonglong(std::llround(d)));
        return formatNumber(d, 2);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Codes and years are often stored as numbers: no thousands grouping.
        return QString::number(value.toLongLong());
    case QMetaType::QDate:
        return formatDate(value.toDate());
    case QMetaType::QDateTime:
        // A date-time shows its date only, in the same form as a date.
        return formatDate(value.toDateTime().date());
    default:
        return value.toString();
    }
}

} // namespace kidora::report
