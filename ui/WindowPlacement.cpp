#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace kidora {

void restoreWindowPlacement(QWidget *window, const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Placement"));
    if (ini.contains(QStringLiteral("Left")) && ini.contains(QStringLiteral("Top"))) {
        QPoint position(
            ini.value(QStringLiteral("Left")).toInt(), ini.value(QStringLiteral("Top")).toInt());
        // A position on a screen that is no longer there would hide the window.
        const QScreen *screen = QGuiApplication::screenAt(position);
        if (screen) window->move(position);
    }
    const QString state = ini.value(QStringLiteral("State")).toString();
    if (state == QLatin1String("maximized"))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    else if (state == QLatin1String("minimized"))
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    ini.endGroup();
}

void saveWindowPlacement(const QWidget *window, const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Placement"));
    const QRect frame = window->isMaximized() ? window->normalGeometry() : window->frameGeometry();
    ini.setValue(QStringLiteral("Left"), frame.left());
    ini.setValue(QStringLiteral("Top"), frame.top());
    ini.setValue(QStringLiteral("State"),
        window->isMaximized()       ? QStringLiteral("maximized")
            : window->isMinimized() ? QStringLiteral("minimized")
                                    : QStringLiteral("normal"));
    ini.endGroup();
}

} // namespace kidora
