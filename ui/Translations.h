#pragma once

class QCoreApplication;

namespace kidora {

// Puts the program's own Indonesian translation of Qt's standard texts
// (buttons, file and print dialogs) in place, so that no English button
// stands under an Indonesian message. False when it cannot be loaded; the
// program then goes on with Qt's own texts.
bool installIndonesian(QCoreApplication &app);

} // namespace kidora
