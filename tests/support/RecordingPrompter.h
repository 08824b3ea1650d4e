/*
 * Test doubles for the program's prompter and focus requester. `RecordingPrompter` appends each
 * call to `messages` with a kind tag. It answers questions by dequeuing from `answers` for yes/no
 * questions and from `choices` for Yes/No/Cancel ones. Tests fill these queues before the code
 * under test asks, in the order the questions will come. `RecordingFocus` logs each focus
 * request's field and select flag in two lists.
 */
#pragma once

#include "core/Prompter.h"

#include <QQueue>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kidora::test {

// Records every message a rule shows; ask() answers from a queue (No when empty).
class RecordingPrompter : public Prompter
{
public:
    struct Message
    {
        // Besides these kinds, `confirmWarning` records "confirm" and `askYesNoCancel` records
        // "choose".
        QString kind; // "error", "warning", "info", "ask", "clash"
        QString text;
        QString caption;
    };

    void error(const QString &text, const QString &caption) override
    {
        messages.append({ "error", text, caption });
    }
    // Warnings and plain infos carry no caption, so theirs is stored empty.
    void warning(const QString &text) override { messages.append({ "warning", text, {} }); }
    void info(const QString &text) override { messages.append({ "info", text, {} }); }
    void infoWithCaption(const QString &text, const QString &caption) override
    {
        messages.append({ "info", text, caption });
    }
    bool askWithCaption(const QString &text, const QString &caption) override
    {
        messages.append({ "ask", text, caption });
        // An empty queue answers false, so a test that queued nothing follows the No path.
        return answers.isEmpty() ? false : answers.dequeue();
    }
    bool ask(const QString &text) override
    {
        messages.append({ "ask", text, {} });
        return answers.isEmpty() ? false : answers.dequeue();
    }
    void clashReport(const QString &text) override { messages.append({ "clash", text, {} }); }
    bool confirmWarning(const QString &text) override
    {
        messages.append({ "confirm", text, {} });
        // Confirmations draw from the same `answers` queue as `ask` and `askWithCaption`, so the
        // queue's order must follow the order of all three calls.
        return answers.isEmpty() ? false : answers.dequeue();
    }

    // Yes/No/Cancel questions answer from their own queue (Cancel when empty).
    Answer askYesNoCancel(const QString &text) override
    {
        messages.append({ "choose", text, {} });
        return choices.isEmpty() ? Answer::Cancel : choices.dequeue();
    }

    // Both lists follow call order, so index i in `texts()` and `kinds()` describes the same
    // message as `messages[i]`.
    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }
    QStringList kinds() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.kind;
        return out;
    }
    // Only the recorded messages are cleared; queued answers and choices remain for later
    // questions.
    void clear() { messages.clear(); }

    QVector<Message> messages;
    QQueue<bool> answers;
    QQueue<Answer> choices;
};

// Records focus requests by field name.
class RecordingFocus : public FocusRequester
{
public:
    void focusField(const QString &field, bool selectText) override
    {
        // `fields` and `selected` grow together, so index i in each describes the i-th request.
        fields << field;
        selected << selectText;
    }
    QStringList fields;
    QVector<bool> selected;
};

} // namespace kidora::test
