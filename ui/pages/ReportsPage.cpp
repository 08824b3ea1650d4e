/*
 * Shows the report query's class list in five views over one shared DataSetModel inside a tabbed
 * MultiViewPanel, and exports the visible view as an Excel sheet. The constructor builds each
 * view, adds them to the panel in a fixed order that activeSheet's switch depends on (1 banded, 2
 * cards, 3 chart, 4 pivot, anything else the plain table), and puts the export button in the tab
 * row. Export writes the active view's sheet to the export file, then passes the file's URL to
 * openDocument_, which by default calls openWrittenFile with the database's prompter.
 */
#include "ui/pages/ReportsPage.h"

#include "core/Paths.h"
#include "core/Prompter.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "export/XlsWriter.h"
#include "schedule/DataModule.h"
#include "ui/MessageBoxPrompter.h"
#include "ui/grid/BandedTableView.h"
#include "ui/grid/CardView.h"
#include "ui/grid/ChartView.h"
#include "ui/grid/GridSheets.h"
#include "ui/grid/MultiViewPanel.h"
#include "ui/grid/PivotGrid.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QVBoxLayout>

namespace kidora {

namespace {
// Captions shared by both grids and the cards; a view can still override single entries
// afterwards, as the banded view does for DSNNAMA and the cards do for the hours.
const QList<QPair<const char *, const char *>> kCaptions = {
    { "PSTNAMA", "Program Studi" },
    { "NAMAKELAS", "Kelas" },
    { "TAHUNMSK", "Angkt." },
    { "NAMAHR", "Hari" },
    { "JAMKE1", "Jam 1" },
    { "JAMKE2", "Jam 2" },
    { "NAMARUANG", "Ruang" },
    { "MKNAMA", "Mata Kuliah" },
    { "DSNNAMA", "Dosen" },
    { "KET", "Keterangan" },
    { "JENJANG", "Jen" },
    { "JMLPES", "Jml. Peserta" },
    { "DSNNAMA2", "Dosen 2" },
    { "DSNNAMA3", "Dosen 3" },
    { "DSNNAMA4", "Dosen 4" },
    { "KODERUANG", "Ruang" },
    { "KODEHR", "Hari" },
};

void applyCaptions(GroupedTableView *grid)
{
    for (const auto &c : kCaptions)
        grid->setColumnCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
}
} // namespace

ReportsPage::ReportsPage(TdmData &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , model_(new DataSetModel(&dm.qryRptKelasF, this))
    , openDocument_([this](const QUrl &url) {
        openWrittenFile(url.toLocalFile(), *dm_.database().prompter());
    })
{
    buildTables();
    buildCards();
    buildChart();
    buildPivot();
    // The panel after its views, so that the keyboard reaches the views first.
    views_ = new MultiViewPanel(QStringLiteral("Tampilan laporan"), this);
    // This order fixes the tab indexes 0 to 4 that activeSheet switches on, so reordering the
    // views means changing that switch as well.
    views_->addGroupedView(table_);
    views_->addGroupedView(banded_);
    views_->addView(cards_);
    views_->addView(chart_);
    views_->addView(pivot_);

    export_ = new QPushButton(QStringLiteral("Eksport ke Excel"), this);
    export_->setToolTip(
        QStringLiteral("Tampilan aktif ke file kidora.xls, dibuka di program spreadsheet"));
    connect(export_, &QPushButton::clicked, this, &ReportsPage::exportToExcel);
    views_->addToTabRow(export_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(views_, 1);
}

void ReportsPage::buildTables()
{
    table_ = new GroupedTableView(this);
    table_->setModel(model_);
    table_->setDataSet(&dm_.qryRptKelasF);
    applyCaptions(table_);
    table_->setVisibleColumns({ "NAMAKELAS", "TAHUNMSK", "NAMAHR", "JAMKE1", "JAMKE2", "NAMARUANG",
        "MKNAMA", "DSNNAMA" });
    // Rows are grouped by programme, which is why PSTNAMA is left out of the visible columns.
    table_->setGroupFields({ "PSTNAMA" });
    table_->setExpandGroupsOnBuild(true);
    // Columns as wide as their texts within the page's width, the last stretching.
    table_->setColumnsFitWidth(true);

    banded_ = new BandedTableView(this);
    banded_->setModel(model_);
    banded_->setDataSet(&dm_.qryRptKelasF);
    applyCaptions(banded_);
    banded_->addBand(
        QStringLiteral("Kelas"), { "NAMAKELAS", "MKNAMA", "JENJANG", "TAHUNMSK", "KET" });
    banded_->addBand(QStringLiteral("Dosen"), { "DSNNAMA", "DSNNAMA2", "DSNNAMA3" });
    banded_->addBand(
        QStringLiteral("Hari/Jam/Ruang"), { "KODERUANG", "NAMAHR", "JAMKE1", "JAMKE2" });
    // Runs after applyCaptions, so here "Dosen 1" replaces the shared "Dosen".
    banded_->setColumnCaption(QStringLiteral("DSNNAMA"), QStringLiteral("Dosen 1"));
    banded_->setGroupFields({ "PSTNAMA" });
    banded_->setExpandGroupsOnBuild(true);
    banded_->setColumnsFitWidth(true);
    // Rows of the banded view are sorted by class name.
    banded_->sortByField(QStringLiteral("NAMAKELAS"));
}

void ReportsPage::buildCards()
{
    cards_ = new CardView(this);
    cards_->setModel(model_);
    cards_->setCardLines({ { "NAMAKELAS", "TAHUNMSK" }, { "KET" }, { "PSTNAMA", "JENJANG" },
        { "MKNAMA" }, { "DSNNAMA" }, { "DSNNAMA2" }, { "DSNNAMA3" }, { "NAMARUANG", "NAMAHR" },
        { "JAMKE1", "JAMKE2" } });
    for (const auto &c : kCaptions)
        cards_->setFieldCaption(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    // These come after the loop on purpose: the later call wins, so the cards show "Jam" and "-"
    // for the two hour fields.
    cards_->setFieldCaption(QStringLiteral("JAMKE1"), QStringLiteral("Jam"));
    cards_->setFieldCaption(QStringLiteral("JAMKE2"), QStringLiteral("-"));
}

void ReportsPage::buildChart()
{
    chart_ = new ChartView(this);
    chart_->setModel(model_);
    chart_->setCategoryField(QStringLiteral("DSNNAMA"), QStringLiteral("Dosen"));
    chart_->setCategoryOrder(Qt::DescendingOrder);
    // Two bars per lecturer: the sum of credit hours and the count of course codes.
    chart_->addSeries(
        QStringLiteral("SKS"), QStringLiteral("CREDITHOURS"), ChartView::Aggregate::Sum);
    chart_->addSeries(QStringLiteral("MK"), QStringLiteral("KODEMK"), ChartView::Aggregate::Count);
    chart_->setHorizontal(true);
}

void ReportsPage::buildPivot()
{
    pivot_ = new PivotGrid(this);
    pivot_->setModel(model_);
    const QList<QPair<const char *, const char *>> pivotFields
        = { { "DSNNAMA", "Dosen" }, { "THNAJAR", "Tahun" }, { "SMTAJAR", "Smt" },
              { "JENJANG", "Jenjang" }, { "COURSENAME", "Nama MK" }, { "NAMAKELAS", "Kelas" },
              { "NAMARUANG", "Ruang" }, { "NAMAHR", "Hari" }, { "JAM1", "Jam Ke 1" },
              { "JAMKE1", "Jam 1" }, { "JAM2", "Jam Ke 2" }, { "JAMKE2", "Jam 2" },
              { "JMLPES", "JMLPES" }, { "PSTNAMA", "Program Studi" }, { "MKNAMA", "Mata Kuliah" },
              { "DSNNAMA2", "Dosen 2" }, { "DSNNAMA3", "Dosen 3" }, { "DSNNAMA4", "Dosen 4" } };
    for (const auto &f : pivotFields)
        pivot_->addField(QString::fromLatin1(f.first), QString::fromLatin1(f.second));
    // The two aggregated fields, added apart from the plain list, are the pivot's data fields
    // below, with rows grouped by lecturer.
    pivot_->addField(
        QStringLiteral("KODEMK"), QStringLiteral("Kode MK"), PivotGrid::Aggregate::Count);
    pivot_->addField(
        QStringLiteral("CREDITHOURS"), QStringLiteral("SKS"), PivotGrid::Aggregate::Sum, 0);
    pivot_->setRowFields({ QStringLiteral("DSNNAMA") });
    pivot_->setDataFields(QStringList { QStringLiteral("KODEMK"), QStringLiteral("CREDITHOURS") });
}

void ReportsPage::expandAll()
{
    views_->expandAll();
}

int ReportsPage::activeView() const
{
    return views_->currentIndex();
}

void ReportsPage::setActiveView(int index)
{
    views_->setCurrentIndex(index);
}

QString ReportsPage::exportFile() const
{
    // The file name is appended to programDir() with no separator added in between.
    return exportFile_.isEmpty() ? programDir() + QStringLiteral("kidora.xls") : exportFile_;
}

XlsSheet ReportsPage::activeSheet() const
{
    // The sheet is named after the active tab's text.
    const QString name = views_->tabText(activeView());
    switch (activeView()) {
    case 1:
        return sheetFromGrid(*banded_, name);
    case 2:
        return sheetFromCards(*cards_, name);
    case 3:
        return sheetFromChart(*chart_, name);
    case 4:
        return sheetFromPivot(*pivot_, name);
    default:
        return sheetFromGrid(*table_, name);
    }
}

bool ReportsPage::exportToExcel()
{
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = XlsWriter::writeFile(activeSheet(), exportFile(), &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        // With no prompter the failure is reported only through the false return.
        if (Prompter *prompter = dm_.database().prompter()) prompter->error(error);
        return false;
    }
    // With no program to open it, the user is told where the file is.
    openDocument_(QUrl::fromLocalFile(exportFile()));
    return true;
}

} // namespace kidora
