/*
 * Keeps one application, user and institution record each as function-local statics built on first
 * use; the public accessors return references to them, and resetGlobals and clearUserRecord put
 * them back to defaults.
 */
#include "core/AppGlobals.h"

namespace kidora {

namespace {
TApp &appRecord()
{
    static TApp app;
    return app;
}
TUser &userRecord()
{
    static TUser user;
    return user;
}
TUniv &univRecord()
{
    static TUniv univ;
    return univ;
}
} // namespace

TApp &App()
{
    return appRecord();
}
TUser &User()
{
    return userRecord();
}
TUniv &Univ()
{
    return univRecord();
}

void resetGlobals()
{
    // Assigning in place keeps references handed out earlier valid; afterwards they see the
    // default values.
    appRecord() = TApp();
    userRecord() = TUser();
    univRecord() = TUniv();
}

void clearUserRecord(TUser &user)
{
    user.ActiveUserKode.clear();
    user.ActiveUserName.clear();
    user.ActiveUserPass.clear();
    user.ActiveUserGroup.clear();
    user.ActiveUserGroupName.clear();
    user.ActiveUserSesID.clear();
    user.ActiveUserInTime = QDateTime();
}

QString fullVersion(const TApp &app)
{
    return app.Ver2.isEmpty() ? app.Ver : app.Ver + QLatin1Char('.') + app.Ver2;
}

} // namespace kidora
