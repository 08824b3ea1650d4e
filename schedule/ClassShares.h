#pragma once

#include <functional>

#include <QStringList>

namespace kidora {

class ClassEditorView;
class QueryDataSet;
class TdmData;

// The programmes a class is shared with (KELASPST rows of the class in focus,
// qryKelasPst). Every change obeys the edit rule. While the class is a new row
// without its code, the programmes chosen for it wait with the row and are
// written by the store of the class, in its transaction, under the new code.
class ClassShares
{
public:
    ClassShares(TdmData &dm, ClassEditorView &view);

    // Binds the guards and the writes of qryKelasPst.
    void attach();

    // Whether the class in focus is shared with chosen programmes: its stored
    // flag, or while it is edited the share choice on the page.
    bool sharedWithChosen() const;
    // "Tambah...": may the dialog be offered (edit rule, class shared with
    // chosen programmes)? The refusal of the edit rule is told to the user.
    bool mayAdd();
    // Adds the chosen programmes in list order; a programme that fails is
    // reported and the others are still tried.
    void addProgrammes(const QStringList &codes);
    // "Hapus Semua": asks, then removes every shared programme of the class.
    void removeAll();

    // Programmes chosen for the new class row, not yet written.
    const QStringList &pending() const { return pending_; }
    // Writes the pending programmes under the new class's code; runs inside
    // the class's store transaction. False when one failed (reported).
    bool writePending(const QString &kodeKls) const;
    // The class row was stored, dropped or left: the pending list goes and
    // the list shows the class in focus as stored.
    void settle();

    static QString removeAllQuestion() { return QStringLiteral("Hapus semua prodi share?"); }

private:
    bool classIsNew() const;
    // Writes a change of a stored class's programmes and its history row in
    // one transaction under the store lock.
    bool writeStored(
        const std::function<bool()> &write, const QString &before, const QString &after);

    TdmData &dm_;
    ClassEditorView &view_;
    QStringList pending_;
};

} // namespace kidora
