#pragma once

#include <QString>

namespace kidora {

// The program folder: where the executable lives, with a trailing "/".
// Configuration, window placement, the error log and the export file sit here.
QString programDir();

// The user's data folder for Kidora ("<generic data location>/QEL/"), created
// with its parents. Holds the login-time log and the embedded demo database.
QString userDataDir();
// The user data folder for a given data location ("QEL/" relative to the
// current folder when the location is empty).
QString userDataDirFor(const QString &base);

// Creates a folder with all missing parents; true when it exists afterwards.
bool ensureDir(const QString &path);

// Test hook: makes programDir() answer another folder.
void overrideProgramDir(const QString &dir);

} // namespace kidora
