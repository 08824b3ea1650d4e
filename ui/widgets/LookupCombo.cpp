/*
 * Keeps an editable combo box in step with a QueryDataSet. setList remembers the key and display
 * fields and reloads on each resetDone; reload fills either plain items (joined shown text, key as
 * item data) or, once setListColumns has installed a LookupListModel, a table of rows. showKey
 * sets key_ without signalling, while userActivated, chooseTyped and the Delete key change it and
 * emit keyChosen. userActivated ignores calls while loading_ is raised around programmatic
 * changes. Typed text is resolved on Enter or focus loss through itemFor; a text matching nothing
 * leaves a note as placeholder, tooltip and accessible description.
 */
#include "ui/widgets/LookupCombo.h"

#include "db/QueryDataSet.h"
#include "ui/widgets/LookupListModel.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

namespace kidora {

LookupCombo::LookupCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Typed text never becomes a new item; a text that names no item is handled by chooseTyped
    // instead.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    // With contains-matching and no case, typing "dos" offers "1001 - Nama Dosen".
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &LookupCombo::userActivated);
    // Enter takes the typed text, whether the typing list was open or not
    // (it hands the key on to the box when it closes).
    connect(lineEdit(), &QLineEdit::returnPressed, this, &LookupCombo::chooseTyped);
}

void LookupCombo::setList(QueryDataSet *list, const QString &keyField, const QString &displayField)
{
    setList(list, keyField, QStringList { displayField });
}

void LookupCombo::setList(
    QueryDataSet *list, const QString &keyField, const QStringList &displayFields)
{
    // Only the old list's connections to this box are dropped, so a replaced list no longer
    // triggers reload.
    if (list_) disconnect(list_, nullptr, this, nullptr);
    list_ = list;
    keyField_ = keyField;
    displayFields_ = displayFields;
    connect(list, &QueryDataSet::resetDone, this, &LookupCombo::reload);
    reload();
}

void LookupCombo::setListColumns(QueryDataSet *list, const QString &keyField,
    const QStringList &displayFields, const QVector<Column> &columns)
{
    columns_ = columns;
    // The model and both popups are built once; later calls only replace captions and rows.
    if (!table_) {
        table_ = new LookupListModel(this);
        setModel(table_);
        // The drop-down and the typing list show every column under its caption.
        auto makeTable = [this] {
            auto *view = new QTableView;
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setSelectionMode(QAbstractItemView::SingleSelection);
            view->setShowGrid(false);
            view->setWordWrap(false);
            view->verticalHeader()->hide();
            view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
            view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
            view->horizontalHeader()->setStretchLastSection(true);
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return view;
        };
        // From here on view() is a QTableView, which reloadTable relies on when it casts it.
        setView(makeTable());
        completer()->setPopup(makeTable());
    }
    QStringList captions;
    for (const Column &c : columns)
        captions << c.caption;
    table_->setCaptions(captions);
    // setList ends in reload, which now takes the table branch because table_ is set.
    setList(list, keyField, displayFields);
}

QStringList LookupCombo::columnCaptions() const
{
    return table_ ? table_->captions() : QStringList();
}

void LookupCombo::reloadTable()
{
    QVector<LookupListModel::Row> rows;
    // Without a list or key field the table is emptied; a missing column field gives an empty
    // cell, so cells stay under their captions.
    const int keyColumn = list_ ? list_->fieldIndex(keyField_) : -1;
    if (keyColumn >= 0) {
        rows.reserve(list_->rowCount());
        for (int row = 0; row < list_->rowCount(); ++row) {
            LookupListModel::Row r;
            r.key = list_->valueAt(row, keyColumn).toString();
            QStringList shown;
            for (const QString &field : std::as_const(displayFields_))
                if (list_->fieldIndex(field) >= 0)
                    shown << list_->valueAt(row, list_->fieldIndex(field)).toString();
            r.shown = shown.join(QStringLiteral(" - "));
            for (const Column &c : std::as_const(columns_))
                r.cells << (list_->fieldIndex(c.field) >= 0
                        ? list_->valueAt(row, list_->fieldIndex(c.field)).toString()
                        : QString());
            rows << r;
        }
    }
    table_->setRows(std::move(rows));
    // Wide enough for every column, so the capacity and building are seen at once.
    auto *tableView = static_cast<QTableView *>(view());
    tableView->resizeColumnsToContents();
    // Scroll bar plus both frames plus every column, e.g. 16 + 2 + 80 + 200 = 298, then 302 after
    // the margin, never above 900.
    int width
        = tableView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * tableView->frameWidth();
    for (int c = 0; c < table_->columnCount(); ++c)
        width += tableView->columnWidth(c);
    tableView->setMinimumWidth(qMin(width + 4, 900));
}

void LookupCombo::reload()
{
    if (table_) {
        loading_ = true;
        reloadTable();
        loading_ = false;
        showKey(key_);
        return;
    }
    // Items are added only when the key field and at least one display field exist; otherwise the
    // box stays empty.
    loading_ = true;
    clear();
    if (list_) {
        const int keyColumn = list_->fieldIndex(keyField_);
        QVector<int> shown;
        for (const QString &field : displayFields_)
            if (list_->fieldIndex(field) >= 0) shown << list_->fieldIndex(field);
        if (keyColumn >= 0 && !shown.isEmpty()) {
            for (int row = 0; row < list_->rowCount(); ++row) {
                QStringList parts;
                for (int column : shown)
                    parts << list_->valueAt(row, column).toString();
                addItem(
                    parts.join(QStringLiteral(" - ")), list_->valueAt(row, keyColumn).toString());
            }
        }
    }
    loading_ = false;
    // The current key is looked up again in the new items; a key no longer listed leaves the box
    // blank but key_ kept.
    showKey(key_);
}

QString LookupCombo::key() const
{
    return key_;
}

void LookupCombo::showKey(const QString &key)
{
    loading_ = true;
    key_ = key;
    // An exact data match first; with keysTrimmed_ a second pass lets a stored "-" find the item
    // keyed " - ". An empty key always gives no item and a blank text.
    int index = key.isEmpty() ? -1 : findData(key);
    for (int i = 0; index < 0 && keysTrimmed_ && !key.isEmpty() && i < count(); ++i)
        if (itemData(i).toString().trimmed() == key.trimmed()) index = i;
    setCurrentIndex(index);
    if (index < 0) setEditText(QString());
    if (lineEdit()) lineEdit()->setCursorPosition(0); // show the start of a long name
    setUnknownText(QString());
    loading_ = false;
}

int LookupCombo::itemFor(const QString &text) const
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return -1;
    const auto same = [&typed](const QString &other) {
        return QString::compare(other.trimmed(), typed, Qt::CaseInsensitive) == 0;
    };
    // Keys are tried before shown texts, and the first match wins, so a text that is one item's
    // key and another's name picks the key.
    for (int i = 0; i < count(); ++i)
        if (same(itemData(i).toString())) return i;
    for (int i = 0; i < count(); ++i)
        if (same(itemText(i))) return i;
    return -1;
}

void LookupCombo::chooseTyped()
{
    const QString typed = currentText().trimmed();
    // Restoring the current key also rewrites the box with that key's name, dropping the blanks.
    if (typed.isEmpty()) {
        // Nothing typed: the choice stays as it is (Delete clears it).
        showKey(key_);
        return;
    }
    const int index = itemFor(typed);
    if (index >= 0) {
        if (currentIndex() != index || currentText() != itemText(index)) {
            // The index is set silently; loading_ is lowered again so the userActivated call below
            // is not ignored.
            loading_ = true;
            setCurrentIndex(index);
            loading_ = false;
        }
        userActivated(index);
        return;
    }
    // A text that names no item: nothing is chosen, and the box says so.
    const bool hadKey = !key_.isEmpty();
    // keyChosen("") goes out only when a key was set, so typing wrong texts again does not signal
    // again.
    showKey(QString());
    if (hadKey) emit keyChosen(QString());
    // Set after showKey, which clears the note; skipped if a keyChosen receiver has shown a key
    // meanwhile.
    if (key_.isEmpty()) setUnknownText(typed);
}

void LookupCombo::setUnknownText(const QString &typed)
{
    // Unchanged text leaves the three properties untouched; an empty text removes the note from
    // all of them.
    if (unknown_ == typed) return;
    unknown_ = typed;
    const QString note
        = typed.isEmpty() ? QString() : QStringLiteral("\"%1\" tidak ada dalam daftar").arg(typed);
    if (lineEdit()) lineEdit()->setPlaceholderText(note);
    setAccessibleDescription(note);
    setToolTip(note);
}

void LookupCombo::userActivated(int index)
{
    if (loading_) return;
    setUnknownText(QString());
    const QString chosen = itemData(index).toString();
    // Choosing the item already chosen sends no signal.
    if (chosen == key_) return;
    key_ = chosen;
    emit keyChosen(key_);
}

void LookupCombo::keyPressEvent(QKeyEvent *event)
{
    // With an empty text the selection also equals the text, so Delete then clears and signals
    // even when nothing was chosen; other Delete presses edit characters as usual.
    if (event->key() == Qt::Key_Delete && lineEdit()->selectedText() == lineEdit()->text()) {
        // Delete on the whole text clears the choice.
        showKey(QString());
        emit keyChosen(QString());
        return;
    }
    QComboBox::keyPressEvent(event);
}

void LookupCombo::focusOutEvent(QFocusEvent *event)
{
    // The drop-down taking the focus, or another window coming to the front,
    // is no leaving the box.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        chooseTyped();
    // The base handler runs for every reason; Tab or a click elsewhere resolve the typed text
    // first.
    QComboBox::focusOutEvent(event);
}

} // namespace kidora
