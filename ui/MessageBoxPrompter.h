#pragma once

#include "core/Prompter.h"

class QString;
class QWidget;

namespace kidora {

// The prompter of the desktop: standard message boxes, so that screen readers
// announce them like any other message of the system.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr)
        : parent_(parent)
    { }
    void setParent(QWidget *parent) { parent_ = parent; }

    void error(const QString &text, const QString &caption) override;
    void warning(const QString &text) override;
    void info(const QString &text) override;
    void infoWithCaption(const QString &text, const QString &caption) override;
    bool ask(const QString &text) override;
    void clashReport(const QString &text) override;
    bool confirmWarning(const QString &text) override;
    bool askWithCaption(const QString &text, const QString &caption) override;
    Answer askYesNoCancel(const QString &text) override;
    void fileNotOpened(const QString &path) override;

private:
    QWidget *parent_;
};

// Opens a written file with the desktop's program for it; when none opens it
// the user is told where the file is (Prompter::fileNotOpened). False then.
bool openWrittenFile(const QString &path, Prompter &prompter);

} // namespace kidora
