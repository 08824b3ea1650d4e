#include "ui/MainForm.h"

#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassEditRule.h"
#include "schedule/DataModule.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/PlacementPage.h"
#include "ui/pages/ReportsPage.h"
#include "ui/ribbon/StatusPanels.h"

#include <QComboBox>

// The term and curriculum selectors of the main window: their lists and
// handlers. What a choice means is decided by TermFilters; the window shows
// the outcome and puts a selector back when the user stays on a class being
// edited.

namespace kidora {

void TMainForm::fillTermSelector()
{
    cxBarEditItem1->clear();
    if (!OpenSQL(dm_.QueryGen, TermFilters::termListStatement())) return;
    for (int row = 0; row < dm_.QueryGen.rowCount(); ++row)
        cxBarEditItem1->addItem(dm_.QueryGen.valueAt(row, QStringLiteral("THNSMT")).toString());
}

void TMainForm::keepSelectors()
{
    // The user stayed on a class being edited: the selectors show again what
    // the lists were read for.
    cxBarEditItem1->setCurrentIndex(cxBarEditItem1->findText(appliedTerm_));
    cmbKur->setCurrentIndex(cmbKur->findText(appliedCurriculum_));
}

void TMainForm::noteSelectors()
{
    appliedTerm_ = cxBarEditItem1->currentText();
    appliedCurriculum_ = cmbKur->currentText();
}

void TMainForm::termHandler()
{
    const QString term = cxBarEditItem1->currentText();
    const TermFilters::TermOutcome outcome = filters_.termChanged(term, cmbKur->currentText());
    if (outcome.stayed) {
        keepSelectors();
        return;
    }
    showTermOutcome(outcome);
    noteSelectors();
}

void TMainForm::showTermOutcome(const TermFilters::TermOutcome &outcome)
{
    setWindowTitle(outcome.caption);
    SetCtrlEdit(outcome.editable);
    classPage_->expandAll();
    if (currentPage() == PageReports) OpenList(dm_.qryRptKelasF);
    reportsPage_->expandAll();
    if (currentPage() == PagePeserta) placementPage_->reload();
    if (outcome.curriculumShown != cmbKur->currentText())
        cmbKur->setCurrentIndex(cmbKur->findText(outcome.curriculumShown));
}

bool TMainForm::curriculumHandler()
{
    TermFilters::TermOutcome term;
    switch (
        filters_.curriculumChanged(cxBarEditItem1->currentText(), cmbKur->currentText(), &term)) {
    case TermFilters::CurriculumOutcome::Stayed:
        keepSelectors();
        return false;
    case TermFilters::CurriculumOutcome::Refused:
        cmbKur->setCurrentIndex(cmbKur->findText(dm_.session().defaultCurriculum));
        break;
    case TermFilters::CurriculumOutcome::Empty:
        break;
    case TermFilters::CurriculumOutcome::Applied:
        classPage_->refreshCourseList();
        showTermOutcome(term);
        noteSelectors();
        return true;
    }
    noteSelectors();
    return false;
}

void TMainForm::SetCtrlEdit(bool RO)
{
    editAllowed_ = RO;
    classPage_->setEditAllowed(RO);
    status_->setPanelText(QStringLiteral("ubah"), RO ? QString() : classChangeRefusal(dm_));
}

} // namespace kidora
