/*
 * Shows the program's prompts as modal message boxes owned by the given parent or, lacking one,
 * the active window. Most prompts go through one helper that puts Indonesian captions on the
 * standard buttons, runs the box and returns the standard button clicked; the yes/no methods turn
 * that into a bool. The clash report and file-not-opened boxes are built directly. openWrittenFile
 * tries the desktop's program first and falls back to the file-not-opened box.
 */
#include "ui/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace kidora {

namespace {
QWidget *owner(QWidget *parent)
{
    // QApplication::activeWindow() may be null, in which case the box has no owner.
    return parent ? parent : QApplication::activeWindow();
}

// A standard box whose buttons speak the user's language ("Ya", "Tidak",
// "Batal", "OK"); the answer is still the standard button pressed.
QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, owner(parent));
    // Only buttons present in the box are renamed: button() gives null for the others, so a Yes/No
    // box leaves "Batal" and "OK" untouched.
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        { QMessageBox::Yes, "&Ya" },
        { QMessageBox::No, "&Tidak" },
        { QMessageBox::Cancel, "Batal" },
        { QMessageBox::Ok, "OK" },
    };
    for (const auto &c : captions)
        if (QAbstractButton *b = box.button(c.first)) b->setText(QString::fromUtf8(c.second));
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    // Escape is mapped to Cancel only when the box has a Cancel button.
    if (buttons & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Callers compare this result with Yes, No or Cancel.
    return box.standardButton(box.clickedButton());
}
} // namespace

void MessageBoxPrompter::error(const QString &text, const QString &caption)
{
    show(parent_, QMessageBox::Critical, caption.isEmpty() ? QStringLiteral("Error") : caption,
        text, QMessageBox::Ok);
}

void MessageBoxPrompter::warning(const QString &text)
{
    show(parent_, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

void MessageBoxPrompter::info(const QString &text)
{
    show(parent_, QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok);
}

void MessageBoxPrompter::infoWithCaption(const QString &text, const QString &caption)
{
    show(parent_, QMessageBox::Information, caption, text, QMessageBox::Ok);
}

bool MessageBoxPrompter::ask(const QString &text)
{
    // Any answer but Yes counts as no, and No is the default, so pressing Enter does not confirm.
    return show(parent_, QMessageBox::Question, QStringLiteral("Confirm"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool MessageBoxPrompter::confirmWarning(const QString &text)
{
    return show(parent_, QMessageBox::Warning, QStringLiteral("Warning"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool MessageBoxPrompter::askWithCaption(const QString &text, const QString &caption)
{
    return show(parent_, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxPrompter::clashReport(const QString &text)
{
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, owner(parent_));
    // This box is built without the shared helper, so its caption is set here.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // Clash reports are long; a fixed-pitch font keeps their columns aligned.
    box.setStyleSheet(QStringLiteral("QLabel { font-family: monospace; }"));
    box.exec();
}

Prompter::Answer MessageBoxPrompter::askYesNoCancel(const QString &text)
{
    switch (show(parent_, QMessageBox::Question, QStringLiteral("Konfirmasi"), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, including a box closed without Yes or No, is treated as Cancel.
    default:
        return Answer::Cancel;
    }
}

void MessageBoxPrompter::fileNotOpened(const QString &path)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
        fileNotOpenedText(path), QMessageBox::Ok, owner(parent_));
    QPushButton *folder = box.addButton(QStringLiteral("Buka Folder"), QMessageBox::ActionRole);
    box.exec();
    // The extra button has no standard value, so it is recognised by pointer; it opens the folder
    // that holds the file, not the file itself.
    if (box.clickedButton() == folder)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool openWrittenFile(const QString &path, Prompter &prompter)
{
    // openUrl reports false when the desktop cannot open the file, and only then is the user told.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
    prompter.fileNotOpened(path);
    return false;
}

} // namespace kidora
