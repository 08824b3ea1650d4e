// The real start-up as it reaches SQL Server: the connection, the data
// module's starting term, the login through LoginService, the SETDEF
// settings, then the lookup module and the main window with its lists,
// through Qt's ODBC driver and FreeTDS to the TDS listener. It counts the
// statements the editor runs and the requests (round trips) the listener
// receives, prints them and keeps them from growing.

#include "app/Startup.h"
#include "app/login/LoginService.h"
#include "core/AppGlobals.h"
#include "db/Database.h"
#include "db/PasswordHash.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "tests/db/wire/WireListener.h"
#include "tests/support/RecordingPrompter.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace kidora;
using namespace kidora::test;

namespace {

// The login dialog with the user's name and password typed in once.
class TypedLogin final : public LoginPrompt
{
public:
    explicit TypedLogin(std::function<bool()> login)
        : login_(std::move(login))
    { }
    LoginResult showOnce() override { return login_() ? LoginResult::Ok : LoginResult::Cancel; }

private:
    std::function<bool()> login_;
};

QJsonObject tableRule(const QString &match, const QJsonArray &columns, const QJsonArray &rows)
{
    return QJsonObject { { "match", match },
        { "rows", QJsonObject { { "columns", columns }, { "rows", rows } } } };
}

// The answers of a faculty user's start-up on a server that lets this
// version run: the user's row, the settings, the starting term.
QJsonArray startupRules()
{
    const QJsonArray user { QJsonArray { "KODEUSER", "text" }, QJsonArray { "NAMAUSER", "text" },
        QJsonArray { "SANDI", "text" }, QJsonArray { "KODEGROUP", "text" },
        QJsonArray { "STATUS", "int" }, QJsonArray { "BACASAJA", "int" },
        QJsonArray { "UMUMSAJA", "int" }, QJsonArray { "JMLSALAH", "int" } };
    QJsonArray settings;
    for (const auto &[key, value] : { std::pair { "RUN", "1" }, std::pair { "TS_BUKA", "20241" },
             std::pair { "KUR_THN_DEF", "2024" }, std::pair { "KUR_THN_EDIT", "1" },
             std::pair { "KUR_2018_EDIT", "0" }, std::pair { "KUR_2024_EDIT", "1" },
             std::pair { "MUSTVERSION", "0" }, std::pair { "THNAJAR", "2024/2025" },
             std::pair { "SMTAJAR", "1" } })
        settings.append(QJsonArray { key, value });
    return QJsonArray {
        tableRule(QStringLiteral("FROM USERNAME WHERE"), user,
            QJsonArray { QJsonArray { "TFAK", "Admin Fakultas",
                hashPassword(QStringLiteral("Fak-Rahasia1")), "D", 1, 0, 0, 0 } }),
        tableRule(QStringLiteral("SETING IN ("),
            QJsonArray { QJsonArray { "SETING", "text" }, QJsonArray { "NILAI", "text" } },
            settings),
        rowsRule(QStringLiteral("AS THNSMT"), "THNSMT",
            { QStringLiteral("2024/2025-1"), QStringLiteral("2023/2024-2") }),
        rowsRule(QStringLiteral("GETDATE() AS TGLJAM"), "TGLJAM",
            { QStringLiteral("2024-09-02T08:00:00") }),
    };
}

struct Cost
{
    int statements = 0;
    int roundTrips = 0;
};

void report(const char *action, const Cost &cost)
{
    std::cout << "wire: " << action << ": " << cost.statements << " statements, " << cost.roundTrips
              << " round trips\n";
}

} // namespace

TEST(StartupWire, LoginSettingsAndMainWindowOnTheWire)
{
    const QString missing = WireListener::driverMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    WireListener listener;
    ASSERT_TRUE(listener.problem().isEmpty()) << listener.problem().toStdString();
    listener.setRules(startupRules());
    QTemporaryDir logDir;
    resetGlobals();
    RecordingPrompter prompter;
    Database db(listener.settings(), QStringLiteral("wireStartup"));
    db.setPrompter(&prompter);
    db.setDefaultErrorLog(logDir.filePath(QStringLiteral("ErrorSQL.txt")));
    QStringList seen;
    db.setStatementObserver([&seen](const Statement &s) { seen << s.text; });
    TdmData dm(db);

    // Requests of kind "login" are the TDS login itself, no round trip of a
    // statement; each other request is one.
    const auto roundTrips = [&listener] {
        int n = 0;
        for (const QJsonObject &r : listener.requests())
            if (r.value("kind").toString() != QLatin1String("login")) ++n;
        return n;
    };
    Cost login;
    std::unique_ptr<TdmLookUp> lookup;
    std::unique_ptr<TMainForm> window;
    StartupHooks hooks;
    hooks.makeLoginDialog = [&](TdmData &data) {
        return std::make_unique<TypedLogin>([&] {
            const int statements = seen.size(), trips = roundTrips();
            RecordingFocus focus;
            const bool ok = LoginService(data, focus)
                                .login(QStringLiteral("tfak"), QStringLiteral("Fak-Rahasia1"))
                == LoginService::Outcome::LoggedIn;
            login.statements = seen.size() - statements;
            login.roundTrips = roundTrips() - trips;
            return ok;
        });
    };
    hooks.runMainWindow = [&] {
        lookup = std::make_unique<TdmLookUp>(dm);
        window = std::make_unique<TMainForm>(dm, *lookup);
        window->resize(1366, 768);
        window->show();
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        return 0;
    };
    ASSERT_TRUE(dm.create()) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(dm.context().ThnAjar, QStringLiteral("2024/2025")) << "the term pinned in SETDEF";
    EXPECT_EQ(dm.context().SmtAjar, QStringLiteral("1"));
    const StartupEnd end = runStartup(dm, hooks);
    if (qEnvironmentVariableIsSet("KIDORA_WIRE_TRACE"))
        for (const QJsonObject &r : listener.requests())
            std::cout << "   " << r.value("kind").toString().toStdString() << " "
                      << r.value("proc").toString().toStdString() << " "
                      << r.value("text").toString().simplified().left(110).toStdString() << "\n";
    ASSERT_EQ(end, StartupEnd::MainWindowClosed) << prompter.texts().join("|").toStdString();
    ASSERT_TRUE(window);
    EXPECT_EQ(dm.session().userCode, QStringLiteral("TFAK"));
    EXPECT_EQ(dm.session().firstOpenTerm, QStringLiteral("20241"));

    const Cost all { int(seen.size()), roundTrips() };
    const Cost withoutLogin { all.statements - login.statements,
        all.roundTrips - login.roundTrips };
    report("login", login);
    report("start-up to the main window (without the login)", withoutLogin);
    report("start-up with the login", all);
    // Kept from growing: 57 round trips (44 statements) when every setting
    // was its own prepared read and the lookup module read again the lists
    // the data module had just read. The goal is 20.
    EXPECT_LE(all.roundTrips, 36);
    EXPECT_LE(login.roundTrips, 3);
    // Every SETDEF read is one plain batch, no prepared call.
    for (const QJsonObject &r : listener.requests())
        EXPECT_FALSE(r.value("kind").toString() == QLatin1String("rpc")
            && r.value("text").toString().contains(QLatin1String("FROM SETDEF WHERE SETING")))
            << r.value("text").toString().toStdString();
    if (HasFailure())
        for (const QJsonObject &r : listener.requests())
            std::cout << QJsonDocument(r).toJson(QJsonDocument::Compact).toStdString() << "\n";
}
