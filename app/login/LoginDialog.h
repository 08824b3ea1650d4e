#pragma once

#include "app/login/LoginService.h"
#include "app/login/RunLogin.h"
#include "core/Prompter.h"

#include <QDialog>

class QFont;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kidora {

// The login dialog: user id and password, Login and Exit. Each refusal closes
// it with Retry so that the login sequence can show it again.
class TfrmLogin : public QDialog, public LoginPrompt, public FocusRequester
{
    Q_OBJECT
public:
    explicit TfrmLogin(TdmData &dm, QWidget *parent = nullptr);

    LoginResult showOnce() override;
    void focusField(const QString &field, bool selectText) override;

    // Clears the user record and closes the dialog with Retry.
    void ResetUser();

    QLineEdit *edtName = nullptr;
    QLineEdit *edtPass = nullptr;
    QPushButton *btnLogin = nullptr;
    QPushButton *btnTutup = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *cxGroupBox1 = nullptr;
    QLabel *lblDemo = nullptr; // only on the demo database

    static constexpr int kRetry = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader(TdmData &dm, const QFont &font);
    QGridLayout *buildFields(const QFont &font);
    void bind();
    void btnLoginClick();
    void edtNameChange();

    LoginService service_;
};

} // namespace kidora
