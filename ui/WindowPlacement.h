#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace kidora {

// The window's left and top position and its state, kept in an ini file
// ("KIDORA.ini" in the program folder, section [Placement]).
void restoreWindowPlacement(QWidget *window, const QString &iniPath);
void saveWindowPlacement(const QWidget *window, const QString &iniPath);

// The part of a window's frame that is not its content: title bar and
// borders, added by the window manager around the widget's own geometry.
// Assumed when the window has never been shown (the real one is unknown yet).
inline constexpr QSize kAssumedFrameExtra { 16, 40 };

// Where a window of the wanted content size goes within `available`: the
// result's top-left is the frame's (as QWidget::move takes it) and its size
// the content's, no larger than `available` less the frame. The window stays
// at `at` when its whole frame fits there, is moved just inside otherwise,
// and is centred when `at` is null.
QRect fitWithin(const QSize &wanted, const QRect &available, const QPoint *at = nullptr,
    const QSize &frameExtra = kAssumedFrameExtra);

// Gives a window the wanted size, or less where the screen it opens on (its
// own, or the parent's, or the primary one) is smaller, and places it
// wholly on that screen's available area (the panels excluded).
void fitToScreen(QWidget *window, const QSize &wanted);
// The same for a window that keeps its present position when it fits.
void keepOnScreen(QWidget *window);

} // namespace kidora
