#include "ui/BusyFeedback.h"

#include "ui/ribbon/StatusPanels.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kidora {

void BusyFeedback::attach(StatusPanels *panels, const QString &panelName)
{
    panels_ = panels;
    panelName_ = panelName;
}

void BusyFeedback::waitStarted(const QString &status)
{
    if (waiting_) return;
    waiting_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (panels_) {
        savedText_ = panels_->panelText(panelName_);
        panels_->setPanelText(panelName_, status);
    }
    // The statement blocks this thread: paint the cursor and the text now,
    // without taking any input while the wait lasts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BusyFeedback::waitEnded()
{
    if (!waiting_) return;
    waiting_ = false;
    if (panels_) panels_->setPanelText(panelName_, savedText_);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kidora
