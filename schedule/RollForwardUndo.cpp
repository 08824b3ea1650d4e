/*
 * Undoes a roll-forward batch inside one transaction: the batch's copies are read with a flag for
 * whether each was changed, the user's right to undo is checked against every copy, and then three
 * statements write HAPUS history rows, delete shared programmes and delete classes. Each of those
 * statements picks the unchanged copies again through the same kCopies and kChanged text, so
 * within the transaction the rows deleted are the ones counted.
 */
#include "schedule/RollForwardUndo.h"

#include "db/HeldMessages.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/StoreTransaction.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassHistory.h"
#include "schedule/DataModule.h"
#include "schedule/TermFilters.h"

#include <QSet>

namespace kidora {

namespace {

// The batch's copies that are still there: KELASHIST h (the "SALIN" row)
// joined with KELAS k.
const char *const kCopies = " FROM KELASHIST h INNER JOIN KELAS k ON k.KODEKLS = h.KODEKLS"
                            " WHERE h.KELOMPOK = :Kelompok AND h.JENIS = 'SALIN'";

// A copy was changed since: stored again, a history row outside the batch
// (a change, a share, a repair), or students placed in it.
const char *const kChanged
    = "(k.EDITTGL IS NOT NULL OR EXISTS (SELECT 1 FROM KELASHIST x WHERE x.KODEKLS = h.KODEKLS"
      " AND (x.KELOMPOK IS NULL OR x.KELOMPOK <> h.KELOMPOK)) OR EXISTS (SELECT 1 FROM"
      " LATIHAN.dbo.SM06_STUDENT_COURSE m WHERE m.KODEKLS COLLATE DATABASE_DEFAULT = h.KODEKLS))";

// Serves as the IN list of both deletes; its text joins KELAS, so it finds nothing for a class
// already deleted.
Statement unchangedCopies(const QString &batch)
{
    return Statement(QStringLiteral("SELECT h.KODEKLS") + QLatin1String(kCopies)
        + QStringLiteral(" AND NOT ") + QLatin1String(kChanged))
        .bind(QStringLiteral("Kelompok"), batch);
}

struct BatchCopy
{
    QString code, thnAjar, smtAjar, user, thnKur;
    bool changed = false;
};

// The join needs the KELAS row, so copies already deleted drop out: undoing the same batch again
// reads no copies, refuses nothing and deletes none.
bool readCopies(TdmData &dm, const QString &batch, QVector<BatchCopy> *copies)
{
    QueryDataSet ds(&dm.database(), QStringLiteral("qrySalinBatal"));
    if (!OpenSQL(ds,
            Statement(QStringLiteral("SELECT h.KODEKLS, h.THNAJAR, h.SMTAJAR, h.USERID, k.THNKUR,"
                                     " CASE WHEN ")
                + QLatin1String(kChanged) + QStringLiteral(" THEN 1 ELSE 0 END AS DIUBAH")
                + QLatin1String(kCopies) + QStringLiteral(" ORDER BY h.KODEKLS"))
                .bind(QStringLiteral("Kelompok"), batch)))
        return false;
    for (int r = 0; r < ds.rowCount(); ++r) {
        BatchCopy c;
        c.code = ds.valueAt(r, QStringLiteral("KODEKLS")).toString();
        c.thnAjar = ds.valueAt(r, QStringLiteral("THNAJAR")).toString();
        c.smtAjar = ds.valueAt(r, QStringLiteral("SMTAJAR")).toString();
        c.user = ds.valueAt(r, QStringLiteral("USERID")).toString();
        c.thnKur = ds.valueAt(r, QStringLiteral("THNKUR")).toString();
        c.changed = ds.valueAt(r, QStringLiteral("DIUBAH")).toInt() != 0;
        copies->append(c);
    }
    return true;
}

// Why the user may not undo these copies; empty when allowed.
QString refusal(const Session &session, const QVector<BatchCopy> &copies)
{
    // The first copy that fails decides the message; a batch with no remaining copies is never
    // refused. Each copy's own term and curriculum year go to classesEditable.
    for (const BatchCopy &c : copies) {
        if (!isWholeInstitution(session.group) && c.user != session.userCode)
            return QStringLiteral("Salin Jadwal hanya dapat dibatalkan oleh pengguna yang"
                                  " menyalinnya.");
        TermContext term;
        term.ThnAjar = c.thnAjar;
        term.SmtAjar = c.smtAjar;
        if (!classesEditable(term, session, c.thnKur)) return classChangeRefusal();
    }
    return QString();
}

} // namespace

QString RollForwardUndo::text() const
{
    // E.g. 3 deleted and two left gives a second line, after CRLF, naming both codes joined by
    // commas.
    QString text = QStringLiteral("%1 kelas salinan dihapus.").arg(deleted);
    if (!left.isEmpty())
        text += QStringLiteral("\r\n%1 kelas tidak dihapus karena sudah diubah: %2")
                    .arg(left.size())
                    .arg(left.join(QStringLiteral(", ")));
    return text;
}

bool undoRollForward(TdmData &dm, const QString &batch, RollForwardUndo *outcome)
{
    Database &db = dm.database();
    QString refused;
    RollForwardUndo result;
    // The lambda keeps the held messages and the transaction in a scope that closes before the
    // refusal warning is shown; any early return leaves that scope without a commit.
    const bool done = [&] {
        HeldMessages held(db);
        StoreTransaction transaction(db);
        if (!transaction.began()) return false;
        QVector<BatchCopy> copies;
        if (!readCopies(dm, batch, &copies)) return false;
        refused = refusal(dm.session(), copies);
        if (!refused.isEmpty()) return false;
        // These counts follow the flag read above; the statements below recompute the same
        // condition rather than taking this list.
        for (const BatchCopy &c : qAsConst(copies)) {
            if (c.changed)
                result.left << c.code;
            else
                ++result.deleted;
        }
        // With nothing to delete the transaction still commits, writing nothing.
        if (result.deleted > 0) {
            // The history rows first: they name the copies while they are there.
            const Statement history = Statement(
                QStringLiteral("INSERT INTO KELASHIST (KODEKLS, THNAJAR, SMTAJAR, WAKTU, USERID,"
                               " KOMPUTER, SESI, JENIS, PERUBAHAN, KELOMPOK) SELECT h.KODEKLS,"
                               " h.THNAJAR, h.SMTAJAR, GETDATE(), :Pengguna, :Komputer, :Sesi,"
                               " 'HAPUS', CONCAT('[[\"KODEKLS\",\"', h.KODEKLS, '\",\"\"]]'),"
                               " h.KELOMPOK")
                + QLatin1String(kCopies) + QStringLiteral(" AND NOT ") + QLatin1String(kChanged))
                                          .bind(QStringLiteral("Kelompok"), batch)
                                          .bind(QStringLiteral("Pengguna"), dm.session().userCode)
                                          .bind(QStringLiteral("Komputer"),
                                              workstationName(dm.session()))
                                          .bind(QStringLiteral("Sesi"), historySession());
            // Shares go before classes because copiesToGo joins KELAS: once the classes are gone
            // it would select no codes. The HAPUS rows carry the batch name, so kChanged does not
            // count them and the set stays the same.
            const Statement copiesToGo = unchangedCopies(batch);
            Statement shares(
                QStringLiteral("DELETE FROM KELASPST WHERE KODEKLS IN (") + copiesToGo.text + ')');
            // The delete texts embed copiesToGo's text, so they take over its bound :Kelompok.
            shares.named = copiesToGo.named;
            Statement classes(
                QStringLiteral("DELETE FROM KELAS WHERE KODEKLS IN (") + copiesToGo.text + ')');
            classes.named = copiesToGo.named;
            if (!ExecSQL(dm.SQLGenU, history) || !ExecSQL(dm.SQLGenU, shares)
                || !ExecSQL(dm.SQLGenU, classes))
                return false;
        }
        return transaction.commit();
    }();
    if (!refused.isEmpty()) db.prompter()->warning(refused);
    // The outcome is written only on success, so a refusal or failure leaves the caller's value as
    // it was.
    if (done && outcome) *outcome = result;
    return done;
}

} // namespace kidora
