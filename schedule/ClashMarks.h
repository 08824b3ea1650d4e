#pragma once

#include "schedule/TermClashes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

namespace kidora {

class Database;

// The stored clashes of a term, by class: what the class list and the room
// grids mark in red where each class stands. Built from the whole-term clash
// statements ("Cek Bentrok"), so both show the same pairs.
struct ClashMark
{
    TermClashKind kind = TermClashKind::Room;
    QString what; // the room, lecturer or student group shared
    QString day; // day name
    QString periods; // this class's periods, "3-5"
    QString otherCode; // the class it clashes with
    QString otherPeriods;
    QString otherDescription; // course, class name, programme of the other class
};

class ClashMarks
{
public:
    // Both classes of every pair are marked.
    static ClashMarks fromClashes(const QVector<TermClash> &clashes);

    bool isEmpty() const { return byClass_.isEmpty(); }
    int classCount() const { return byClass_.size(); }
    bool has(const QString &kodeKls) const { return byClass_.contains(kodeKls); }
    QVector<ClashMark> of(const QString &kodeKls) const { return byClass_.value(kodeKls); }

    // "RUANGAN, DOSEN": the kinds of the class's clashes, each once, for the
    // class list's tooltip; "" when the class has none.
    QString kindsText(const QString &kodeKls) const;
    // One line per clash, for the grid's tooltip and the accessible
    // description: "Bentrok RUANGAN 01.4B 03 dengan 2410000002 Kalkulus I (B),
    // Senin jam 3-5"; "" when the class has none.
    QString describe(const QString &kodeKls) const;

private:
    QHash<QString, QVector<ClashMark>> byClass_;
};

// Reads the marks of a term: the whole-term clash statements of the three
// kinds a store refuses (placed students sharing two classes are a question
// at the store, listed on the clash page only, and the costliest statement of
// the four, which the marks read after every store cannot carry), pairs
// kept to the scope (the classes of the user's list; an empty one marks
// nothing). A failing statement is reported and logged by the statement
// helpers; then false and *marks left as it was, so a failed read never
// clears the marks.
bool readClashMarks(Database &db, const QString &thnAjar, const QString &smtAjar,
    const QSet<QString> &scope, ClashMarks *marks);

} // namespace kidora
