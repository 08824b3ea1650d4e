#pragma once

#include "schedule/TermClashes.h"

#include "export/XlsSheet.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kidora {

namespace report {
class ReportEngine;
}
class TdmData;

// The clash list as a worksheet: a group row per kind with its count, then
// one row per pair.
XlsSheet clashSheet(const QVector<TermClash> &clashes);

// Every clash of the current term at once: pairs of classes grouped by kind
// (room, lecturer, student group, placed students) with counts; a pair of
// placed students lists them when expanded. Double-clicking a pair opens
// the class of the column clicked (the first class elsewhere) in the editor.
class ClashPage : public QWidget
{
    Q_OBJECT
public:
    explicit ClashPage(TdmData &dm, QWidget *parent = nullptr);

    // Reads the pairs of the current term within the user's scope (faculty or
    // programme by the login's rights, every curriculum: the pairs with at
    // least one class in it); the summary says what it covers.
    void refresh();
    QTreeWidget *tree() const { return tree_; }
    QString summary() const;
    QPushButton *exportButton() const { return export_; }
    QPushButton *printButton() const { return print_; }
    // Writes the list, grouped by kind, to "kidora.xls" in the program's folder
    // and opens it with the desktop's program; false (and the reason told)
    // when the file cannot be written.
    bool exportToExcel();
    void setExportFile(const QString &path) { exportFile_ = path; }
    // Prepares the printed list from the template "bentrok.fr3" beside the
    // program; false (and the reason told) when the template cannot be read.
    bool prepareReport(report::ReportEngine &engine);
    void printList();
    void setDocumentOpener(std::function<void(const QUrl &)> open)
    {
        openDocument_ = std::move(open);
    }
    const QVector<TermClash> &clashes() const { return clashes_; }

signals:
    void openClass(const QString &code);

private:
    void itemActivated(QTreeWidgetItem *item, int column);
    void showStudents(QTreeWidgetItem *item);

    TdmData &dm_;
    QLabel *summary_;
    QPushButton *refresh_;
    QPushButton *export_;
    QPushButton *print_;
    QString exportFile_;
    std::function<void(const QUrl &)> openDocument_;
    QTreeWidget *tree_;
    QVector<TermClash> clashes_;
};

} // namespace kidora
