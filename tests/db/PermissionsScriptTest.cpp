// The editor login's rights (db/sql/sqlserver/06_permissions.sql) against the
// statements the program builds, in their server form: every table, view and
// function a statement reads, writes or calls is granted in its database,
// with the kind of access it needs (an UPDATE by the columns it sets).

#include "tests/support/BuiltStatements.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString scriptText()
{
    QFile file(QStringLiteral(KIDORA_SQLSERVER_SCRIPTS "/06_permissions.sql"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// "DB.OBJECT" -> the rights granted on it: "SELECT", "UPDATE(*)" for the whole
// row, "UPDATE(COL)" per granted column, "EXECUTE", ...
QHash<QString, QSet<QString>> grantsOf(const QString &script)
{
    QHash<QString, QSet<QString>> grants;
    QString database;
    static const QRegularExpression use(QStringLiteral("^USE\\s+(\\w+)"));
    static const QRegularExpression grant(QStringLiteral(
        "^GRANT\\s+([A-Z, ]+?)\\s*(\\(([\\w, ]+)\\))?\\s+ON\\s+dbo\\.(\\w+)\\s+TO\\s+\\w+"));
    for (const QString &raw : script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const auto u = use.match(line);
        if (u.hasMatch()) database = u.captured(1);
        const auto g = grant.match(line);
        if (!g.hasMatch()) continue;
        QSet<QString> &rights = grants[database + QLatin1Char('.') + g.captured(4)];
        for (const QString &right : g.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString r = right.trimmed();
            if (r == QLatin1String("UPDATE") && g.captured(3).isEmpty())
                rights << QStringLiteral("UPDATE(*)");
            else if (r == QLatin1String("UPDATE"))
                for (const QString &column : g.captured(3).split(QLatin1Char(',')))
                    rights << QStringLiteral("UPDATE(%1)").arg(column.trimmed());
            else
                rights << r;
        }
    }
    return grants;
}

// What a statement needs, as "DB.OBJECT RIGHT" entries.
QStringList needsOf(const QString &text)
{
    QStringList needs;
    static const QRegularExpression table(QStringLiteral(
        "\\b(FROM|JOIN|INTO|UPDATE)\\s+(?:(LATIHAN|QELWALIKK)\\.)?(?:dbo\\.)?(\\w+)"));
    static const QRegularExpression function(
        QStringLiteral("\\b(?:(LATIHAN|QELWALIKK)\\.)?dbo\\.(fn\\w+)\\s*\\("));
    static const QRegularExpression set(QStringLiteral("\\bSET\\s+(.*?)(\\bWHERE\\b|$)"));
    static const QRegularExpression assigned(QStringLiteral("(\\w+)\\s*="));
    auto it = table.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString object
            = (m.captured(2).isEmpty() ? QStringLiteral("QELKIDORA") : m.captured(2))
            + QLatin1Char('.') + m.captured(3);
        if (m.captured(3).startsWith(QLatin1String("fn"))) continue;
        const QString how = m.captured(1);
        if (how == QLatin1String("FROM") || how == QLatin1String("JOIN"))
            needs << object + QStringLiteral(" SELECT");
        else if (how == QLatin1String("INTO"))
            needs << object + QStringLiteral(" INSERT");
        else {
            const auto s = set.match(text.mid(m.capturedEnd()));
            auto columns = assigned.globalMatch(s.captured(1));
            while (columns.hasNext())
                needs << object + QStringLiteral(" UPDATE(%1)").arg(columns.next().captured(1));
        }
    }
    auto calls = function.globalMatch(text);
    while (calls.hasNext()) {
        const auto m = calls.next();
        needs << (m.captured(1).isEmpty() ? QStringLiteral("QELKIDORA") : m.captured(1))
                + QLatin1Char('.') + m.captured(2) + QStringLiteral(" EXECUTE");
    }
    return needs;
}

} // namespace

TEST(PermissionsScript, EveryBuiltStatementHasTheRightsItNeeds)
{
    const QString script = scriptText();
    ASSERT_FALSE(script.isEmpty());
    const QHash<QString, QSet<QString>> grants = grantsOf(script);
    ASSERT_FALSE(grants.isEmpty());
    // Names that are no tables: the statements' own aliases of derived
    // tables, common table expressions and the term's class pairs.
    const QSet<QString> derived { QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("Q") };
    int checked = 0;
    for (const kidora::test::BuiltStatement &built : kidora::test::builtStatements()) {
        for (const QString &need : needsOf(built.statement.text)) {
            const QString object = need.section(QLatin1Char(' '), 0, 0);
            const QString right = need.section(QLatin1Char(' '), 1);
            if (derived.contains(object.section(QLatin1Char('.'), 1))) continue;
            const QSet<QString> rights = grants.value(object);
            const bool granted = rights.contains(right)
                || (right.startsWith(QLatin1String("UPDATE(")) && rights.contains("UPDATE(*)"));
            EXPECT_TRUE(granted) << built.what.toStdString() << ": " << need.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// "Peserta" writes the class of an enrolment and nothing else of LATIHAN; the
// login updates two columns of USERNAME, not the row.
TEST(PermissionsScript, WritesOutsideTheScheduleAreColumnGrants)
{
    const QHash<QString, QSet<QString>> grants = grantsOf(scriptText());
    const struct
    {
        const char *object;
        QSet<QString> rights;
    } cases[] = {
        { "LATIHAN.SM06_STUDENT_COURSE", { "SELECT", "UPDATE(KODEKLS)" } },
        { "LATIHAN.SM01_STUDENT", { "SELECT" } },
        { "QELKIDORA.USERNAME", { "SELECT", "UPDATE(SANDI)", "UPDATE(JMLSALAH)" } },
        { "QELKIDORA.KELASHIST", { "SELECT", "INSERT" } },
        { "QELWALIKK.MAHASISWAMK", { "SELECT" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(grants.value(QLatin1String(c.object)), c.rights) << c.object;
    EXPECT_FALSE(grants.contains(QStringLiteral("QELKIDORA.HARIJAMT"))) << "never read";
}
