#pragma once

#include "db/Backend.h"

#include <QString>

namespace kidora {

// Where the schedule database lives. Read from "kidora-db.ini" beside the
// program (section [Database]); without that file the editor runs on the
// embedded demo database in the user's data folder and says so on screen. A
// file that is there but cannot be read, or names no known back end, is an
// error (problem), never a quiet fall-back to the demo. The password comes
// from the file or from KIDORA_DB_PASSWORD, which wins; it is never logged or shown.
struct ConnectionSettings
{
    Backend backend = Backend::Sqlite;
    QString server; // SQL Server host name or address
    int port = 1433;
    QString database = QStringLiteral("QELKIDORA");
    QString user = QStringLiteral("pulvkidora");
    QString password;
    QString odbcDriver = QStringLiteral("FreeTDS");
    QString tdsVersion = QStringLiteral("7.4");
    // Seconds after which FreeTDS gives up on a statement that has no answer
    // (a statement blocked by another workstation's locks); the connection
    // raises it above the store lock's wait when it is shorter.
    int statementTimeoutSec = 30;
    QString sqliteFile; // the embedded database file
    bool fromFile = false; // true when kidora-db.ini was found
    // The file holds a password but others than its owner may read it.
    bool passwordFileOpen = false;
    // Why the settings file could not be used; the editor shows it and ends.
    QString problem;

    // The embedded demo database, chosen because there is no settings file.
    bool isDemo() const { return !fromFile; }

    static QString iniFileName() { return QStringLiteral("kidora-db.ini"); }
    // Reads the settings file of the given program folder, or the defaults.
    static ConnectionSettings load(const QString &programDir, const QString &userDataDir);
    // The same from a settings file of any name (the command-line tools).
    static ConnectionSettings loadFile(const QString &path, const QString &userDataDir);

    // The ODBC connection string for SQL Server through FreeTDS, user and
    // password included: every value braced with "}" doubled, so that no
    // value can end its attribute or add another. It holds the password:
    // never log or show it.
    QString odbcConnectionString() const;
};

} // namespace kidora
