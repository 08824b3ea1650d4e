/*
 * Checks how ConnectionSettings::load turns an optional kidora-db.ini in the program folder and
 * the KIDORA_DB_PASSWORD environment variable into a back end, credentials and a problem text, and
 * how odbcConnectionString quotes each value. Each test that loads writes its ini into a fresh
 * QTemporaryDir and passes that folder with a trailing slash, plus a data folder, to load. Tests
 * that depend on the password unset the variable first, so a value left in the environment cannot
 * leak in. A local parser splits the built string as a driver manager would, so the tests can see
 * whether any value escaped its braces.
 */
#include "db/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kidora;

namespace {
// Writes the whole content into kidora-db.ini under dir, replacing any earlier file; ASSERT_TRUE
// inside a void helper returns only from this helper, so after a failed open the calling test goes
// on without the file.
void writeIni(const QString &dir, const QByteArray &content)
{
    QFile f(dir + "/kidora-db.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

TEST(ConnectionSettings, WithoutFileUsesTheEmbeddedDatabase)
{
    QTemporaryDir program;
    qunsetenv("KIDORA_DB_PASSWORD");
    // With no ini in the program folder, load falls back to the demo SQLite file inside the data
    // folder, here /data/QEL/ plus kidora-demo.sqlite, and still fills in the default database and
    // user names.
    const auto s = ConnectionSettings::load(program.path() + "/", "/data/QEL/");
    EXPECT_EQ(s.backend, Backend::Sqlite);
    EXPECT_FALSE(s.fromFile);
    EXPECT_EQ(s.sqliteFile, "/data/QEL/kidora-demo.sqlite");
    EXPECT_EQ(s.database, "QELKIDORA");
    EXPECT_EQ(s.user, "pulvkidora");
    EXPECT_TRUE(s.isDemo());
    EXPECT_TRUE(s.problem.isEmpty());
}

TEST(ConnectionSettings, SqlServerFromFileAndPasswordFromEnvironment)
{
    QTemporaryDir program;
    writeIni(program.path(),
        "[Database]\nbackend=sqlserver\nserver=db.kampus.local\nport=1533\n"
        "password=fromfile\n");
    // The file's password counts while the variable is unset; once the variable is set, the same
    // file yields the variable's value instead.
    qunsetenv("KIDORA_DB_PASSWORD");
    auto s = ConnectionSettings::load(program.path() + "/", "/data/");
    EXPECT_EQ(s.backend, Backend::SqlServer);
    EXPECT_EQ(s.password, "fromfile");
    qputenv("KIDORA_DB_PASSWORD", "fromenv");
    s = ConnectionSettings::load(program.path() + "/", "/data/");
    // Unset again straight after the load, so later tests start with no variable.
    qunsetenv("KIDORA_DB_PASSWORD");
    EXPECT_EQ(s.password, "fromenv");
    // The server, database, user, password and TDS version are wrapped in braces; the port is the
    // file's 1533, and the database and user are defaults because the file names neither.
    EXPECT_EQ(s.odbcConnectionString(),
        "DRIVER={FreeTDS};SERVER={db.kampus.local};PORT=1533;DATABASE={QELKIDORA};"
        "UID={pulvkidora};PWD={fromenv};TDS_Version={7.4};ClientCharset=UTF-8;Timeout=30");
    EXPECT_TRUE(s.problem.isEmpty());
    EXPECT_FALSE(s.isDemo());
}

namespace {
// Splits a connection string as an ODBC driver manager does: attributes end
// at ';' outside braces, and "}}" inside braces is one '}'.
QList<QPair<QString, QString>> odbcAttributes(const QString &text)
{
    QList<QPair<QString, QString>> out;
    int i = 0;
    while (i < text.size()) {
        // Everything up to the next '=' is the key; when no '=' remains, the rest of the text is
        // dropped.
        const int eq = text.indexOf('=', i);
        if (eq < 0) break;
        const QString key = text.mid(i, eq - i);
        QString value;
        i = eq + 1;
        // A braced value runs to the first '}' that is not followed by another '}'; for example
        // {ab}}c} gives ab}c.
        if (i < text.size() && text.at(i) == '{') {
            ++i;
            while (i < text.size()) {
                if (text.at(i) == '}') {
                    if (i + 1 < text.size() && text.at(i + 1) == '}') {
                        value += '}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
        } else {
            // An unbraced value ends at the next ';' or at the end of the text.
            while (i < text.size() && text.at(i) != ';')
                value += text.at(i++);
        }
        out.append({ key, value });
        // Skips the separator; text after a closing brace that is not ';' would be read as the
        // start of the next key.
        if (i < text.size() && text.at(i) == ';') ++i;
    }
    return out;
}
} // namespace

TEST(ConnectionSettings, NoValueCanAddAnAttributeToTheConnectionString)
{
    // Each case hides an attribute-like fragment or stray braces in one value; the key list must
    // stay the nine expected keys, and the user, password, server and TDS version must come back
    // from the parser unchanged.
    const struct
    {
        const char *user, *password, *server, *tds;
    } cases[] = {
        { "u;A=1", "plain", "db", "7.4" },
        { "pulvkidora", "pw;Trusted_Connection=yes", "db", "7.4" },
        { "pulvkidora", "ab}c;d}", "db", "7.4" },
        { "pulvkidora", "{x}}", "evil;DATABASE=master}", "7.4;A=1" },
    };
    for (const auto &c : cases) {
        ConnectionSettings s;
        s.backend = Backend::SqlServer;
        s.user = c.user;
        s.password = c.password;
        s.server = c.server;
        s.tdsVersion = c.tds;
        const auto attributes = odbcAttributes(s.odbcConnectionString());
        QStringList keys;
        for (const auto &a : attributes)
            keys << a.first;
        EXPECT_EQ(keys,
            (QStringList { "DRIVER", "SERVER", "PORT", "DATABASE", "UID", "PWD", "TDS_Version",
                "ClientCharset", "Timeout" }))
            << s.odbcConnectionString().toStdString();
        // ASSERT ends the whole test before the indexed reads below could go past the list when an
        // injected split changed the count.
        ASSERT_EQ(attributes.size(), 9);
        EXPECT_EQ(attributes[1].second, c.server);
        EXPECT_EQ(attributes[4].second, c.user);
        EXPECT_EQ(attributes[5].second, c.password);
        EXPECT_EQ(attributes[6].second, c.tds);
    }
}

// A non-null expected text must appear in problem, and null means the file must load with no
// problem; the padded, mixed-case back end value is accepted. In every case the result is not the
// demo, so a broken file does not fall back to SQLite.
TEST(ConnectionSettings, AFileThatCannotBeUsedIsAnErrorNotTheDemo)
{
    const struct
    {
        const char *content;
        const char *expected;
    } cases[] = {
        { "[Database]\nbackend=oracle\nserver=db\n", "tidak dikenal: \"oracle\"" },
        { "[Database]\nserver=db\n", "tidak dikenal: \"\"" }, // no back end named at all
        { "[Database]\nbackend=sqlite\n", nullptr },
        { "[Database]\nbackend= SqlServer \nserver=db\n", nullptr },
    };
    qunsetenv("KIDORA_DB_PASSWORD");
    for (const auto &c : cases) {
        QTemporaryDir program;
        writeIni(program.path(), c.content);
        const auto s = ConnectionSettings::load(program.path() + "/", "/data/");
        EXPECT_FALSE(s.isDemo()) << c.content;
        if (c.expected)
            EXPECT_TRUE(s.problem.contains(c.expected)) << s.problem.toStdString();
        else
            EXPECT_TRUE(s.problem.isEmpty()) << s.problem.toStdString();
    }
    // A file its reader may not open, and a folder in the file's place.
    QTemporaryDir program;
    writeIni(program.path(), "[Database]\nbackend=sqlserver\nserver=db\n");
    const QString path = program.path() + "/kidora-db.ini";
    QFile::setPermissions(path, QFile::WriteOwner);
    // Checked only when the open really fails, because a process with root rights can read the
    // file despite the missing read bit.
    if (!QFile(path).open(QIODevice::ReadOnly)) { // root reads anything
        EXPECT_EQ(ConnectionSettings::load(program.path() + "/", "/data/").problem,
            "File kidora-db.ini tidak dapat dibaca.");
    }
    QFile::remove(path);
    // A folder with the file's name must give the same unreadable-file problem, not the demo.
    QDir(program.path()).mkdir("kidora-db.ini");
    EXPECT_EQ(ConnectionSettings::load(program.path() + "/", "/data/").problem,
        "File kidora-db.ini tidak dapat dibaca.");
}

// With no port set the string carries 1433; the '}' at the end of the value is doubled, so the
// braced value closes only at the final '}}}' and the ';' stays inside it.
TEST(ConnectionSettings, BracesKeepASemicolonInsideTheServerValue)
{
    ConnectionSettings s;
    s.server = "evil;DATABASE=master}";
    EXPECT_TRUE(s.odbcConnectionString().startsWith(
        "DRIVER={FreeTDS};SERVER={evil;DATABASE=master}}};PORT=1433;"));
}

// passwordFileOpen is expected true only when the ini holds a password and others may read it:
// owner-only bits give false, adding ReadOther gives true, and rewriting the file without a
// password gives false even though others can still read it.
TEST(ConnectionSettings, APasswordFileReadableByOthersIsNoticed)
{
    QTemporaryDir program;
    writeIni(program.path(), "[Database]\nbackend=sqlserver\nserver=db\npassword=rahasia\n");
    const QString path = program.path() + "/kidora-db.ini";
    qunsetenv("KIDORA_DB_PASSWORD");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(ConnectionSettings::load(program.path() + "/", "/data/").passwordFileOpen);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_TRUE(ConnectionSettings::load(program.path() + "/", "/data/").passwordFileOpen);
    writeIni(program.path(), "[Database]\nbackend=sqlserver\nserver=db\n"); // no password in it
    EXPECT_FALSE(ConnectionSettings::load(program.path() + "/", "/data/").passwordFileOpen);
}
