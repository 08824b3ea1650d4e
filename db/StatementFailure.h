#pragma once

#include "db/Backend.h"
#include "db/Statement.h"

#include <QString>

namespace kidora {

// What kind of trouble a failing statement met. The user is told the server's
// own text for most failures; for a busy, read-only or full database the
// driver's text means little to a user, so they get words of their own and the
// driver's text goes to the log only.
enum class FailureKind { Other, LostLink, Busy, ReadOnly, DiskFull };

struct DbFailure
{
    Statement statement; // in the server's dialect, with its bound values
    QString text; // the driver's text
    QString nativeCode; // the back end's error number(s), ";"-separated
    FailureKind kind = FailureKind::Other;
};

FailureKind classifyFailure(Backend backend, const QString &nativeCode, const QString &text);

// What the user reads for a failure of this kind.
QString failureMessage(FailureKind kind, const QString &driverText);

// The status text shown while the editor waits for another workstation.
QString busyWaitStatus();

// The statement for the error log: its text, then its bound values as
// "NAME = value" (secret values as "***") so that support staff can see
// which user, class or term failed.
QString describeForLog(const Statement &statement);

} // namespace kidora
