/*
 * Page for placing students in a class: a class list above, shown two ways, and below it the
 * class's participants and the students without a class, with move buttons between them.
 * StudentPlacement owns the data sets and does every move. The page only wires the buttons to its
 * calls and re-enables them on listsChanged. Both class views share one DataSetModel over
 * placement_->classes(). reload loads the classes, and setActivePage hands a visibility callback
 * to StudentPlacement.
 */
#include "ui/pages/PlacementPage.h"

#include "db/DataSetModel.h"
#include "schedule/DataModule.h"
#include "schedule/StudentPlacement.h"
#include "ui/grid/BandedTableView.h"
#include "ui/grid/GroupedTableView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace kidora {

namespace {
// Captions for both class views. The name columns PSTNAMA, MKNAMA and DSNNAMA* are captioned only
// in the banded view, because of the filter in buildClassViews.
const QList<QPair<const char *, const char *>> kClassCaptions = {
    { "KODEKLS", "Kode" },
    { "NAMAKELAS", "Kelas" },
    { "KODEMK", "Mata Kuliah" },
    { "KODEDSN", "Dosen" },
    { "KODERUANG", "Ruang" },
    { "KODEHR", "Hari" },
    { "JAM1", "Jam 1" },
    { "JAM2", "Jam 2" },
    { "KODEPST", "Program Studi" },
    { "JENJANG", "Jenjang" },
    { "PESERTA", "Peserta/Maks." },
    { "PSTNAMA", "Program Studi" },
    { "MKNAMA", "Mata Kuliah" },
    { "DSNNAMA", "Dosen 1" },
    { "DSNNAMA2", "Dosen 2" },
    { "DSNNAMA3", "Dosen 3" },
    { "DSNNAMA4", "Dosen 4" },
};
} // namespace

PlacementPage::PlacementPage(TdmData &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , placement_(std::make_unique<StudentPlacement>(dm))
{
    setObjectName(QStringLiteral("PlacementPage"));
    auto *students = new QWidget(this);
    auto *row = new QHBoxLayout(students);
    row->setContentsMargins(0, 0, 0, 0);
    // Each student grid gets its own model parented to the page. The grid's data set is taken back
    // from that model.
    participants_ = buildStudentGrid(
        QStringLiteral("Nama (Peserta)"), new DataSetModel(&placement_->participants(), this));
    participants_->setObjectName(QStringLiteral("grdPeserta"));
    participants_->setAccessibleName(QStringLiteral("Peserta kelas"));
    free_ = buildStudentGrid(QStringLiteral("Nama (Belum ada Kelas)"),
        new DataSetModel(&placement_->freeStudents(), this));
    free_->setObjectName(QStringLiteral("grdBelumAdaKelas"));
    free_->setAccessibleName(QStringLiteral("Mahasiswa belum ada kelas"));
    row->addWidget(participants_, 1);
    // buildMoveColumn creates the button members that the connects below use, so it must run
    // before them.
    row->addWidget(buildMoveColumn());
    row->addWidget(free_, 1);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(buildClassViews());
    split->addWidget(students);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    connect(placement_.get(), &StudentPlacement::listsChanged, this, &PlacementPage::updateButtons);
    connect(assignOne_, &QPushButton::clicked, this, [this] { placement_->assignSelected(); });
    connect(assignAll_, &QPushButton::clicked, this, [this] { placement_->assignAll(); });
    connect(releaseOne_, &QPushButton::clicked, this, [this] { placement_->releaseSelected(); });
    connect(releaseAll_, &QPushButton::clicked, this, [this] { placement_->releaseAll(); });
    connect(preview_, &QPushButton::clicked, this, &PlacementPage::previewAttendance);
    // Sets the first button state before any listsChanged arrives.
    updateButtons();
}

// Defined here, where StudentPlacement's header is included, so the unique_ptr can delete it.
PlacementPage::~PlacementPage() = default;

QWidget *PlacementPage::buildClassViews()
{
    QueryDataSet &classes = placement_->classes();
    // Both views share this model, so they always show the same rows of classes.
    auto *model = new DataSetModel(&classes, this);
    classTable_ = new GroupedTableView(this);
    classTable_->setObjectName(QStringLiteral("grdKelasView1"));
    classTable_->setModel(model);
    classTable_->setDataSet(&classes);
    classTable_->setVisibleColumns({ "KODEKLS", "NAMAKELAS", "KODEMK", "KODEDSN", "KODERUANG",
        "KODEHR", "JAM1", "JAM2", "KODEPST", "JENJANG", "PESERTA" });
    classTable_->setColumnWidth(QStringLiteral("KODEKLS"), 116);
    classBands_ = new BandedTableView(this);
    classBands_->setObjectName(QStringLiteral("grdKelasView2"));
    classBands_->setModel(model);
    classBands_->setDataSet(&classes);
    for (const auto &c : kClassCaptions) {
        classBands_->setColumnCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        // The 7-character compare matches DSNNAMA and DSNNAMA2 to DSNNAMA4, so none of the
        // lecturer names get a caption in the plain table.
        if (qstrcmp(c.first, "PSTNAMA") != 0 && qstrncmp(c.first, "DSNNAMA", 7) != 0
            && qstrcmp(c.first, "MKNAMA") != 0)
            classTable_->setColumnCaption(
                QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    }
    // Set after the loop so it overrides "Jenjang" in the banded view only.
    classBands_->setColumnCaption(QStringLiteral("JENJANG"), QStringLiteral("Jen"));
    // Two lines per class in three bands.
    classBands_->addBandLines(QStringLiteral("Kelas"),
        { { { "NAMAKELAS", 2 }, { "PSTNAMA", 4 }, { "JENJANG", 1 } },
            { { "MKNAMA", 5 }, { "PESERTA", 2 } } },
        520);
    classBands_->addBandLines(QStringLiteral("Dosen"),
        { { { "DSNNAMA", 1 } }, { { "DSNNAMA2", 1 }, { "DSNNAMA3", 1 }, { "DSNNAMA4", 1 } } }, 480);
    classBands_->addBandLines(QStringLiteral("Hari/Jam/Ruang"),
        { { { "KODEHR", 1 }, { "KODERUANG", 2 } }, { { "JAM1", 1 }, { "JAM2", 1 } } }, 200);
    // BandedTableView goes into a list of GroupedTableView pointers, so it derives from
    // GroupedTableView.
    for (GroupedTableView *grid :
        std::initializer_list<GroupedTableView *> { classTable_, classBands_ })
        grid->setAccessibleName(QStringLiteral("Daftar kelas"));

    tabs_ = new QTabBar(this);
    tabs_->setExpanding(false);
    tabs_->addTab(QStringLiteral("View 1"));
    tabs_->addTab(QStringLiteral("View 2"));
    tabs_->setAccessibleName(QStringLiteral("Tampilan daftar kelas"));
    views_ = new QStackedWidget(this);
    views_->addWidget(classTable_);
    views_->addWidget(classBands_);
    // Tabs and stack pages are added in the same order, so tab 0 shows the table and tab 1 the
    // bands.
    connect(tabs_, &QTabBar::currentChanged, views_, &QStackedWidget::setCurrentIndex);
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabs_);
    column->addWidget(views_, 1);
    return box;
}

GroupedTableView *PlacementPage::buildStudentGrid(const QString &nameCaption, DataSetModel *model)
{
    auto *grid = new GroupedTableView(this);
    grid->setModel(model);
    grid->setDataSet(model->dataSet());
    // Both student grids show the same three columns. Only the name caption differs.
    grid->setVisibleColumns({ "NO", "NIM", "NAMAMHS" });
    grid->setColumnCaption(QStringLiteral("NO"), QStringLiteral("No"));
    grid->setColumnCaption(QStringLiteral("NIM"), QStringLiteral("NIM"));
    grid->setColumnCaption(QStringLiteral("NAMAMHS"), nameCaption);
    grid->setColumnWidth(QStringLiteral("NO"), 44);
    grid->setColumnWidth(QStringLiteral("NIM"), 90);
    return grid;
}

QPushButton *PlacementPage::moveButton(
    const QString &text, const QString &name, const QString &colour)
{
    auto *button = new QPushButton(text, this);
    button->setAccessibleName(name);
    button->setToolTip(name);
    // The colour applies only while enabled. A disabled button takes the palette's mid colour, so
    // a greyed move button loses its green or red.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; }"
                                         "QPushButton:disabled { color: palette(mid); }")
                              .arg(colour));
    button->setFixedWidth(64);
    return button;
}

QWidget *PlacementPage::buildMoveColumn()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    // Green marks the buttons that add to the class and red those that remove from it.
    const QString green = QStringLiteral("#1b7f2a"), red = QStringLiteral("#c62828");
    assignOne_ = moveButton(
        QStringLiteral("<"), QStringLiteral("Masukkan mahasiswa terpilih ke kelas"), green);
    assignAll_ = moveButton(
        QStringLiteral("<<"), QStringLiteral("Masukkan semua mahasiswa ke kelas"), green);
    releaseOne_ = moveButton(
        QStringLiteral(">"), QStringLiteral("Keluarkan mahasiswa terpilih dari kelas"), red);
    releaseAll_ = moveButton(
        QStringLiteral(">>"), QStringLiteral("Keluarkan semua mahasiswa dari kelas"), red);
    auto *split = new QLabel(QStringLiteral("Pisah"), box);
    // Each label is followed in the column by the pair of buttons it heads. The buddy points at
    // the first of the pair.
    split->setBuddy(assignOne_);
    auto *merge = new QLabel(QStringLiteral("Gabung"), box);
    merge->setBuddy(releaseOne_);
    column->addStretch(1);
    // Column order: "Pisah", the two add buttons, "Gabung", the two remove buttons.
    for (QWidget *w : std::initializer_list<QWidget *> {
             split, assignOne_, assignAll_, merge, releaseOne_, releaseAll_ })
        column->addWidget(w, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    preview_ = new QPushButton(QStringLiteral("Preview"), box);
    column->addWidget(preview_);
    auto *group = new QGroupBox(QStringLiteral("Daftar Hadir"), box);
    auto *groupColumn = new QVBoxLayout(group);
    print_ = new QCheckBox(QStringLiteral("Cetak"), group);
    provisional_ = new QRadioButton(QStringLiteral("Sementara"), group);
    final_ = new QRadioButton(QStringLiteral("Tetap"), group);
    // The two radio buttons share the group box, so they are exclusive, and "Sementara" is the
    // default.
    provisional_->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *> { print_, provisional_, final_ })
        groupColumn->addWidget(w);
    column->addWidget(group);
    column->addStretch(1);
    return box;
}

void PlacementPage::setActivePage(std::function<bool()> shown)
{
    // Forwarded to StudentPlacement, which keeps the callback.
    placement_->setPageActive(std::move(shown));
}

void PlacementPage::reload()
{
    placement_->loadClasses();
    // Called directly rather than relying on a listsChanged signal after loading.
    updateButtons();
}

void PlacementPage::updateButtons()
{
    const bool may = placement_->mayMove();
    const auto hasRows = [](QueryDataSet &ds) { return ds.isOpen() && !ds.isEmpty(); };
    // Adding needs both permission from mayMove and at least one free student. Removing needs
    // permission and at least one participant.
    assignOne_->setEnabled(may && hasRows(placement_->freeStudents()));
    assignAll_->setEnabled(may && hasRows(placement_->freeStudents()));
    releaseOne_->setEnabled(may && hasRows(placement_->participants()));
    releaseAll_->setEnabled(may && hasRows(placement_->participants()));
    // Preview does not depend on mayMove. Only previewEnabled decides it.
    preview_->setEnabled(placement_->previewEnabled());
}

} // namespace kidora
