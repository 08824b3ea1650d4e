#pragma once

#include "core/BusyIndicator.h"

#include <QPointer>
#include <QString>

namespace kidora {

class StatusPanels;

// Shows that the editor waits for the database: a busy cursor, and the wait's
// text in a status panel of the main window (once there is one). The panel's
// earlier text comes back when the wait ends.
class BusyFeedback : public BusyIndicator
{
public:
    void attach(StatusPanels *panels, const QString &panelName);
    void waitStarted(const QString &status) override;
    void waitEnded() override;

private:
    QPointer<StatusPanels> panels_;
    QString panelName_;
    QString savedText_;
    bool waiting_ = false;
};

} // namespace kidora
