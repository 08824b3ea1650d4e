#pragma once

#include "db/Statement.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace kidora {

class Database;

// A named data set: a statement with placeholders and bound values, its result
// rows in memory, a current-row cursor, fields by name, calculated fields, and
// (when insert/update/delete statements are given) writable rows with record
// states, new-row defaults and the values as read (":Old_" parameters).
//
// Events work like the editor's rules expect: a before-handler returns false to
// refuse the operation, which then leaves the data set as it was.
class QueryDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    using Guard = std::function<bool(QueryDataSet &)>;
    using Notify = std::function<void(QueryDataSet &)>;
    using Calculator = std::function<QVariant(const QueryDataSet &, int row)>;
    // Runs the row's write statement (the argument) inside whatever the owner
    // needs around it, e.g. a transaction with checks; false to refuse.
    using WriteWrapper = std::function<bool(QueryDataSet &, const std::function<bool()> &write)>;

    struct Events
    {
        Guard beforeInsert, beforeEdit, beforePost, beforeDelete, beforeScroll;
        Notify onNewRecord, afterInsert, afterEdit, afterPost, afterCancel, afterDelete,
            afterScroll, afterOpen, afterRefresh;
        WriteWrapper aroundWrite;
        // Runs the row's delete statement inside whatever the owner needs
        // around it (dependent rows removed in the same transaction).
        WriteWrapper aroundDelete;
    };
    Events events;

    QueryDataSet(Database *database, const QString &name, QObject *parent = nullptr);

    QString name() const { return objectName(); }
    Database *database() const { return database_; }

    // --- statement -------------------------------------------------------------
    void setStatement(const Statement &statement);
    void setSql(const QString &text) { setStatement(Statement(text)); }
    const Statement &statement() const { return statement_; }
    // "&NAME" in the text is replaced by the fragment last given for NAME (its
    // bound values included), or by nothing.
    void setMacro(const QString &name, const Statement &fragment);
    void clearMacros() { macros_.clear(); }
    Statement expandedStatement() const;

    // --- open / close ------------------------------------------------------------
    bool open(); // silent; lastError() tells why it failed
    // A list that another data set reads with the same statement: when that
    // one is open and browsing, with the same text and bound values, open()
    // takes its rows instead of asking the database again (the two are
    // read for the same moment at start-up and at a curriculum change).
    // Both lists must outlive each other's use; null ends it.
    void setRowSource(const QueryDataSet *source) { rowSource_ = source; }
    void close();
    bool refresh(); // reruns the statement, keeps the current row by key
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Insert || state_ == State::Edit; }
    QString lastError() const { return lastError_; }

    // Bound controls (models) stop following changes while disabled; when the
    // last enableControls() comes they are told to reread everything.
    void disableControls();
    void enableControls();

    // --- fields --------------------------------------------------------------------
    int fieldCount() const { return fieldNames_.size(); }
    QStringList fieldNames() const { return fieldNames_; }
    int fieldIndex(const QString &name) const; // -1 when absent; case-insensitive
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    void addCalculatedField(const QString &name, Calculator calculator, int maxLength = 0);
    bool isCalculated(int column) const { return column >= storedFieldCount_; }
    void setDisplayLabel(const QString &field, const QString &label);
    QString displayLabel(int column) const;

    // --- rows and cursor -------------------------------------------------------------
    int rowCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int currentRow() const { return current_; }
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &field) const;
    QVariant value(const QString &field) const { return valueAt(current_, field); }
    QString text(const QString &field) const; // null reads as ""
    int integer(const QString &field) const;
    bool boolean(const QString &field) const; // bit columns: 1/true
    bool moveTo(int row);
    bool first() { return moveTo(0); }
    bool next() { return moveTo(current_ + 1); }
    bool prior() { return moveTo(current_ - 1); }
    bool last() { return moveTo(rows_.size() - 1); }
    bool eof() const { return rows_.isEmpty() || current_ >= rows_.size() - 1; }

    // Moves to the first row whose fields equal the values (text comparison when
    // caseInsensitive). False and no move when none matches.
    bool locate(
        const QStringList &fields, const QVariantList &values, bool caseInsensitive = false);
    bool locate(const QString &field, const QVariant &value)
    {
        return locate(QStringList { field }, { value });
    }
    int findRow(
        const QStringList &fields, const QVariantList &values, bool caseInsensitive = false) const;
    // The value of resultField in the first row whose keyField equals key.
    QVariant lookup(const QString &keyField, const QVariant &key, const QString &resultField) const;

    // --- writing ---------------------------------------------------------------------------
    void setInsertStatement(const QString &text) { insertSql_ = text; }
    void setUpdateStatement(const QString &text) { updateSql_ = text; }
    void setDeleteStatement(const QString &text) { deleteSql_ = text; }
    void setKeyFields(const QStringList &fields) { keyFields_ = fields; }
    void setRequiredFields(const QStringList &fields) { requiredFields_ = fields; }
    bool isWritable() const { return !insertSql_.isEmpty() || !updateSql_.isEmpty(); }

    bool insert(); // new row before the current one
    bool append(); // new row at the end
    bool edit();
    bool setValue(const QString &field, const QVariant &value);
    bool post(); // false: refused or failed, the row stays in editing
    void cancel();
    bool remove(); // the current row
    QVariant oldValue(const QString &field) const; // as read from the database
    // While editing: whether the row differs from how it was read (an edited
    // row) or from its defaults (a new row), that is, whether the user typed.
    bool isModified() const;

    // While editing: the row in the database is now `fresh`. Fields the user
    // has not changed take the fresh values, the user's changes stay, and the
    // values "as read" become the fresh ones.
    bool rebaseEdit(const QHash<QString, QVariant> &fresh);

    // Runs an arbitrary write statement whose :Old_X / :X parameters take the
    // current row's values (used for writes outside insert/update/delete).
    Statement withRowParameters(const QString &text) const;

signals:
    void aboutToReset();
    void resetDone();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    // One field of a row was set: views redraw that cell, and a grouped view
    // regroups only when the field is one it groups by.
    void valueChanged(int row, int column);
    void currentRowChanged(int row);
    void stateChanged(kidora::QueryDataSet::State state);
    // After a row was stored or deleted in the database (and the after-post or
    // after-delete event ran), and after every open or refresh that read rows:
    // what shows facts about the stored rows as a whole reads them again.
    void written();
    void reread();

private:
    bool beginNewRow(int position);
    // Takes a row out of memory (not the database) and keeps the cursor on a neighbour.
    void dropRow(int row);
    bool checkBrowseMode();
    bool fetch(const Statement &statement);
    bool takeRowsOf(const QueryDataSet &source, const Statement &statement);
    QVariant calculated(int row, int column) const;
    void setState(State state);
    void reportWriteError(const QString &error);
    bool writeRow(const QString &text);

    Database *database_;
    const QueryDataSet *rowSource_ = nullptr;
    Statement statement_;
    QHash<QString, Statement> macros_;
    QString lastError_;
    State state_ = State::Inactive;
    int controlsDisabled_ = 0;
    bool resetPending_ = false;

    QStringList fieldNames_;
    QVector<QMetaType> fieldTypes_; // of the stored fields, as the driver reported them
    QHash<QString, int> fieldIndex_;
    QHash<int, QString> labels_;
    int storedFieldCount_ = 0;
    QVector<QPair<QString, Calculator>> calculators_;
    QVector<QVector<QVariant>> rows_;
    int current_ = -1;

    QVector<QVariant> oldRow_; // the row as read, while editing
    QVector<QVariant> newRowDefaults_; // a new row right after its defaults were set
    int insertedAt_ = -1;
    QString insertSql_, updateSql_, deleteSql_;
    QStringList keyFields_, requiredFields_;
};

} // namespace kidora
