#pragma once

#include "schedule/TermFilters.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QStackedWidget;
class QToolButton;

namespace kidora {

class ClashPage;
class ClassPage;
class MasterPages;
class PlacementPage;
class ReportActions;
class ReportsPage;
class Ribbon;
class StatusPanels;
class TdmData;
class TdmLookUp;

// The main window: the ribbon with the term and curriculum selectors and the
// page buttons, the pages (master lists, classes, reports), the status bar.
// The selectors' rules live in TermFilters; the window shows their outcome.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    enum Page {
        PageProdi,
        PageMK,
        PageKurikulum,
        PageDosen,
        PageRuangan,
        PageHariJam,
        PageKelas,
        PageReports,
        PageHome,
        PagePeserta,
        PageBentrok,
        PageCount
    };

    TMainForm(TdmData &dm, TdmLookUp &lookup, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Enables the class-row actions and in-grid editing when RO is true.
    void SetCtrlEdit(bool RO);
    bool editAllowed() const { return editAllowed_; }
    // Opens the data sets of the page shown.
    void ShowData();
    void showPage(int index);
    int currentPage() const;
    QString pageCaption(int index) const;

    // The selectors' handlers (run by the user's choice, and once at creation).
    void termHandler();
    // True when the curriculum was applied (the term's lists were read).
    bool curriculumHandler();

    QComboBox *termSelector() const { return cxBarEditItem1; }
    QComboBox *curriculumSelector() const { return cmbKur; }
    Ribbon *ribbon() const { return ribbon_; }
    StatusPanels *statusPanels() const { return status_; }
    QAction *pageAction(const QString &caption) const;
    ClassPage *classPage() const { return classPage_; }
    ClashPage *clashPage() const { return clashPage_; }
    ReportsPage *reportsPage() const { return reportsPage_; }
    MasterPages *masterPages() const { return masterPages_.get(); }
    PlacementPage *placementPage() const { return placementPage_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildRibbon();
    QAction *addPageAction(const QString &caption, int page, const QString &shortcut);
    void buildPageButtons(const QString &tab);
    void buildPrintAndExit(const QString &tab);
    void buildPages();
    void fillTermSelector();
    void placeCloseButton();
    void pageChanged(int index);
    void openClass(const QString &code);
    // Shows what a term or curriculum change read: caption, edit switch, lists.
    void showTermOutcome(const TermFilters::TermOutcome &outcome);
    void keepSelectors();
    void noteSelectors();
    QString exportFile() const;

    TdmData &dm_;
    TdmLookUp &lookup_;
    TermFilters filters_;
    Ribbon *ribbon_ = nullptr;
    StatusPanels *status_ = nullptr;
    QComboBox *cxBarEditItem1 = nullptr;
    QComboBox *cmbKur = nullptr;
    QStackedWidget *cxPageControl1 = nullptr;
    QToolButton *btnX = nullptr;
    QActionGroup *pageGroup_ = nullptr;
    QList<QAction *> pageActions_;
    std::unique_ptr<MasterPages> masterPages_;
    ClassPage *classPage_ = nullptr;
    ReportsPage *reportsPage_ = nullptr;
    ClashPage *clashPage_ = nullptr;
    PlacementPage *placementPage_ = nullptr;
    ReportActions *reportActions_ = nullptr;
    bool editAllowed_ = false;
    // What the lists were last read for: a selector goes back to it when the
    // user stays on a class being edited.
    QString appliedTerm_;
    QString appliedCurriculum_;
};

} // namespace kidora
