/*
 * Keeps a window's position and state in the [Placement] group of an ini file, and sizes and
 * places windows so that the whole frame lies on one screen's available area. fitWithin does the
 * arithmetic, and fitToScreen and keepOnScreen reach it through placeOnScreen's screen lookup and
 * frame estimate.
 */
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

namespace kidora {

void restoreWindowPlacement(QWidget *window, const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Placement"));
    // The position is applied only when both keys exist and a screen lies under it; the state is
    // restored either way.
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

namespace {

const QScreen *screenOf(const QWidget *window)
{
    if (window->isWindow() && window->windowHandle() && window->windowHandle()->screen())
        return window->windowHandle()->screen();
    if (const QWidget *parent = window->parentWidget())
        if (const QScreen *screen = parent->window()->screen()) return screen;
    if (const QScreen *screen = QGuiApplication::screenAt(window->geometry().center()))
        return screen;
    return QGuiApplication::primaryScreen();
}

void placeOnScreen(QWidget *window, const QSize &wanted, bool keepPosition)
{
    const QScreen *screen = screenOf(window);
    if (!screen) {
        window->resize(wanted);
        return;
    }
    // The frame is known once the window was shown; before, assume a usual one.
    QSize extra = window->frameGeometry().size() - window->geometry().size();
    // Before the window is created, frame and content geometry coincide, so the difference is
    // empty and the assumed frame is used.
    if (!window->testAttribute(Qt::WA_WState_Created) || extra.isEmpty())
        extra = kAssumedFrameExtra;
    const QPoint at = window->pos();
    const QRect placed
        = fitWithin(wanted, screen->availableGeometry(), keepPosition ? &at : nullptr, extra);
    window->resize(placed.size());
    window->move(placed.topLeft());
}

} // namespace

QRect fitWithin(
    const QSize &wanted, const QRect &available, const QPoint *at, const QSize &frameExtra)
{
    // expandedTo keeps room at least 1x1 when the frame exceeds the area. E.g. take an area of
    // 1920x1040 at the origin, a frame of 16x40 and a wanted size of 1000x800: room is 1904x1000,
    // the size stays 1000x800, the frame is 1016x840, and centring gives top-left (452,100).
    const QSize room = (available.size() - frameExtra).expandedTo(QSize(1, 1));
    const QSize size = wanted.boundedTo(room);
    const QSize outer = size + frameExtra;
    QPoint topLeft = at ? *at
                        : QPoint(available.left() + (available.width() - outer.width()) / 2,
                            available.top() + (available.height() - outer.height()) / 2);
    // Moved only as far as needed for the whole frame to lie within the area.
    topLeft.setX(qBound(available.left(), topLeft.x(), available.right() + 1 - outer.width()));
    // With at (1500,50), x is clamped to 1920-1016 = 904. When the frame is wider than the area,
    // the upper bound falls below the lower one and qBound yields the area's left edge.
    topLeft.setY(qBound(available.top(), topLeft.y(), available.bottom() + 1 - outer.height()));
    return QRect(topLeft, size);
}

void fitToScreen(QWidget *window, const QSize &wanted)
{
    placeOnScreen(window, wanted, false);
}

void keepOnScreen(QWidget *window)
{
    placeOnScreen(window, window->size(), true);
}

void saveWindowPlacement(const QWidget *window, const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Placement"));
    // A maximized window stores its normal geometry, so that restoring puts the unmaximized window
    // back where it was.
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
