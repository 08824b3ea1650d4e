#pragma once

#include "core/Prompter.h"
#include "db/Database.h"

#include <QVector>

#include <functional>

namespace kidora {

// Stands in for the database's prompter while the store lock is held: no
// message box may wait for the user then. What was said is shown, in order,
// once the lock is released (when this object goes out of scope).
class StoreLockPrompter final : public Prompter
{
public:
    explicit StoreLockPrompter(Database &db)
        : db_(db)
        , saved_(db.prompter())
    {
        db_.setPrompter(this);
    }
    ~StoreLockPrompter() override
    {
        db_.rollback(); // never leave the lock behind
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
    StoreLockPrompter(const StoreLockPrompter &) = delete;
    StoreLockPrompter &operator=(const StoreLockPrompter &) = delete;

    void error(const QString &text, const QString &caption) override
    {
        messages_.append({ Kind::Error, text, caption });
    }
    void warning(const QString &text) override { messages_.append({ Kind::Warning, text, {} }); }
    void info(const QString &text) override { messages_.append({ Kind::Info, text, {} }); }
    void clashReport(const QString &text) override { messages_.append({ Kind::Clash, text, {} }); }
    // No question can be asked while the lock is held.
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

// Runs a short write under the store lock: the lock and its transaction taken,
// the work done, committed when it succeeds and rolled back when it fails;
// messages wait until the lock is released. False when the lock, the work or
// the commit failed (the failure has been told).
inline bool runUnderStoreLock(Database &db, const std::function<bool()> &work)
{
    StoreLockPrompter held(db);
    QString error;
    if (!db.beginStoreLock(&error)) {
        held.error(error, QString());
        return false;
    }
    if (!work()) {
        db.rollback();
        return false;
    }
    if (!db.commit(&error)) {
        held.error(error, QString());
        return false;
    }
    return true;
}

} // namespace kidora
