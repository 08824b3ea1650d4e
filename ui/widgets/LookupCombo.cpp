#include "ui/widgets/LookupCombo.h"

#include "db/QueryDataSet.h"
#include "ui/widgets/LookupListModel.h"

#include <QCompleter>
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
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &LookupCombo::userActivated);
}

void LookupCombo::setList(QueryDataSet *list, const QString &keyField, const QString &displayField)
{
    setList(list, keyField, QStringList { displayField });
}

void LookupCombo::setList(
    QueryDataSet *list, const QString &keyField, const QStringList &displayFields)
{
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
        setView(makeTable());
        completer()->setPopup(makeTable());
    }
    QStringList captions;
    for (const Column &c : columns)
        captions << c.caption;
    table_->setCaptions(captions);
    setList(list, keyField, displayFields);
}

QStringList LookupCombo::columnCaptions() const
{
    return table_ ? table_->captions() : QStringList();
}

void LookupCombo::reloadTable()
{
    QVector<LookupListModel::Row> rows;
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
    int index = key.isEmpty() ? -1 : findData(key);
    for (int i = 0; index < 0 && keysTrimmed_ && !key.isEmpty() && i < count(); ++i)
        if (itemData(i).toString().trimmed() == key.trimmed()) index = i;
    setCurrentIndex(index);
    if (index < 0) setEditText(QString());
    if (lineEdit()) lineEdit()->setCursorPosition(0); // show the start of a long name
    loading_ = false;
}

void LookupCombo::userActivated(int index)
{
    if (loading_) return;
    const QString chosen = itemData(index).toString();
    if (chosen == key_) return;
    key_ = chosen;
    emit keyChosen(key_);
}

void LookupCombo::keyPressEvent(QKeyEvent *event)
{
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
    // A typed text that names no item falls back to the stored key.
    const int index = findText(currentText(), Qt::MatchExactly);
    if (index < 0 || itemData(index).toString() != key_) showKey(key_);
    QComboBox::focusOutEvent(event);
}

} // namespace kidora
