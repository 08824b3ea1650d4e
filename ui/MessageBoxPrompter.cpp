#include "ui/MessageBoxPrompter.h"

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
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

void MessageBoxPrompter::error(const QString &text, const QString &caption)
{
    QMessageBox::critical(
        owner(parent_), caption.isEmpty() ? QStringLiteral("Error") : caption, text);
}

void MessageBoxPrompter::warning(const QString &text)
{
    QMessageBox::warning(owner(parent_), QStringLiteral("Warning"), text);
}

void MessageBoxPrompter::info(const QString &text)
{
    QMessageBox::information(owner(parent_), QStringLiteral("Information"), text);
}

void MessageBoxPrompter::infoWithCaption(const QString &text, const QString &caption)
{
    QMessageBox::information(owner(parent_), caption, text);
}

bool MessageBoxPrompter::ask(const QString &text)
{
    return QMessageBox::question(owner(parent_), QStringLiteral("Confirm"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool MessageBoxPrompter::confirmWarning(const QString &text)
{
    return QMessageBox::warning(owner(parent_), QStringLiteral("Warning"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool MessageBoxPrompter::askWithCaption(const QString &text, const QString &caption)
{
    return QMessageBox::question(
               owner(parent_), caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxPrompter::clashReport(const QString &text)
{
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, owner(parent_));
    // Clash reports are long; a fixed-pitch font keeps their columns aligned.
    box.setStyleSheet(QStringLiteral("QLabel { font-family: monospace; }"));
    box.exec();
}

Prompter::Answer MessageBoxPrompter::askYesNoCancel(const QString &text)
{
    switch (QMessageBox::question(owner(parent_), QStringLiteral("Konfirmasi"), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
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
    if (box.clickedButton() == folder)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool openWrittenFile(const QString &path, Prompter &prompter)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
    prompter.fileNotOpened(path);
    return false;
}

} // namespace kidora
