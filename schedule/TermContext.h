#pragma once

#include "db/Statement.h"

#include <QString>

namespace kidora {

// The term, curriculum and faculty scope that narrows every statement. One
// instance lives in the data module for the whole run.
struct TermContext
{
    QString ThnAjar; // academic year, "2024/2025"
    QString SmtAjar; // "1" odd, "2" even, "3" short term
    QString ThnKur; // curriculum year
    QString KodeFak; // the user's faculty letter; empty for the whole institution
    QString KodePst; // the user's programme (KODEPSTBB); "ZOB" for the whole institution
    QString NamaFak;
    QString NamaFak3;
    QString NamaPD1; // the report signatory
    QString NipPD1;

    // Takes over a term text such as "2024/2025-1": the year is its first nine
    // characters and the semester its last character.
    void takeTermText(const QString &termText);
    // "2008" for academic years before 2023/2024 (and an empty year), else "2023".
    QString roomSet() const;
};

QString roomSetFor(const QString &thnAjar);
// The same rule as a SQL expression over an academic-year column, for joins of a
// class with its room ("CASE WHEN KELAS.THNAJAR>='2023/2024' THEN '2023' ELSE '2008' END").
QString roomSetSql(const QString &yearColumn);

// The user-group forms: "ZOB" is the whole institution, one character a
// faculty, anything else a study programme.
bool isWholeInstitution(const QString &group);
bool isFacultyGroup(const QString &group);

// The clause that narrows a statement to the user's faculty or programme.
// mode "W" starts a WHERE, "A" continues with AND, "WL"/"AL" match by leading
// characters (LIKE). The codes are bound values (:CtxKodeFak, :CtxKodePst),
// never pasted into the text. Empty for group "ZOB" and for unknown modes.
Statement FilterFakPst(const QString &mode, const QString &facultyColumn,
    const QString &programmeColumn, const QString &group, const TermContext &context);

} // namespace kidora
