#include "ui/pages/ClassPage.h"

#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/SqlHelpers.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/ClassLists.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/AddPstShareDialog.h"
#include "ui/LookupDisplayModel.h"
#include "ui/grid/BandedTableView.h"
#include "ui/grid/CardView.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/RecordNavigator.h"
#include "ui/pages/ChangeNotice.h"
#include "ui/pages/ClassForm.h"
#include "ui/pages/ConflictPanel.h"
#include "ui/pages/GridPage.h"
#include "ui/pages/HistoryPanel.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomTimetableGrid.h"
#include "ui/widgets/LookupCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kidora {

ClassPage::ClassPage(TdmData &dm, TdmLookUp &lookup, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , lookup_(lookup)
{
    lifeCycle_ = std::make_unique<ClassLifeCycle>(dm, lookup, *this, *this);
    save_ = std::make_unique<ClassSave>(dm, lookup, *this, *this, *lifeCycle_);
    lifeCycle_->attach();
    save_->attach();

    cmbProdiTop_ = new QComboBox(this);
    auto *prodiCaption = new QLabel(QStringLiteral("Program Studi"), this);
    prodiCaption->setBuddy(cmbProdiTop_);
    cmbProdiTop_->setAccessibleName(QStringLiteral("Program Studi"));
    cmbProdiTop_->setMinimumContentsLength(30);
    form_ = new ClassForm(dm, lookup, this);
    chkAutoEdit_ = new QCheckBox(QStringLiteral("Auto Edit"), this);
    chkCekDosen2_ = new QCheckBox(QStringLiteral("Cek Dosen 2"), this);
    chkCekDosen2_->setChecked(true);
    chkCekDosen2_->setEnabled(false);
    chkCekDosen2_->hide();
    connect(chkAutoEdit_, &QCheckBox::toggled, form_, &ClassForm::setAutoEdit);

    buildViews();
    buildActions();

    auto *side = new QTabWidget(this);
    auto *roomPage = new QWidget(side);
    roomPanel_ = new QVBoxLayout(roomPage);
    roomPanel_->setContentsMargins(4, 4, 4, 4);
    auto *roomCaption = new QLabel(QStringLiteral("Ruangan"), roomPage);
    auto *roomCode = new QLabel(roomPage);
    roomCode->setObjectName(QStringLiteral("lblKodeRuang"));
    auto *roomHead = new QHBoxLayout;
    roomHead->addWidget(roomCaption);
    roomHead->addWidget(roomCode, 1);
    roomPanel_->addLayout(roomHead);
    cellLabel_ = new QLabel(roomPage);
    cellLabel_->setObjectName(QStringLiteral("lblCellDetail"));
    cellLabel_->setWordWrap(true);
    roomGrid_ = new ClassRoomGrid(dm, roomPage, cellLabel_);
    // The code above the grid names the room the grid shows, whatever drew it
    // (a row change, a room chosen while inserting, the redraw after a store).
    connect(roomGrid_, &ClassRoomGrid::roomShown, roomCode, &QLabel::setText);
    roomCode->setAccessibleDescription(QStringLiteral("Kode ruang"));
    roomPanel_->addWidget(roomGrid_, 1);
    fillRoomGrid = [this](const QString &room) { roomGrid_->showRoom(room); };
    side->addTab(roomPage, QStringLiteral("Ruangan"));
    buildSharePage(side);
    conflicts_ = new ConflictPanel(dm, lookup, side);
    side->addTab(conflicts_, QStringLiteral("Bentrok"));
    history_ = new HistoryPanel(dm, side);
    side->addTab(history_, QStringLiteral("Riwayat"));
    connect(side, &QTabWidget::currentChanged, this, [this, side] {
        if (side->currentWidget() == history_) history_->refresh();
    });
    side->setCurrentIndex(0);
    // The finders from anywhere on the page: the side page comes to the front.
    const auto finder = [this, side](const QString &shortcut, void (ConflictPanel::*find)()) {
        auto *action = new QAction(this);
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, side, find] {
            side->setCurrentWidget(conflicts_);
            (conflicts_->*find)();
        });
        addAction(action);
    };
    finder(QStringLiteral("Ctrl+Shift+R"), &ConflictPanel::showFreeRooms);
    finder(QStringLiteral("Ctrl+Shift+W"), &ConflictPanel::showFreeSlots);

    testPanel_ = new QWidget(this);
    testPanel_->hide();

    // Layout: the form and its buttons at the top left, the grid below, the
    // side pages on the right.
    auto *topBar = new QHBoxLayout;
    topBar->addWidget(prodiCaption);
    topBar->addWidget(cmbProdiTop_);
    topBar->addStretch();
    auto *buttonBar = new QHBoxLayout;
    for (QPushButton *button : rowButtons_)
        buttonBar->addWidget(button);
    buttonBar->addWidget(chkAutoEdit_);
    buttonBar->addWidget(chkCekDosen2_);
    buttonBar->addStretch();
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(topBar);
    leftLayout->addWidget(form_);
    leftLayout->addLayout(buttonBar);
    auto *viewBar = new QHBoxLayout;
    viewBar->addWidget(viewTabs_);
    viewBar->addStretch();
    viewBar->addWidget(btnExpand_);
    viewBar->addWidget(btnCollapse_);
    leftLayout->addLayout(viewBar);
    notice_ = new ChangeNotice(dm, left);
    leftLayout->addWidget(notice_);
    leftLayout->addWidget(views_, 1);
    leftLayout->addWidget(navigator_);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(split);
    layout->addWidget(testPanel_);

    connect(form_, &ClassForm::programmeChanged, this, &ClassPage::programmeChanged);
    connect(form_, &ClassForm::courseChanged, this, &ClassPage::courseChanged);
    connect(form_, &ClassForm::startPeriodChanged, this, &ClassPage::startPeriodChanged);
    connect(form_, &ClassForm::roomChanged, this,
        [this](const QString &room) { redrawRoomTimetable(room); });
    connect(form_, &ClassForm::shareChoiceChanged, this, &ClassPage::updateShareButtons);
    connect(&dm.qryKelas, &QueryDataSet::currentRowChanged, this, &ClassPage::focusedRowChanged);
    connect(&dm.qryKelas, &QueryDataSet::stateChanged, this, &ClassPage::updateActions);
    connect(&dm.qryKelasPst, &QueryDataSet::stateChanged, this, &ClassPage::updateActions);
    choosePrograms = [this](QStringList *chosen) {
        TfrmAddPstShare dialog(dm_, window());
        if (dialog.exec() != QDialog::Accepted) return false;
        *chosen = dialog.chosen();
        return true;
    };
    updateActions();
}

ClassPage::~ClassPage()
{
    // The rules are bound to the data module's class data sets; unbind them.
    dm_.qryKelas.events = QueryDataSet::Events();
    dm_.qryKelasPst.events = QueryDataSet::Events();
}

void ClassPage::buildViews()
{
    QueryDataSet &ds = dm_.qryKelas;
    model_ = new DataSetModel(&ds, this);
    display_ = new LookupDisplayModel(this);
    display_->setSourceModel(model_);
    display_->addLookup(QStringLiteral("KODEMK"), &dm_.qryMKAll, QStringLiteral("COURSECODE"),
        QStringLiteral("NAMASKS"));
    display_->addLookup(QStringLiteral("KODERUANG"), &lookup_.qryRuangAll,
        QStringLiteral("KODERUANG"), QStringLiteral("NAMARUANG2"));
    const QList<QPair<const char *, const char *>> captions = { { "THNKUR", "Kurikulum" },
        { "KODEPST", "Program Studi" }, { "KODEPSTK", "Konsentrasi" }, { "NAMAKELAS", "Kelas" },
        { "KODEMK", "Mata Kuliah" }, { "KODEDSN", "Dosen" }, { "KODEDSN2", "Dosen 2" },
        { "KODERUANG", "Ruang" }, { "KODEHR", "Hari" }, { "JAM1", "Jam 1" }, { "JAM2", "Jam 2" },
        { "TAHUNMSK", "Angkt." }, { "JMLPES", "Jml. Peserta" } };

    table_ = new GroupedTableView(this);
    table_->setModel(display_);
    table_->setDataSet(&ds);
    for (const auto &c : captions)
        table_->setColumnCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    table_->setVisibleColumns({ "KODEPSTK", "NAMAKELAS", "KODEMK", "KODEDSN", "KODERUANG", "KODEHR",
        "JAM1", "JAM2", "TAHUNMSK" });
    table_->setGroupFields({ "THNKUR", "KODEPST" });
    table_->setExpandGroupsOnBuild(true);
    table_->sortByField(QStringLiteral("NAMAKELAS"));
    table_->setEditingAllowed(false); // this view never edits in the grid

    banded_ = new BandedTableView(this);
    banded_->setModel(display_);
    banded_->setDataSet(&ds);
    for (const auto &c : captions)
        banded_->setColumnCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    // Each record on two lines; "Jml. Peserta" is held by the band but hidden.
    banded_->addBandLines(QStringLiteral("Kelas"),
        { { { "NAMAKELAS", 1 }, { "KODEMK", 3 } },
            { { "TAHUNMSK", 1 }, { "THNKUR", 1 }, { "KODEDSN", 2 }, { "KODEPST", 2 } } },
        560, true, { "JMLPES" });
    banded_->addBandLines(QStringLiteral("Jam"),
        { { { "KODEHR", 1 }, { "JAM1", 1 } }, { { "KODERUANG", 3 }, { "JAM2", 1 } } }, 230, false);
    banded_->setGroupFields({ "THNKUR", "KODEPST" });
    banded_->setExpandGroupsOnBuild(true);
    banded_->sortByField(QStringLiteral("NAMAKELAS"));

    cards_ = new CardView(this);
    cards_->setModel(display_);
    cards_->setDataSet(&ds);
    cards_->setCardLines({ { "THNKUR" }, { "NAMAKELAS", "JMLPES" }, { "TAHUNMSK" }, { "KODEPST" },
        { "KODEMK" }, { "KODEDSN" }, { "KODEDSN2" }, { "KODERUANG", "KODEHR", "JAM1", "JAM2" } });
    for (const auto &c : captions)
        cards_->setFieldCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    cards_->setFieldCaption(QStringLiteral("TAHUNMSK"), QStringLiteral("Angkatan"));
    cards_->setFieldCaption(QStringLiteral("JMLPES"), QStringLiteral("Jml. Pes"));
    cards_->setFieldCaption(QStringLiteral("JAM1"), QStringLiteral("Jam"));
    cards_->setFieldCaption(QStringLiteral("JAM2"), QStringLiteral("-"));

    viewTabs_ = new QTabBar(this);
    viewTabs_->setAccessibleName(QStringLiteral("Tampilan kelas"));
    views_ = new QStackedWidget(this);
    for (QWidget *view : { static_cast<QWidget *>(table_), static_cast<QWidget *>(banded_),
             static_cast<QWidget *>(cards_) }) {
        viewTabs_->addTab(QStringLiteral("View %1").arg(views_->count() + 1));
        views_->addWidget(view);
    }
    btnExpand_ = new QPushButton(QStringLiteral("Expand"), this);
    btnCollapse_ = new QPushButton(QStringLiteral("Collapse"), this);
    connect(btnExpand_, &QPushButton::clicked, this, &ClassPage::expandAll);
    connect(btnCollapse_, &QPushButton::clicked, this, &ClassPage::collapseAll);
    connect(viewTabs_, &QTabBar::currentChanged, this, [this](int index) {
        views_->setCurrentIndex(index);
        btnExpand_->setVisible(index <= 1);
        btnCollapse_->setVisible(index <= 1);
    });
    navigator_ = new RecordNavigator(this);
    navigator_->setGrid(table_);
}

void ClassPage::buildActions()
{
    QueryDataSet &ds = dm_.qryKelas;
    const struct
    {
        const char *caption;
        const char *shortcut;
        std::function<void()> run;
    } actions[] = {
        { "Tambah", "Ctrl+N", [&ds] { ds.insert(); } },
        { "Hapus", "Ctrl+Del", [&ds] { ds.remove(); } },
        { "Edit", "F2", [&ds] { ds.edit(); } },
        { "Simpan", "Ctrl+S", [&ds] { ds.post(); } },
        { "Batal", "Esc", [this] { lifeCycle_->cancelEdit(); } },
    };
    for (const auto &a : actions) {
        auto *action = new QAction(QString::fromLatin1(a.caption), this);
        action->setObjectName(QStringLiteral("actKelas") + QString::fromLatin1(a.caption));
        action->setShortcut(QKeySequence(QString::fromLatin1(a.shortcut)));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const auto run = a.run;
        connect(action, &QAction::triggered, this, run);
        addAction(action);
        auto *button = new QPushButton(action->text(), this);
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(action->text(), action->shortcut().toString()));
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        rowActions_ << action;
        rowButtons_ << button;
    }
}

void ClassPage::setSelectors(QComboBox *term, QComboBox *curriculum)
{
    term_ = term;
    curriculum_ = curriculum;
}

void ClassPage::setEditAllowed(bool allowed)
{
    editAllowed_ = allowed;
    model_->setEditable(allowed); // the table view still refuses: it never edits in the grid
    banded_->setEditingAllowed(allowed);
    history_->setEditAllowed(allowed);
    updateActions();
}

void ClassPage::setShareButtonsVisible(bool visible)
{
    btnShareAdd_->setVisible(visible);
    btnShareRemoveAll_->setVisible(visible);
}

void ClassPage::setTestControlsVisible(bool visible)
{
    testPanel_->setVisible(visible);
}

void ClassPage::setCekDosen2Enabled(bool enabled)
{
    chkCekDosen2_->setEnabled(enabled);
    chkCekDosen2_->setVisible(enabled);
}

void ClassPage::expandAll()
{
    table_->expandAll();
    banded_->expandAll();
}

void ClassPage::collapseAll()
{
    table_->collapseAll();
    banded_->collapseAll();
}

QAction *ClassPage::action(const QString &caption) const
{
    for (QAction *a : rowActions_)
        if (a->text() == caption) return a;
    return nullptr;
}

void ClassPage::updateActions()
{
    const bool editing = dm_.qryKelas.isEditing();
    const bool hasRow = dm_.qryKelas.currentRow() >= 0;
    const bool enabled[] = { !editing, !editing && hasRow, !editing && hasRow, editing, editing };
    for (int i = 0; i < rowActions_.size(); ++i) {
        rowActions_[i]->setVisible(editAllowed_);
        rowActions_[i]->setEnabled(editAllowed_ && enabled[i]);
        rowButtons_[i]->setVisible(editAllowed_);
        rowButtons_[i]->setEnabled(editAllowed_ && enabled[i]);
    }
    // The share options can be changed only while the row is edited.
    for (QRadioButton *radio : { form_->rbTidakShare, form_->rbShareTertentu, form_->rbShareSemua })
        radio->setEnabled(editing);
    // Typing starts an edit only where editing is allowed at all.
    chkAutoEdit_->setEnabled(editAllowed_);
    if (!editAllowed_) chkAutoEdit_->setChecked(false);
    updateShareButtons();
    emit editStateChanged();
}

void ClassPage::programmeChanged(const QString &kodePst)
{
    if (form_->lkpProdi->shownText().isEmpty() && kodePst.isEmpty()) return;
    OpenSQL(lookup_.qryPstKons, classlists::concentrations(kodePst));
    OpenSQL(lookup_.qryMKKur,
        classlists::courses(kodePst, curriculumText(), dm_.session().generalCoursesOnly));
    form_->lkpMK->showKey(dm_.qryKelas.text(QStringLiteral("KODEMK")));
    form_->lkpKonsentrasi->showKey(dm_.qryKelas.text(QStringLiteral("KODEPSTK")));
}

void ClassPage::refreshCourseList()
{
    OpenSQL(lookup_.qryMKKur,
        classlists::courses(dm_.qryKelas.text(QStringLiteral("KODEPST")), dm_.context().ThnKur,
            dm_.session().generalCoursesOnly));
}

void ClassPage::courseChanged()
{
    const QString shown = form_->lkpMK->shownText();
    if (shown.isEmpty() || !dm_.qryKelas.isEditing()) return;
    int credits = 0;
    if (!classlists::creditsFromCourseText(shown, &credits)) {
        dm_.database().prompter()->error(
            QStringLiteral("Jumlah sks tidak terbaca dari \"%1\".").arg(shown));
        return;
    }
    dm_.qryKelas.setValue(QStringLiteral("JMLJAM"), credits);
    form_->spnJmlJam->setValue(credits);
    startPeriodChanged();
}

void ClassPage::startPeriodChanged()
{
    QueryDataSet &ds = dm_.qryKelas;
    if (form_->lkpJam1->shownText().isEmpty() || !ds.isEditing()) return;
    const QString end
        = classlists::endPeriod(ds.text(QStringLiteral("JAM1")), form_->spnJmlJam->value());
    ds.setValue(QStringLiteral("JAM2"), end);
    form_->lkpJam2->showKey(end);
}

void ClassPage::focusedRowChanged()
{
    QueryDataSet &ds = dm_.qryKelas;
    if (ds.boolean(QStringLiteral("SEMUAFAK")))
        form_->rbShareTertentu->setChecked(true);
    else if (ds.boolean(QStringLiteral("SEMUAZOB")))
        form_->rbShareSemua->setChecked(true);
    else
        form_->rbTidakShare->setChecked(true);
    if (classPageActive()) redrawRoomTimetable(ds.text(QStringLiteral("KODERUANG")));
    roomGrid_->grid()->resetDetail();
    updateActions();
}

void ClassPage::updateShareButtons()
{
    // The data sets refuse a change the edit rule forbids; the buttons follow.
    for (QPushButton *b : shareButtons_)
        b->setEnabled(editAllowed_ && form_->rbShareTertentu->isChecked());
}

QString ClassPage::termText() const
{
    return term_ ? term_->currentText() : QString();
}

QString ClassPage::curriculumText() const
{
    return curriculum_ ? curriculum_->currentText() : QString();
}

QString ClassPage::programmeItem() const
{
    return cmbProdiTop_->currentIndex() >= 0 ? cmbProdiTop_->currentText() : QString();
}

ClassEditorView::Share ClassPage::shareChoice() const
{
    if (form_->rbTidakShare->isChecked()) return Share::NotShared;
    if (form_->rbShareTertentu->isChecked()) return Share::SharedWithChosen;
    if (form_->rbShareSemua->isChecked()) return Share::SharedWithAll;
    return Share::None;
}

bool ClassPage::checkLecturer2() const
{
    return chkCekDosen2_->isChecked();
}

bool ClassPage::courseShown() const
{
    return !form_->lkpMK->shownText().isEmpty();
}

bool ClassPage::startPeriodShown() const
{
    return !form_->lkpJam1->shownText().isEmpty();
}

bool ClassPage::classPageActive() const
{
    return classPageShown_ ? classPageShown_() : isVisible();
}

void ClassPage::redrawRoomTimetable(const QString &room)
{
    if (fillRoomGrid) fillRoomGrid(room);
}

void ClassPage::redrawEndPeriod()
{
    form_->lkpJam2->showKey(dm_.qryKelas.text(QStringLiteral("JAM2")));
}

void ClassPage::focusField(const QString &field, bool selectText)
{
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
    if (auto *edit = qobject_cast<QLineEdit *>(control); edit && selectText) edit->selectAll();
}

} // namespace kidora
