/*
 * Runs a Python TDS listener as a child process and points Qt's ODBC driver, through FreeTDS, at
 * its port. The test and the listener share files in dir_: setRules writes rules.json for the
 * listener to answer from, and the listener appends each request it receives to requests.jsonl,
 * which requests() parses and clearRequests() empties. A private ODBC set-up registers the FreeTDS
 * driver under its own name before any connection opens, so that settings() can name that driver.
 * The free functions build rule objects: a one-column row answer, a server error, or a drop.
 */
#include "tests/db/wire/WireListener.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QStandardPaths>

namespace kidora::test {

namespace {
// settings() passes this same name as odbcDriver, so it must match the section header written to
// odbcinst.ini.
const char *const kDriverName = "KidoraWireFreeTDS";

// Returns the first libtdsodbc.so that exists among the fixed library roots and their multiarch
// folders, e.g. /usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so; it returns empty when none exists,
// and driverMissing reports that.
QString freeTdsDriverFile()
{
    QStringList candidates;
    for (const QString &base : { QStringLiteral("/usr/lib"), QStringLiteral("/usr/local/lib"),
             QStringLiteral("/usr/lib64") }) {
        candidates << base + QStringLiteral("/odbc/libtdsodbc.so")
                   << base + QStringLiteral("/libtdsodbc.so");
        for (const QString &arch :
            QDir(base).entryList({ QStringLiteral("*-linux-gnu*") }, QDir::Dirs))
            candidates << base + QLatin1Char('/') + arch + QStringLiteral("/odbc/libtdsodbc.so");
    }
    for (const QString &file : candidates)
        if (QFile::exists(file)) return file;
    return QString();
}

// One private ODBC set-up for the whole test program: unixODBC reads it when a
// connection opens, so it is set once, before the first one.
QString privateOdbcDir()
{
    // Both are static, so the directory and its files last until the program ends and every
    // listener shares them.
    static QTemporaryDir dir;
    static bool written = false;
    if (!written && dir.isValid()) {
        QFile ini(dir.filePath(QStringLiteral("odbcinst.ini")));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(QStringLiteral("[%1]\nDescription=FreeTDS for the wire tests\nDriver=%2\n")
                          .arg(QLatin1String(kDriverName), freeTdsDriverFile())
                          .toUtf8());
        }
        // Opening for writing creates the file empty: unixODBC then finds no data sources from the
        // machine.
        QFile(dir.filePath(QStringLiteral("odbc.ini"))).open(QIODevice::WriteOnly);
        QFile(dir.filePath(QStringLiteral("freetds.conf"))).open(QIODevice::WriteOnly);
        // These variables only work if they are set before the first connection, which is why the
        // constructor calls this first.
        qputenv("ODBCSYSINI", dir.path().toUtf8());
        qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toUtf8());
        // FreeTDS reads no machine settings: the connection string says it all.
        qputenv("FREETDSCONF", dir.filePath(QStringLiteral("freetds.conf")).toUtf8());
        written = true;
    }
    return dir.path();
}
} // namespace

QString WireListener::driverMissing()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return QStringLiteral("Qt's ODBC driver (libqt6sql6-odbc) is not installed");
    if (freeTdsDriverFile().isEmpty())
        return QStringLiteral("FreeTDS's ODBC driver libtdsodbc.so (tdsodbc) is not installed");
    return QString();
}

WireListener::WireListener()
{
    privateOdbcDir();
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        problem_ = QStringLiteral("python3 is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    // An empty rules file exists before the listener starts, so its first request finds one.
    setRules({});
    // Creates or empties the request log before the listener appends to it.
    QFile(dir_.filePath(QStringLiteral("requests.jsonl"))).open(QIODevice::WriteOnly);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(python,
        { QStringLiteral(KIDORA_WIRE_LISTENER), dir_.filePath(QStringLiteral("rules.json")),
            dir_.filePath(QStringLiteral("requests.jsonl")) });
    // The listener's first output line is its port; if the start or that line takes more than ten
    // seconds, problem_ is set and port_ stays unset.
    if (!process_.waitForStarted(10000) || !process_.waitForReadyRead(10000)) {
        problem_ = QStringLiteral("the TDS listener did not start: ") + process_.errorString();
        return;
    }
    // A line such as "51234" gives port 51234; a line that is not a number gives 0, which is
    // reported as a problem.
    port_ = process_.readLine().trimmed().toInt();
    if (port_ <= 0) problem_ = QStringLiteral("the TDS listener named no port");
}

WireListener::~WireListener()
{
    // There is nothing to stop when python3 was missing or the process has already ended.
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel(); // the listener ends when its input closes
    // The listener gets five seconds for an orderly end, then it is killed and given one more
    // second.
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(1000);
}

ConnectionSettings WireListener::settings() const
{
    ConnectionSettings s;
    s.backend = Backend::SqlServer;
    s.server = QStringLiteral("127.0.0.1");
    s.port = port_;
    s.odbcDriver = QString::fromLatin1(kDriverName);
    s.password = QStringLiteral("not-a-secret"); // the listener takes any
    s.fromFile = true;
    return s;
}

void WireListener::setRules(const QJsonArray &rules)
{
    // Written whole and renamed, so that the listener never reads half a file.
    const QString target = dir_.filePath(QStringLiteral("rules.json"));
    QFile file(target + QStringLiteral(".new"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(rules).toJson(QJsonDocument::Compact));
        file.close();
        // QFile::rename does not replace an existing file, so the old one is removed first.
        QFile::remove(target);
        file.rename(target);
    }
}

QVector<QJsonObject> WireListener::requests() const
{
    QVector<QJsonObject> list;
    QFile file(dir_.filePath(QStringLiteral("requests.jsonl")));
    if (!file.open(QIODevice::ReadOnly)) return list;
    // The whole log is read on each call, so the list holds every request since the last
    // clearRequests; a line that is not valid JSON gives an empty object.
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) list << QJsonDocument::fromJson(line).object();
    return list;
}

void WireListener::clearRequests()
{
    QFile(dir_.filePath(QStringLiteral("requests.jsonl")))
        .open(QIODevice::WriteOnly | QIODevice::Truncate);
}

QJsonObject rowsRule(const QString &match, const QString &column, const QJsonArray &values)
{
    QJsonArray rows;
    for (const auto &v : values)
        rows.append(QJsonArray { v });
    // The first value decides the kind: a number gives "int" and a string gives "text". An empty
    // list gives "int" with no rows; { 0 } gives one int row and { "D" } one text row.
    const QString kind = values.isEmpty() || values.first().isDouble() ? QStringLiteral("int")
                                                                       : QStringLiteral("text");
    return QJsonObject { { "match", match },
        { "rows",
            QJsonObject {
                { "columns", QJsonArray { QJsonArray { column, kind } } }, { "rows", rows } } } };
}

QJsonObject errorRule(const QString &match, int number, const QString &message)
{
    return QJsonObject { { "match", match },
        { "error", QJsonObject { { "number", number }, { "message", message } } } };
}

QJsonObject dropRule(const QString &match)
{
    return QJsonObject { { "match", match }, { "drop", true }, { "once", true } };
}

} // namespace kidora::test
