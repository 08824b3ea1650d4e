#pragma once

#include "db/Statement.h"

#include <QString>

namespace kidora {

class Prompter;
struct Session;
class TdmData;
class TdmLookUp;
struct TermContext;

// The term code: the first year of the academic year and the semester,
// "20241". Term codes are compared as text.
QString termCode(const QString &thnAjar, const QString &smtAjar);

// Whether class rows may be changed: not a read-only user, the term not before
// the first open term (TS_BUKA), and curriculum 2018 or 2024 with its switch on.
bool classesEditable(const TermContext &context, const Session &session, const QString &thnKur);
// Why they may not, in the user's words; "" when they may.
QString classEditRefusal(const TermContext &context, const Session &session, const QString &thnKur);
// The refusal told to a read-only account.
QString readOnlyRefusal();

// The window caption for a term text: faculty name, the kind of semester, the year.
QString termCaption(const QString &namaFak, const QString &termText);

// What the term and curriculum selectors do to the data sets. The window
// shows the outcome (caption, editing allowed, the curriculum shown).
class TermFilters
{
public:
    TermFilters(TdmData &dm, TdmLookUp &lookup)
        : dm_(dm)
        , lookup_(lookup)
    { }

    struct TermOutcome
    {
        QString caption;
        bool editable = false;
        QString curriculumShown; // what the curriculum selector shows afterwards
        bool stayed = false; // the user stayed on a class being edited: nothing changed
    };
    // A term picked: context, room lists, class list and report lists reloaded.
    // A class being inserted or edited is settled first (stored, dropped, or
    // the user stays on it and the previous term is kept).
    TermOutcome termChanged(const QString &termText, const QString &curriculum);

    enum class CurriculumOutcome { Applied, Refused, Empty, Stayed };
    // A curriculum picked: statements rebuilt, lists reopened, then the term
    // change runs (its outcome in *term). Refused for curriculum 2024 before
    // 2024/2025 with the message "Kurikulum 2024 digunakan mulai 2024/2025 Ganjil".
    CurriculumOutcome curriculumChanged(
        const QString &termText, const QString &curriculum, TermOutcome *term = nullptr);

    // The curriculum the selector shows for a term: 2024 is not used before
    // 2024/2025, where 2018 is shown instead.
    static QString curriculumShownFor(const QString &termText, const QString &curriculum);

    // The terms offered by the term selector, newest first.
    static Statement termListStatement();
    // The plain programme list of the class page.
    Statement programmeListStatement() const;
    // The printed reports' class statement for the current term and a curriculum.
    Statement reportStatement(const QString &curriculum) const;
    // The term's classes of a curriculum.
    Statement classStatement(const QString &curriculum) const;

    static QString curriculumRefusal()
    {
        return QStringLiteral("Kurikulum 2024 digunakan mulai 2024/2025 Ganjil");
    }

private:
    void reloadRooms();
    // The term, curriculum, scope and general-course conditions and the order
    // that the class list and the printed reports' list share.
    Statement termClassesTail(
        Statement head, const QString &curriculum, const QString &orderBy) const;

    TdmData &dm_;
    TdmLookUp &lookup_;
    QString roomsReadFor_; // the room statement the room lists were last read with
};

} // namespace kidora
