#pragma once

#include <QString>
#include <QStringList>

namespace kidora {

class TdmData;

// "Batalkan Salin": undoes a roll-forward as one unit. The copies of the
// batch that nobody changed since are deleted with their shared programmes,
// each with a history row of kind "HAPUS" in the batch; a copy that was
// changed (a history row outside the batch, a store, or students placed in
// it) is left and listed. One transaction under the store lock, a fixed
// number of statements whatever the count.
struct RollForwardUndo
{
    int deleted = 0;
    QStringList left; // codes of the copies left because they were changed
    // The outcome in words.
    QString text() const;
};

// Only the user who rolled the batch forward or a whole-institution user may
// undo it, and only where the edit rule lets the user change the batch's
// term; a refusal is told. False when refused or a statement failed (told
// and logged); then nothing was deleted.
bool undoRollForward(TdmData &dm, const QString &batch, RollForwardUndo *outcome);

} // namespace kidora
