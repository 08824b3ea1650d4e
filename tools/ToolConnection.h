#pragma once

#include "core/Paths.h"
#include "core/Prompter.h"
#include "db/ConnectionSettings.h"
#include "tools/ConsoleStreams.h"

#include <QCommandLineOption>
#include <QFileInfo>

// What the command-line tools share: where the database is, and where its
// messages go.
namespace kidora::tools {

// Statement failures and refusals go to standard error, marked with the
// tool's name; questions answer No.
class StderrPrompter final : public Prompter
{
public:
    explicit StderrPrompter(const QString &tool)
        : tool_(tool)
    { }
    void error(const QString &text, const QString &) override { say(text); }
    void warning(const QString &text) override { say(text); }
    void info(const QString &text) override { say(text); }
    bool ask(const QString &text) override
    {
        say(text);
        return false;
    }
    void clashReport(const QString &text) override { say(text); }
    Answer askYesNoCancel(const QString &text) override
    {
        say(text);
        return Answer::Cancel;
    }

private:
    void say(const QString &text) const
    {
        err() << tool_ << ": "
              << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n"
              << Qt::flush;
    }
    QString tool_;
};

// The options that name the connection.
inline QCommandLineOption dbOption()
{
    return QCommandLineOption(QStringLiteral("db"),
        QStringLiteral("Embedded (SQLite) database file."), QStringLiteral("file"));
}
inline QCommandLineOption settingsOption()
{
    return QCommandLineOption(QStringLiteral("settings"),
        QStringLiteral("Settings file in the form of kidora-db.ini (default: the one beside "
                       "the program)."),
        QStringLiteral("file"));
}

// The connection named on the command line: an embedded database file
// (--db), else a settings file (--settings, or kidora-db.ini beside the
// program). The password comes only from the settings file or
// KIDORA_DB_PASSWORD, never from the command line, and is never printed.
// False (with the reason printed) when the file is missing.
inline bool connectionSettings(const QString &tool, const QString &dbFile,
    const QString &settingsFile, ConnectionSettings *settings)
{
    if (!dbFile.isEmpty()) {
        settings->backend = Backend::Sqlite;
        settings->sqliteFile = dbFile;
        if (QFileInfo::exists(dbFile)) return true;
        err() << tool << ": " << dbFile << " does not exist\n";
        return false;
    }
    const QString file
        = !settingsFile.isEmpty() ? settingsFile : programDir() + ConnectionSettings::iniFileName();
    if (!QFileInfo::exists(file)) {
        err() << tool << ": settings file " << file << " does not exist\n";
        return false;
    }
    *settings = ConnectionSettings::loadFile(file, userDataDir());
    if (settings->passwordFileOpen)
        err() << tool << ": warning: " << file
              << " holds the database password and others may read it (chmod 600)\n";
    return true;
}

} // namespace kidora::tools
