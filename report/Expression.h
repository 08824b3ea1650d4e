#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace kidora::report {

// What an expression can ask while it is evaluated: the current row's fields
// and the report's variables (Date, Page, Pages, Line), and totals over the rows
// of the group being printed.
class ExpressionContext
{
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant variable(const QString &name) const = 0;
    // "Sum", "Count", "CountDistinct", "Min", "Max" over a field (empty for Count of rows).
    virtual QVariant aggregate(const QString &function, const QString &field) const = 0;
};

struct ExpressionNode;

// A text with [expressions] compiled once and evaluated for every row.
//
// Inside brackets: a field or variable name (KODEDSN, <Date>, Page), a text in
// single quotes, a number, or a call such as FormatDateTime('d mmmm yyyy', <Date>),
// FormatNumber(JMLSKS, 2), Choose(SMTAJAR, '1', 'GANJIL', '2', 'GENAP', 'PADAT'),
// Upper(NAMAFAK3), Concat(a, b), Lines(a, b) (the non-empty ones, one per line),
// Sum(JMLSKS), Count(). "[[" prints a single "[". A bracket
// that does not hold a valid expression is printed as it stands.
class CompiledText
{
public:
    static CompiledText compile(const QString &source);

    QString evaluate(const ExpressionContext &context) const;
    bool isConstant() const { return constant_; }
    // True when the text names the given variable (for "Pages", known only at the end).
    bool mentions(const QString &variableName) const;
    QString source() const { return source_; }

private:
    struct Segment
    {
        QString literal;
        std::shared_ptr<ExpressionNode> node;
    };
    QVector<Segment> segments_;
    QString source_;
    bool constant_ = true;
};

// Converts a day-month-year pattern with "mmmm"-style month letters to Qt's
// pattern and formats the date with Indonesian month and day names.
QString formatIndonesianDate(const QDate &date, const QString &pattern);
// The text a value prints as: numbers in the institution's format.
QString displayText(const QVariant &value);

} // namespace kidora::report
