/*
 * Builds the class page over the data module's class data set qryKelas and its shared-programme
 * set qryKelasPst, and keeps the form, the row actions, the share buttons and the room's week in
 * step with them. The constructor builds the widgets, lays them out, wires the signals and sets
 * the first button state, in that order, because each step uses widgets made by the one before.
 * Form signals refill lookup lists and derive the credits and the end period. Data set signals
 * sync the share choice, the room timetable and the enabled actions, while the ClassEditorView and
 * FocusRequester overrides answer the rules given to setRules.
 */
#include "ui/pages/ClassPage.h"

#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassEditRule.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/ClassLists.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/AddPstShareDialog.h"
#include "ui/grid/BandedTableView.h"
#include "ui/grid/GroupTreeView.h"
#include "ui/grid/MultiViewPanel.h"
#include "ui/grid/RecordNavigator.h"
#include "ui/pages/ChangeNotice.h"
#include "ui/pages/ClashOnlyFilter.h"
#include "ui/pages/ClassForm.h"
#include "ui/pages/ConflictPanel.h"
#include "ui/pages/HistoryPanel.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/widgets/FormListSplitter.h"
#include "ui/widgets/PopupEscape.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace kidora {

namespace {
// Rows of the class list kept in sight under the form.
constexpr int kListRowsShown = 12;
} // namespace

ClassPage::ClassPage(TdmData &dm, TdmLookUp &lookup, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , lookup_(lookup)
{
    // layOut reads the row buttons, views, navigator, notice and side tabs that build creates, and
    // bind connects to the form and the history tab, so build must run first.
    build();
    layOut();
    bind();
    // editAllowed_ starts false, so this first pass hides every row action and button and unchecks
    // Auto Edit until setEditAllowed(true) is called.
    updateActions();
    // Esc on an open drop-down closes the list, not the class edit ("Batal").
    new PopupEscape(this);
}

ClassPage::~ClassPage()
{
    // The rules are bound to the data module's class data sets; unbind them.
    if (!lifeCycle_ && !save_) return;
    // Assigning a default Events replaces every handler on both data sets at once, whoever set it;
    // the rule objects themselves are destroyed after this body, when the unique_ptr members go.
    dm_.qryKelas.events = QueryDataSet::Events();
    dm_.qryKelasPst.events = QueryDataSet::Events();
}

void ClassPage::setRules(std::unique_ptr<ClassLifeCycle> lifeCycle, std::unique_ptr<ClassSave> save)
{
    // Both pointers are dereferenced below without a check, so neither may be null; they are
    // stored before attach so the page already holds them while they are bound.
    lifeCycle_ = std::move(lifeCycle);
    save_ = std::move(save);
    lifeCycle_->attach();
    save_->attach();
}

void ClassPage::build()
{
    cmbProdiTop_ = new QComboBox(this);
    cmbProdiTop_->setAccessibleName(QStringLiteral("Program Studi"));
    // Wide enough for 30 characters of programme text.
    cmbProdiTop_->setMinimumContentsLength(30);
    form_ = new ClassForm(dm_, lookup_, this);
    chkAutoEdit_ = new QCheckBox(QStringLiteral("Auto Edit"), this);
    chkCekDosen2_ = new QCheckBox(QStringLiteral("Cek Dosen 2"), this);
    // Checked, disabled and hidden until setCekDosen2Enabled(true), so checkLecturer2 reports true
    // in the meantime.
    chkCekDosen2_->setChecked(true);
    chkCekDosen2_->setEnabled(false);
    chkCekDosen2_->hide();
    buildViews();
    buildActions();
    buildSidePages();
    notice_ = new ChangeNotice(dm_, this);
    // Default chooser: a modal dialog over the top window; Cancel returns false and leaves chosen
    // untouched, so shareAdd adds nothing.
    choosePrograms = [this](QStringList *chosen) {
        TfrmAddPstShare dialog(dm_, window());
        if (dialog.exec() != QDialog::Accepted) return false;
        *chosen = dialog.chosen();
        return true;
    };
}

// The form and its buttons at the top left, the views below, the side pages
// on the right.
void ClassPage::layOut()
{
    auto *prodiCaption = new QLabel(QStringLiteral("Program Studi"), this);
    prodiCaption->setBuddy(cmbProdiTop_);
    auto *topBar = new QHBoxLayout;
    topBar->addWidget(prodiCaption);
    topBar->addWidget(cmbProdiTop_);
    topBar->addStretch();
    auto *buttonBar = new QHBoxLayout;
    for (QPushButton *button : rowButtons_)
        buttonBar->addWidget(button);
    buttonBar->addWidget(chkAutoEdit_);
    buttonBar->addWidget(chkCekDosen2_);
    buttonBar->addWidget(chkClashOnly_);
    buttonBar->addStretch();
    views_->addAboveViews(notice_);
    auto *topPane = new QWidget;
    topBar->setContentsMargins(0, 0, 0, 0);
    topPane->setLayout(topBar);
    auto *buttonPane = new QWidget;
    buttonBar->setContentsMargins(0, 0, 0, 0);
    buttonPane->setLayout(buttonBar);
    auto *listPane = new QWidget;
    auto *listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(views_, 1);
    listLayout->addWidget(navigator_);
    // The form above the class list: the list keeps at least twelve rows in
    // sight (the form scrolls when the screen is too low for both).
    auto *left = new FormListSplitter(form_, listPane, this);
    left->setObjectName(QStringLiteral("formListSplit"));
    left->addAboveForm(topPane);
    left->addBelowForm(buttonPane);
    // Minimum height of the list pane: the pane's other parts plus twelve rows; with 20-pixel rows
    // and 120 pixels around them it asks for 120 + 12 × 20 = 360 pixels.
    left->setListLeast([this, listPane] {
        const QTreeView *rows = table_->treeView();
        // With no row to measure, a row is taken as the font height plus 6 pixels.
        const int rowHeight = rows->model() && rows->model()->rowCount() > 0
            ? rows->sizeHintForRow(0)
            : rows->fontMetrics().height() + 6;
        // What the pane shows besides the rows: tabs, column header, filter row,
        // count and navigator.
        const int around = rows->isVisible() && rows->viewport()->height() > 0
            ? listPane->height() - rows->viewport()->height()
            : listPane->minimumSizeHint().height();
        return around + kListRowsShown * rowHeight;
    });
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(side_);
    // Extra width is shared 3:2, so the form and list take three fifths and the side tabs two
    // fifths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(split);
    orderTabs();
}

// Tab runs as the page reads, top left to bottom right: the programme, the
// form, its buttons, the class list and its navigator, then the side pages.
void ClassPage::orderTabs()
{
    QList<QWidget *> order { cmbProdiTop_, form_ };
    for (QPushButton *button : std::as_const(rowButtons_))
        order << button;
    order << chkAutoEdit_ << chkCekDosen2_ << chkClashOnly_ << views_ << navigator_ << side_;
    // Each widget is linked to the next one, so its place in the list is its place in the tab
    // chain.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order.at(i), order.at(i + 1));
}

void ClassPage::bind()
{
    connect(chkAutoEdit_, &QCheckBox::toggled, form_, &ClassForm::setAutoEdit);
    connect(form_, &ClassForm::programmeChanged, this, &ClassPage::programmeChanged);
    connect(form_, &ClassForm::courseChanged, this, &ClassPage::courseChanged);
    connect(form_, &ClassForm::startPeriodChanged, this, &ClassPage::startPeriodChanged);
    connect(form_, &ClassForm::shareChoiceChanged, this, &ClassPage::updateShareButtons);
    // Moving to another class row resets the share choice, redraws the room and re-enables the
    // actions.
    connect(&dm_.qryKelas, &QueryDataSet::currentRowChanged, this, &ClassPage::focusedRowChanged);
    // The room's week and its code follow the row's room however it was
    // written: chosen in the form, taken from an offer, put back by an undo
    // or by "Batal".
    connect(&dm_.qryKelas, &QueryDataSet::valueChanged, this, [this](int row, int column) {
        if (column == dm_.qryKelas.fieldIndex(QStringLiteral("KODERUANG"))) followRoom(row);
    });
    // A whole-row change goes to followRoom too; followRoom itself drops any row that is not the
    // current one.
    connect(&dm_.qryKelas, &QueryDataSet::rowChanged, this, &ClassPage::followRoom);
    connect(&dm_.qryKelas, &QueryDataSet::stateChanged, this, &ClassPage::updateActions);
    // A state change on either class data set re-runs updateActions.
    connect(&dm_.qryKelasPst, &QueryDataSet::stateChanged, this, &ClassPage::updateActions);
    connect(side_, &QTabWidget::currentChanged, this, [this] {
        // History is refreshed only when its tab comes to the front, not on every row change.
        if (side_->currentWidget() == history_) history_->refresh();
    });
    addFinders();
}

void ClassPage::setSelectors(QComboBox *term, QComboBox *curriculum)
{
    term_ = term;
    curriculum_ = curriculum;
}

void ClassPage::setEditAllowed(bool allowed)
{
    // The flag goes to the model, the banded view, the history and the conflicts panel, whose
    // refusal text comes from classChangeRefusal; updateActions then shows or hides the row
    // buttons.
    editAllowed_ = allowed;
    model_->setEditable(allowed); // the table view still refuses: it never edits in the grid
    banded_->setEditingAllowed(allowed);
    history_->setEditAllowed(allowed);
    conflicts_->setEditAllowed(allowed, classChangeRefusal(dm_));
    updateActions();
}

void ClassPage::setShareButtonsVisible(bool visible)
{
    // Only the two forwarded buttons change; the five list buttons of the share tab stay as they
    // are.
    btnShareAdd_->setVisible(visible);
    btnShareRemoveAll_->setVisible(visible);
}

void ClassPage::setCekDosen2Enabled(bool enabled)
{
    chkCekDosen2_->setEnabled(enabled);
    chkCekDosen2_->setVisible(enabled);
}

void ClassPage::expandAll()
{
    views_->expandAll();
}

QAction *ClassPage::action(const QString &caption) const
{
    // Matched by caption, one of Tambah, Hapus, Edit, Simpan or Batal; any other caption gives
    // nullptr.
    for (QAction *a : rowActions_)
        if (a->text() == caption) return a;
    return nullptr;
}

void ClassPage::updateActions()
{
    const bool editing = dm_.qryKelas.isEditing();
    const bool hasRow = dm_.qryKelas.currentRow() >= 0;
    // Indexed in buildActions' order: Tambah, Hapus, Edit, Simpan, Batal. Browsing a row enables
    // the first three, after Edit only Simpan and Batal, and with no current row (index -1) only
    // Tambah.
    const bool enabled[] = { !editing, !editing && hasRow, !editing && hasRow, editing, editing };
    for (int i = 0; i < rowActions_.size(); ++i) {
        rowActions_[i]->setVisible(editAllowed_);
        rowActions_[i]->setEnabled(editAllowed_ && enabled[i]);
        rowButtons_[i]->setVisible(editAllowed_);
        rowButtons_[i]->setEnabled(editAllowed_ && enabled[i]);
    }
    // The share options can be changed only while the row is edited.
    form_->setShareChoiceEnabled(editing);
    // Typing starts an edit only where editing is allowed at all.
    chkAutoEdit_->setEnabled(editAllowed_);
    // Unchecking also fires toggled, which turns the form's auto edit off.
    if (!editAllowed_) chkAutoEdit_->setChecked(false);
    updateShareButtons();
}

void ClassPage::programmeChanged(const QString &kodePst)
{
    // Nothing to refill when neither the form nor the signal names a programme.
    if (form_->shownText(QStringLiteral("KODEPST")).isEmpty() && kodePst.isEmpty()) return;
    // Concentrations and courses are reread for the new programme; courses also by the selected
    // curriculum and the session's general-courses-only flag.
    OpenSQL(lookup_.qryPstKons, classlists::concentrations(kodePst));
    OpenSQL(lookup_.qryMKKur,
        classlists::courses(kodePst, curriculumText(), dm_.session().generalCoursesOnly));
    // The row's stored course and concentration are shown again against the refilled lists.
    form_->showKey(QStringLiteral("KODEMK"), dm_.qryKelas.text(QStringLiteral("KODEMK")));
    form_->showKey(QStringLiteral("KODEPSTK"), dm_.qryKelas.text(QStringLiteral("KODEPSTK")));
}

void ClassPage::refreshCourseList()
{
    // Unlike programmeChanged, this takes the programme from the class row and the curriculum from
    // the data module's context, not from the selectors.
    OpenSQL(lookup_.qryMKKur,
        classlists::courses(dm_.qryKelas.text(QStringLiteral("KODEPST")), dm_.context().ThnKur,
            dm_.session().generalCoursesOnly));
}

void ClassPage::courseChanged()
{
    const QString shown = form_->shownText(QStringLiteral("KODEMK"));
    // Credits are derived only while the row is edited and a course is shown.
    if (shown.isEmpty() || !dm_.qryKelas.isEditing()) return;
    int credits = 0;
    // On unreadable text an error is shown and JMLJAM, the period count and JAM2 keep their
    // values.
    if (!classlists::creditsFromCourseText(shown, &credits)) {
        dm_.database().prompter()->error(
            QStringLiteral("Jumlah sks tidak terbaca dari \"%1\".").arg(shown));
        return;
    }
    // A course read as 3 credits sets JMLJAM and the form's period count to 3, then JAM2 is
    // recomputed from JAM1 and that count.
    dm_.qryKelas.setValue(QStringLiteral("JMLJAM"), credits);
    form_->setPeriods(credits);
    startPeriodChanged();
}

void ClassPage::startPeriodChanged()
{
    QueryDataSet &ds = dm_.qryKelas;
    if (form_->shownText(QStringLiteral("JAM1")).isEmpty() || !ds.isEditing()) return;
    // The end period comes from the row's stored JAM1 and the form's period count, and is written
    // to both the row and the form.
    const QString end = classlists::endPeriod(ds.text(QStringLiteral("JAM1")), form_->periods());
    ds.setValue(QStringLiteral("JAM2"), end);
    form_->showKey(QStringLiteral("JAM2"), end);
}

void ClassPage::focusedRowChanged()
{
    QueryDataSet &ds = dm_.qryKelas;
    // SEMUAFAK is tested first, so a row with both flags set shows SharedWithChosen.
    if (ds.boolean(QStringLiteral("SEMUAFAK")))
        form_->setShareChoice(Share::SharedWithChosen);
    else if (ds.boolean(QStringLiteral("SEMUAZOB")))
        form_->setShareChoice(Share::SharedWithAll);
    else
        form_->setShareChoice(Share::NotShared);
    // The room's week is redrawn only while the page is active; the grid's cell detail is cleared
    // either way.
    if (classPageActive()) redrawRoomTimetable(ds.text(QStringLiteral("KODERUANG")));
    roomGrid_->grid()->resetDetail();
    updateActions();
}

void ClassPage::followRoom(int row)
{
    QueryDataSet &ds = dm_.qryKelas;
    // Only the current row's room is followed, and writing the same room code again draws nothing.
    if (row != ds.currentRow()) return;
    const QString room = ds.text(QStringLiteral("KODERUANG"));
    if (room != roomGrid_->grid()->roomCode()) redrawRoomTimetable(room);
}

void ClassPage::updateShareButtons()
{
    // The data sets refuse a change the edit rule forbids; the buttons follow.
    for (QPushButton *b : shareButtons_)
        b->setEnabled(editAllowed_ && form_->shareChoice() == Share::SharedWithChosen);
}

QString ClassPage::termText() const
{
    // Empty until setSelectors supplies a selector.
    return term_ ? term_->currentText() : QString();
}

QString ClassPage::curriculumText() const
{
    return curriculum_ ? curriculum_->currentText() : QString();
}

QString ClassPage::programmeItem() const
{
    // Empty while no programme item is selected (index -1).
    return cmbProdiTop_->currentIndex() >= 0 ? cmbProdiTop_->currentText() : QString();
}

ClassEditorView::Share ClassPage::shareChoice() const
{
    return form_->shareChoice();
}

bool ClassPage::checkLecturer2() const
{
    return chkCekDosen2_->isChecked();
}

bool ClassPage::courseShown() const
{
    return !form_->shownText(QStringLiteral("KODEMK")).isEmpty();
}

bool ClassPage::startPeriodShown() const
{
    return !form_->shownText(QStringLiteral("JAM1")).isEmpty();
}

bool ClassPage::classPageActive() const
{
    // The callback from setActivePage decides when one is set; otherwise the page's own visibility
    // does.
    return classPageShown_ ? classPageShown_() : isVisible();
}

void ClassPage::redrawRoomTimetable(const QString &room)
{
    roomGrid_->showRoom(room);
}

void ClassPage::redrawEndPeriod()
{
    form_->showKey(QStringLiteral("JAM2"), dm_.qryKelas.text(QStringLiteral("JAM2")));
}

void ClassPage::focusField(const QString &field, bool selectText)
{
    // TERM and THNKUR go to the main window's selectors. If those are unset, the name falls
    // through to the form, and a field with no control is ignored.
    if (field == QLatin1String("TERM") && term_) {
        term_->setFocus();
        return;
    }
    if (field == QLatin1String("THNKUR") && curriculum_) {
        curriculum_->setFocus();
        return;
    }
    QWidget *control = form_->control(field);
    if (!control) return;
    control->setFocus();
    // Text is selected only in line edits.
    if (auto *edit = qobject_cast<QLineEdit *>(control); edit && selectText) edit->selectAll();
}

} // namespace kidora
