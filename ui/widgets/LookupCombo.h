#pragma once

#include <QComboBox>
#include <QPointer>

namespace kidora {

class DataSetModel;
class LookupListModel;
class QueryDataSet;

// A drop-down that stores a key column of a list and shows its display column
// ("KODEDSN" stored, "1001 - Nama Dosen" shown). It can be typed into: the
// text is matched anywhere in the shown names. Delete clears it. Enter or
// leaving the box chooses the item whose key or whole shown text was typed
// (case and surrounding blanks aside); a text naming no item chooses nothing,
// and the empty box says that the text is not in the list.
class LookupCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit LookupCombo(QWidget *parent = nullptr);

    // The shown text is the display field, or several fields joined by " - ".
    void setList(QueryDataSet *list, const QString &keyField, const QString &displayField);
    void setList(QueryDataSet *list, const QString &keyField, const QStringList &displayFields);
    // A list shown as a table with captioned columns (field, caption); the box
    // still shows the display fields. Typing matches the shown text.
    struct Column
    {
        QString field;
        QString caption;
    };
    void setListColumns(QueryDataSet *list, const QString &keyField,
        const QStringList &displayFields, const QVector<Column> &columns);
    // The captions of the drop-down's columns (none for a one-column list).
    QStringList columnCaptions() const;
    QueryDataSet *list() const { return list_; }
    void setVisibleRows(int rows) { setMaxVisibleItems(rows); }

    // The key shown, or "" when nothing is chosen.
    QString key() const;
    // Shows the key's name without telling anybody (loading a row).
    void showKey(const QString &key);
    // Keys compared without surrounding blanks (the concentration list's
    // " - " stands for the "-" a class row stores).
    void setKeysTrimmed(bool trimmed) { keysTrimmed_ = trimmed; }
    // The text shown (empty when the key is not in the list).
    QString shownText() const { return currentText(); }
    // The last typed text that named no item ("" when none is pending).
    QString unknownText() const { return unknown_; }
    // The item whose key or whole shown text is the text, or -1.
    int itemFor(const QString &text) const;

signals:
    // The user chose another key (or cleared it with Delete).
    void keyChosen(const QString &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void reload();
    void reloadTable();
    void userActivated(int index);
    void chooseTyped();
    void setUnknownText(const QString &typed);

    QPointer<QueryDataSet> list_;
    QString keyField_;
    QStringList displayFields_;
    QVector<Column> columns_;
    LookupListModel *table_ = nullptr;
    QString key_;
    QString unknown_;
    bool loading_ = false;
    bool keysTrimmed_ = false;
};

} // namespace kidora
