/*
 * Builds the class list's model chain and views, and the five class-row actions. Rows of qryKelas
 * pass through DataSetModel, then LookupDisplayModel, which shows course and room names for their
 * codes, then ClashMarkModel, which marks stored clashes. Both tables read that last model, while
 * the cards read the lookup model and so carry no clash marks. The clash-only filter acts on the
 * two tables and the navigator on the grouped table only, and the actions are made in the order
 * updateActions indexes them.
 */
#include "ui/pages/ClassPage.h"

#include "db/DataSetModel.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "ui/LookupDisplayModel.h"
#include "ui/grid/BandedTableView.h"
#include "ui/grid/CardView.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/MultiViewPanel.h"
#include "ui/grid/RecordNavigator.h"
#include "ui/pages/ClashMarkModel.h"
#include "ui/pages/ClashOnlyFilter.h"
#include "ui/roomgrid/ClassRoomGrid.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QAction>
#include <QPushButton>

// The class page's three views of the term's classes (a grouped table, a
// banded table with two lines a class, cards) and its class-row actions.

namespace kidora {

namespace {
// Field-to-caption pairs shared by both tables and the cards.
const QList<QPair<const char *, const char *>> kCaptions = { { "THNKUR", "Kurikulum" },
    { "KODEPST", "Program Studi" }, { "KODEPSTK", "Konsentrasi" }, { "NAMAKELAS", "Kelas" },
    { "KODEMK", "Mata Kuliah" }, { "KODEDSN", "Dosen" }, { "KODEDSN2", "Dosen 2" },
    { "KODERUANG", "Ruang" }, { "KODEHR", "Hari" }, { "JAM1", "Jam 1" }, { "JAM2", "Jam 2" },
    { "TAHUNMSK", "Angkt." }, { "JMLPES", "Jml. Peserta" } };

void applyCaptions(GroupedTableView *grid)
{
    for (const auto &c : kCaptions)
        grid->setColumnCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
}

CardView *classCards(LookupDisplayModel *display, QueryDataSet *ds, QWidget *parent)
{
    auto *cards = new CardView(parent);
    cards->setModel(display);
    cards->setDataSet(ds);
    // Each inner list is one card line; the last puts day, start and end period side by side.
    cards->setCardLines(
        { { "THNKUR" }, { "NAMAKELAS", "JMLPES" }, { "TAHUNMSK" }, { "KODEPST" }, { "KODEMK" },
            { "KODEDSN" }, { "KODEDSN2" }, { "KODERUANG" }, { "KODEHR", "JAM1", "JAM2" } });
    // The room on a line of its own, on a card wide enough for its code and name.
    cards->setCardWidth(380);
    for (const auto &c : kCaptions)
        cards->setFieldCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    // Set after the shared captions, so these four replace them on cards only; JAM1 and JAM2 read
    // as "Jam" and "-" on their shared line.
    cards->setFieldCaption(QStringLiteral("TAHUNMSK"), QStringLiteral("Angkatan"));
    cards->setFieldCaption(QStringLiteral("JMLPES"), QStringLiteral("Jml. Pes"));
    cards->setFieldCaption(QStringLiteral("JAM1"), QStringLiteral("Jam"));
    cards->setFieldCaption(QStringLiteral("JAM2"), QStringLiteral("-"));
    return cards;
}
} // namespace

void ClassPage::buildViews()
{
    QueryDataSet &ds = dm_.qryKelas;
    model_ = new DataSetModel(&ds, this);
    auto *display = new LookupDisplayModel(this);
    display->setSourceModel(model_);
    display->addLookup(QStringLiteral("KODEMK"), &dm_.qryMKAll, QStringLiteral("COURSECODE"),
        QStringLiteral("NAMASKS"));
    display->addLookup(QStringLiteral("KODERUANG"), &lookup_.qryRuangAll,
        QStringLiteral("KODERUANG"), QStringLiteral("NAMARUANG2"));
    // Stored clashes are marked at the start of a row (the first column shown).
    clashMarks_ = new ClashMarkModel(this);
    clashMarks_->setSourceModel(display);
    // KODEPSTK is the first visible column below, so the mark lands at the start of the row.
    clashMarks_->setMarkedField(QStringLiteral("KODEPSTK"));

    table_ = new GroupedTableView(this);
    table_->setModel(clashMarks_);
    table_->setDataSet(&ds);
    applyCaptions(table_);
    table_->setVisibleColumns({ "KODEPSTK", "NAMAKELAS", "KODEMK", "KODEDSN", "KODERUANG", "KODEHR",
        "JAM1", "JAM2", "TAHUNMSK" });
    // Grouped by curriculum, then by programme within it, with rows sorted by class name.
    table_->setGroupFields({ "THNKUR", "KODEPST" });
    table_->setExpandGroupsOnBuild(true);
    table_->sortByField(QStringLiteral("NAMAKELAS"));
    table_->setEditingAllowed(false); // this view never edits in the grid
    // Every column within the list's width: none past the right edge. The
    // course and room names come from lists read later: measured again then.
    table_->setColumnsFitWidth(true);
    // Refilling the course or room list changes the shown names, so that column is measured again.
    connect(&dm_.qryMKAll, &QueryDataSet::resetDone, table_,
        [this] { table_->remeasureColumn(QStringLiteral("KODEMK")); });
    connect(&lookup_.qryRuangAll, &QueryDataSet::resetDone, table_,
        [this] { table_->remeasureColumn(QStringLiteral("KODERUANG")); });

    banded_ = new BandedTableView(this);
    banded_->setModel(clashMarks_);
    banded_->setDataSet(&ds);
    applyCaptions(banded_);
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

    // The filter acts on both tables, not on the cards.
    chkClashOnly_ = new ClashOnlyFilter(clashMarks_, { table_, banded_ }, this);

    CardView *cards = classCards(display, &ds, this);
    views_ = new MultiViewPanel(QStringLiteral("Tampilan kelas"), this);
    views_->addGroupedView(table_);
    views_->addGroupedView(banded_);
    views_->addView(cards);
    navigator_ = new RecordNavigator(this);
    // The navigator steps through the grouped table only.
    navigator_->setGrid(table_);
}

void ClassPage::setClashMarks(ClassClashMarks *marks)
{
    // One set of marks feeds both the list and the room grid; roomGrid_ must already exist, as it
    // does once the constructor has run.
    clashMarks_->setMarks(marks);
    roomGrid_->grid()->setClashMarks(marks);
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
        { "Batal", "Esc",
            [this] {
                // Batal goes through the rules rather than straight to the data set, and does
                // nothing before setRules.
                if (lifeCycle_) lifeCycle_->cancelEdit();
            } },
    };
    for (const auto &a : actions) {
        auto *action = new QAction(QString::fromLatin1(a.caption), this);
        // Names such as actKelasSimpan.
        action->setObjectName(QStringLiteral("actKelas") + QString::fromLatin1(a.caption));
        action->setShortcut(QKeySequence(QString::fromLatin1(a.shortcut)));
        // Shortcuts fire only while focus is inside this page.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const auto run = a.run;
        connect(action, &QAction::triggered, this, run);
        addAction(action);
        auto *button = new QPushButton(action->text(), this);
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(action->text(), action->shortcut().toString()));
        // The button triggers the action, so button and shortcut run the same handler; the tooltip
        // reads like "Simpan (Ctrl+S)".
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // Actions and buttons are appended in step, so index i names the same command in both
        // lists.
        rowActions_ << action;
        rowButtons_ << button;
    }
}

} // namespace kidora
