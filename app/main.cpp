/*
 * Creates the Qt application, installs the Indonesian translations and runs the editor.
 */
#include "app/AppStartup.h"
#include "ui/Translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kidora::installIndonesian(app);
    return kidora::runKidora();
}
