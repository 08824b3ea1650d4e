/*
 * Builds the fixed-size login dialog and wires it to a LoginService that checks the user id and
 * password entered. A refused login calls ResetUser, which clears the user record and closes the
 * dialog with kRetry so the login sequence can show it again. Exit rejects the dialog and a
 * successful login accepts it. showOnce maps those closing codes onto LoginResult. The dialog also
 * acts as the service's FocusRequester, so the service can put the cursor back into the field it
 * blames.
 */
#include "app/login/LoginDialog.h"

#include "core/AppGlobals.h"
#include "db/Database.h"
#include "schedule/DataModule.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kidora {

// The service keeps a reference to this dialog as its focus target. It calls that target only from
// within login, which runs on a click after the fields exist.
TfrmLogin::TfrmLogin(TdmData &dm, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , service_(dm, *this)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    setFont(font);

    QWidget *header = buildHeader(dm, font);
    QGridLayout *form = buildFields(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(form);
    setFixedSize(308, 147);

    // ResetUser here leaves the result at kRetry without the dialog having been shown. showOnce
    // resets the result to 0 before each exec.
    bind();
    ResetUser();
    // textChanged does not fire for the initial empty text, so the disabled state of the Login
    // button is set by hand.
    edtNameChange();
    edtName->setFocus();
}

// The white strip at the top: the application and university, the version
// and, on the demo database, the "DEMO" mark.
QWidget *TfrmLogin::buildHeader(TdmData &dm, const QFont &font)
{
    cxGroupBox1
        = new QLabel(QStringLiteral("  ") + App().Name + QLatin1Char(' ') + Univ().Nama2, this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSize(11);
    cxGroupBox1->setFont(bold);
    lblVersion = new QLabel(App().Ver12, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setStyleSheet(QStringLiteral("color: #1f4fb4; font-size: 8pt;"));
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("loginHeader"));
    // Without this attribute a plain QWidget does not paint its style-sheet background.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        QStringLiteral("#loginHeader { background: white; border-bottom: 1px solid #c8c8c8; }"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 6, 8, 6);
    headerLayout->addWidget(cxGroupBox1, 1);
    // Without a settings file the login is into the demo database: say so.
    if (dm.database().settings().isDemo()) {
        lblDemo = new QLabel(QStringLiteral("DEMO"), this);
        lblDemo->setObjectName(QStringLiteral("lblDemo"));
        lblDemo->setStyleSheet(QStringLiteral(
            "color: white; background: #b3261e; font-weight: bold; padding: 1px 4px;"));
        lblDemo->setAccessibleName(QStringLiteral("Database contoh (DEMO)"));
        headerLayout->addWidget(lblDemo, 0, Qt::AlignVCenter);
    }
    headerLayout->addWidget(lblVersion);
    return header;
}

QGridLayout *TfrmLogin::buildFields(const QFont &font)
{
    auto *Label1 = new QLabel(QStringLiteral("User ID"), this);
    auto *Label2 = new QLabel(QStringLiteral("Password"), this);
    QFont labelFont = font;
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    Label2->setFont(labelFont);
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtPass = new QLineEdit(this);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(edtName);
    Label2->setBuddy(edtPass);
    edtName->setAccessibleName(QStringLiteral("User ID"));
    edtPass->setAccessibleName(QStringLiteral("Password"));

    btnLogin = new QPushButton(QStringLiteral("&Login"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    // As the default button, Login is pressed by Enter in either field. The event filter catches
    // Enter in the user id box while the password is still empty.
    btnLogin->setDefault(true);
    btnTutup = new QPushButton(QStringLiteral("&Exit"), this);
    btnTutup->setObjectName(QStringLiteral("btnTutup"));

    auto *form = new QGridLayout;
    form->setContentsMargins(12, 10, 12, 10);
    form->setHorizontalSpacing(10);
    form->addWidget(Label1, 0, 0);
    form->addWidget(edtName, 0, 1, 1, 2);
    form->addWidget(Label2, 1, 0);
    form->addWidget(edtPass, 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnTutup);
    // The buttons share the third row across all three columns, pushed to the right by the
    // stretch.
    form->addLayout(buttons, 2, 0, 1, 3);
    return form;
}

void TfrmLogin::bind()
{
    // textEdited fires only for typing, not for setText, so the upper-casing below does not
    // trigger itself again. The cursor is restored because setText moves it to the end.
    connect(edtName, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The user id is always upper case.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edtName->cursorPosition();
            edtName->setText(upper);
            edtName->setCursorPosition(cursor);
        }
    });
    // textChanged fires for typing and for setText alike, so the button follows every change.
    connect(edtName, &QLineEdit::textChanged, this, &TfrmLogin::edtNameChange);
    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
    edtName->installEventFilter(this);
}

void TfrmLogin::ResetUser()
{
    clearUserRecord(User());
    // done() hides the dialog and makes exec return kRetry. RunLogin then decides whether to show
    // the dialog again.
    done(kRetry);
}

void TfrmLogin::edtNameChange()
{
    btnLogin->setEnabled(!edtName->text().isEmpty());
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtName && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && edtPass->text().isEmpty()) {
            edtPass->setFocus();
            // Returning true consumes the key, so the default Login button is not pressed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLogin::focusField(const QString &field, bool selectText)
{
    // Any field name other than "edtPass" falls back to the user id box.
    QLineEdit *edit = field == QLatin1String("edtPass") ? edtPass : edtName;
    edit->setFocus();
    if (selectText) edit->selectAll();
}

void TfrmLogin::btnLoginClick()
{
    // Guards against a click while the user id is empty; the button itself is disabled then.
    if (edtName->text().isEmpty()) return;
    switch (service_.login(edtName->text(), edtPass->text())) {
    case LoginService::Outcome::LoggedIn:
        done(QDialog::Accepted);
        break;
    case LoginService::Outcome::Refused:
        ResetUser();
        break;
    case LoginService::Outcome::StatementFailed:
        // The user row could not be read (the error is already shown): this
        // was no login attempt, so the dialog stays open for another try.
        break;
    }
}

LoginResult TfrmLogin::showOnce()
{
    // Clears the kRetry left by the constructor or by the previous showing before exec runs.
    setResult(0);
    const int result = exec();
    if (result == QDialog::Accepted) return LoginResult::Ok;
    if (result == kRetry) return LoginResult::Retry;
    // Rejected (0), from Exit or the close button, and any other code give Cancel. kRetry is 2 so
    // that it differs from both Accepted (1) and Rejected (0).
    return LoginResult::Cancel;
}

} // namespace kidora
