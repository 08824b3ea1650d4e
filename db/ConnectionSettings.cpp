/*
 * Builds ConnectionSettings from the [Database] group of an INI file on top of the struct's
 * defaults, and turns them into an ODBC string. loadFile sets problem and returns early for an
 * unreadable file, a file QSettings rejects, or an unknown back end. Without the file the defaults
 * stand and fromFile stays false, so isDemo() is true. The environment password is applied only on
 * the paths that reach the end.
 */
#include "db/ConnectionSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace kidora {

ConnectionSettings ConnectionSettings::load(const QString &programDir, const QString &userDataDir)
{
    // The file name is appended directly, so programDir must end with a separator.
    return loadFile(programDir + iniFileName(), userDataDir);
}

ConnectionSettings ConnectionSettings::loadFile(const QString &path, const QString &userDataDir)
{
    ConnectionSettings s;
    // Set before reading, so a missing file or an empty sqlite_file keeps the demo file.
    s.sqliteFile = userDataDir + QStringLiteral("kidora-demo.sqlite");
    // A relative database file is found beside the settings file.
    const QString programDir = QFileInfo(path).absolutePath() + QLatin1Char('/');
    if (QFileInfo::exists(path)) {
        s.fromFile = true;
        const QString name = iniFileName();
        QFile probe(path);
        // The probe catches a directory or an unreadable file, which QSettings would otherwise
        // read as an empty file.
        if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly)) {
            s.problem = QStringLiteral("File %1 tidak dapat dibaca.").arg(name);
            return s;
        }
        probe.close();
        QSettings ini(path, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            s.problem
                = QStringLiteral("File %1 tidak dapat dibaca (isinya bukan pengaturan yang sah).")
                      .arg(name);
            return s;
        }
        ini.beginGroup(QStringLiteral("Database"));
        // Compared trimmed and lower-cased, so "SqlServer " matches; a missing key gives an empty
        // string, which is reported as unknown.
        const QString backend = ini.value(QStringLiteral("backend")).toString().trimmed().toLower();
        if (backend == QLatin1String("sqlserver")) {
            s.backend = Backend::SqlServer;
        } else if (backend == QLatin1String("sqlite")) {
            s.backend = Backend::Sqlite;
        } else {
            s.problem
                = QStringLiteral("File %1 menyebut jenis database yang tidak dikenal: \"%2\".")
                      .arg(name, backend)
                + QStringLiteral("\r\n")
                + QStringLiteral("Isi backend=sqlserver atau backend=sqlite.");
            return s;
        }
        // Each key falls back to the default already in the struct when it is absent.
        s.server = ini.value(QStringLiteral("server"), s.server).toString().trimmed();
        s.port = ini.value(QStringLiteral("port"), s.port).toInt();
        s.database = ini.value(QStringLiteral("database"), s.database).toString().trimmed();
        s.user = ini.value(QStringLiteral("user"), s.user).toString().trimmed();
        // The password is not trimmed, because spaces may be part of it.
        s.password = ini.value(QStringLiteral("password")).toString();
        s.odbcDriver = ini.value(QStringLiteral("odbc_driver"), s.odbcDriver).toString().trimmed();
        s.tdsVersion = ini.value(QStringLiteral("tds_version"), s.tdsVersion).toString().trimmed();
        // Clamped to at least 1: zero, negative values and non-numbers (toInt gives 0) all become
        // 1.
        s.statementTimeoutSec = qMax(
            1, ini.value(QStringLiteral("statement_timeout"), s.statementTimeoutSec).toInt());
        const QString file = ini.value(QStringLiteral("sqlite_file")).toString().trimmed();
        // An absolute path is kept as it is.
        if (!file.isEmpty()) s.sqliteFile = QFileInfo(file).isRelative() ? programDir + file : file;
        ini.endGroup();
        const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
        // Set only when the file holds a non-empty password and group or other users may read it.
        s.passwordFileOpen = !s.password.isEmpty() && (QFileInfo(path).permissions() & others);
    }
    const QByteArray envPassword = qgetenv("KIDORA_DB_PASSWORD");
    // A non-empty environment password replaces the file's one.
    if (!envPassword.isEmpty()) s.password = QString::fromUtf8(envPassword);
    return s;
}

QString ConnectionSettings::odbcConnectionString() const
{
    // Every value is wrapped in braces so that a ';' inside it cannot start a
    // new attribute; a '}' inside is doubled as ODBC requires.
    auto braced = [](const QString &value) {
        // Example: a}b;c becomes {a}}b;c}, so the ';' stays inside the value.
        QString escaped = value;
        escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
        return QLatin1Char('{') + escaped + QLatin1Char('}');
    };
    // Timeout is FreeTDS's statement time-out in seconds.
    return QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;TDS_Version=%7;"
                          "ClientCharset=UTF-8;Timeout=%8")
        .arg(braced(odbcDriver), braced(server), QString::number(port), braced(database),
            braced(user), braced(password), braced(tdsVersion),
            QString::number(statementTimeoutSec));
}

} // namespace kidora
