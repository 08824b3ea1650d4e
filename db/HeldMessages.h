#pragma once

#include "core/Prompter.h"
#include "db/Database.h"

#include <QVector>

namespace kidora {

// Stands in for the database's prompter while a write lock is held: no message
// box may wait for the user then, and no question can be asked (it answers
// No). What was said is shown, in order, when this object goes out of scope;
// declared before the transaction, it outlives it, so the lock is released
// before the first message is shown.
class HeldMessages final : public Prompter
{
public:
    explicit HeldMessages(Database &db)
        : db_(db)
        , saved_(db.prompter())
    {
        db_.setPrompter(this);
    }
    ~HeldMessages() override
    {
        db_.setPrompter(saved_);
        for (const auto &m : messages_) {
            switch (m.kind) {
            case Kind::Error:
                saved_->error(m.text, m.caption);
                break;
            case Kind::Warning:
                saved_->warning(m.text);
                break;
            case Kind::Info:
                saved_->info(m.text);
                break;
            case Kind::Clash:
                saved_->clashReport(m.text);
                break;
            }
        }
    }
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;

    void error(const QString &text, const QString &caption) override
    {
        messages_.append({ Kind::Error, text, caption });
    }
    void warning(const QString &text) override { messages_.append({ Kind::Warning, text, {} }); }
    void info(const QString &text) override { messages_.append({ Kind::Info, text, {} }); }
    void clashReport(const QString &text) override { messages_.append({ Kind::Clash, text, {} }); }
    bool ask(const QString &) override { return false; }

private:
    enum class Kind { Error, Warning, Info, Clash };
    struct Message
    {
        Kind kind;
        QString text;
        QString caption;
    };
    Database &db_;
    Prompter *saved_;
    QVector<Message> messages_;
};

} // namespace kidora
