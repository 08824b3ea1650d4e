#pragma once

#include "schedule/ClashMarks.h"

#include <QObject>
#include <QTimer>

namespace kidora {

class TdmData;

// The stored clashes of the term the class list shows, read once and shared
// by the class list and every room grid. They are read again after the class
// list is opened or refreshed (a term or curriculum change, "Refresh") and
// after each store or delete (a drop, an undo included): once per turn of the
// event loop however many of those came together, three statements each.
class ClassClashMarks : public QObject
{
    Q_OBJECT
public:
    explicit ClassClashMarks(TdmData &dm, QObject *parent = nullptr);

    const ClashMarks &marks() const { return marks_; }
    // Reads the marks now. False after a reported failure; the marks then
    // stay as they were.
    bool read();
    // Whether a read waits for the event loop.
    bool readPending() const { return timer_.isActive(); }

signals:
    void changed();

private:
    TdmData &dm_;
    ClashMarks marks_;
    QTimer timer_;
};

} // namespace kidora
