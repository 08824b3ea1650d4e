#pragma once

#include "db/Statement.h"
#include "schedule/TermClashes.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace kidora {

class Database;
struct Session;
struct TermContext;

// What "Cek Bentrok" covers: the classes of the whole term, every curriculum,
// that the login's rights reach (the whole institution, a faculty or a
// programme; general courses only for a UMUMSAJA login). A pair counts when
// either of its classes is in scope.
struct ClashScope
{
    bool everyClass = false; // the whole institution: no class is left out
    QSet<QString> classes; // otherwise the class codes in scope
    QString description; // "Fakultas FPMIPA, semua kurikulum"
};

// The class codes of the term in the user's scope, every curriculum.
Statement clashScopeStatement(const Session &session, const TermContext &context);

// "seluruh institusi" / "Fakultas FPMIPA" / "Program Studi D0101", then
// ", mata kuliah umum" for a general-courses-only login, then
// ", semua kurikulum".
QString clashScopeDescription(const Session &session, const TermContext &context);

// Reads the scope. False after a failure (reported and logged); the scope is
// then empty, so nothing is listed rather than everything.
bool readClashScope(
    Database &db, const Session &session, const TermContext &context, ClashScope *scope);

// The clashes of the term within the scope. An empty scope is an empty list:
// never the whole institution's. *ok false when a statement failed.
QVector<TermClash> findScopedClashes(
    Database &db, const TermContext &context, const ClashScope &scope, bool *ok);

} // namespace kidora
