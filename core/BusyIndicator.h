#pragma once

#include <QString>

namespace kidora {

// Tells the user that the editor is waiting for the database (another
// workstation holds the write lock). The main window shows a busy cursor and
// the status text; below the user interface nothing else is known of it.
class BusyIndicator
{
public:
    virtual ~BusyIndicator() = default;
    virtual void waitStarted(const QString &status) = 0;
    virtual void waitEnded() = 0;
};

// Shows nothing: command-line tools, tests that do not watch the wait.
class SilentBusyIndicator final : public BusyIndicator
{
public:
    void waitStarted(const QString &) override { }
    void waitEnded() override { }
};

} // namespace kidora
