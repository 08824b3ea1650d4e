/*
 * Records and reads the class change log in table KELASHIST. rowChanges compares each written
 * column of the data set as read and as stored, and writeHistory keeps those differences as one
 * compact JSON array of [column, before, after] triples, with the user, the workstation and this
 * process's session mark. readEntries turns rows back into HistoryEntry values. The session mark
 * lets classesChangedElsewhere count only rows of other sessions after an id that newestHistoryId
 * supplies first; those two background reads log a failure instead of showing it.
 */
#include "schedule/ClassHistory.h"

#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "schedule/DataModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>
#include <QUuid>

namespace kidora {

namespace {

// Values as text the way a user reads them and the store takes them back:
// booleans as 0/1, null as empty.
QString asText(const QVariant &value)
{
    // Null is tested before the bool case, so a null bool column becomes "" rather than "0".
    if (value.isNull()) return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

QString encode(const QVector<ColumnChange> &changes)
{
    QJsonArray rows;
    for (const ColumnChange &c : changes)
        rows.append(QJsonArray { c.column, c.before, c.after });
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

QVector<ColumnChange> decode(const QString &text)
{
    QVector<ColumnChange> changes;
    // Text that is not a JSON array gives an empty array and so no changes, and a short inner
    // array gives empty strings for its missing items.
    for (const QJsonValue &row : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonArray a = row.toArray();
        changes.append({ a.at(0).toString(), a.at(1).toString(), a.at(2).toString() });
    }
    return changes;
}

HistoryKind kindOf(const QString &text)
{
    if (text == QLatin1String("BARU")) return HistoryKind::New;
    if (text == QLatin1String("HAPUS")) return HistoryKind::Delete;
    if (text == QLatin1String("SALIN")) return HistoryKind::Copy;
    // Any other text, "UBAH" among them, reads as Change.
    return HistoryKind::Change;
}

} // namespace

QString historyKindText(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::New:
        return QStringLiteral("BARU");
    case HistoryKind::Change:
        return QStringLiteral("UBAH");
    case HistoryKind::Delete:
        return QStringLiteral("HAPUS");
    case HistoryKind::Copy:
        return QStringLiteral("SALIN");
    }
    return QString();
}

QString HistoryEntry::line() const
{
    QStringList parts;
    for (const ColumnChange &c : changes) {
        // Change and Copy show both values; New shows only the after value and Delete only the
        // before value, e.g. "Hari: 3" for a new class.
        if (kind == HistoryKind::Change || kind == HistoryKind::Copy)
            parts << QStringLiteral("%1: %2 → %3").arg(c.column, c.before, c.after);
        else
            parts << QStringLiteral("%1: %2").arg(
                c.column, kind == HistoryKind::New ? c.after : c.before);
    }
    return QStringLiteral("%1, %2, %3 %4")
        .arg(when, who, historyKindText(kind), parts.join(QStringLiteral("; ")));
}

QVector<ColumnChange> rowChanges(const QueryDataSet &ds, HistoryKind kind)
{
    QVector<ColumnChange> changes;
    for (const QString &column : classWrittenColumns()) {
        // The class code is the entry's own key in KELASHIST and is not logged as a column change.
        if (column == QLatin1String("KODEKLS")) continue;
        // For New the before side is empty and for Delete the after side, so a column left empty
        // on both sides is equal and is not listed.
        const QString before = kind == HistoryKind::New ? QString() : asText(ds.oldValue(column));
        const QString after = kind == HistoryKind::Delete ? QString() : asText(ds.value(column));
        if (before != after) changes.append({ column, before, after });
    }
    return changes;
}

QString historySession()
{
    // Function-local static: one mark for each process, made on first use and shared by every
    // write and by the check for other sessions' changes.
    static const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return session;
}

QString workstationName(const Session &session)
{
    // Host and address as the start-up found them for the session.
    const QString host = session.host.isEmpty() ? QSysInfo::machineHostName() : session.host;
    const QString &address = session.address;
    // The host alone when no address is known, otherwise the host followed by the address in
    // parentheses.
    return address.isEmpty() ? host : host + QStringLiteral(" (") + address + QLatin1Char(')');
}

bool writeHistory(TdmData &dm, const QString &kodeKls, HistoryKind kind,
    const QVector<ColumnChange> &changes, const QString &batch)
{
    // An unchanged store writes no row and still answers true, so the caller goes on as after a
    // write.
    if (changes.isEmpty()) return true;
    const TermContext &c = dm.context();
    // WAKTU comes from the server's GETDATE(), so the times of different workstations share one
    // clock; an empty batch is bound as a null string, so KELOMPOK holds NULL rather than "".
    return ExecSQL(dm.SQLGenU,
        Statement(
            QStringLiteral(
                "INSERT INTO KELASHIST (KODEKLS, THNAJAR, SMTAJAR, WAKTU, USERID, KOMPUTER, SESI,"
                " JENIS, PERUBAHAN, KELOMPOK) VALUES (:KODEKLS, :THNAJAR, :SMTAJAR, GETDATE(),"
                " :USERID, :KOMPUTER, :SESI, :JENIS, :PERUBAHAN, :KELOMPOK)"))
            .bind(QStringLiteral("KODEKLS"), kodeKls)
            .bind(QStringLiteral("THNAJAR"), c.ThnAjar)
            .bind(QStringLiteral("SMTAJAR"), c.SmtAjar)
            .bind(QStringLiteral("USERID"), dm.session().userCode)
            .bind(QStringLiteral("KOMPUTER"), workstationName(dm.session()))
            .bind(QStringLiteral("SESI"), historySession())
            .bind(QStringLiteral("JENIS"), historyKindText(kind))
            .bind(QStringLiteral("PERUBAHAN"), encode(changes))
            .bind(QStringLiteral("KELOMPOK"),
                batch.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(batch)));
}

namespace {

QVector<HistoryEntry> readEntries(QueryDataSet &ds)
{
    QVector<HistoryEntry> entries;
    for (int r = 0; r < ds.rowCount(); ++r) {
        HistoryEntry e;
        e.id = ds.valueAt(r, QStringLiteral("ID")).toLongLong();
        e.code = ds.valueAt(r, QStringLiteral("KODEKLS")).toString();
        // The time is kept only as display text, day/month/year hours:minutes.
        e.when = ds.valueAt(r, QStringLiteral("WAKTU"))
                     .toDateTime()
                     .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        e.who = ds.valueAt(r, QStringLiteral("USERID")).toString();
        e.workstation = ds.valueAt(r, QStringLiteral("KOMPUTER")).toString();
        e.session = ds.valueAt(r, QStringLiteral("SESI")).toString();
        e.batch = ds.valueAt(r, QStringLiteral("KELOMPOK")).toString();
        e.kind = kindOf(ds.valueAt(r, QStringLiteral("JENIS")).toString());
        e.changes = decode(ds.valueAt(r, QStringLiteral("PERUBAHAN")).toString());
        entries.append(e);
    }
    return entries;
}

// One column list for both reads, so readEntries finds the same names in each.
const char *const kHistoryColumns
    = "ID, KODEKLS, WAKTU, USERID, KOMPUTER, SESI, JENIS, PERUBAHAN, KELOMPOK";

} // namespace

QVector<HistoryEntry> classHistory(Database &db, const QString &kodeKls, bool *ok)
{
    QueryDataSet ds(&db, QStringLiteral("qryKelasHist"));
    const bool read = OpenSQL(ds,
        Statement(QStringLiteral("SELECT ") + QLatin1String(kHistoryColumns)
            + QStringLiteral(" FROM KELASHIST WHERE KODEKLS = :KODEKLS"
                             " ORDER BY ID DESC"))
            .bind(QStringLiteral("KODEKLS"), kodeKls));
    // ok is optional; a failed read gives an empty list.
    if (ok) *ok = read;
    return read ? readEntries(ds) : QVector<HistoryEntry>();
}

QVector<HistoryEntry> termHistory(Database &db, const QString &thnAjar, const QString &smtAjar,
    const QString &user, const QDate &day, int limit, bool *ok)
{
    // The limit is written into the text rather than bound, and qMax keeps it at 1 or more.
    Statement s(QStringLiteral("SELECT TOP %1 ").arg(qMax(1, limit))
        + QLatin1String(kHistoryColumns)
        + QStringLiteral(" FROM KELASHIST WHERE THNAJAR = :ThnAjar AND SMTAJAR = :SmtAjar"));
    s.bind(QStringLiteral("ThnAjar"), thnAjar).bind(QStringLiteral("SmtAjar"), smtAjar);
    // A blank user means no user filter; a given user is trimmed before it is bound.
    if (!user.trimmed().isEmpty()) {
        s.text += QStringLiteral(" AND USERID = :UserId");
        s.bind(QStringLiteral("UserId"), user.trimmed());
    }
    if (day.isValid()) {
        s.text += QStringLiteral(" AND WAKTU >= :Dari AND WAKTU < :Sampai");
        // The day is a half-open range from its start to the next day's start, so every time
        // within that day matches once.
        s.bind(QStringLiteral("Dari"), day).bind(QStringLiteral("Sampai"), day.addDays(1));
    }
    s.text += QStringLiteral(" ORDER BY ID DESC");
    QueryDataSet ds(&db, QStringLiteral("qryKelasHistTerm"));
    const bool read = OpenSQL(ds, s);
    if (ok) *ok = read;
    return read ? readEntries(ds) : QVector<HistoryEntry>();
}

namespace {

// Opens a read of the background check: a failure is logged, never shown.
bool openInBackground(QueryDataSet &ds, const Statement &statement)
{
    Database &db = *ds.database();
    EnsureConnected(db);
    // Any earlier statement is closed before the new one is set and opened.
    ds.close();
    ds.setStatement(statement);
    if (ds.open()) return true;
    ReportFailure(db, QString(), FailureNotice::LogOnly);
    return false;
}

} // namespace

qint64 newestHistoryId(Database &db, const QString &thnAjar, const QString &smtAjar)
{
    QueryDataSet ds(&db, QStringLiteral("qryKelasHistAkhir"));
    // -1 on failure or no row; MAX over no rows gives one null row, which toLongLong reads as 0.
    if (!openInBackground(ds,
            Statement(
                QStringLiteral("SELECT MAX(ID) AS IDAKHIR FROM KELASHIST WHERE THNAJAR = :ThnAjar"
                               " AND SMTAJAR = :SmtAjar"))
                .bind(QStringLiteral("ThnAjar"), thnAjar)
                .bind(QStringLiteral("SmtAjar"), smtAjar))
        || ds.isEmpty())
        return -1;
    return ds.valueAt(0, QStringLiteral("IDAKHIR")).toLongLong();
}

int classesChangedElsewhere(
    Database &db, const QString &thnAjar, const QString &smtAjar, qint64 sinceId, qint64 *newestId)
{
    QueryDataSet ds(&db, QStringLiteral("qryKelasHistBaru"));
    // The CASE gives null for this session's rows and COUNT DISTINCT skips nulls, so only classes
    // changed by other sessions are counted, while MAX(ID) still sees every newer row, this
    // session's own included.
    if (!openInBackground(ds,
            Statement(QStringLiteral(
                          "SELECT COUNT(DISTINCT CASE WHEN SESI <> :Sesi THEN KODEKLS END) AS JML,"
                          " MAX(ID) AS IDAKHIR FROM KELASHIST WHERE THNAJAR = :ThnAjar"
                          " AND SMTAJAR = :SmtAjar AND ID > :SejakId"))
                .bind(QStringLiteral("SejakId"), sinceId)
                .bind(QStringLiteral("Sesi"), historySession())
                .bind(QStringLiteral("ThnAjar"), thnAjar)
                .bind(QStringLiteral("SmtAjar"), smtAjar))
        || ds.isEmpty())
        return -1;
    // With no newer rows IDAKHIR is null, so the remembered id stays at sinceId: sinceId 120 and
    // no newer rows give newestId 120 and a count of 0.
    if (newestId) {
        const QVariant newest = ds.valueAt(0, QStringLiteral("IDAKHIR"));
        *newestId = newest.isNull() ? sinceId : newest.toLongLong();
    }
    return ds.valueAt(0, QStringLiteral("JML")).toInt();
}

} // namespace kidora
