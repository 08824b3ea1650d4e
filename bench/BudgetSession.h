#pragma once

#include "core/Prompter.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace kidora {
class Database;
class TdmData;
class TdmLookUp;
class TMainForm;
} // namespace kidora

namespace kidora::bench {

// What one user action cost: the statements it sent (each at least one round
// trip to the server in production) and its wall time.
struct ActionCost
{
    QString action;
    int statements = 0;
    double ms = 0; // wall time
    double cpuMs = 0; // this process's processor time
    QStringList texts; // the statements in the order sent
};

// Answers Yes to every question (the delete confirmation) and writes what it
// would show to stderr, so that a refused action is seen in the output.
class AnsweringPrompter final : public Prompter
{
public:
    void error(const QString &text, const QString &) override;
    void warning(const QString &text) override;
    void info(const QString &text) override;
    bool ask(const QString &) override { return true; }
    void clashReport(const QString &text) override;
    Answer askYesNoCancel(const QString &) override { return Answer::Yes; }
};

// One working session of a whole-institution user on a private copy of the
// full demo database, driven through the real login, start-up and main
// window (offscreen): each user action runs once and its cost is recorded.
class BudgetSession
{
public:
    BudgetSession();
    ~BudgetSession();

    // Runs every action in the order a user would and returns their costs.
    QVector<ActionCost> run();

private:
    void measure(const QString &action, const std::function<void()> &work);
    void settle();
    void startUp();
    void openPages();
    void changeTermAndCurriculum();
    void moveRow();
    void storeDeleteAndRooms();
    void pickModelClass();

    QString file_;
    AnsweringPrompter prompter_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<TdmData> dm_;
    std::unique_ptr<TdmLookUp> lookup_;
    std::unique_ptr<TMainForm> window_;
    QVector<ActionCost> costs_;
    ActionCost *current_ = nullptr;
    QHash<QString, QString> model_; // the values a new class borrows
    QString otherRoom_;
};

} // namespace kidora::bench
