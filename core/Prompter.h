#pragma once

#include <QDir>
#include <QString>

namespace kidora {

// Said when a file was written but no program on this computer opened it.
inline QString fileNotOpenedText(const QString &path)
{
    return QStringLiteral("Berkas disimpan di %1.\r\nTidak ada program yang membukanya; "
                          "\"Buka Folder\" membuka folder berkas itu.")
        .arg(QDir::toNativeSeparators(path));
}

// How rules below the user interface talk to the user. The main window supplies
// message boxes; tests supply a recording fake and assert on the exact texts.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual void error(const QString &text, const QString &caption = QString()) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void info(const QString &text) = 0;
    // An information box with its own caption (the default box says "Information").
    virtual void infoWithCaption(const QString &text, const QString &caption)
    {
        Q_UNUSED(caption);
        info(text);
    }
    virtual bool ask(const QString &text) = 0; // Yes/No question; true for Yes
    virtual void clashReport(const QString &text) = 0;
    // A Yes/No question with its own caption, No the default.
    virtual bool askWithCaption(const QString &text, const QString &caption)
    {
        Q_UNUSED(caption);
        return ask(text);
    }
    // A Yes/No question shown as a warning (title "Warning", No the default).
    virtual bool confirmWarning(const QString &text) { return ask(text); }
    // A Yes/No/Cancel question, Cancel the default (Escape answers Cancel).
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(const QString &text)
    {
        return ask(text) ? Answer::Yes : Answer::Cancel;
    }
    // A written file no program opened: where it is, with a way to its folder.
    virtual void fileNotOpened(const QString &path) { info(fileNotOpenedText(path)); }
};

// Moves the keyboard focus to a named field after a refusal ("THNAJAR",
// "KODEDSN", ...). The name is the column or selector the user must correct.
class FocusRequester
{
public:
    virtual ~FocusRequester() = default;
    virtual void focusField(const QString &field, bool selectText = false) = 0;
};

// A prompter that says nothing and answers No: used where no user is present
// (command-line tools, benchmarks).
class SilentPrompter final : public Prompter
{
public:
    void error(const QString &, const QString &) override { }
    void warning(const QString &) override { }
    void info(const QString &) override { }
    bool ask(const QString &) override { return false; }
    void clashReport(const QString &) override { }
    Answer askYesNoCancel(const QString &) override { return Answer::Cancel; }
};

} // namespace kidora
