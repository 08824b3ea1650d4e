#include "ui/widgets/LookupCombo.h"

#include "db/QueryDataSet.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace kidora {

LookupCombo::LookupCombo(QWidget *parent) : QComboBox(parent)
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
    setList(list, keyField, QStringList{ displayField });
}

void LookupCombo::setList(QueryDataSet *list, const QString &keyField, const QStringList &displayFields)
{
    if (list_)
        disconnect(list_, nullptr, this, nullptr);
    list_ = list;
    keyField_ = keyField;
    displayFields_ = displayFields;
    connect(list, &QueryDataSet::resetDone, this, &LookupCombo::reload);
    reload();
}

void LookupCombo::reload()
{
    loading_ = true;
    clear();
    if (list_) {
        const int keyColumn = list_->fieldIndex(keyField_);
        QVector<int> shown;
        for (const QString &field : displayFields_)
            if (list_->fieldIndex(field) >= 0)
                shown << list_->fieldIndex(field);
        if (keyColumn >= 0 && !shown.isEmpty()) {
            for (int row = 0; row < list_->rowCount(); ++row) {
                QStringList parts;
                for (int column : shown)
                    parts << list_->valueAt(row, column).toString();
                addItem(parts.join(QStringLiteral(" - ")), list_->valueAt(row, keyColumn).toString());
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
        if (itemData(i).toString().trimmed() == key.trimmed())
            index = i;
    setCurrentIndex(index);
    if (index < 0)
        setEditText(QString());
    if (lineEdit())
        lineEdit()->setCursorPosition(0);   // show the start of a long name
    loading_ = false;
}

void LookupCombo::userActivated(int index)
{
    if (loading_)
        return;
    const QString chosen = itemData(index).toString();
    if (chosen == key_)
        return;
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
    if (index < 0 || itemData(index).toString() != key_)
        showKey(key_);
    QComboBox::focusOutEvent(event);
}

} // namespace kidora
