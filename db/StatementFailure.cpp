/*
 * Turns a driver failure into a FailureKind by testing for a lost connection first, then reading
 * the back end's native codes, then matching known lock texts. failureMessage replaces the
 * driver's text with fixed wording for the busy, read-only and full kinds. describeForLog writes
 * the statement with its bound values for the error log.
 */
#include "db/StatementFailure.h"

#include "db/SqlHelpers.h"

#include <QStringList>

namespace kidora {

namespace {
// SQLite's primary result codes; extended codes carry them in the low byte.
constexpr int kSqliteBusy = 5, kSqliteLocked = 6, kSqliteReadOnly = 8, kSqliteFull = 13;

FailureKind sqliteKind(int code)
{
    // Only the low byte is compared, so an extended code such as 517 (517 & 0xff = 5) counts as
    // busy.
    switch (code & 0xff) {
    case kSqliteBusy:
    case kSqliteLocked:
        return FailureKind::Busy;
    case kSqliteReadOnly:
        return FailureKind::ReadOnly;
    case kSqliteFull:
        return FailureKind::DiskFull;
    default:
        return FailureKind::Other;
    }
}

FailureKind serverKind(int code)
{
    switch (code) {
    case 1205: // chosen as deadlock victim
    case 1222: // lock request time-out
        return FailureKind::Busy;
    case 3906: // database is read-only
        return FailureKind::ReadOnly;
    case 1105: // no space for an object
    case 9002: // transaction log full
        return FailureKind::DiskFull;
    default:
        return FailureKind::Other;
    }
}

QString valueText(const QVariant &value)
{
    // A variant with no value prints as NULL; numbers and booleans print bare and every other type
    // is quoted, so the string "42" reads '42'.
    if (value.isNull()) return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toString();
    default:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    }
}
} // namespace

FailureKind classifyFailure(Backend backend, const QString &nativeCode, const QString &text)
{
    // The lost-connection test comes first, so it wins over any code or lock text in the same
    // failure.
    if (IsLostConnection(text)) return FailureKind::LostLink;
    // Several codes may arrive separated by ";". Empty and non-numeric parts are skipped, and the
    // first code of a known kind decides, so " x;1205" gives Busy on the server back end.
    for (const QString &part : nativeCode.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        if (!ok) continue;
        const FailureKind kind = backend == Backend::Sqlite ? sqliteKind(code) : serverKind(code);
        if (kind != FailureKind::Other) return kind;
    }
    // The class store lock raises its own text on the server when it is not granted.
    if (text.contains(QLatin1String("database is locked"))
        || text.contains(QLatin1String("Kunci penyimpanan kelas tidak didapat")))
        return FailureKind::Busy;
    return FailureKind::Other;
}

QString failureMessage(FailureKind kind, const QString &driverText)
{
    switch (kind) {
    case FailureKind::Busy:
        return QStringLiteral("Database sedang dipakai komputer lain untuk menyimpan.")
            + QStringLiteral("\r\n")
            + QStringLiteral("Perubahan belum disimpan. Tunggu sebentar lalu coba lagi.");
    case FailureKind::ReadOnly:
        return QStringLiteral("Database hanya dapat dibaca, perubahan tidak dapat disimpan.")
            + QStringLiteral("\r\n") + QStringLiteral("Hubungi administrator database.");
    case FailureKind::DiskFull:
        return QStringLiteral("Tempat penyimpanan database penuh, perubahan tidak dapat disimpan.")
            + QStringLiteral("\r\n") + QStringLiteral("Hubungi administrator database.");
    case FailureKind::Other:
    case FailureKind::LostLink:
        break;
    }
    // Other and LostLink keep the driver's own text.
    return driverText;
}

QString busyWaitStatus()
{
    return QStringLiteral("Database sedang dipakai komputer lain, menunggu...");
}

QString describeForLog(const Statement &statement)
{
    QStringList values;
    // Named values come before positional ones. A statement with no values is logged as its bare
    // text; one with values reads like "... {KODEUSER = 'ADMIN', SANDI = ***, ?1 = 3}".
    for (const auto &entry : statement.named)
        values << entry.first + QStringLiteral(" = ")
                + (statement.isSecret(entry.first) ? QStringLiteral("***")
                                                   : valueText(entry.second));
    for (int i = 0; i < statement.positional.size(); ++i)
        values << QStringLiteral("?%1 = ").arg(i + 1) + valueText(statement.positional.at(i));
    if (values.isEmpty()) return statement.text;
    return statement.text + QStringLiteral(" {") + values.join(QStringLiteral(", "))
        + QLatin1Char('}');
}

} // namespace kidora
