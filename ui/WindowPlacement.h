#pragma once

#include <QString>

class QWidget;

namespace kidora {

// The window's left and top position and its state, kept in an ini file
// ("KIDORA.ini" in the program folder, section [Placement]).
void restoreWindowPlacement(QWidget *window, const QString &iniPath);
void saveWindowPlacement(const QWidget *window, const QString &iniPath);

} // namespace kidora
