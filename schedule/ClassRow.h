#pragma once

#include <QHash>
#include <QString>

namespace kidora {

class QueryDataSet;

// The values of one class row by column name, as text (null reads as "").
class ClassRow
{
public:
    ClassRow() = default;
    // The current row of a data set (the edit buffer while editing).
    static ClassRow fromCurrent(const QueryDataSet &dataSet);

    QString value(const QString &column) const { return values_.value(column.toUpper()); }
    QString operator[](const QString &column) const { return value(column); }
    void set(const QString &column, const QString &value)
    {
        values_.insert(column.toUpper(), value);
    }
    bool isEmpty() const { return values_.isEmpty(); }

private:
    QHash<QString, QString> values_;
};

} // namespace kidora
