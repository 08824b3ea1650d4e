/*
 * Loads the Indonesian Qt translation from resources and installs it, deleting the translator when
 * either step fails.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kidora {

bool installIndonesian(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/i18n/kidora_id.qm"))
        || !app.installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace kidora
