#pragma once

#include <functional>
#include <memory>

namespace kidora {

class TdmData;

// One showing of the login dialog ends in one of these.
enum class LoginResult { Ok, Cancel, Retry };

// The login dialog as the login sequence sees it (the real dialog, or a
// scripted one in tests).
class LoginPrompt
{
public:
    virtual ~LoginPrompt() = default;
    virtual LoginResult showOnce() = 0;
};

using LoginPromptFactory = std::function<std::unique_ptr<LoginPrompt>(TdmData &)>;

// The login: AppInit, the connection, at most three showings of the dialog
// (ending early on OK or Exit), AppDone. True only when a user logged in.
bool RunLogin(TdmData &dm, const LoginPromptFactory &makePrompt);

} // namespace kidora
