/*
 * Builds the names and places used on the rooms page: widget keys from a faculty and room code,
 * which fifty-room sub-page a room's ordinal falls on and its position there, the sub-page and box
 * captions, and the refresh status text.
 */
#include "schedule/RoomTimetable.h"

// The names and places of the rooms page: box keys, sub-pages of fifty rooms,
// captions and the refresh status.

namespace kidora::roomtimetable {

QString roomKey(const QString &kodeFak, const QString &kodeRuang)
{
    // Each pair of spaces becomes one, then spaces, dots and dashes become underscores: faculty
    // "D" and room "01.4B 03" give "D_01_4B_03".
    QString key = kodeFak + QLatin1Char('_') + kodeRuang.trimmed();
    key.replace(QStringLiteral("  "), QStringLiteral(" "));
    for (QChar c : { QLatin1Char(' '), QLatin1Char('.'), QLatin1Char('-') })
        key.replace(c, QLatin1Char('_'));
    return key;
}

int subPageOf(int ordinal)
{
    // Ordinal 51 gives (51 - 1) / 50 + 1 = 2; ordinals below 1 go to sub-page 1.
    return ordinal < 1 ? 1 : (ordinal - 1) / kRoomsPerSubPage + 1;
}

int positionOnSubPage(int ordinal)
{
    // Ordinal 51 gives (51 - 1) % 50 + 1 = 1, the first box of sub-page 2.
    return ordinal < 1 ? 1 : (ordinal - 1) % kRoomsPerSubPage + 1;
}

QString subPageCaption(int subPage)
{
    return QStringLiteral("%1-%2")
        .arg((subPage - 1) * kRoomsPerSubPage + 1)
        .arg(subPage * kRoomsPerSubPage);
}

QString boxCaption(int ordinal, const QString &kodeRuang)
{
    return QString::number(ordinal) + QStringLiteral(". Ruang ") + kodeRuang;
}

QString refreshStatus(const QString &kodeRuang)
{
    return QStringLiteral("Refreshing ") + kodeRuang + QStringLiteral("...")
        + QString(30, QLatin1Char(' '));
}

bool isPeriodText(const QString &text)
{
    return text.size() == 13;
}

} // namespace kidora::roomtimetable
