#pragma once

#include "app/AppServices.h"
#include "app/login/LoginService.h"
#include "app/login/RunLogin.h"
#include "core/AppGlobals.h"
#include "core/Paths.h"
#include "db/PasswordHash.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "tests/support/SmallFixture.h"

#include <QQueue>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace kidora::test {

// The demo institution plus a few users of our own, with known passwords, and
// a data module over it. The program folder points into the test's folder.
struct LoginFixture : ::testing::Test
{
    void SetUp() override
    {
        resetGlobals();
        App().Name = QString::fromLatin1(kProgramName);
        App().Ver = QString::fromLatin1(kProgramVersion);
        overrideProgramDir(db.dir());
        db.db().setDefaultErrorLog(QString()); // ErrorSQL.txt in the program folder
        db.exec("DELETE FROM USERNAME WHERE KODEUSER LIKE 'T%'");
        addUser("TZOB", "ZOB", hashPassword("Zob-Rahasia1"));
        addUser("TFAK", "D", hashPassword("Fak-Rahasia1"));
        addUser("TPST", "X011", hashPassword("Pst-Rahasia1"));
        addUser("TOLD", "X099", hashPassword("Old-Rahasia1"));
        addUser("TOFF", "D", hashPassword("Off-Rahasia1"), /*active=*/false);
        addUser("TLEGACY", "D", "Legacy-Pass1"); // an older row kept in plain text
        db.exec("INSERT INTO ZOB_FJP (KODEPST, KODEPST1, KODEPSTB, KODEPSTBB, NAMAPST, JENJANG, "
                "FAK, BARU) "
                "VALUES ('X0101', 'X0101', 'X01', 'X011', 'Prodi Uji', 'S1', 'D', 1)");
        db.exec("INSERT INTO ZOB_FJP (KODEPST, KODEPST1, KODEPSTB, KODEPSTBB, NAMAPST, JENJANG, "
                "FAK, BARU) "
                "VALUES ('X0901', 'X0901', 'X09', 'X099', 'Prodi Lama', 'S1', 'D', 0)");
        db.statements.clear();
    }
    void TearDown() override { overrideProgramDir(QString()); }

    void addUser(const QString &id, const QString &group, const QString &sandi, bool active = true)
    {
        QSqlQuery q = db.db().makeQuery();
        QString error;
        ASSERT_TRUE(db.db().run(q,
            Statement("INSERT INTO USERNAME (KODEUSER, NAMAUSER, SANDI, KODEGROUP, "
                      "STATUS, BACASAJA, UMUMSAJA, JMLSALAH) VALUES "
                      "(:K, :N, :S, :G, :A, 0, 0, 0)")
                .bind("K", id)
                .bind("N", "Pengguna " + id)
                .bind("S", sandi)
                .bind("G", group)
                .bind("A", active ? 1 : 0),
            &error))
            << error.toStdString();
    }
    QVariant column(const QString &user, const QString &column)
    {
        QueryDataSet q(&db.db(), "check");
        EXPECT_TRUE(
            OpenSQL(q, Statement("SELECT * FROM USERNAME WHERE KODEUSER = :K").bind("K", user)));
        return q.value(column);
    }

    SmallFixture db;
    TdmData dm { db.db() };
    RecordingFocus focus;
};

// A login dialog that types the next scripted id and password on each showing
// and reacts to the outcome as the real dialog does; an empty id is Exit.
class ScriptedLogin : public LoginPrompt
{
public:
    using Tries = QList<QPair<QString, QString>>;
    ScriptedLogin(TdmData &dm, FocusRequester &focus, const Tries &tries)
        : service_(dm, focus)
    {
        for (const auto &t : tries)
            tries_.enqueue(t);
    }
    LoginResult showOnce() override
    {
        ++showings;
        if (tries_.isEmpty()) return LoginResult::Cancel;
        const auto attempt = tries_.dequeue();
        if (attempt.first.isEmpty()) return LoginResult::Cancel;
        return service_.login(attempt.first, attempt.second) == LoginService::Outcome::LoggedIn
            ? LoginResult::Ok
            : LoginResult::Retry;
    }
    int showings = 0;

private:
    LoginService service_;
    QQueue<QPair<QString, QString>> tries_;
};

// Hands RunLogin a dialog that the test keeps and inspects afterwards.
class ScriptedLoginRef : public LoginPrompt
{
public:
    explicit ScriptedLoginRef(LoginPrompt &prompt)
        : prompt_(prompt)
    { }
    LoginResult showOnce() override { return prompt_.showOnce(); }

private:
    LoginPrompt &prompt_;
};

} // namespace kidora::test
