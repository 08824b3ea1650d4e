#pragma once

#include <QDateTime>
#include <QSettings>
#include <QString>

#include <memory>

class QCoreApplication;

namespace kidora {

// The application record: program name and version, the paths and files of
// this workstation. (The user and the SETDEF switches travel in the data
// module's session.)
struct TApp
{
    QString Name;
    QString Name2;
    QString Ver;
    QString Ver2;
    QString Ver12;
    QString Dir; // program folder, with a trailing "/"
    QString ApData; // user data folder + "QEL/"
    QString IniFileNm = QStringLiteral("QELZOB.ini");
    QString IniFileNmDir;
    QString LogFileNm = QStringLiteral("QELZOB.txt");
    QString LogFileNmDir;
    std::unique_ptr<QSettings> IniFile;
    QCoreApplication *App = nullptr;
    quint32 Handle = 0;
    bool Tes = false;
    // Where the version gate sends the user for a new version ("Set/DownloadUrl"
    // of QELZOB.ini, read while the file is open during the login).
    QString DownloadUrl;
};

// The logged-in user. The password is never kept: ActiveUserPass stays empty.
struct TUser
{
    QString ActiveUserKode;
    QString ActiveUserName;
    QString ActiveUserPass;
    QString ActiveUserGroup;
    QString ActiveUserGroupName;
    QString ActiveUserIP;
    QString ActiveUserHost;
    QDateTime ActiveUserInTime;
    QString ActiveUserSesID;
};

// The institution's names.
struct TUniv
{
    QString Nama = QStringLiteral("Universitas Zobrana");
    QString Nama2 = QStringLiteral("ZOB");
    QString Thn, Smt, ThnQ, SmtQ;
};

// The process-wide records; one of each lives for the whole run.
TApp &App();
TUser &User();
TUniv &Univ();
// Puts every record back to its initial values (tests start from here).
void resetGlobals();

// Empties the logged-in user's record; host and address stay.
void clearUserRecord(TUser &user);

// Ver12: Ver, or Ver + "." + Ver2 when Ver2 is not empty.
QString fullVersion(const TApp &app);

// The program's own name and version.
inline constexpr const char *kProgramName = "Kidora";
inline constexpr const char *kProgramVersion = "v01.04.2026";

} // namespace kidora
