/*
 * Measures one scripted session on a private copy of the full demo database. The connection's
 * statement observer adds each statement to whichever ActionCost `current_` points at, and
 * `measure` points it at a fresh cost for the length of one action. The constructor copies the
 * file, opens it and picks a model class. `run` then performs the start-up, which builds
 * `window_`, before the page, selector, row, store and room actions that all use that window.
 * Those actions run in a fixed order, and the store step borrows the model class's values and the
 * second room.
 */
#include "bench/BudgetSession.h"

#include "app/Startup.h"
#include "app/login/LoginService.h"
#include "bench/BenchDatabase.h"
#include "core/AppGlobals.h"
#include "core/Paths.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/AddPstShareDialog.h"
#include "ui/MainForm.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/ConflictPanel.h"
#include "ui/pages/MasterPages.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace kidora::bench {

void AnsweringPrompter::error(const QString &text, const QString &)
{
    std::fprintf(stderr, "kidora-bench budget: error: %s\n", qPrintable(text));
}

void AnsweringPrompter::warning(const QString &text)
{
    std::fprintf(stderr, "kidora-bench budget: warning: %s\n", qPrintable(text));
}

void AnsweringPrompter::info(const QString &text)
{
    std::fprintf(stderr, "kidora-bench budget: info: %s\n", qPrintable(text));
}

void AnsweringPrompter::clashReport(const QString &text)
{
    std::fprintf(stderr, "kidora-bench budget: clash: %s\n", qPrintable(text));
}

namespace {

double cpuNowMs()
{
    // std::clock counts this process's processor ticks, so with CLOCKS_PER_SEC at 1000000 a
    // reading of 2500000 ticks gives 2500 ms.
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// The conflict list waits for a pause in typing before it reads; the session
// takes no pauses, so the wait is left out and the read counted with the
// action that caused it.
void noPauseBeforeConflicts(QWidget *window)
{
    // Only panels that exist at the time of the call are changed. With their timers at zero, the
    // next settle fires them inside the current measurement.
    for (auto *panel : window->findChildren<ConflictPanel *>())
        for (auto *timer : panel->findChildren<QTimer *>())
            timer->setInterval(0);
}

class NoFocus final : public FocusRequester
{
public:
    // Focus requests from the login service are dropped, since no field needs to be focused.
    void focusField(const QString &, bool) override { }
};

// The login dialog with the demo administrator's name and password typed in.
class TypedLogin final : public LoginPrompt
{
public:
    explicit TypedLogin(std::function<bool()> login)
        : login_(std::move(login))
    { }
    // A failed login maps to Cancel, so the start-up does not reach the main window and the check
    // after runStartup aborts the run.
    LoginResult showOnce() override { return login_() ? LoginResult::Ok : LoginResult::Cancel; }

private:
    std::function<bool()> login_;
};

QString copyOfFullDatabase()
{
    // The shared file is opened once so that it exists, is current and has
    // its write-ahead log folded in, then copied: the session stores and
    // deletes classes, which other benchmarks must not see.
    openFullDatabase(QStringLiteral("bench-budget-source")).reset();
    const QString copy = QDir::temp().filePath(QStringLiteral("kidora-bench-budget.sqlite"));
    // QFile::copy never overwrites an existing file, so any leftover copy and its log files from
    // an earlier session are removed first.
    for (const char *suffix : { "", "-wal", "-shm" })
        QFile::remove(copy + QLatin1String(suffix));
    // Only the database and its write-ahead log are copied; the shared-memory file is left out.
    for (const char *suffix : { "", "-wal" }) {
        const QString from = fullDatabasePath() + QLatin1String(suffix);
        if (QFile::exists(from) && !QFile::copy(from, copy + QLatin1String(suffix)))
            qFatal("bench budget: cannot copy %s", qPrintable(from));
    }
    return copy;
}

} // namespace

BudgetSession::BudgetSession()
    : file_(copyOfFullDatabase())
{
    overrideProgramDir(QDir::temp().filePath(QStringLiteral("kidora-bench-program")));
    ensureDir(programDir());
    ConnectionSettings settings;
    settings.backend = Backend::Sqlite;
    settings.sqliteFile = file_;
    db_ = std::make_unique<Database>(settings, QStringLiteral("bench-budget"));
    db_->setPrompter(&prompter_);
    // Statements sent while no action is measured (current_ null) are not counted, for example the
    // restore steps after the term and curriculum change.
    db_->setStatementObserver([this](const Statement &s) {
        if (!current_) return;
        ++current_->statements;
        current_->texts << s.text;
    });
    // Model and room values must be known before run(), because the store step reads them.
    dm_ = std::make_unique<TdmData>(*db_);
    pickModelClass();
}

BudgetSession::~BudgetSession()
{
    // Each object is destroyed before the one it was built on: the window uses dm_ and lookup_,
    // lookup_ uses dm_, and dm_ uses db_.
    window_.reset();
    lookup_.reset();
    dm_.reset();
    db_.reset();
    overrideProgramDir(QString());
}

void BudgetSession::pickModelClass()
{
    // The model class is read on a connection of its own, so no statements of db_ are spent on it.
    Database probe(db_->settings(), QStringLiteral("bench-budget-probe"));
    QString error;
    if (!probe.open(&error)) qFatal("bench budget: %s", qPrintable(error));
    const BenchTerm term = currentTerm(probe);
    QueryDataSet pick(&probe, QStringLiteral("pick"));
    // A model class of the current term and the 2024 curriculum, with no second lecturer and
    // KODEFAK not 'P', taken as the lowest KODEKLS. The class actions later run in 2024, the
    // curriculum restored after the selector test.
    if (!OpenSQL(pick,
            Statement("SELECT TOP 1 * FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S "
                      "AND THNKUR = '2024' AND KODEDSN2 IS NULL AND KODEFAK <> 'P' "
                      "ORDER BY KODEKLS")
                .bind("T", term.thnAjar)
                .bind("S", term.smtAjar))
        || pick.isEmpty())
        qFatal("bench budget: no class to borrow from");
    for (const char *column :
        { "KODEKLS", "KODEPST", "KODEPSTK", "TAHUNMSK", "KODEMK", "KODEDSN", "KODERUANG" })
        model_.insert(QString::fromLatin1(column), pick.text(QString::fromLatin1(column)));
    // An active 2023 room that differs from the model's room, so that the edit step really changes
    // the room.
    if (!OpenSQL(pick,
            Statement("SELECT TOP 1 KODERUANG FROM RUANGAN WHERE TAHUN = '2023' AND AKTIF = 1 "
                      "AND KODERUANG <> :R ORDER BY KODERUANG")
                .bind("R", model_.value("KODERUANG")))
        || pick.isEmpty())
        qFatal("bench budget: no second room");
    otherRoom_ = pick.text("KODERUANG");
}

// Deferred work (the conflict list's refresh after a pause) belongs to the
// action that started it: the pause is taken out, the work is run now.
void BudgetSession::settle()
{
    // A round can queue further work, such as a zero-interval timer started by a refresh, so
    // several rounds are run to let that chained work finish.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
}

void BudgetSession::measure(const QString &action, const std::function<void()> &work)
{
    ActionCost *outer = current_;
    ActionCost cost;
    cost.action = action;
    current_ = &cost;
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuNowMs();
    work();
    settle();
    cost.ms = double(timer.nsecsElapsed()) / 1e6;
    cost.cpuMs = cpuNowMs() - cpu;
    // The outer action is restored so that measurements can nest.
    current_ = outer;
    // A nested action (the login inside the start-up) is not counted twice.
    if (outer) {
        // Each nested action subtracts its own time from its parent. Example: the login takes 300
        // ms inside a start-up of 900 ms; the start-up drops to -300, then adds 900 and reports
        // 600. The nested cost is appended before its parent's.
        outer->ms -= cost.ms;
        outer->cpuMs -= cost.cpuMs;
    }
    costs_.append(cost);
}

void BudgetSession::startUp()
{
    ActionCost startup;
    startup.action = QStringLiteral("start-up to the main window (without the login)");
    current_ = &startup;
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuNowMs();
    StartupHooks hooks;
    // The hook only builds the prompt. The login runs and is measured when runStartup calls
    // showOnce, with `data` being the TdmData that runStartup passes in.
    hooks.makeLoginDialog = [this](TdmData &data) {
        return std::make_unique<TypedLogin>([this, &data] {
            bool ok = false;
            measure(QStringLiteral("login"), [&] {
                NoFocus focus;
                ok = LoginService(data, focus)
                         .login(QStringLiteral("ADMIN"), QStringLiteral("admin123"))
                    == LoginService::Outcome::LoggedIn;
            });
            return ok;
        });
    };
    // The hook returns at once instead of running an event loop, so runStartup comes back while
    // the window stays open for the later actions.
    hooks.runMainWindow = [this] {
        lookup_ = std::make_unique<TdmLookUp>(*dm_);
        window_ = std::make_unique<TMainForm>(*dm_, *lookup_);
        noPauseBeforeConflicts(window_.get());
        window_->resize(1366, 768);
        window_->show();
        return 0;
    };
    dm_->create();
    if (runStartup(*dm_, hooks) != StartupEnd::MainWindowClosed || !window_)
        qFatal("bench budget: the start-up did not reach the main window");
    settle();
    // `+=` rather than `=`, because the nested login has already subtracted its share from this
    // cost.
    startup.ms += double(timer.nsecsElapsed()) / 1e6;
    startup.cpuMs += cpuNowMs() - cpu;
    current_ = nullptr;
    costs_.append(startup);
}

void BudgetSession::openPages()
{
    const struct
    {
        int page;
        const char *caption;
    } pages[] = { { TMainForm::PageProdi, "open page Program Studi" },
        { TMainForm::PageMK, "open page Mata Kuliah" },
        { TMainForm::PageKurikulum, "open page Kurikulum" },
        { TMainForm::PageDosen, "open page Dosen" },
        { TMainForm::PageRuangan, "open page Ruangan" },
        { TMainForm::PageHariJam, "open page Hari dan Jam" },
        { TMainForm::PageReports, "open page Reports" },
        { TMainForm::PageBentrok, "open page Cek Bentrok" },
        { TMainForm::PageKelas, "open page Kelas (again)" } };
    for (const auto &p : pages)
        measure(QString::fromLatin1(p.caption), [&] { window_->showPage(p.page); });
}

void BudgetSession::changeTermAndCurriculum()
{
    QComboBox *terms = window_->termSelector();
    const int current = terms->currentIndex();
    // Two entries down is the previous regular term (a short term lies between).
    measure(QStringLiteral("term change"), [&] {
        // The selector's handler is called explicitly after the index is set.
        terms->setCurrentIndex(current + 2);
        window_->termHandler();
    });
    QComboBox *curricula = window_->curriculumSelector();
    measure(QStringLiteral("curriculum change"), [&] {
        curricula->setCurrentIndex(curricula->findText(QStringLiteral("2018")));
        window_->curriculumHandler();
    });
    // Back to the starting term and curriculum for the class actions.
    curricula->setCurrentIndex(curricula->findText(QStringLiteral("2024")));
    window_->curriculumHandler();
    terms->setCurrentIndex(current);
    window_->termHandler();
    settle();
}

void BudgetSession::moveRow()
{
    QueryDataSet &kelas = dm_->qryKelas;
    // The model class is located and its deferred work settled before the measurement, so the
    // measured move counts only the step to the next row.
    kelas.locate(QStringLiteral("KODEKLS"), model_.value("KODEKLS"));
    settle();
    measure(QStringLiteral("move to another class row"), [&] { kelas.next(); });
}

void BudgetSession::storeDeleteAndRooms()
{
    QueryDataSet &kelas = dm_->qryKelas;
    ClassPage *page = window_->classPage();
    // The new class borrows the model's programme, intake year, course, lecturer and room, and is
    // placed on day 7, periods 13 to 14, for two hours.
    measure(QStringLiteral("store a new class"), [&] {
        page->action(QStringLiteral("Tambah"))->trigger();
        for (const char *column : { "KODEPST", "KODEPSTK", "TAHUNMSK", "KODEMK", "KODEDSN" })
            kelas.setValue(QString::fromLatin1(column), model_.value(QString::fromLatin1(column)));
        kelas.setValue("KODERUANG", model_.value("KODERUANG"));
        kelas.setValue("NAMAKELAS", "BUDGET");
        kelas.setValue("JMLJAM", 2);
        kelas.setValue("KODEHR", "7");
        kelas.setValue("JAM1", "13");
        kelas.setValue("JAM2", "14");
        page->action(QStringLiteral("Simpan"))->trigger();
    });
    // The prompter only prints refusals, so a store that did not happen is caught here: the data
    // set must have left editing and must show the new row's name.
    if (kelas.isEditing() || kelas.text("NAMAKELAS") != QLatin1String("BUDGET"))
        qFatal("bench budget: the new class was not stored");
    measure(QStringLiteral("store an edit (another room)"), [&] {
        page->action(QStringLiteral("Edit"))->trigger();
        kelas.setValue("KODERUANG", otherRoom_);
        page->action(QStringLiteral("Simpan"))->trigger();
    });
    if (kelas.isEditing()) qFatal("bench budget: the edit was not stored");
    // The delete confirmation is answered Yes by AnsweringPrompter, so the class stored above is
    // removed and the copy ends without it.
    measure(QStringLiteral("delete a class"),
        [&] { page->action(QStringLiteral("Hapus"))->trigger(); });
    RoomsPage *rooms = window_->masterPages()->roomTimetables;
    window_->showPage(TMainForm::PageRuangan);
    settle();
    // The refresh is measured twice under separate names, so a first refresh and a repeat are
    // reported apart.
    measure(QStringLiteral("refresh all rooms (first)"), [&] { rooms->refresh(); });
    measure(QStringLiteral("refresh all rooms (again)"), [&] { rooms->refresh(); });
    window_->showPage(TMainForm::PageKelas);
    settle();
    measure(QStringLiteral("open the shared-class dialog"), [&] {
        // The dialog lives only for the lambda: it is shown, one round of events runs, and it is
        // destroyed before the measurement ends.
        TfrmAddPstShare dialog(*dm_, window_.get());
        dialog.show();
        QApplication::processEvents();
    });
}

QVector<ActionCost> BudgetSession::run()
{
    // Costs from an earlier call are cleared, so a returned list holds one session's actions in
    // the order run.
    costs_.clear();
    startUp();
    openPages();
    changeTermAndCurriculum();
    moveRow();
    storeDeleteAndRooms();
    return costs_;
}

} // namespace kidora::bench
