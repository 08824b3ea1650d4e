/*
 * Sets up the application record, connects the database and shows the dialog until a showing ends
 * other than Retry, at most three times, with AppDone on every path. Three refusals in a row end
 * on Retry and return false.
 */
#include "app/login/RunLogin.h"

#include "app/AppServices.h"
#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

namespace kidora {

bool RunLogin(TdmData &dm, const LoginPromptFactory &makePrompt)
{
    AppInit(App(), User());
    bool loggedIn = false;
    if (ConnectDatabase(dm.database())) {
        std::unique_ptr<LoginPrompt> prompt = makePrompt(dm);
        LoginResult result = LoginResult::Retry;
        for (int showing = 0; showing < 3 && result == LoginResult::Retry; ++showing)
            result = prompt->showOnce();
        loggedIn = result == LoginResult::Ok;
    }
    AppDone(App());
    return loggedIn;
}

} // namespace kidora
