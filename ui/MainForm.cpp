/*
 * Builds and runs the main window, and the constructor's order matters. The ribbon creates the
 * term and curriculum selectors and the report actions that later code uses. The status bar must
 * exist before the pages that post to it. The pages are added to the stack in Page enum order, so
 * an enum value is a stack index. Switching pages checks the matching page button and opens that
 * page's data sets through ShowData, and the selectors' handlers reread the term's lists. Closing
 * is refused while a report is being prepared or a pending class edit is not settled.
 */
#include "ui/MainForm.h"

#include "core/AppGlobals.h"
#include "core/Paths.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/InstitutionRules.h"
#include "schedule/LookupModule.h"
#include "schedule/StudentPlacement.h"
#include "ui/CalendarExport.h"
#include "ui/ClassMovesSetup.h"
#include "ui/RollForwardDialog.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/pages/ChangeNotice.h"
#include "ui/pages/ClashPage.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/GridPage.h"
#include "ui/pages/MasterPages.h"
#include "ui/pages/PlacementPage.h"
#include "ui/pages/RepairDialog.h"
#include "ui/pages/ReportsPage.h"
#include "ui/report/ReportActions.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroup.h"
#include "ui/ribbon/StatusPanels.h"
#include "ui/roomgrid/ClassRoomGrid.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kidora {

namespace {
// Indexed by Page: the order must match the enum and the stack built in buildPages, since
// pageChanged finds the button to check by comparing these captions with action texts.
const char *const kPageCaptions[] = { "Program Studi", "Mata Kuliah", "Kurikulum", "Dosen",
    "Ruangan", "Hari dan Jam", "Kelas", "Reports", "Home", "Peserta", "Cek Bentrok" };
} // namespace

TMainForm::TMainForm(TdmData &dm, TdmLookUp &lookup, QWidget *parent)
    : QMainWindow(parent)
    , dm_(dm)
    , lookup_(lookup)
    , filters_(dm, lookup)
{
    setObjectName(QStringLiteral("MainForm"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    setFont(font);
    // 1-2. Caption and version panel.
    setWindowTitle(dm_.context().NamaFak + QStringLiteral(" ZOB - Kidora Kuliah"));
    // Comes first: it creates cmbKur, cxBarEditItem1 and reportActions_, which the lines below and
    // buildPages use.
    buildRibbon();
    status_ = new StatusPanels(this);
    status_->addPanel(QStringLiteral("info"));
    // Why the class buttons are gone, while classes may not be changed.
    status_->addPanel(QStringLiteral("ubah"));
    // 75 pixels, or what the version text needs in this font.
    status_->addPanel(QStringLiteral("versi"),
        qMax(75, fontMetrics().horizontalAdvance(App().Ver + App().Ver2) + 16));
    status_->setPanelText(QStringLiteral("versi"), App().Ver + App().Ver2);
    // Without a settings file the editor works on the demo database: say so.
    if (dm_.database().settings().isDemo()) {
        QLabel *demo = status_->addPanel(QStringLiteral("demo"), 60);
        demo->setText(QStringLiteral("DEMO"));
        demo->setAlignment(Qt::AlignCenter);
        demo->setStyleSheet(
            QStringLiteral("color: white; background: #b3261e; font-weight: bold;"));
        demo->setAccessibleName(QStringLiteral("Database contoh (DEMO)"));
    }
    setStatusBar(status_);
    // 3. Curriculum selector.
    cmbKur->setEnabled(dm_.session().curriculumSelectable);
    // If the default curriculum is not among the items, findText gives -1 and no curriculum is
    // shown.
    cmbKur->setCurrentIndex(cmbKur->findText(dm_.session().defaultCurriculum));
    // 4. Window placement.
    resize(1280, 760);
    const QString placement = programDir() + QStringLiteral("KIDORA.ini");
    // closeEvent writes this file, so its presence marks a start after an earlier close.
    if (QFile::exists(placement)) {
        restoreWindowPlacement(this, placement);
        // Placed on a larger screen before: the whole window on this one.
        if (!isMaximized()) keepOnScreen(this);
    } else {
        // First start: the whole screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // 5-6. Pages, Home first; group levels are set by the pages themselves.
    buildPages();
    // The stack is on page 0 after the first addWidget, so this switch fires pageChanged; for Home
    // it only hides the close button and reads nothing.
    showPage(PageHome);
    // 7. Editing rights.
    SetCtrlEdit(!dm_.session().readOnly);
    // 9. Periods.
    OpenList(dm_.qryHariJamTDet);
    // 11-13. Terms, the starting term, then the curriculum handler, which ends
    // with the term change, so the term's lists are read once; the term
    // handler runs alone when no curriculum applies.
    fillTermSelector();
    const QString start = dm_.context().ThnAjar + QLatin1Char('-') + dm_.context().SmtAjar;
    // Items are matched by exact text; with no match no term is selected.
    cxBarEditItem1->setCurrentIndex(cxBarEditItem1->findText(start));
    const QString curriculum
        = TermFilters::curriculumShownFor(cxBarEditItem1->currentText(), cmbKur->currentText());
    // curriculumShownFor may pick another curriculum for the starting term; it is selected before
    // the handlers run, so they read for that pair.
    if (curriculum != cmbKur->currentText()) cmbKur->setCurrentIndex(cmbKur->findText(curriculum));
    if (!curriculumHandler()) termHandler();
    // 14. The plain programme list of the class page.
    OpenSQL(dm_.QueryGen, filters_.programmeListStatement());
    // Each row's KODENAMA becomes an item; setCurrentIndex(-1) afterwards leaves none chosen, so
    // no programme is preset.
    for (int row = 0; row < dm_.QueryGen.rowCount(); ++row)
        classPage_->programmeSelector()->addItem(
            dm_.QueryGen.valueAt(row, QStringLiteral("KODENAMA")).toString());
    classPage_->programmeSelector()->setCurrentIndex(-1);
    // 15. Share buttons for the whole institution only.
    classPage_->setShareButtonsVisible(isWholeInstitution(dm_.session().group));
    // 16. The class page comes first.
    pageAction(QStringLiteral("Kelas"))->trigger();
    // 17. The room grid of the class page: its header, then the current class's room.
    classPage_->roomGrid()->buildHeader();
    classPage_->roomGrid()->showCurrentClassRoom();
    // 18. "Cek Dosen 2" for two users only.
    classPage_->setCekDosen2Enabled(rules::maySwitchOffSecondLecturerCheck(dm_.session()));
}

// The export file lives only as long as the window, also when the window is
// destroyed without a close event; a failure to delete it is ignored.
TMainForm::~TMainForm()
{
    QFile::remove(exportFile());
}

QString TMainForm::exportFile() const
{
    return programDir() + QStringLiteral("kidora.xls");
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A report being prepared reads this window's data sets: the window stays
    // until the report is done or cancelled.
    if (reportActions_ && reportActions_->isPreparing()) {
        // Ignoring the event keeps the window open; nothing is removed or saved.
        event->ignore();
        return;
    }
    // Nothing typed is lost silently: store it, drop it, or stay on it.
    if (!settlePendingClassEdit(dm_.qryKelas, *dm_.database().prompter())) {
        event->ignore();
        return;
    }
    // The export file is removed and the placement written only once the close is certain.
    QFile::remove(exportFile());
    // This is the same file the constructor reads at the next start.
    saveWindowPlacement(this, programDir() + QStringLiteral("KIDORA.ini"));
    QMainWindow::closeEvent(event);
}

void TMainForm::buildRibbon()
{
    ribbon_ = new Ribbon(this);
    auto *info = new QAction(QStringLiteral("Info"), this);
    connect(info, &QAction::triggered, this, [this] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Info"), QStringLiteral("ZOB"),
            QMessageBox::Ok, this);
        box.setInformativeText(
            QStringLiteral("Sistem Penkidoraan Perkuliahan") + QStringLiteral("\r\n"));
        box.exec();
    });
    ribbon_->setApplicationAction(info);
    const QString tab = QStringLiteral("Menu");
    cxBarEditItem1
        = ribbon_->addGroup(tab, QStringLiteral("Tahun-Smt"))
              ->addEditItem(QStringLiteral("cxBarEditItem1"), QStringLiteral("Tahun-Smt"), 112);
    cmbKur = ribbon_->addGroup(tab, QStringLiteral("Kurikulum"))
                 ->addEditItem(QStringLiteral("cmbKur"), QStringLiteral("Kurikulum"), 60);
    cmbKur->addItems({ QStringLiteral("2024"), QStringLiteral("2018"), QStringLiteral("2013"),
        QStringLiteral("2006") });
    // activated is emitted only on user choices, so the constructor's programmatic selections run
    // neither handler.
    connect(
        cxBarEditItem1, QOverload<int>::of(&QComboBox::activated), this, [this] { termHandler(); });
    connect(
        cmbKur, QOverload<int>::of(&QComboBox::activated), this, [this] { curriculumHandler(); });
    // ReportActions reaches the window only through these callbacks: showing a page, showing the
    // reports page expanded, and closing.
    ReportActions::Hooks hooks;
    hooks.showPage = [this](int page) { showPage(page); };
    hooks.showReports = [this] {
        showPage(PageReports);
        reportsPage_->expandAll();
    };
    hooks.exit = [this] { close(); };
    // Created before the page buttons, whose triggered handlers and the print menu call it.
    reportActions_ = new ReportActions(dm_, cxBarEditItem1, cmbKur, this, hooks, programDir());

    buildPageButtons(tab);
    buildPrintAndExit(tab);
    setMenuWidget(ribbon_);
}

QAction *TMainForm::addPageAction(const QString &caption, int page, const QString &shortcut)
{
    auto *action = new QAction(caption, this);
    // Spaces are dropped, so "Program Studi" becomes actProgramStudi.
    action->setObjectName(QStringLiteral("act") + QString(caption).remove(QLatin1Char(' ')));
    action->setCheckable(true);
    // An empty shortcut string gives an empty key sequence, so such a page has no shortcut.
    action->setShortcut(QKeySequence(shortcut));
    action->setActionGroup(pageGroup_);
    connect(action, &QAction::triggered, this, [this, action, page] {
        // The report handler knows the navigation captions; the others show their page here.
        if (!reportActions_->run(action)) showPage(page);
    });
    pageActions_ << action;
    // Added to the window as well, so its shortcut works from any page.
    addAction(action);
    return action;
}

void TMainForm::buildPageButtons(const QString &tab)
{
    pageGroup_ = new QActionGroup(this);
    // One page button is down at a time; pages without a button (Reports) leave none down.
    pageGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    RibbonGroup *data = ribbon_->addGroup(tab, QStringLiteral("Data"));
    const char *const dataPages[]
        = { "Program Studi", "Mata Kuliah", "Kurikulum", "Dosen", "Ruangan", "Hari dan Jam" };
    // The loop index is the page number, so this list must stay in the order PageProdi through
    // PageHariJam; the shortcuts run Ctrl+1 to Ctrl+6.
    for (int i = 0; i < 6; ++i)
        data->addLargeButton(addPageAction(
            QString::fromLatin1(dataPages[i]), i, QStringLiteral("Ctrl+%1").arg(i + 1)));
    RibbonGroup *kidora = ribbon_->addGroup(tab, QStringLiteral("Kidora"));
    kidora->addLargeButton(
        addPageAction(QStringLiteral("Kelas"), PageKelas, QStringLiteral("Ctrl+K")));
    // Hidden unless the institution uses the page (SETDEF PESERTA_TAMPIL = "1").
    QAction *peserta = addPageAction(QStringLiteral("Peserta"), PagePeserta, QString());
    peserta->setVisible(placementPageShown(dm_));
    kidora->addLargeButton(peserta);
    // "Salin Jadwal...": off for a read-only user; the dialog and the schedule
    // layer hold the edit rule for the target term.
    auto *salin = new QAction(QStringLiteral("Salin Jadwal..."), this);
    salin->setObjectName(QStringLiteral("actSalinJadwal"));
    salin->setEnabled(!dm_.session().readOnly);
    connect(salin, &QAction::triggered, this, [this] {
        QStringList terms;
        for (int i = 0; i < cxBarEditItem1->count(); ++i)
            terms << cxBarEditItem1->itemText(i);
        // The selector's items as they stand are offered as the terms; after a roll-forward that
        // reports success, the current term's lists are read again.
        if (runRollForward(this, dm_, terms, cxBarEditItem1->currentText())) termHandler();
    });
    kidora->addLargeButton(salin);
    ribbon_->addGroup(tab, QStringLiteral("Cek Bentrok"))
        ->addLargeButton(
            addPageAction(QStringLiteral("Cek Bentrok"), PageBentrok, QStringLiteral("Ctrl+B")));
}

void TMainForm::buildPrintAndExit(const QString &tab)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuLaporan"));
    menu->setAccessibleName(QStringLiteral("Laporan"));
    reportActions_->addTo(menu);
    auto *laporan = new QAction(QStringLiteral("Laporan"), this);
    RibbonGroup *print = ribbon_->addGroup(tab, QStringLiteral("Print"));
    print->addDropDownButton(laporan, menu);
    auto *calendar = new QAction(QStringLiteral("Eksport Kalender..."), this);
    calendar->setObjectName(QStringLiteral("actEksportKalender"));
    connect(calendar, &QAction::triggered, this, [this] {
        // Runs with the selectors' texts as they are now.
        runCalendarExport(this, dm_, lookup_, cxBarEditItem1->currentText(), cmbKur->currentText());
    });
    print->addLargeButton(calendar);
    auto *exitAction = new QAction(QStringLiteral("Exit"), this);
    exitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Exit is handed to the report actions, which were given the exit hook in buildRibbon.
    connect(exitAction, &QAction::triggered, this,
        [this, exitAction] { reportActions_->run(exitAction); });
    addAction(exitAction);
    ribbon_->addGroup(tab, QStringLiteral("Exit"))->addLargeButton(exitAction);
}

void TMainForm::buildPages()
{
    cxPageControl1 = new QStackedWidget(this);
    // A thin strip above the page holds the "x" that closes it.
    cxPageControl1->setContentsMargins(0, 20, 0, 0);
    masterPages_ = std::make_unique<MasterPages>(dm_, cxPageControl1);
    classPage_ = new ClassPage(dm_, lookup_, cxPageControl1);
    // save is given *lifeCycle before both move into the class page; moving a unique_ptr hands
    // over ownership without moving the object, so that reference stays valid.
    auto lifeCycle = std::make_unique<ClassLifeCycle>(dm_, lookup_, *classPage_, *classPage_);
    auto save = std::make_unique<ClassSave>(dm_, lookup_, *classPage_, *classPage_, *lifeCycle);
    classPage_->setRules(std::move(lifeCycle), std::move(save));
    classPage_->setSelectors(cxBarEditItem1, cmbKur);
    // The class page learns whether it is the current page through this callback.
    classPage_->setActivePage([this] { return currentPage() == PageKelas; });
    // The background check of other workstations' changes never opens a box:
    // while it fails, the status bar says so quietly.
    connect(classPage_->changeNotice(), &ChangeNotice::note, this, [this](const QString &text) {
        // An empty note clears the bar only while it still shows the failure note, so other
        // messages are left alone.
        if (!text.isEmpty())
            status_->showMessage(text);
        else if (status_->currentMessage() == ChangeNotice::failedNote())
            status_->clearMessage();
    });
    reportsPage_ = new ReportsPage(dm_, cxPageControl1);
    reportsPage_->setExportFile(exportFile());
    clashPage_ = new ClashPage(dm_, cxPageControl1);
    placementPage_ = new PlacementPage(dm_, cxPageControl1);
    placementPage_->setActivePage([this] { return currentPage() == PagePeserta; });
    connect(clashPage_, &ClashPage::openClass, this, &TMainForm::openClass);
    connect(clashPage_, &ClashPage::repairRequested, this, [this] {
        RepairDialog dialog(dm_, lookup_, clashPage_->scope(), this);
        // After a repair, the class list (if open) and the clash list are read again.
        connect(&dialog, &RepairDialog::applied, this, [this] {
            if (dm_.qryKelas.isOpen()) dm_.qryKelas.refresh();
            clashPage_->refresh();
        });
        // When start() fails, the dialog is not shown.
        if (dialog.start()) dialog.exec();
    });
    // Needs status_ and the master pages made above; the returned marks are owned by this window
    // and not kept.
    setUpClassMoves(dm_, lookup_, *classPage_, *masterPages_->roomTimetables, status_, this);
    auto *home = new QLabel(cxPageControl1);
    home->setAlignment(Qt::AlignCenter);
    home->setText(QStringLiteral("<h2>Kidora</h2><p>%1</p>").arg(Univ().Nama.toHtmlEscaped()));
    // A stack index equals its Page value: this order must match the enum and kPageCaptions, with
    // PageCount entries.
    QWidget *pages[PageCount] = { masterPages_->programmes, masterPages_->courses,
        masterPages_->curriculum, masterPages_->lecturers, masterPages_->roomsPage,
        masterPages_->daysAndPeriods, classPage_, reportsPage_, home, placementPage_, clashPage_ };
    for (QWidget *page : pages)
        cxPageControl1->addWidget(page);
    // A child of the stack, drawn in the 20-pixel top strip and moved by placeCloseButton.
    btnX = new QToolButton(cxPageControl1);
    btnX->setText(QStringLiteral("x"));
    btnX->setFixedSize(18, 18);
    btnX->setToolTip(QStringLiteral("Tutup halaman"));
    btnX->setAccessibleName(QStringLiteral("Tutup halaman"));
    connect(btnX, &QToolButton::clicked, this, [this] { showPage(PageHome); });
    // Connected after the pages are added, so the first addWidget's switch to page 0 reads no
    // data.
    connect(cxPageControl1, &QStackedWidget::currentChanged, this, &TMainForm::pageChanged);
    setCentralWidget(cxPageControl1);
}

QAction *TMainForm::pageAction(const QString &caption) const
{
    // Matched by caption text; nullptr when no page button has it.
    for (QAction *a : pageActions_)
        if (a->text() == caption) return a;
    return nullptr;
}

QString TMainForm::pageCaption(int index) const
{
    // An index out of range, such as the -1 of currentPage before the stack exists, gives an empty
    // caption.
    return index >= 0 && index < PageCount ? QString::fromLatin1(kPageCaptions[index]) : QString();
}

int TMainForm::currentPage() const
{
    return cxPageControl1 ? cxPageControl1->currentIndex() : -1;
}

void TMainForm::showPage(int index)
{
    // Choosing the page already shown emits no currentChanged, so pageChanged is called directly
    // to reread its data.
    if (cxPageControl1->currentIndex() == index)
        pageChanged(index);
    else
        cxPageControl1->setCurrentIndex(index);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // btnX is null until buildPages has run.
    if (btnX) placeCloseButton();
}

void TMainForm::placeCloseButton()
{
    // Set against the right edge less two pixels: in a 1000-pixel stack, the 18-pixel button goes
    // to x 980.
    btnX->move(cxPageControl1->width() - btnX->width() - 2, 0);
    // Raised so the page widgets do not cover it.
    btnX->raise();
}

void TMainForm::pageChanged(int index)
{
    for (QAction *action : pageActions_)
        action->setChecked(action->text() == pageCaption(index));
    const bool home = pageCaption(index) == QLatin1String("Home");
    btnX->setVisible(!home);
    // Home has no close button and no data to open.
    if (home) return;
    placeCloseButton();
    ShowData();
}

void TMainForm::ShowData()
{
    switch (currentPage()) {
    case PageProdi:
        OpenList(dm_.qryPst);
        break;
    case PageMK:
        OpenList(dm_.qryMK);
        break;
    case PageKurikulum:
        OpenList(dm_.qryKur);
        break;
    case PageDosen:
        OpenList(dm_.qryDsn);
        break;
    case PageRuangan:
        OpenList(dm_.qryRuang);
        break;
    case PageHariJam:
        OpenList(dm_.qryHariNama);
        OpenList(dm_.qryHariJamTDet);
        break;
    case PageKelas: {
        // The class list's after-scroll handler is held back while the lists open and restored
        // afterwards; programmeChanged is then called once with the current class's KODEPST.
        const auto afterScroll = dm_.qryKelas.events.afterScroll;
        dm_.qryKelas.events.afterScroll = nullptr;
        for (QueryDataSet *list :
            { &lookup_.qryPst, &lookup_.qryPstAll, &lookup_.qryPstKonsAll, &dm_.qryPstAll,
                &lookup_.qryMK, &lookup_.qryMKAll, &lookup_.qryDsn, &lookup_.qryHariNama,
                &lookup_.qryHariJamTDet, &lookup_.qryRuang, &lookup_.qryRuangAll, &lookup_.qryKel,
                &dm_.qryHariNama, &dm_.qryKelas, &dm_.qryKelasPst, &dm_.qryPst, &dm_.qryMKAll })
            OpenList(*list);
        dm_.qryKelas.events.afterScroll = afterScroll;
        classPage_->programmeChanged(dm_.qryKelas.text(QStringLiteral("KODEPST")));
        classPage_->expandAll();
        break;
    }
    case PageReports:
        for (QueryDataSet *list : { &lookup_.qryPst, &lookup_.qryMK, &lookup_.qryMKAll,
                 &lookup_.qryDsn, &lookup_.qryHariNama, &lookup_.qryHariJamTDet, &lookup_.qryRuang,
                 &lookup_.qryRuangAll, &lookup_.qryKel })
            OpenList(*list);
        // Closed first, so the report's class list is opened anew on each visit.
        dm_.qryRptKelasF.close();
        OpenList(dm_.qryRptKelasF);
        break;
    case PagePeserta:
        placementPage_->reload();
        break;
    case PageBentrok:
        // Opened first, so the clash page refreshes with the class list open.
        OpenList(dm_.qryKelas);
        clashPage_->refresh();
        break;
    default:
        break;
    }
}

void TMainForm::openClass(const QString &code)
{
    // Showing the class page first opens the class list, so locate searches the current
    // curriculum's classes.
    showPage(PageKelas);
    if (!dm_.qryKelas.locate(QStringLiteral("KODEKLS"), code))
        QMessageBox::information(this, QStringLiteral("Informasi"),
            QStringLiteral("Kelas %1 tidak ada di daftar kelas Kurikulum ini.").arg(code));
}

} // namespace kidora
