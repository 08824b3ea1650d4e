#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace kidora {

struct Session;

class Database;
class QueryDataSet;
class TdmData;

// The change history of the classes (table KELASHIST): who changed which
// class when, from which workstation, and the values before and after of the
// columns that changed. Rows are written inside the store's or the delete's
// transaction, so a refused or failed change leaves none.
// A class copied by a roll-forward is of kind Copy; its one change names the
// source class (KODEKLS: source → copy).
enum class HistoryKind { New, Change, Delete, Copy };

struct ColumnChange
{
    QString column, before, after;
    bool operator==(const ColumnChange &o) const
    {
        return column == o.column && before == o.before && after == o.after;
    }
};

struct HistoryEntry
{
    qint64 id = 0;
    QString code, when, who, workstation, session;
    // The unit of work the row belongs to (one roll-forward, one applied
    // repair); empty for an ordinary store.
    QString batch;
    HistoryKind kind = HistoryKind::Change;
    QVector<ColumnChange> changes;
    // "13/12/2026 09:15, ADMIN, Ruang: 01.4B 03 → D-201; Hari: 1 → 3"
    QString line() const;
};

// "BARU", "UBAH", "HAPUS", "SALIN".
QString historyKindText(HistoryKind kind);

// The columns of the row being stored that differ from the row as read (a
// changed class), every filled column (a new class), or every filled column
// as read (a class being deleted).
QVector<ColumnChange> rowChanges(const QueryDataSet &ds, HistoryKind kind);

// This editor session's mark on the rows it writes, and the workstation's
// host name and address.
QString historySession();
QString workstationName(const Session &session);

// Writes one history row for the class; nothing (and true) when there are no
// changes. `batch` names the unit of work the row belongs to (KELOMPOK; NULL
// when empty, as for an ordinary store). A failing statement is reported and
// logged; then false.
bool writeHistory(TdmData &dm, const QString &kodeKls, HistoryKind kind,
    const QVector<ColumnChange> &changes, const QString &batch = QString());

// The class's history, newest first; *ok false when the read failed.
QVector<HistoryEntry> classHistory(Database &db, const QString &kodeKls, bool *ok = nullptr);

// The latest changes of a term, newest first, at most `limit` rows, kept to
// one user and one day when those are given; *ok false when the read failed.
QVector<HistoryEntry> termHistory(Database &db, const QString &thnAjar, const QString &smtAjar,
    const QString &user, const QDate &day, int limit, bool *ok = nullptr);

// The two reads of the background check for other workstations' changes. The
// user never asked for them, so a failure opens no box: it is logged (with the
// statement and its values) and the caller answers with a quiet note.

// The newest history row of the term (0 when none), read when the lists are
// read; -1 when the read failed (logged only).
qint64 newestHistoryId(Database &db, const QString &thnAjar, const QString &smtAjar);

// Distinct classes of the term changed by other sessions after history row
// `sinceId`, and the newest row id seen (to remember for the next check).
// One statement, a seek on the term and the row id. -1 when the read failed
// (logged only).
int classesChangedElsewhere(
    Database &db, const QString &thnAjar, const QString &smtAjar, qint64 sinceId, qint64 *newestId);

} // namespace kidora
