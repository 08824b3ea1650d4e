/*
 * Holds the rows of one statement in memory as a browsable data set. open() expands the &NAME
 * macros in the statement, then either copies the rows of a source set that ran the same statement
 * or fetches them through the database's kept query, and sets the current row. Calculated fields
 * sit after the stored columns and are computed on each read. disableControls and enableControls
 * nest, so reset and row-change signals wait for the outermost enable. refresh() fetches again and
 * tries to return to the row with the same key values; moving and refreshing first post any
 * pending edit.
 */
#include "db/QueryDataSet.h"

#include "db/Database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kidora {

QueryDataSet::QueryDataSet(Database *database, const QString &name, QObject *parent)
    : QObject(parent)
    , database_(database)
{
    setObjectName(name);
}

void QueryDataSet::setStatement(const Statement &statement)
{
    statement_ = statement;
}

void QueryDataSet::setMacro(const QString &name, const Statement &fragment)
{
    // Names are kept upper-cased, and expansion upper-cases the name it finds, so &where and
    // &WHERE pick the same fragment.
    macros_.insert(name.toUpper(), fragment);
}

Statement QueryDataSet::expandedStatement() const
{
    static const QRegularExpression macro(QStringLiteral("&([A-Za-z_][A-Za-z0-9_]*)"));
    Statement out;
    out.positional = statement_.positional;
    out.named = statement_.named;
    out.secret = statement_.secret;
    const QString &text = statement_.text;
    int from = 0;
    auto it = macro.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out.text += text.mid(from, match.capturedStart() - from);
        const auto found = macros_.constFind(match.captured(1).toUpper());
        // A macro with no fragment is dropped: "&FOO" with no FOO leaves nothing in its place.
        if (found != macros_.constEnd()) {
            out.text += found->text;
            // The fragment's named values are bound on top of the statement's own.
            for (const auto &entry : found->named)
                out.bind(entry.first, entry.second);
            out.secret += found->secret;
        }
        from = match.capturedEnd();
    }
    out.text += text.mid(from);
    return out;
}

// ---------------------------------------------------------------------------
void QueryDataSet::disableControls()
{
    // Counts nesting: only the first disable emits aboutToReset. After disable, disable, enable no
    // signal has gone out; the second enable emits resetDone and currentRowChanged.
    if (controlsDisabled_++ == 0) emit aboutToReset();
}

void QueryDataSet::enableControls()
{
    // An unmatched enable is ignored, so the counter never goes below zero.
    if (controlsDisabled_ == 0) return;
    if (--controlsDisabled_ == 0) {
        emit resetDone();
        emit currentRowChanged(current_);
    }
}

bool QueryDataSet::fetch(const Statement &statement)
{
    QString error;
    // The query belongs to the database and is not deleted here.
    QSqlQuery *kept = database_->runKept(statement, &error);
    if (!kept) {
        lastError_ = error;
        return false;
    }
    QSqlQuery &query = *kept;
    // Ends a busy wait that the first rows may have started (the wait is over
    // once rows come or the statement fails).
    struct WaitEnd
    {
        Database *db;
        ~WaitEnd() { db->endBusyWait(); }
    } waitEnd { database_ };
    const QSqlRecord record = query.record();
    QStringList names;
    QVector<QMetaType> types;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
        types << record.field(i).metaType();
    }
    const int columns = names.size();
    QVector<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = query.value(i);
        rows.append(std::move(row));
    }
    // next() is false both at the end and on an error part-way through the
    // result: a partial list must not pass for the whole one.
    const QSqlError failure = query.lastError();
    query.finish(); // the kept statement is reset for its next run
    // Fields and rows are assigned only after this check, so a failed fetch leaves the previous
    // result in place.
    if (failure.type() != QSqlError::NoError) {
        lastError_ = database_->noteFailure(statement, failure);
        return false;
    }
    fieldNames_ = names;
    fieldTypes_ = types;
    // Calculated fields start at storedFieldCount_: with 4 columns and 2 calculators they are
    // columns 4 and 5.
    storedFieldCount_ = columns;
    for (const auto &calc : calculators_)
        fieldNames_ << calc.first;
    // Names are indexed upper-cased; when two columns share a name, the later one wins the lookup.
    fieldIndex_.clear();
    for (int i = 0; i < fieldNames_.size(); ++i)
        fieldIndex_.insert(fieldNames_.at(i).toUpper(), i);
    rows_ = std::move(rows);
    return true;
}

bool QueryDataSet::takeRowsOf(const QueryDataSet &source, const Statement &statement)
{
    // Rows are shared only from a browsing source on the same database whose expanded statement
    // matches in text, named and positional values.
    if (source.state_ != State::Browse || source.database_ != database_) return false;
    const Statement theirs = source.expandedStatement();
    if (theirs.text != statement.text || theirs.named != statement.named
        || theirs.positional != statement.positional)
        return false;
    // Only the source's stored column names are kept; this set's own calculated fields are
    // appended instead of the source's.
    fieldNames_ = source.fieldNames_.mid(0, source.storedFieldCount_);
    fieldTypes_ = source.fieldTypes_;
    storedFieldCount_ = source.storedFieldCount_;
    for (const auto &calc : calculators_)
        fieldNames_ << calc.first;
    fieldIndex_.clear();
    for (int i = 0; i < fieldNames_.size(); ++i)
        fieldIndex_.insert(fieldNames_.at(i).toUpper(), i);
    rows_ = source.rows_;
    return true;
}

bool QueryDataSet::open()
{
    if (isOpen()) return true;
    lastError_.clear();
    if (controlsDisabled_ == 0) emit aboutToReset();
    const Statement statement = expandedStatement();
    // fetch runs only when there is no row source or the source's rows could not be taken.
    const bool ok = (rowSource_ && takeRowsOf(*rowSource_, statement)) || fetch(statement);
    current_ = ok && !rows_.isEmpty() ? 0 : -1;
    state_ = ok ? State::Browse : State::Inactive;
    // While controls are disabled these signals are left to the last enableControls.
    if (controlsDisabled_ == 0) {
        emit resetDone();
        emit currentRowChanged(current_);
    }
    // On failure no stateChanged is sent and afterOpen is not called; lastError_ holds the reason.
    if (!ok) return false;
    emit stateChanged(state_);
    if (events.afterOpen) events.afterOpen(*this);
    emit reread();
    return true;
}

void QueryDataSet::close()
{
    // Nothing to do when already closed and empty.
    if (!isOpen() && rows_.isEmpty()) return;
    if (controlsDisabled_ == 0) emit aboutToReset();
    rows_.clear();
    current_ = -1;
    insertedAt_ = -1;
    oldRow_.clear();
    state_ = State::Inactive;
    if (controlsDisabled_ == 0) emit resetDone();
    emit stateChanged(state_);
}

bool QueryDataSet::refresh()
{
    if (!checkBrowseMode()) return false;
    // Without key fields the first column serves as the key.
    const QStringList keys = keyFields_.isEmpty() && !fieldNames_.isEmpty()
        ? QStringList { fieldNames_.first() }
        : keyFields_;
    QVariantList keyValues;
    const bool hadRow = current_ >= 0;
    // The key values are read before fetch replaces the rows.
    if (hadRow)
        for (const QString &key : keys)
            keyValues << value(key);
    const int oldRow = current_;
    if (controlsDisabled_ == 0) emit aboutToReset();
    const bool ok = fetch(expandedStatement());
    if (ok) {
        int row = hadRow ? findRow(keys, keyValues) : -1;
        // When the old row is gone the old index is clamped: old row 7 with 5 rows left gives row
        // 4, and no previous row gives row 0.
        if (row < 0 && !rows_.isEmpty()) row = qBound(0, oldRow, rows_.size() - 1);
        current_ = row;
        state_ = State::Browse;
    } else {
        // Unlike a failed open, a failed refresh leaves the set empty and inactive.
        rows_.clear();
        current_ = -1;
        state_ = State::Inactive;
    }
    if (controlsDisabled_ == 0) {
        emit resetDone();
        emit currentRowChanged(current_);
    }
    if (ok && events.afterRefresh) events.afterRefresh(*this);
    if (ok) emit reread();
    return ok;
}

// ---------------------------------------------------------------------------
int QueryDataSet::fieldIndex(const QString &name) const
{
    return fieldIndex_.value(name.toUpper(), -1);
}

void QueryDataSet::addCalculatedField(const QString &name, Calculator calculator, int maxLength)
{
    Calculator bounded = maxLength > 0
        ? Calculator([calculator, maxLength](const QueryDataSet &ds, int row) {
              const QVariant v = calculator(ds, row);
              return v.typeId() == QMetaType::QString ? QVariant(v.toString().left(maxLength)) : v;
          })
        : calculator;
    calculators_.append({ name, bounded });
    // On a set that already has fields the name is added at once; otherwise the next fetch appends
    // it.
    if (!fieldNames_.isEmpty() || storedFieldCount_ > 0) {
        fieldNames_ << name;
        fieldIndex_.insert(name.toUpper(), fieldNames_.size() - 1);
    }
}

void QueryDataSet::setDisplayLabel(const QString &field, const QString &label)
{
    const int column = fieldIndex(field);
    // A label is kept by column index; an unknown field is ignored.
    if (column >= 0) labels_.insert(column, label);
}

QString QueryDataSet::displayLabel(int column) const
{
    // Falls back to the field name, and to an empty string past the last column.
    return labels_.value(column, fieldNames_.value(column));
}

QVariant QueryDataSet::calculated(int row, int column) const
{
    // Column 5 with 4 stored columns reads calculator 1.
    const int index = column - storedFieldCount_;
    if (index < 0 || index >= calculators_.size()) return {};
    return calculators_.at(index).second(*this, row);
}

QVariant QueryDataSet::valueAt(int row, int column) const
{
    // An unknown field arrives here as column -1 and gives an invalid value.
    if (row < 0 || row >= rows_.size() || column < 0) return {};
    if (column >= storedFieldCount_) return calculated(row, column);
    return rows_.at(row).value(column);
}

QVariant QueryDataSet::valueAt(int row, const QString &field) const
{
    return valueAt(row, fieldIndex(field));
}

QString QueryDataSet::text(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

int QueryDataSet::integer(const QString &field) const
{
    return value(field).toInt();
}

bool QueryDataSet::boolean(const QString &field) const
{
    const QVariant v = value(field);
    // Text counts as true only as "1" or "true" after trimming, in any case: " True " is true,
    // "yes" false.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true");
    }
    return v.toBool();
}

bool QueryDataSet::moveTo(int row)
{
    if (row < 0 || row >= rows_.size()) return false;
    // Staying on the current row succeeds without posting or scroll events.
    if (row == current_) return true;
    const int target = row;
    // A pending edit is posted first; a failed post blocks the move.
    if (!checkBrowseMode()) return false;
    if (events.beforeScroll && !events.beforeScroll(*this)) return false;
    // Clamped again after the post and the handler have run.
    current_ = qBound(0, target, rows_.size() - 1);
    if (controlsDisabled_ == 0) emit currentRowChanged(current_);
    if (events.afterScroll) events.afterScroll(*this);
    return true;
}

int QueryDataSet::findRow(
    const QStringList &fields, const QVariantList &values, bool caseInsensitive) const
{
    QVector<int> columns;
    for (const QString &field : fields) {
        const int column = fieldIndex(field);
        // An unknown field matches no row.
        if (column < 0) return -1;
        columns << column;
    }
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < rows_.size(); ++row) {
        bool match = true;
        for (int i = 0; i < columns.size() && match; ++i) {
            const QVariant v = valueAt(row, columns.at(i));
            const QVariant want = values.value(i);
            // A null and a non-null value match only when both read as empty text: NULL matches ""
            // but not "A". Values compare as text, so 1 matches "1".
            if (v.isNull() != want.isNull()
                && !(v.toString().isEmpty() && want.toString().isEmpty()))
                match = false;
            else
                match = v.toString().compare(want.toString(), cs) == 0;
        }
        // The first matching row wins.
        if (match) return row;
    }
    return -1;
}

bool QueryDataSet::locate(
    const QStringList &fields, const QVariantList &values, bool caseInsensitive)
{
    const int row = findRow(fields, values, caseInsensitive);
    // Fails when no row matches or moveTo refuses.
    return row >= 0 && moveTo(row);
}

QVariant QueryDataSet::lookup(
    const QString &keyField, const QVariant &key, const QString &resultField) const
{
    // Case-sensitive and without moving the current row.
    const int row = findRow({ keyField }, { key });
    return row >= 0 ? valueAt(row, resultField) : QVariant();
}

// ---------------------------------------------------------------------------
void QueryDataSet::setState(State state)
{
    // No signal when the state does not change.
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state_);
}

bool QueryDataSet::checkBrowseMode()
{
    // Browsing means not editing, or the pending edit was posted.
    return !isEditing() || post();
}

} // namespace kidora
