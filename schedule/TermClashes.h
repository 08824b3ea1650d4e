#pragma once

#include "db/Statement.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace kidora {

class Database;

// Every pair of classes of a term that clash, found with one set-based
// statement per kind rather than one check per class. The rules are those of
// the clash checks a store runs: same term and day, overlapping periods
// compared as numbers (sharing one period is enough, containment too), and
// the same room, the same lecturer in any of the four slots of either class,
// or the same student group (programme, concentration, intake year and class
// name); or students placed in both classes (enrolments whose KODEKLS names
// them), counted. A pair is listed once per kind, the lower class code first.
enum class TermClashKind { Room, Lecturer, Group, Student };

struct TermClash
{
    TermClashKind kind = TermClashKind::Room;
    QString what; // the room, the lecturer, or the student group shared
    QString day; // day name
    QString codeA, codeB; // class codes, codeA < codeB
    QString periodsA, periodsB; // "3-5"
    QString descriptionA, descriptionB; // course, class name, programme
    int students = 0; // students placed in both classes (kind Student)
};

// "RUANGAN", "DOSEN", "ROMBEL", "MAHASISWA": the words the clash lists use.
QString termClashKindText(TermClashKind kind);
// "3 mahasiswa": what a pair of kind Student shares.
QString studentCountText(int students);

// The statement of one kind for a term, in the server's form.
Statement termClashStatement(TermClashKind kind, const QString &thnAjar, const QString &smtAjar);

// Runs the four statements. Without a scope every pair of the term is kept;
// with one, only pairs with at least one class in it, so an empty scope keeps
// none. A failing statement is reported through the
// database's prompter and logged; then *ok is false and the list incomplete.
QVector<TermClash> findTermClashes(Database &db, const QString &thnAjar, const QString &smtAjar,
    const QSet<QString> *scope = nullptr, bool *ok = nullptr);

// The same for the kinds given only, one statement each.
QVector<TermClash> findTermClashesOfKinds(Database &db, const QString &thnAjar,
    const QString &smtAjar, const QVector<TermClashKind> &kinds, const QSet<QString> *scope,
    bool *ok);

// The kinds a store refuses (room, lecturer, student group); placed students
// sharing two classes are a question, not a refusal.
QVector<TermClashKind> hardTermClashKinds();

} // namespace kidora
