#include "db/ConnectionSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kidora;

namespace {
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
    const auto s = ConnectionSettings::load(program.path() + "/", "/data/QEL/");
    EXPECT_EQ(s.backend, Backend::Sqlite);
    EXPECT_FALSE(s.fromFile);
    EXPECT_EQ(s.sqliteFile, "/data/QEL/kidora-demo.sqlite");
    EXPECT_EQ(s.database, "QELKIDORA");
    EXPECT_EQ(s.user, "pulvkidora");
}

TEST(ConnectionSettings, SqlServerFromFileAndPasswordFromEnvironment)
{
    QTemporaryDir program;
    writeIni(program.path(), "[Database]\nbackend=sqlserver\nserver=db.kampus.local\nport=1533\n"
                             "password=fromfile\n");
    qunsetenv("KIDORA_DB_PASSWORD");
    auto s = ConnectionSettings::load(program.path() + "/", "/data/");
    EXPECT_EQ(s.backend, Backend::SqlServer);
    EXPECT_EQ(s.password, "fromfile");
    qputenv("KIDORA_DB_PASSWORD", "fromenv");
    s = ConnectionSettings::load(program.path() + "/", "/data/");
    qunsetenv("KIDORA_DB_PASSWORD");
    EXPECT_EQ(s.password, "fromenv");
    const QString cs = s.odbcConnectionString();
    EXPECT_EQ(cs, "DRIVER={FreeTDS};SERVER={db.kampus.local};PORT=1533;DATABASE={QELKIDORA};"
                  "TDS_Version=7.4;ClientCharset=UTF-8");
    EXPECT_FALSE(cs.contains("fromenv"));   // the password never travels in the string
}

TEST(ConnectionSettings, BracesKeepASemicolonInsideTheServerValue)
{
    ConnectionSettings s;
    s.server = "evil;DATABASE=master}";
    EXPECT_TRUE(s.odbcConnectionString().startsWith(
            "DRIVER={FreeTDS};SERVER={evil;DATABASE=master}}};PORT=1433;"));
}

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
    writeIni(program.path(), "[Database]\nbackend=sqlserver\nserver=db\n");   // no password in it
    EXPECT_FALSE(ConnectionSettings::load(program.path() + "/", "/data/").passwordFileOpen);
}
