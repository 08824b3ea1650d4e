/*
 * Shows a prepared report in its own window, which deletes itself when closed. The window holds a
 * scrolled PageView for the current page, tool bars for print, page setup, export, paging, zoom
 * and find, and an outline dock that jumps to an entry's page and position. The window owns the
 * PreparedReport. page_ is the shown page, the zoom box's index picks fit-page, fit-width or a
 * fixed percent, and findPage_ and findItem_ mark the last match so each search resumes after it.
 */
#include "ui/report/ReportPreview.h"

#include "report/PagePainter.h"
#include "ui/MessageBoxPrompter.h"
#include "ui/WindowPlacement.h"
#include "ui/report/PageView.h"
#include "ui/ribbon/DropDownButton.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace kidora {

namespace {
// A tool bar button with its shortcut named in its tool tip.
template<class Slot>
QAction *addTool(
    QToolBar *bar, QObject *receiver, const QString &text, const QKeySequence &key, Slot slot)
{
    // The shortcut goes onto the action, and its platform text goes into the tool tip, so the tip
    // names the key that actually works.
    QAction *action = bar->addAction(text);
    action->setShortcut(key);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}

// The first two zoom box entries; an index from 2 on means the fixed percent kPercents[index - 2].
enum ZoomMode { FitPage, FitWidth };
// Index 2 of the zoom box is 50 %, and index 7 is 200 %.
const int kPercents[] = { 50, 75, 100, 125, 150, 200 };
}

ReportPreview::ReportPreview(
    report::PreparedReport report, const QString &exportDir, QWidget *parent)
    : QMainWindow(parent)
    , report_(std::move(report))
    , exportDir_(exportDir)
    , printer_(QPrinter::HighResolution)
{
    setWindowTitle(QStringLiteral("Preview - Kidora"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Full page with zero margins, so painting starts at the paper's corner instead of the
    // printable area's.
    printer_.setFullPage(true);
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Created without a parent; setWidget below makes the scroll area own it.
    view_ = new PageView;
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Mid);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(scroll_);
    buildToolBar();
    buildOutline();
    // The status bar is created now, so it is present before the first find or export message.
    statusBar();
    // As large as a page wants, but never past the screen's edges: the tool
    // bars above and the status line below stay in sight on a small screen.
    fitToScreen(this, QSize(1000, 900));
    // The page is set before the zoom because applyZoom measures the current page; on an empty
    // report both return without doing anything.
    showPage(0);
    // This fit uses the viewport's size before layout; showEvent fits again once the window is
    // laid out.
    setZoomMode(FitWidth);
    scroll_->setFocus();
}

void ReportPreview::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Preview"));
    bar->setMovable(false);
    auto add = [&](const QString &text, const QKeySequence &key, auto slot) {
        return addTool(bar, this, text, key, slot);
    };
    add(QStringLiteral("Cetak..."), QKeySequence::Print, [this] { print(); });
    add(QStringLiteral("Atur Halaman..."), QKeySequence(QStringLiteral("Ctrl+Shift+P")),
        [this] { pageSetup(); });
    addExportButton(bar);
    bar->addSeparator();
    add(QStringLiteral("Pertama"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    // showPage bounds its argument, so Previous on the first page and Next on the last page leave
    // the page as it is.
    add(QStringLiteral("Sebelumnya"), QKeySequence(Qt::Key_PageUp),
        [this] { showPage(page_ - 1); });
    auto *pageLabel = new QLabel(QStringLiteral("&Halaman"), bar);
    pageBox_ = new QSpinBox(bar);
    // The range keeps a minimum of 1, so an empty report still has a valid box, whose suffix then
    // reads " / 0".
    pageBox_->setRange(1, qMax(1, report_.pageCount()));
    pageBox_->setSuffix(QStringLiteral(" / %1").arg(report_.pageCount()));
    pageLabel->setBuddy(pageBox_);
    // The box counts from 1 and page_ from 0. showPage blocks the box's signals while it sets the
    // value, so the two never loop.
    connect(pageBox_, QOverload<int>::of(&QSpinBox::valueChanged), this,
        [this](int v) { showPage(v - 1); });
    bar->addWidget(pageLabel);
    bar->addWidget(pageBox_);
    add(QStringLiteral("Berikutnya"), QKeySequence(Qt::Key_PageDown),
        [this] { showPage(page_ + 1); });
    add(QStringLiteral("Terakhir"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { showPage(report_.pageCount() - 1); });
    bar->addSeparator();
    auto *zoomLabel = new QLabel(QStringLiteral("&Zoom"), bar);
    zoomBox_ = new QComboBox(bar);
    zoomBox_->addItem(QStringLiteral("Satu halaman"));
    zoomBox_->addItem(QStringLiteral("Lebar halaman"));
    for (int percent : kPercents)
        zoomBox_->addItem(QStringLiteral("%1 %").arg(percent));
    zoomLabel->setBuddy(zoomBox_);
    // activated fires only on a user's choice, not on the setCurrentIndex inside setZoomMode, so
    // this does not recurse.
    connect(zoomBox_, QOverload<int>::of(&QComboBox::activated), this,
        [this](int i) { setZoomMode(i); });
    bar->addWidget(zoomLabel);
    bar->addWidget(zoomBox_);
    add(QStringLiteral("Perbesar"), QKeySequence::ZoomIn, [this] {
        // From a fitting mode, Zoom In goes to index 4 (100 %). From a percent it moves up one
        // step and stops at the last entry, 200 %.
        setZoomMode(qMin(zoomBox_->currentIndex() < 2 ? 4 : zoomBox_->currentIndex() + 1,
            zoomBox_->count() - 1));
    });
    add(QStringLiteral("Perkecil"), QKeySequence::ZoomOut, [this] {
        // From a fitting mode, Zoom Out goes to index 3 (75 %). From a percent it moves down one
        // step and stops at index 2, 50 %.
        setZoomMode(qMax(zoomBox_->currentIndex() < 2 ? 3 : zoomBox_->currentIndex() - 1, 2));
    });
    // Find on a row of its own: on a narrow screen the first row's overflow
    // would hide it, and Ctrl+F could not reach a hidden box.
    addToolBarBreak();
    QToolBar *findBar = addToolBar(QStringLiteral("Cari"));
    findBar->setObjectName(QStringLiteral("findBar"));
    findBar->setMovable(false);
    addFindTools(findBar);
}

void ReportPreview::addExportButton(QToolBar *bar)
{
    // A split button whose press pops the menu up (see DropDownButton): a
    // screen reader reaches the formats through it and presses them.
    auto *exportButton = new DropDownButton(bar);
    exportButton->setObjectName(QStringLiteral("btnEkspor"));
    exportButton->setText(QStringLiteral("Ekspor"));
    exportButton->setAccessibleName(QStringLiteral("Ekspor"));
    auto *exportMenu = new QMenu(exportButton);
    exportMenu->setObjectName(QStringLiteral("mnuEkspor"));
    exportMenu->setAccessibleName(QStringLiteral("Ekspor"));
    const std::pair<const char *, report::ExportFormat> formats[]
        = { { "PDF...", report::ExportFormat::Pdf }, { "HTML...", report::ExportFormat::Html },
              { "RTF...", report::ExportFormat::Rtf },
              { "Spreadsheet XML...", report::ExportFormat::SpreadsheetXml } };
    for (const auto &f : formats) {
        const report::ExportFormat format = f.second;
        // A press through the accessibility interface leaves the menu open and
        // waits for its answer: close the menu, answer, then ask for the file.
        QAction *a
            = exportMenu->addAction(QString::fromLatin1(f.first), this, [this, format, exportMenu] {
                  exportMenu->hide();
                  // A zero-time timer defers the export, so the triggering call returns before the
                  // modal file dialog opens.
                  QTimer::singleShot(0, this, [this, format] { exportAs(format); });
              });
        if (format == report::ExportFormat::Pdf) a->setShortcut(QKeySequence::Save);
        // The action is also added to the window, so the Save shortcut works while the menu is
        // closed.
        addAction(a);
    }
    exportButton->setDropDownMenu(exportMenu);
    bar->addWidget(exportButton);
}

// The find box with its "next" button; Ctrl+F goes to the box, Esc closes the preview.
void ReportPreview::addFindTools(QToolBar *bar)
{
    auto *findLabel = new QLabel(QStringLiteral("&Cari"), bar);
    findEdit_ = new QLineEdit(bar);
    findEdit_->setObjectName(QStringLiteral("findEdit"));
    findEdit_->setAccessibleName(QStringLiteral("Cari"));
    findEdit_->setMaximumWidth(180);
    findLabel->setBuddy(findEdit_);
    bar->addWidget(findLabel);
    bar->addWidget(findEdit_);
    // Shared by Return in the box and the "next" button; a miss is reported in the status line for
    // five seconds.
    auto find = [this] {
        if (!findNext(findEdit_->text()))
            statusBar()->showMessage(
                QStringLiteral("Teks \"%1\" tidak ditemukan.").arg(findEdit_->text()), 5000);
    };
    connect(findEdit_, &QLineEdit::returnPressed, this, find);
    addTool(bar, this, QStringLiteral("Cari berikutnya"), QKeySequence::FindNext, find);
    auto *focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    // Shows the find bar if it was hidden, then focuses the box with its text selected, so typing
    // replaces the last search.
    connect(focusFind, &QAction::triggered, findEdit_, [this, bar] {
        bar->show();
        findEdit_->setFocus(Qt::ShortcutFocusReason);
        findEdit_->selectAll();
    });
    addAction(focusFind);
    auto *closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    // Closing also deletes the window, because of WA_DeleteOnClose.
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

void ReportPreview::buildOutline()
{
    outline_ = new QTreeWidget;
    outline_->setHeaderHidden(true);
    outline_->setAccessibleName(QStringLiteral("Kerangka laporan"));
    // parents[level] holds the last item seen at each level. Resizing to level + 1 forgets deeper
    // branches, and an entry that skips a level finds a null parent and becomes a top-level item.
    QVector<QTreeWidgetItem *> parents;
    for (int i = 0; i < report_.outline.size(); ++i) {
        const report::OutlineEntry &entry = report_.outline.at(i);
        parents.resize(entry.level + 1);
        QTreeWidgetItem *parentItem = entry.level > 0 ? parents.value(entry.level - 1) : nullptr;
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(outline_);
        item->setText(0, entry.text);
        // The entry's index is stored in the item, so activation can find the entry's page and y.
        item->setData(0, Qt::UserRole, i);
        parents[entry.level] = item;
    }
    connect(outline_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const report::OutlineEntry &entry = report_.outline.at(item->data(0, Qt::UserRole).toInt());
        showPage(entry.page);
        // entry.y is in report units (1/96 inch) and is converted to pixels by the zoom and the
        // vertical DPI. This runs after showPage has scrolled back to the top.
        scroll_->verticalScrollBar()->setValue(int(entry.y * view_->zoom() * logicalDpiY() / 96.0));
    });
    // A single click is forwarded as an activation, so it jumps as well.
    connect(outline_, &QTreeWidget::itemClicked, outline_, &QTreeWidget::itemActivated);
    auto *dock = new QDockWidget(QStringLiteral("Kerangka"), this);
    dock->setObjectName(QStringLiteral("outline"));
    dock->setWidget(outline_);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // With no outline entries the dock stays hidden.
    if (report_.outline.isEmpty()) dock->hide();
}

void ReportPreview::showPage(int page)
{
    // On an empty report page_ and the view stay unchanged.
    if (report_.isEmpty()) return;
    page_ = qBound(0, page, report_.pageCount() - 1);
    view_->setPage(&report_.pages.at(page_));
    // Blocked so that setting the box does not call showPage again through valueChanged.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    scroll_->verticalScrollBar()->setValue(0);
}

double ReportPreview::zoom() const
{
    return view_->zoom();
}

void ReportPreview::setZoomMode(int index)
{
    zoomBox_->setCurrentIndex(index);
    applyZoom();
}

void ReportPreview::applyZoom()
{
    if (report_.isEmpty()) return;
    // Page size in pixels at 100 %.
    const QSizeF page = report_.pages.at(page_).size * (logicalDpiX() / 96.0);
    // 12 pixels are kept free in each direction. For example, a page 800 pixels wide in a viewport
    // 812 wide fits the width at zoom 1.0.
    const QSize area = scroll_->viewport()->size() - QSize(12, 12);
    const int index = zoomBox_->currentIndex();
    double zoom = 1.0;
    if (index == FitPage)
        zoom = qMin(area.width() / page.width(), area.height() / page.height());
    else if (index == FitWidth)
        zoom = area.width() / page.width();
    else if (index >= 2)
        zoom = kPercents[index - 2] / 100.0;
    view_->setZoom(zoom);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Only the two fitting modes follow the window's size; a fixed percent stays as chosen.
    if (zoomBox_ && zoomBox_->currentIndex() < 2) applyZoom();
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The fitting zooms need the laid-out viewport, known once the window shows.
    QTimer::singleShot(0, this, [this] { applyZoom(); });
}

bool ReportPreview::findNext(const QString &text)
{
    if (text.isEmpty() || report_.isEmpty()) return false;
    const int pages = report_.pageCount();
    // Pages are walked from findPage_, wrapping around. Because step reaches pages inclusive, the
    // starting page is visited again from item 0, which catches matches before findItem_. Example:
    // with 3 pages and the last match at page 1, item 5, the walk covers page 1 from item 6, then
    // page 2, page 0, and page 1 from item 0.
    for (int step = 0; step <= pages; ++step) {
        const int p = (findPage_ + step) % pages;
        const auto &items = report_.pages.at(p).items;
        const int from = step == 0 ? findItem_ + 1 : 0;
        for (int i = from; i < items.size(); ++i) {
            // Only text items are searched, for a substring in any letter case.
            if (items.at(i).kind == report::PageItem::Kind::Text
                && items.at(i).text.contains(text, Qt::CaseInsensitive)) {
                findPage_ = p;
                findItem_ = i;
                showPage(p);
                view_->setHighlight(items.at(i).rect);
                // The match's top is converted to pixels and kept 80 pixels clear of the
                // viewport's vertical edges.
                scroll_->ensureVisible(
                    0, int(items.at(i).rect.top() * view_->zoom() * logicalDpiY() / 96.0), 0, 80);
                return true;
            }
        }
    }
    // After a miss, the next search of the same page starts at item 0; findPage_ is kept.
    findItem_ = -1;
    return false;
}

void ReportPreview::print()
{
    QPrintDialog dialog(&printer_, this);
    dialog.setMinMax(1, report_.pageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    // When neither a range nor the current page is chosen, 0 and 0 are passed for the whole
    // report.
    int first = 0, last = 0;
    if (printer_.printRange() == QPrinter::PageRange) {
        first = printer_.fromPage();
        last = printer_.toPage();
    } else if (printer_.printRange() == QPrinter::CurrentPage) {
        // Given in the same 1-based numbering as fromPage and toPage.
        first = last = page_ + 1;
    }
    QString error;
    if (!printPages(first, last, &error))
        QMessageBox::warning(this, QStringLiteral("Warning"), error);
}

bool ReportPreview::printPages(int first, int last, QString *error)
{
    // Printing to a PDF file takes the safe path of the exports: painted onto
    // a temporary file that replaces the old one only when complete.
    if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty()) {
        QString reason;
        if (report::writePdf(report_, printer_.outputFileName(), &reason, first, last)) return true;
        if (error)
            *error = QStringLiteral("Laporan tidak dapat dicetak ke %1.\r\n%2")
                         .arg(QDir::toNativeSeparators(printer_.outputFileName()), reason);
        return false;
    }
    // Any other output is painted directly onto the printer.
    if (report::paintPages(printer_, report_, first, last)) return true;
    if (error) *error = QStringLiteral("Laporan tidak dapat dicetak.");
    return false;
}

void ReportPreview::pageSetup()
{
    // Whatever the dialog sets stays in printer_ for later prints.
    QPageSetupDialog dialog(&printer_, this);
    dialog.exec();
}

bool ReportPreview::exportTo(report::ExportFormat format, const QString &fileName, QString *error)
{
    // A report of many pages takes a while: a progress dialog appears when the
    // export lasts, and its "Batal" stops it with the old file kept.
    QProgressDialog progress(QStringLiteral("Mengekspor %1...").arg(QFileInfo(fileName).fileName()),
        QStringLiteral("Batal"), 0, qMax(1, report_.pageCount()), this);
    progress.setObjectName(QStringLiteral("exportProgress"));
    progress.setWindowTitle(QStringLiteral("Ekspor laporan"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // Reaching the maximum neither hides nor resets the box, so it stays until it is closed below
    // after exportReport returns.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const bool written
        = report::exportReport(report_, format, fileName, error, [&progress](int done, int total) {
              progress.setMaximum(qMax(1, total));
              progress.setLabelText(QStringLiteral("Halaman %1 dari %2").arg(done).arg(total));
              progress.setValue(done);
              // Events are processed so the window keeps painting and "Batal" can be pressed;
              // returning false stops the export.
              QCoreApplication::processEvents();
              return !progress.wasCanceled();
          });
    progress.close();
    return written;
}

void ReportPreview::exportAs(report::ExportFormat format)
{
    // The proposed name is "kidora." plus the format's suffix, in the export folder.
    const QString proposed
        = QDir(exportDir_).filePath(QStringLiteral("kidora.") + report::exportSuffix(format));
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Ekspor laporan"), proposed, report::exportFilter(format));
    // An empty name means the save dialog was dismissed.
    if (fileName.isEmpty()) return;
    QString error;
    if (!exportTo(format, fileName, &error)) {
        // A cancel is recognised only by the error text matching exportCancelledText.
        if (error == report::exportCancelledText()) {
            // Stopped by the user: nothing went wrong, so no warning.
            statusBar()->showMessage(error, 5000);
            return;
        }
        QMessageBox::warning(this, QStringLiteral("Warning"),
            QStringLiteral("Laporan tidak dapat disimpan ke %1.\r\n%2")
                .arg(QDir::toNativeSeparators(fileName), error));
        return;
    }
    statusBar()->showMessage(
        QStringLiteral("Disimpan: %1").arg(QDir::toNativeSeparators(fileName)), 5000);
    // The written file is handed to openWrittenFile with a message-box prompter for anything it
    // reports.
    MessageBoxPrompter prompter(this);
    openWrittenFile(fileName, prompter);
}

} // namespace kidora
