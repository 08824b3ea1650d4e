#include "app/login/LoginService.h"

#include "core/AppGlobals.h"
#include "core/Log.h"
#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

namespace kidora {

void LoginService::refuse(int code, const QString &focusField)
{
    dm_.database().prompter()->error(refusal(code));
    focus_.focusField(focusField, true);
    clearUserRecord(User());
}

LoginService::Outcome LoginService::login(const QString &userIdText, const QString &password)
{
    const QString log = App().LogFileNmDir;
    // User ids are stored in upper case; the id box already upper-cases what is typed.
    const QString userId = userIdText.trimmed().toUpper();
    if (!OpenSQL(dm_.QueryGen,
            Statement(QStringLiteral("SELECT * FROM USERNAME WHERE KODEUSER = :KODEUSER"))
                .bind(QStringLiteral("KODEUSER"), userId),
            log)) {
        clearUserRecord(User());
        return Outcome::StatementFailed;
    }
    QueryDataSet &row = dm_.QueryGen;
    if (row.text(QStringLiteral("KODEUSER")).isEmpty()) {
        refuse(2, QStringLiteral("edtName"));
        return Outcome::Refused;
    }
    TermContext &context = dm_.context();
    Session &session = dm_.session();
    session.readOnly = row.boolean(QStringLiteral("BACASAJA"));
    if (!row.boolean(QStringLiteral("STATUS"))) {
        refuse(3, QStringLiteral("edtName"));
        return Outcome::Refused;
    }
    bool needsRehash = false;
    if (!verifyPassword(row.text(QStringLiteral("SANDI")), password, &needsRehash)) {
        dm_.database().prompter()->error(refusal(4));
        ExecSQL(dm_.SQLGen,
            Statement(QStringLiteral(
                          "UPDATE USERNAME SET JMLSALAH=JMLSALAH+1 WHERE KODEUSER = :KODEUSER"))
                .bind(QStringLiteral("KODEUSER"), userId),
            log);
        focus_.focusField(QStringLiteral("edtPass"), true);
        clearUserRecord(User());
        return Outcome::Refused;
    }
    if (needsRehash) upgradeStoredPassword(userId, password);

    TUser &user = User();
    user.ActiveUserKode = row.text(QStringLiteral("KODEUSER")).toUpper();
    user.ActiveUserName = row.text(QStringLiteral("NAMAUSER"));
    user.ActiveUserPass.clear();
    const QString group = row.text(QStringLiteral("KODEGROUP")).toUpper();
    session.generalCoursesOnly = row.boolean(QStringLiteral("UMUMSAJA"));
    user.ActiveUserGroup = group;
    user.ActiveUserInTime = ServerNow(dm_.QueryGenF);
    // A failed read refuses the login (it was reported): an unknown login time
    // or an empty faculty code, which means the whole institution, must not
    // let the user in.
    if (!user.ActiveUserInTime.isValid() || !fillScope(group)) {
        clearUserRecord(User());
        context.KodeFak.clear();
        context.KodePst.clear();
        return Outcome::StatementFailed;
    }
    user.ActiveUserSesID = user.ActiveUserInTime.toString(QStringLiteral("yyyy.MM.dd-HH.mm.ss"));
    // From here the rules and pages read the user from the session.
    session.userCode = user.ActiveUserKode;
    session.userName = user.ActiveUserName;
    session.group = group;
    session.host = user.ActiveUserHost;
    session.address = user.ActiveUserIP;
    dm_.SetFakultas(session.defaultCurriculum);
    return Outcome::LoggedIn;
}

void LoginService::upgradeStoredPassword(const QString &userId, const QString &password)
{
    const QString log = App().LogFileNmDir;
    // An older row kept the password itself: replace it by its hash now. A
    // hash that could not be made is never stored (it would lock the user
    // out), and a failed upgrade is logged only: the login goes on and is
    // upgraded at a later one.
    const QString hash = hashPassword(password);
    if (!isPasswordHash(hash)) {
        WriteLog(log.trimmed().isEmpty() ? dm_.database().defaultErrorLog() : log,
            QStringLiteral("Sandi pengguna %1 tidak dapat di-hash; sandi lama tetap dipakai.")
                .arg(userId));
        return;
    }
    ExecSQL(dm_.SQLGen,
        Statement(QStringLiteral("UPDATE USERNAME SET SANDI = :SANDI WHERE KODEUSER = :KODEUSER"))
            .bindSecret(QStringLiteral("SANDI"), hash)
            .bind(QStringLiteral("KODEUSER"), userId),
        log, FailureNotice::LogOnly);
}

bool LoginService::fillScope(const QString &group)
{
    const QString log = App().LogFileNmDir;
    TermContext &context = dm_.context();
    if (isFacultyGroup(group)) {
        context.KodeFak = group;
    } else {
        if (!OpenSQL(dm_.QueryGen2,
                Statement(QStringLiteral("SELECT FAK FROM LATIHAN.dbo.ZOB_FJP WHERE BARU = 1 AND "
                                         "KODEPSTBB = :KODEPSTBB"))
                    .bind(QStringLiteral("KODEPSTBB"), group),
                log))
            return false;
        context.KodeFak = dm_.QueryGen2.text(QStringLiteral("FAK"));
    }
    context.KodePst = isFacultyGroup(group) ? QString() : group;
    if (!OpenSQL(dm_.QueryGen2,
            Statement(QStringLiteral("SELECT LATIHAN.dbo.fnKATASC(NAMAFAK4) NAMAFAK, NAMAFAK3, "
                                     "NAMAPD1, NIPPD1 FROM LATIHAN.dbo.ZOB_FAK WHERE FAK = :FAK"))
                .bind(QStringLiteral("FAK"), context.KodeFak),
            log))
        return false;
    context.NamaFak = dm_.QueryGen2.text(QStringLiteral("NAMAFAK"));
    context.NamaFak3 = dm_.QueryGen2.text(QStringLiteral("NAMAFAK3"));
    context.NamaPD1 = dm_.QueryGen2.text(QStringLiteral("NAMAPD1"));
    context.NipPD1 = dm_.QueryGen2.text(QStringLiteral("NIPPD1"));
    return true;
}

} // namespace kidora
