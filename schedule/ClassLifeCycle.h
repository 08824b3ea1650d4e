#pragma once

#include "schedule/ClassRow.h"
#include "schedule/ClassShares.h"

#include <QHash>
#include <QStringList>

namespace kidora {

class ClassEditorView;
class FocusRequester;
class QueryDataSet;
class TdmData;
class TdmLookUp;

// What happens around the editing of a class row: the guards before insert,
// edit and delete, the defaults of a new row, the before-edit snapshot, the
// delete confirmation and the redraw of the room timetable after a change.
class ClassLifeCycle
{
public:
    ClassLifeCycle(TdmData &dm, TdmLookUp &lookup, ClassEditorView &view, FocusRequester &focus);

    // Binds the handlers to the class data set (all but before post) and to
    // its shared programmes.
    void attach();

    bool beforeInsert(QueryDataSet &ds);
    void newRecord(QueryDataSet &ds);
    bool beforeEdit(QueryDataSet &ds);
    bool beforeDelete(QueryDataSet &ds);
    // The delete statement and the class's shared programmes in one
    // transaction under the store lock.
    bool deleteLocked(QueryDataSet &ds, const std::function<bool()> &write);
    void afterChange(QueryDataSet &ds);

    // "Batal": a row that holds typed changes is dropped only after the user
    // agrees. False when the row stays as typed.
    bool cancelEdit();
    static QString discardQuestion();

    ClassShares &shares() { return shares_; }
    const ClassShares &shares() const { return shares_; }

    // The confirmation text of a delete (single CR line breaks).
    QString deleteConfirmation(const ClassRow &row) const;

    // The row's values when editing began, by column.
    const QHash<QString, QString> &snapshot() const { return snapshot_; }
    static const QStringList &snapshotColumns();

    // The programme code of a programme selector item: the text before " - ".
    static QString programmeCode(const QString &item);

private:
    TdmData &dm_;
    TdmLookUp &lookup_;
    ClassEditorView &view_;
    FocusRequester &focus_;
    ClassShares shares_;
    QHash<QString, QString> snapshot_;
};

} // namespace kidora
