#pragma once

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kidora {

// A statement text with its bound values. Values always travel as parameters
// (":NAME" or "?"), never inside the text, so nothing typed, chosen or read from
// the database can change what a statement does.
struct Statement
{
    QString text;
    QVector<QPair<QString, QVariant>> named; // name without ':' -> value
    QVariantList positional;
    QSet<QString> secret; // names whose values never reach a log (password hashes)

    Statement() = default;
    Statement(const QString &sql)
        : text(sql)
    { } // NOLINT: a bare text is a statement
    Statement(const char *sql)
        : text(QString::fromUtf8(sql))
    { }

    Statement &bind(const QString &name, const QVariant &value)
    {
        for (auto &entry : named) {
            if (entry.first == name) {
                entry.second = value;
                return *this;
            }
        }
        named.append({ name, value });
        return *this;
    }
    // Binds a value that must never be written to a log.
    Statement &bindSecret(const QString &name, const QVariant &value)
    {
        secret.insert(name);
        return bind(name, value);
    }
    bool isSecret(const QString &name) const { return secret.contains(name); }
    Statement &add(const QVariant &value)
    {
        positional.append(value);
        return *this;
    }
    // Appends a fragment (a clause with its own bound values) to this statement.
    Statement &append(const Statement &fragment)
    {
        text += fragment.text;
        for (const auto &entry : fragment.named)
            bind(entry.first, entry.second);
        secret += fragment.secret;
        positional += fragment.positional;
        return *this;
    }
    // Binds each value under prefix1, prefix2, ... and answers their
    // placeholders joined by commas (":Jenjang1,:Jenjang2"), for an IN list or
    // the arguments of a function call.
    QString bindList(const QString &prefix, const QStringList &values)
    {
        QStringList placeholders;
        for (int i = 0; i < values.size(); ++i) {
            const QString name = prefix + QString::number(i + 1);
            placeholders << QLatin1Char(':') + name;
            bind(name, values.at(i));
        }
        return placeholders.join(QLatin1Char(','));
    }
    QVariant value(const QString &name) const
    {
        for (const auto &entry : named)
            if (entry.first == name) return entry.second;
        return {};
    }
};

} // namespace kidora
