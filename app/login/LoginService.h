#pragma once

#include <QString>

namespace kidora {

class FocusRequester;
class TdmData;

// The checks behind the Login button: the user row, the account state, the
// password, the failure counter, and on success the user record and the
// user's faculty or programme scope. Speaks through the database's prompter
// and moves the focus through the FocusRequester ("edtName", "edtPass").
class LoginService
{
public:
    enum class Outcome {
        LoggedIn,
        Refused,          // "[2]", "[3]" or "[4]" shown
        StatementFailed,  // the user row could not be read; not a login attempt
    };

    LoginService(TdmData &dm, FocusRequester &focus) : dm_(dm), focus_(focus) { }

    Outcome login(const QString &userIdText, const QString &password);

    static QString refusal(int code)
    {
        return QStringLiteral("User/Password yang anda masukkan salah. [%1]").arg(code);
    }

private:
    void refuse(int code, const QString &focusField);
    void fillScope(const QString &group);

    TdmData &dm_;
    FocusRequester &focus_;
};

} // namespace kidora
