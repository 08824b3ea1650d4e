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
        Refused, // "[2]", "[3]" or "[4]" shown
        StatementFailed, // a read of the login failed (reported); nobody is logged in
    };

    LoginService(TdmData &dm, FocusRequester &focus)
        : dm_(dm)
        , focus_(focus)
    { }

    Outcome login(const QString &userIdText, const QString &password);

    static QString refusal(int code)
    {
        return QStringLiteral("User/Password yang anda masukkan salah. [%1]").arg(code);
    }

private:
    void refuse(int code, const QString &focusField);
    // False when the user's faculty or programme could not be read.
    bool fillScope(const QString &group);
    void upgradeStoredPassword(const QString &userId, const QString &password);

    TdmData &dm_;
    FocusRequester &focus_;
};

} // namespace kidora
