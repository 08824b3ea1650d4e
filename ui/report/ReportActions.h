#pragma once

#include "report/ReportEngine.h"
#include "ui/report/ReportJob.h"
#include "ui/report/ReportPreview.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QWidget;

namespace kidora {

class ReportPreview;
class TdmData;

// The main window's one action handler for the printed reports, "Kidora...",
// the page buttons and "Exit": every action first takes the term selector's
// text into the context, then does what its object name or caption says.
class ReportActions : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(int page)> showPage;
        std::function<void()> showReports; // "Kidora...": the Reports page, groups expanded
        std::function<void()> exit;
    };

    ReportActions(TdmData &dm, QComboBox *termSelector, QComboBox *curriculumSelector,
        QWidget *window, Hooks hooks, const QString &templateDir);
    ~ReportActions() override;

    // Adds the twelve reports in their four groups and "Kidora..." to the menu.
    void addTo(QMenu *menu);
    QAction *action(const QString &objectName) const;

    // The handler. True when the action was one it knows. While a report is
    // being prepared every action is refused (answered true, nothing done).
    bool run(QAction *action);
    bool isPreparing() const { return engine_.isPreparing(); }

    report::ReportEngine &engine() { return engine_; }
    ReportPreview *lastPreview() const { return preview_; }

private:
    void runReport(const reports::ReportAction &report);
    bool prepareWithProgress();
    // Turns the enabled report actions off; answers them, to be turned on again.
    QList<QAction *> turnOffReportActions();

    TdmData &dm_;
    QComboBox *term_;
    QComboBox *curriculum_;
    QWidget *window_;
    Hooks hooks_;
    QString templateDir_;
    ReportJob job_;
    report::ReportEngine engine_;
    QList<QAction *> actions_;
    QPointer<ReportPreview> preview_;
};

} // namespace kidora
