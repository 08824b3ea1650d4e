/*
 * Moves the current row from Browse into Insert or Edit and back. beginNewRow and edit keep
 * snapshots (newRowDefaults_, oldRow_), which oldValue, isModified, rebaseEdit and cancel compare
 * against. post and remove send their statement through writeRow, optionally inside the
 * aroundWrite or aroundDelete wrapper, and change memory and state only after that write succeeds.
 * withRowParameters fills each :X and :Old_X parameter from the current row and the snapshot.
 * While controlsDisabled_ is above zero, no row or cursor signals reach bound views.
 */
#include "db/QueryDataSet.h"

#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "db/StatementCheck.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// The writing half of a data set: new rows, editing, posting through the
// insert/update statements with the key as read, cancelling and deleting.

namespace kidora {

bool QueryDataSet::beginNewRow(int position)
{
    // A before-insert handler that returns false leaves rows, cursor and state as they were.
    if (!isOpen() || !checkBrowseMode()) return false;
    if (events.beforeInsert && !events.beforeInsert(*this)) return false;
    // A position past the end becomes the end: 5 on three rows gives 3, an append.
    position = qBound(0, position, rows_.size());
    if (controlsDisabled_ == 0) emit rowAboutToBeInserted(position);
    // The new row holds one null per stored field; calculated fields are never stored in rows_.
    rows_.insert(position, QVector<QVariant>(storedFieldCount_));
    if (controlsDisabled_ == 0) emit rowInserted(position);
    insertedAt_ = position;
    current_ = position;
    oldRow_.clear();
    setState(State::Insert);
    if (controlsDisabled_ == 0) emit currentRowChanged(current_);
    if (events.onNewRecord) events.onNewRecord(*this);
    if (events.afterInsert) events.afterInsert(*this);
    // The defaults are taken after onNewRecord and afterInsert, so values those handlers set count
    // as defaults, not as user changes, in isModified.
    newRowDefaults_ = rows_.at(current_);
    return true;
}

bool QueryDataSet::insert()
{
    // On an empty data set current_ is -1, so the new row goes to position 0.
    return beginNewRow(current_ < 0 ? 0 : current_);
}

bool QueryDataSet::append()
{
    return beginNewRow(rows_.size());
}

bool QueryDataSet::edit()
{
    // A second edit() keeps the first snapshot, so oldRow_ stays the row as first read.
    if (isEditing()) return true;
    if (state_ != State::Browse || current_ < 0) return false;
    if (events.beforeEdit && !events.beforeEdit(*this)) return false;
    oldRow_ = rows_.at(current_);
    setState(State::Edit);
    if (events.afterEdit) events.afterEdit(*this);
    return true;
}

bool QueryDataSet::setValue(const QString &field, const QVariant &value)
{
    const int column = fieldIndex(field);
    // Calculated columns (at or past storedFieldCount_) cannot be set.
    if (!isEditing() || column < 0 || column >= storedFieldCount_ || current_ < 0) return false;
    rows_[current_][column] = value;
    if (controlsDisabled_ == 0) emit valueChanged(current_, column);
    return true;
}

QVariant QueryDataSet::oldValue(const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0 || column >= storedFieldCount_) return {};
    // In Edit the values as read come from the snapshot, in Insert there are none, and in Browse
    // the current values are the ones as read.
    if (state_ == State::Edit) return oldRow_.value(column);
    if (state_ == State::Insert) return {};
    return valueAt(current_, column);
}

bool QueryDataSet::isModified() const
{
    if (!isEditing() || current_ < 0) return false;
    const QVector<QVariant> &before = state_ == State::Insert ? newRowDefaults_ : oldRow_;
    const QVector<QVariant> &now = rows_.at(current_);
    // Values compare as text, and null equals "": null against "" is unchanged, and 1 against "1"
    // is unchanged.
    for (int column = 0; column < now.size(); ++column) {
        const QVariant was = before.value(column);
        const QVariant is = now.at(column);
        // An emptied field equals a field never filled.
        const bool wasEmpty = was.isNull() || was.toString().isEmpty();
        const bool isEmpty = is.isNull() || is.toString().isEmpty();
        if (wasEmpty != isEmpty || (!isEmpty && was.toString() != is.toString())) return true;
    }
    return false;
}

bool QueryDataSet::rebaseEdit(const QHash<QString, QVariant> &fresh)
{
    if (state_ != State::Edit || current_ < 0) return false;
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it) {
        const int column = fieldIndex(it.key());
        if (column < 0 || column >= storedFieldCount_) continue;
        QVariant &now = rows_[current_][column];
        // A field still equal to its snapshot takes the fresh value. With old "A": now "A" and
        // fresh "B" gives "B", while now "C" stays "C". The snapshot becomes "B" in both cases.
        if (now == oldRow_.value(column)) now = it.value();
        oldRow_[column] = it.value();
    }
    if (controlsDisabled_ == 0) emit rowChanged(current_);
    return true;
}

Statement QueryDataSet::withRowParameters(const QString &text) const
{
    // Group 1 is the optional Old_ prefix, which picks oldValue over value, and group 2 is the
    // field name.
    static const QRegularExpression param(QStringLiteral(":(Old_)?([A-Za-z_][A-Za-z0-9_]*)"));
    Statement statement(text);
    auto it = param.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString field = match.captured(2);
        QVariant v = match.captured(1).isEmpty() ? value(field) : oldValue(field);
        // A field never set is a NULL of its column's type: a NULL of no type
        // would reach the server as binary, which a date or number column refuses.
        const int column = fieldIndex(field);
        if (!v.metaType().isValid() && column >= 0 && column < fieldTypes_.size())
            v = QVariant(fieldTypes_.at(column));
        // The bound name is the parameter without its colon, e.g. "Old_KODEKLS".
        statement.bind(match.captured(0).mid(1), v);
    }
    return statement;
}

bool QueryDataSet::writeRow(const QString &text)
{
    if (text.isEmpty()) {
        reportWriteError(QStringLiteral("The data set %1 cannot be changed.").arg(name()));
        return false;
    }
    if (!database_->inTransaction()) EnsureConnected(*database_);
    QSqlQuery *query = database_->runKept(withRowParameters(text), &lastError_);
    if (query) query->finish(); // the kept statement is reset for its next run
    if (!query) {
        // The same path as every failing statement: message, reconnect, log.
        ReportFailure(*database_);
        return false;
    }
    return true;
}

void QueryDataSet::reportWriteError(const QString &error)
{
    lastError_ = error;
    database_->prompter()->error(error);
}

bool QueryDataSet::post()
{
    // With no row being edited there is nothing to store, and that counts as success.
    if (!isEditing()) return true;
    const QString writeSql = state_ == State::Insert ? insertSql_ : updateSql_;
    // A text the server connection cannot carry stops the store before any
    // statement of it is sent (the checks before the write included), named by
    // its field; the embedded database stores any text.
    if (database_->backend() == Backend::SqlServer && !writeSql.isEmpty()) {
        const Statement row = withRowParameters(writeSql);
        const QString problem = serverTextProblem(row);
        if (!problem.isEmpty()) {
            database_->noteFailure(row, QSqlError(QString(), problem));
            lastError_ = problem;
            ReportFailure(*database_);
            return false;
        }
    }
    // The before-post handler runs only after the text check passed, so a text the server refuses
    // never reaches it.
    if (events.beforePost && !events.beforePost(*this)) return false;
    // Required values are checked right before the statement, after whatever
    // the write wrapper filled in (a new class takes its code there).
    const auto write = [this, &writeSql] {
        for (const QString &field : requiredFields_) {
            const QVariant v = value(field);
            if (v.isNull() || v.toString().isEmpty()) {
                reportWriteError(QStringLiteral("Field '%1' must have a value").arg(field));
                return false;
            }
        }
        return writeRow(writeSql);
    };
    // When the wrapper or the write returns false, the row stays in Insert or Edit with the user's
    // values, and post can be tried again.
    if (!(events.aroundWrite ? events.aroundWrite(*this, write) : write())) return false;
    // Only a successful write clears the snapshots and returns to Browse, and afterPost runs
    // before written().
    insertedAt_ = -1;
    oldRow_.clear();
    setState(State::Browse);
    if (controlsDisabled_ == 0) emit rowChanged(current_);
    if (events.afterPost) events.afterPost(*this);
    emit written();
    return true;
}

void QueryDataSet::dropRow(int row)
{
    if (controlsDisabled_ == 0) emit rowAboutToBeRemoved(row);
    rows_.removeAt(row);
    if (controlsDisabled_ == 0) emit rowRemoved(row);
    // The cursor stays at the same index, or moves to the new last row: removing index 2 of three
    // rows leaves 1. Removing the only row leaves -1.
    current_ = rows_.isEmpty() ? -1 : qMin(row, rows_.size() - 1);
    if (controlsDisabled_ == 0) emit currentRowChanged(current_);
}

void QueryDataSet::cancel()
{
    // A cancelled new row is taken out of memory, and an edited row gets its snapshot back.
    if (state_ == State::Insert && insertedAt_ >= 0) {
        dropRow(insertedAt_);
    } else if (state_ == State::Edit && current_ >= 0) {
        rows_[current_] = oldRow_;
        if (controlsDisabled_ == 0) emit rowChanged(current_);
    } else {
        return;
    }
    insertedAt_ = -1;
    oldRow_.clear();
    setState(State::Browse);
    if (events.afterCancel) events.afterCancel(*this);
}

bool QueryDataSet::remove()
{
    // A new row was never stored, so removing it only cancels it. No delete statement runs and
    // written() is not emitted.
    if (state_ == State::Insert) {
        cancel();
        return true;
    }
    // Discarding the edit first means the delete statement's parameters take the values as read.
    if (state_ == State::Edit) cancel();
    if (state_ != State::Browse || current_ < 0) return false;
    if (events.beforeDelete && !events.beforeDelete(*this)) return false;
    const auto write = [this] { return writeRow(deleteSql_); };
    if (!(events.aroundDelete ? events.aroundDelete(*this, write) : write())) return false;
    // The row leaves memory only after the delete statement, and the wrapper if there is one,
    // succeeded.
    dropRow(current_);
    if (events.afterDelete) events.afterDelete(*this);
    emit written();
    return true;
}

} // namespace kidora
