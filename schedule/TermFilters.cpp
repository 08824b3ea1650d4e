/*
 * Holds the class-edit permission rule, the window caption, and TermFilters, which applies the
 * term and curriculum selectors to the data module's lists. termChanged settles a pending class
 * edit, rewrites the shared TermContext, recomputes edit permission, rereads the room lists only
 * when their statement changed, and reopens the class list. It also gives both report lists their
 * new statement without reading them. curriculumChanged runs the same guard, rebuilds the course
 * and curriculum lists' macros, and then calls termChanged, so picking a curriculum also runs the
 * whole term path.
 */
#include "schedule/TermFilters.h"

#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassEditRule.h"
#include "schedule/DataModule.h"
#include "schedule/InstitutionRules.h"
#include "schedule/LookupModule.h"
#include "schedule/StatementParts.h"

namespace kidora {

// "2024/2025" with "1" gives "20241".
QString termCode(const QString &thnAjar, const QString &smtAjar)
{
    return thnAjar.left(4) + smtAjar;
}

bool classesEditable(const TermContext &context, const Session &session, const QString &thnKur)
{
    return classEditRefusal(context, session, thnKur).isEmpty();
}

QString readOnlyRefusal()
{
    return QStringLiteral("Akun ini hanya untuk melihat data: kelas tidak dapat diubah.");
}

QString classEditRefusal(const TermContext &context, const Session &session, const QString &thnKur)
{
    // The checks run in order: read-only, then closed term, then curriculum. A term code that
    // sorts below session.firstOpenTerm as text (e.g. "20231" against "20241") is closed. Any
    // curriculum other than 2018 and 2024 is refused.
    if (session.readOnly) return readOnlyRefusal();
    if (QString::compare(termCode(context.ThnAjar, context.SmtAjar), session.firstOpenTerm) < 0)
        return QStringLiteral("Tahun-Smt %1-%2 ditutup untuk perubahan.")
            .arg(context.ThnAjar, context.SmtAjar);
    if ((thnKur == QLatin1String("2018") && session.curriculum2018Editable)
        || (thnKur == QLatin1String("2024") && session.curriculum2024Editable))
        return {};
    return QStringLiteral("Kelas kurikulum %1 tidak dapat diubah.").arg(thnKur);
}

QString termCaption(const QString &namaFak, const QString &termText)
{
    // A last character of "1" or "2" picks the odd or even wording. Any other last character, "3"
    // or an empty text included, picks the third wording.
    const QString last = termText.right(1);
    QString kind;
    if (last == QLatin1String("1"))
        kind = QStringLiteral(" ZOB - Kidora Kuliah Semester Ganjil ");
    else if (last == QLatin1String("2"))
        kind = QStringLiteral(" ZOB - Kidora Kuliah Semester Genap ");
    else
        kind = QStringLiteral(" ZOB - Kidora Kuliah Semester Padat ");
    return namaFak + kind + termText.left(9);
}

Statement TermFilters::termListStatement()
{
    // The term codes are compared as text. The list keeps 2009/2010-1 through 2019/2020-2 with
    // semester 3 left out, and every term from 2020/2021-1 on with short terms included.
    return Statement(
        QStringLiteral("SELECT THNAJAR+'-'+SMTAJAR AS THNSMT FROM LATIHAN.dbo.ZOB_THNSMT "
                       "WHERE (CONCAT(THNAJAR, SMTAJAR) >= '2009/20101' AND CONCAT(THNAJAR, "
                       "SMTAJAR) <= '2019/20202' "
                       "AND SMTAJAR <> '3') OR (CONCAT(THNAJAR, SMTAJAR) >= '2020/20211') "
                       "ORDER BY THNAJAR DESC, SMTAJAR DESC"));
}

Statement TermFilters::programmeListStatement() const
{
    Statement s(QStringLiteral(
        "SELECT DISTINCT KODEPST, NAMAPST, KODEPST+' - '+NAMAPST+' - '+JENJANG AS KODENAMA, "
        "JENJANG FROM LATIHAN.dbo.ZOB_FJP WHERE BARU = 1 AND KODEPST LIKE '%1' AND "));
    // The base text ends in "AND ", so the appended text completes that condition. The scope
    // clause in mode "A" then continues with its own AND.
    s.text += excludedLevelsAndProgrammes();
    s.append(FilterFakPst(QStringLiteral("A"), QStringLiteral("FAK"), QStringLiteral("KODEPSTBB"),
        dm_.session().group, dm_.context()));
    s.text += QStringLiteral("ORDER BY KODEPST");
    return s;
}

Statement TermFilters::termClassesTail(
    Statement s, const QString &curriculum, const QString &orderBy) const
{
    const TermContext &c = dm_.context();
    // The head must end just before the academic-year value, e.g. "WHERE KELAS.THNAJAR = ". The
    // curriculum is bound from the argument, not from context.ThnKur.
    s.text += QStringLiteral(":ThnAjar AND KELAS.SMTAJAR = :SmtAjar AND KELAS.THNKUR = :ThnKur");
    s.bind(QStringLiteral("ThnAjar"), c.ThnAjar)
        .bind(QStringLiteral("SmtAjar"), c.SmtAjar)
        .bind(QStringLiteral("ThnKur"), curriculum);
    s.append(FilterFakPst(QStringLiteral("A"), QStringLiteral("KELAS.KODEFAK"),
        QStringLiteral("KELAS.KODEPSTBB"), dm_.session().group, c));
    // The &WHRAND1 marker stays in the text for a later macro.
    s.text += QStringLiteral(" &WHRAND1 ");
    if (dm_.session().generalCoursesOnly) s.text += QStringLiteral(" AND SM17_COURSE.UMUM = 1 ");
    s.text += QStringLiteral(" ORDER BY ") + orderBy;
    return s;
}

Statement TermFilters::classStatement(const QString &curriculum) const
{
    return termClassesTail(
        Statement(QStringLiteral(
            "SELECT KELAS.*, ZOB_FJP.JENJANG FROM KELAS INNER JOIN LATIHAN.dbo.ZOB_FJP "
            "ON KELAS.KODEPST = ZOB_FJP.KODEPST COLLATE DATABASE_DEFAULT INNER JOIN "
            "LATIHAN.dbo.SM17_COURSE "
            "ON KELAS.KODEMK = SM17_COURSE.COURSECODE COLLATE DATABASE_DEFAULT AND KELAS.THNKUR = "
            "SM17_COURSE.THNKUR COLLATE DATABASE_DEFAULT "
            "WHERE KELAS.THNAJAR = ")),
        curriculum, QStringLiteral("KELAS.KODEPST, KELAS.NAMAKELAS"));
}

Statement TermFilters::reportStatement(const QString &curriculum) const
{
    // TRY_CAST sorts periods as numbers, so "10" comes after "9". A period that is not numeric
    // sorts as NULL.
    return termClassesTail(statements::reportClassesHead(true), curriculum,
        QStringLiteral("KELAS.KODEPST, KELAS.NAMAKELAS, KELAS.KODEHR, "
                       "TRY_CAST(KELAS.JAM1 AS SMALLINT)"));
}

void TermFilters::reloadRooms()
{
    const QString &group = dm_.session().group;
    using statements::RoomScope;
    // The room lists depend on the user's scope and the term's room set
    // only: a term of the same room set keeps the lists as they are.
    const Statement rooms = statements::rooms(group, dm_.context(), RoomScope::Faculty);
    // The key is the statement text plus each bound name=value, joined with '|'. A term of the
    // same room set yields the same key.
    QString readFor = rooms.text;
    for (const auto &value : rooms.named)
        readFor += QLatin1Char('|') + value.first + QLatin1Char('=') + value.second.toString();
    if (readFor == roomsReadFor_ && dm_.qryRuang.isOpen() && lookup_.qryRuang.isOpen()) return;
    // The key is cleared before reading, so a failed read forces the next call to read again.
    roomsReadFor_.clear();
    bool read = OpenSQL(dm_.qryRuang, rooms);
    // OpenSQL is called before && read, so every list is tried even after an earlier failure.
    read = OpenSQL(
               lookup_.qryRuang, statements::rooms(group, dm_.context(), RoomScope::FacultyActive))
        && read;
    // The whole-institution room lists follow the room set of the term too;
    // a list that was open is read again at once, so that the class list's
    // room names do not go blank until the page is shown anew.
    const Statement all = statements::rooms(group, dm_.context(), RoomScope::WholeInstitution);
    for (QueryDataSet *list : { &dm_.qryRuangAll, &lookup_.qryRuangAll }) {
        const bool wasOpen = list->isOpen();
        list->close();
        list->setStatement(all);
        if (wasOpen) read = OpenSQL(*list, all) && read;
    }
    // The key is stored only when every read succeeded.
    if (read) roomsReadFor_ = readFor;
}

TermFilters::TermOutcome TermFilters::termChanged(
    const QString &termText, const QString &curriculum)
{
    TermOutcome outcome;
    // When the user stays on the edited class, the context is left untouched.
    if (!settlePendingClassEdit(dm_.qryKelas, *dm_.database().prompter())) {
        outcome.stayed = true;
        return outcome;
    }
    TermContext &c = dm_.context();
    // The context is updated first, because the caption, the refusal, the room lists and the
    // statements below all read it. ThnKur is not changed here.
    c.takeTermText(termText);
    outcome.caption = termCaption(c.NamaFak, termText);
    const QString refusal = classEditRefusal(c, dm_.session(), c.ThnKur);
    outcome.editable = refusal.isEmpty();
    dm_.setClassEditAllowed(outcome.editable, refusal);
    reloadRooms();
    OpenSQL(dm_.qryKelas, classStatement(curriculum));
    // The printed reports' list is read when a report is printed; here it only
    // takes the new term, so a term change does not wait for it.
    dm_.qryRptKelas.close();
    dm_.qryRptKelas.setStatement(reportStatement(curriculum));
    // The Reports page list follows the term too, so that no page keeps
    // showing the previous term's classes: it is emptied here and read when
    // the Reports page is shown (at once when that page is in front).
    dm_.qryRptKelasF.close();
    dm_.qryRptKelasF.setStatement(statements::reportClasses(dm_.session().group, c));
    outcome.curriculumShown = curriculumShownFor(termText, curriculum);
    return outcome;
}

QString TermFilters::curriculumShownFor(const QString &termText, const QString &curriculum)
{
    // A local TermContext splits the text without touching the shared one.
    TermContext term;
    term.takeTermText(termText);
    if (rules::curriculum2024TooEarly(termCode(term.ThnAjar, term.SmtAjar), curriculum))
        return QStringLiteral("2018");
    return curriculum;
}

TermFilters::CurriculumOutcome TermFilters::curriculumChanged(
    const QString &termText, const QString &curriculum, TermOutcome *term)
{
    if (!settlePendingClassEdit(dm_.qryKelas, *dm_.database().prompter()))
        return CurriculumOutcome::Stayed;
    TermContext &c = dm_.context();
    // Year, semester and ThnKur are written before the 2024 check and the empty check, so the
    // context holds them in every outcome except Stayed.
    c.takeTermText(termText);
    c.ThnKur = curriculum;
    if (rules::curriculum2024TooEarly(termCode(c.ThnAjar, c.SmtAjar), curriculum)) {
        dm_.database().prompter()->infoWithCaption(
            curriculumRefusal(), QStringLiteral("Informasi"));
        return CurriculumOutcome::Refused;
    }
    if (curriculum.isEmpty()) return CurriculumOutcome::Empty;
    dm_.SetFakultas(curriculum);
    OpenList(lookup_.qryHariNama);
    OpenList(dm_.qryPstAll);
    const Statement kurClause = Statement(QStringLiteral(" AND THNKUR = :WhrThnKur"))
                                    .bind(QStringLiteral("WhrThnKur"), curriculum);
    // When both is true, the list gets WHRAND1 and WHRAND2; otherwise it gets WHRAND2 only.
    auto reopen = [&](QueryDataSet &list, bool both) {
        list.close();
        if (both) list.setMacro(QStringLiteral("WHRAND1"), kurClause);
        list.setMacro(QStringLiteral("WHRAND2"), kurClause);
        OpenList(list);
    };
    reopen(dm_.qryMK, true);
    reopen(dm_.qryMKAll, false);
    lookup_.qryMK.close();
    // The lookup lists take the data module's base statements first, then get their own macros
    // below.
    lookup_.qryMK.setStatement(dm_.qryMK.statement());
    lookup_.qryMKAll.close();
    lookup_.qryMKAll.setStatement(dm_.qryMKAll.statement());
    reopen(lookup_.qryMK, true);
    reopen(lookup_.qryMKAll, false);
    dm_.qryKur.close();
    dm_.qryKur.setMacro(QStringLiteral("WHRAND1"),
        Statement(QStringLiteral(" AND SM18_PROGRAMCOURSES.THNKUR = :WhrKurThnKur"))
            .bind(QStringLiteral("WhrKurThnKur"), curriculum));
    OpenList(dm_.qryKur);
    // termChanged settles the pending edit again; it was already settled above. *term is written
    // only when a pointer was given.
    const TermOutcome outcome = termChanged(termText, curriculum);
    if (term) *term = outcome;
    return CurriculumOutcome::Applied;
}

} // namespace kidora
