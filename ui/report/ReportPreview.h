#pragma once

#include "report/PageModel.h"
#include "report/ReportExport.h"

#include <QMainWindow>
#include <QPrinter>

class QComboBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QTreeWidget;

namespace kidora {

class PageView;

// The preview of a prepared report, a window of its own: page navigation,
// zoom (fit page, fit width, percent), find, the groups' outline, page setup,
// print through the print dialog and export (PDF, HTML, RTF, spreadsheet XML).
class ReportPreview : public QMainWindow
{
    Q_OBJECT
public:
    ReportPreview(
        report::PreparedReport report, const QString &exportDir, QWidget *parent = nullptr);

    int currentPage() const { return page_; } // 0-based
    int pageCount() const { return report_.pageCount(); }
    void showPage(int page);
    void setZoomMode(int index); // index into the zoom list
    double zoom() const;
    // Finds the text after the last hit; false when it is not found.
    bool findNext(const QString &text);
    // Writes the report without asking where (the caller chose the file).
    bool exportTo(report::ExportFormat format, const QString &fileName, QString *error = nullptr);
    // Prints pages first..last (1-based; 0 for all) on the preview's printer as
    // the print dialog left it; a printer set to a PDF file writes it through
    // the safe file writer. False with words for the user in *error.
    bool printPages(int first, int last, QString *error = nullptr);
    QPrinter &printer() { return printer_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar();
    void addExportButton(QToolBar *bar);
    void addFindTools(QToolBar *bar);
    void buildOutline();
    void applyZoom();
    void print();
    void pageSetup();
    void exportAs(report::ExportFormat format);

    report::PreparedReport report_;
    QString exportDir_;
    QPrinter printer_;
    int page_ = 0;
    int findPage_ = 0;
    int findItem_ = -1;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QSpinBox *pageBox_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QLineEdit *findEdit_ = nullptr;
    QTreeWidget *outline_ = nullptr;
};

} // namespace kidora
