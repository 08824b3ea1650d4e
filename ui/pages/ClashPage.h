#pragma once

#include "schedule/TermClashes.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kidora {

class TdmData;

// Every clash of the current term at once: pairs of classes grouped by kind
// (room, lecturer, student group) with counts. Double-clicking a pair opens
// the class of the column clicked (the first class elsewhere) in the editor.
class ClashPage : public QWidget
{
    Q_OBJECT
public:
    explicit ClashPage(TdmData &dm, QWidget *parent = nullptr);

    // Reads the pairs of the current term, kept to the classes of the user's
    // class list (the pairs with at least one of them).
    void refresh();
    QTreeWidget *tree() const { return tree_; }
    const QVector<TermClash> &clashes() const { return clashes_; }

signals:
    void openClass(const QString &code);

private:
    void itemActivated(QTreeWidgetItem *item, int column);

    TdmData &dm_;
    QLabel *summary_;
    QPushButton *refresh_;
    QTreeWidget *tree_;
    QVector<TermClash> clashes_;
};

} // namespace kidora
