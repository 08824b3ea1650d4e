#include "ui/report/ReportActions.h"

#include "core/Paths.h"
#include "schedule/DataModule.h"
#include "ui/report/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QProgressDialog>

namespace kidora {

namespace {

// The page each navigation caption shows.
int navigationPage(const QString &caption)
{
    static const char *const captions[] = { "Program Studi", "Mata Kuliah", "Kurikulum", "Dosen",
        "Ruangan", "Hari dan Jam", "Kelas" };
    for (int i = 0; i < 7; ++i)
        if (caption == QLatin1String(captions[i])) return i;
    return -1;
}

} // namespace

ReportActions::ReportActions(TdmData &dm, QComboBox *termSelector, QComboBox *curriculumSelector,
    QWidget *window, Hooks hooks, const QString &templateDir)
    : QObject(window)
    , dm_(dm)
    , term_(termSelector)
    , curriculum_(curriculumSelector)
    , window_(window)
    , hooks_(std::move(hooks))
    , templateDir_(templateDir)
    , job_(dm, templateDir)
{ }

ReportActions::~ReportActions() = default;

void ReportActions::addTo(QMenu *menu)
{
    reports::ReportKind group = reports::reportActions().first().kind;
    for (const reports::ReportAction &report : reports::reportActions()) {
        if (report.kind != group) {
            menu->addSeparator();
            group = report.kind;
        }
        QAction *a = menu->addAction(QString::fromUtf8(report.caption));
        a->setObjectName(QLatin1String(report.objectName));
        // A press through the accessibility interface triggers the item but
        // leaves the menu open: close it before the report starts.
        connect(a, &QAction::triggered, this, [this, a, menu] {
            menu->hide();
            run(a);
        });
        actions_ << a;
    }
    menu->addSeparator();
    QAction *reportsPage = menu->addAction(QStringLiteral("Kidora..."));
    reportsPage->setObjectName(QStringLiteral("actRptKido"));
    reportsPage->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    window_->addAction(reportsPage);
    connect(reportsPage, &QAction::triggered, this, [this, reportsPage, menu] {
        menu->hide();
        run(reportsPage);
    });
    actions_ << reportsPage;
}

QAction *ReportActions::action(const QString &objectName) const
{
    for (QAction *a : actions_)
        if (a->objectName() == objectName) return a;
    return nullptr;
}

bool ReportActions::run(QAction *action)
{
    // While a report is being prepared nothing else starts from here: the
    // preparer reads the context, the report data set and the engine's design.
    if (engine_.isPreparing()) return true;
    dm_.context().takeTermText(term_->currentText());
    const QString caption = action->text();
    const int page = navigationPage(caption);
    if (page >= 0) {
        if (hooks_.showPage) hooks_.showPage(page);
        return true;
    }
    if (caption == QLatin1String("Exit")) {
        if (hooks_.exit) hooks_.exit();
        return true;
    }
    if (action->objectName() == QLatin1String("actRptKido")) {
        if (hooks_.showReports) hooks_.showReports();
        return true;
    }
    if (const reports::ReportAction *report = reports::findReportAction(action->objectName())) {
        runReport(*report);
        return true;
    }
    return false;
}

QList<QAction *> ReportActions::turnOffReportActions()
{
    QList<QAction *> off;
    for (QAction *a : qAsConst(actions_)) {
        if (!a->isEnabled()) continue;
        a->setEnabled(false);
        off << a;
    }
    return off;
}

bool ReportActions::prepareWithProgress()
{
    // A whole term's report takes a moment: show how far it got and let the
    // user stop it; the window keeps painting meanwhile. The report actions
    // are off until it is done, and the user's input waits until the
    // window-modal progress box is up (from then on only the box, with its
    // "Batal", takes input), so no second report or term change can start
    // under this one.
    const QList<QAction *> off = turnOffReportActions();
    QProgressDialog progress(
        QStringLiteral("Menyiapkan laporan..."), QStringLiteral("Batal"), 0, 100, window_);
    progress.setWindowTitle(QStringLiteral("Laporan"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    const bool done = engine_.prepare([&progress](int doneRows, int total) {
        progress.setMaximum(qMax(1, total));
        progress.setValue(doneRows);
        const QEventLoop::ProcessEventsFlags events = progress.isVisible()
            ? QEventLoop::ProcessEventsFlags(QEventLoop::AllEvents)
            : QEventLoop::ProcessEventsFlags(QEventLoop::ExcludeUserInputEvents);
        QApplication::processEvents(events);
        return !progress.wasCanceled();
    });
    for (QAction *a : off)
        a->setEnabled(true);
    return done;
}

void ReportActions::runReport(const reports::ReportAction &report)
{
    switch (job_.build(report, curriculum_->currentText(), engine_)) {
    case ReportJob::Outcome::NoCurriculum:
        curriculum_->setFocus();
        return;
    case ReportJob::Outcome::TemplateError:
    case ReportJob::Outcome::Busy:
        return;
    case ReportJob::Outcome::Ready:
        break;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool prepared = prepareWithProgress();
    QApplication::restoreOverrideCursor();
    if (!prepared) return;
    auto *preview = new ReportPreview(engine_.prepared(), programDir(), window_);
    preview->setWindowFlag(Qt::Window, true);
    preview->setWindowTitle(QString::fromUtf8(report.caption) + QStringLiteral(" - Preview"));
    preview->show();
    preview_ = preview;
}

} // namespace kidora
