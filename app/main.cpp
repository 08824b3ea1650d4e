#include "core/Formats.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kidora"));
    kidora::installInstitutionFormats();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kidora"));
    auto *label = new QLabel(QStringLiteral("Kidora"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
