#include "schedule/Settings.h"

#include "core/AppGlobals.h"
#include "core/Log.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

#include <QRegularExpression>

namespace kidora {

bool ReadSetting(TdmData &dm, const QString &key, QString *value)
{
    QHash<QString, QString> values;
    const bool ok = ReadSettings(dm, { key }, &values);
    *value = values.value(key);
    return ok;
}

bool ReadSettings(TdmData &dm, const QStringList &keys, QHash<QString, QString> *values)
{
    values->clear();
    if (keys.isEmpty()) return true;
    // The keys are written into the statement, so that it needs no parameter
    // and goes out as one plain batch; only plain names are accepted.
    static const QRegularExpression plainKey(QStringLiteral("^[A-Z0-9_]+$"));
    QStringList quoted;
    for (const QString &key : keys) {
        if (!plainKey.match(key).hasMatch()) {
            WriteLog(dm.database().defaultErrorLog(),
                QStringLiteral("Nama pengaturan tidak sah, tidak dibaca: ") + key);
            return false;
        }
        quoted << QLatin1Char('\'') + key + QLatin1Char('\'');
    }
    QueryDataSet &rows = dm.QueryGenF;
    if (!OpenSQL(rows,
            Statement(QStringLiteral("SELECT SETING, NILAI FROM SETDEF WHERE SETING IN (")
                + quoted.join(QStringLiteral(", ")) + QLatin1Char(')')),
            App().LogFileNmDir))
        return false;
    QHash<QString, QString> found;
    // The server's column may pad the key with blanks and compares it without
    // regard to case; the key is taken as the program names it.
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString key
            = rows.valueAt(row, QStringLiteral("SETING")).toString().trimmed().toUpper();
        if (keys.contains(key) && !found.contains(key))
            found.insert(key, rows.valueAt(row, QStringLiteral("NILAI")).toString());
    }
    for (const QString &key : keys)
        values->insert(key, found.value(key));
    return true;
}

QString unreadableSettingMessage(const QString &key)
{
    return QStringLiteral("Pengaturan %1 tidak dapat dibaca.").arg(key) + QStringLiteral("\r\n")
        + QStringLiteral("Program dihentikan.");
}

} // namespace kidora
