#pragma once

#include "schedule/Settings.h"

#include <QString>

namespace kidora {

struct TApp;
struct TUser;
class TdmData;

// Fills the application record for the login: paths, the configuration file,
// the log file, the version text, the test flag, the workstation's host and
// address, and the institution's number and date formats.
void AppInit(TApp &app, TUser &user);
// Clears what AppInit set for the login; from here statement errors go to the
// default error log.
void AppDone(TApp &app);

// The workstation's host name in upper case and its first IPv4 address,
// dotted; "-" for whichever is missing. False when no host name could be read.
bool GetHostAndIP(QString &host, QString &address);

// Where the version gate sends the user when the configuration file names no
// other page.
inline constexpr const char *kDefaultDownloadUrl = "https://kidora.zobrana.ac.id/unduh";

} // namespace kidora
