#pragma once

#include "db/ConnectionSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

namespace kidora::test {

// The TDS listener of tests/db/wire/tds_listener.py, started on 127.0.0.1 for
// one test: it answers the login, records every request and replies by the
// rules the test sets. The client is the real Database through Qt's ODBC
// driver and FreeTDS, registered under a private odbcinst.ini so that the test
// does not depend on the machine's ODBC set-up.
class WireListener
{
public:
    WireListener();
    ~WireListener();
    WireListener(const WireListener &) = delete;
    WireListener &operator=(const WireListener &) = delete;

    // Why the wire tests cannot run here: Qt's ODBC driver or FreeTDS's
    // ODBC driver is not installed. "" when both are.
    static QString driverMissing();

    // Why the listener did not start, or "".
    QString problem() const { return problem_; }
    // Settings that reach this listener through FreeTDS.
    ConnectionSettings settings() const;

    // Replaces the reply rules (see tds_listener.py); read again per request.
    void setRules(const QJsonArray &rules);
    // Every request recorded so far, oldest first; clearRequests forgets them.
    QVector<QJsonObject> requests() const;
    void clearRequests();

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString problem_;
};

// Shortcuts for the rules.
QJsonObject rowsRule(const QString &match, const QString &column, const QJsonArray &values);
QJsonObject errorRule(const QString &match, int number, const QString &message);
QJsonObject dropRule(const QString &match);

} // namespace kidora::test
