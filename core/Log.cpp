/*
 * Appends timestamped entries to a text log, first turning every line break of the text into CR
 * LF.
 */
#include "core/Log.h"

#include "core/Formats.h"
#include "core/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace kidora {

namespace {
QString toCrLf(const QString &text)
{
    QString normalised = text;
    // CR LF becomes LF and a lone CR becomes LF first, so the last step doubles nothing:
    // "a\r\nb\rc" ends as "a\r\nb\r\nc".
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalised.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return normalised;
}
} // namespace

void WriteLog(const QString &fileName, const QString &text)
{
    // The folder is made before the open, since opening for append does not create missing
    // folders.
    ensureDir(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // a log that cannot be written must not stop the work it records
    const QString stamp = QDateTime::currentDateTime().toString(QLatin1String(kLogTimeFormat));
    QString entry = stamp + QStringLiteral(" -> ") + toCrLf(text) + QStringLiteral("\r\n");
    entry += QString(100, QLatin1Char('-')) + QStringLiteral("\r\n");
    file.write(entry.toUtf8());
}

} // namespace kidora
