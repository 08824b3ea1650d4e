/*
 * Builds the read-only reference pages as GridPages over the data module's queries and exposes
 * them through public pointers. Each page gets its columns with captions and its group fields.
 * Group fields that are not listed columns get their captions set on the grid afterwards. The room
 * grid sits in a splitter beside a RoomsPage, and a double click on a room scrolls the timetables
 * to it. Days and periods share one widget side by side.
 */
#include "ui/pages/MasterPages.h"

#include "schedule/DataModule.h"
#include "ui/LookupDisplayModel.h"
#include "ui/grid/GroupTreeView.h"
#include "ui/grid/GroupedTableView.h"
#include "ui/grid/RecordNavigator.h"
#include "ui/pages/GridPage.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>

namespace kidora {

MasterPages::MasterPages(TdmData &dm, QWidget *parent)
{
    programmes = new GridPage(&dm.qryPst,
        { { "KODEPST", "Kode" }, { "NAMAPST", "Nama" }, { "KETERANGAN", "Keterangan" } },
        { "JENJANG" }, parent);
    // JENJANG is a group field but not a listed column, so its caption is set separately.
    programmes->grid()->setColumnCaption(QStringLiteral("JENJANG"), QStringLiteral("Jenjang"));

    courses = new GridPage(&dm.qryMK,
        { { "COURSECODE", "Kode" }, { "COURSENAME", "Nama" }, { "CREDITHOURS", "SKS" },
            { "SKSTM", "Tatap Muka" }, { "SKSPR", "Praktikum" } },
        { "THNKUR" }, parent);
    courses->grid()->setColumnCaption(QStringLiteral("THNKUR"), QStringLiteral("Kurikulum"));

    curriculum = new GridPage(&dm.qryKur,
        { { "JENJANG", "Jenjang" }, { "MKNAMA", "Mata Kuliah" }, { "SEMESTER", "Smt" } },
        { "THNKUR", "PSTNAMA", "KELOMPOK" }, parent);
    curriculum->grid()->setColumnCaption(QStringLiteral("THNKUR"), QStringLiteral("Kurikulum"));
    curriculum->grid()->setColumnCaption(
        QStringLiteral("PSTNAMA"), QStringLiteral("Program Studi"));
    curriculum->grid()->setColumnCaption(QStringLiteral("KELOMPOK"), QStringLiteral("Kelompok"));
    // Word wrap is switched on only for the curriculum grid.
    curriculum->grid()->setWordWrap(true);

    lecturers = new GridPage(&dm.qryDsn,
        { { "TEACHERNUMBER", "Kode" }, { "TEACHERNAME", "Nama" }, { "NAMAFAK3", "Fakultas" },
            { "KIDOLBH1", "> 1" }, { "KIDOLBH1KET", "> 1 Ket." } },
        {}, parent);
    lecturers->display()->addTickColumn(QStringLiteral("KIDOLBH1"));

    // Created without a parent. addWidget on the splitter below reparents it.
    rooms = new GridPage(&dm.qryRuang,
        { { "KODERUANG", "Kode" }, { "NAMARUANG", "Nama" }, { "LANTAI", "Lantai" },
            { "KAPASITAS", "Kapasitas" }, { "KODEJUR", "Jurusan" }, { "KODEASET", "Kode Asset" },
            { "SEMUAFAK", "Share" }, { "AKTIF", "A" } },
        { "NAMAFAK3", "KODELOKASI" }, nullptr);
    rooms->grid()->setColumnCaption(QStringLiteral("NAMAFAK3"), QStringLiteral("Fakultas"));
    rooms->grid()->setColumnCaption(QStringLiteral("KODELOKASI"), QStringLiteral("Lokasi"));
    // Only the rooms grid opens its groups expanded when it is built.
    rooms->grid()->setExpandGroupsOnBuild(true);
    rooms->display()->addTickColumn(QStringLiteral("SEMUAFAK"));
    rooms->display()->addTickColumn(QStringLiteral("AKTIF"));
    rooms->navigator()->setPageStepsVisible(false);
    roomsPage = new QWidget(parent);
    auto *roomsLayout = new QHBoxLayout(roomsPage);
    roomsLayout->setContentsMargins(0, 0, 0, 0);
    auto *roomsSplit = new QSplitter(Qt::Horizontal, roomsPage);
    roomsSplit->setObjectName(QStringLiteral("roomsSplit"));
    roomsSplit->addWidget(rooms);
    roomTimetables = new RoomsPage(dm, roomsSplit);
    // The room grid on the left already lists the rooms, so the timetables hide their own list.
    roomTimetables->setRoomListVisible(false);
    roomTimetables->setAccessibleName(QStringLiteral("Kidora Ruangan"));
    roomsSplit->addWidget(roomTimetables);
    roomsSplit->setStretchFactor(0, 2);
    roomsSplit->setStretchFactor(1, 3);
    roomsLayout->addWidget(roomsSplit);
    // A double click on a room shows its week among the room timetables.
    // The widgets, not this object, are captured: they live as long as the connection.
    GroupedTableView *roomGrid = rooms->grid();
    RoomsPage *timetables = roomTimetables;
    // Using timetables as the context object drops the connection once it is destroyed. dm is
    // captured by reference, so it must outlive the connection.
    QObject::connect(roomGrid->treeView(), &QAbstractItemView::doubleClicked, timetables,
        [roomGrid, timetables, &dm] {
            // Nothing happens when no source row is current.
            const int row = roomGrid->currentSourceRow();
            // The faculty and room codes are read from the same source row of qryRuang.
            if (row >= 0)
                timetables->scrollToRoom(
                    dm.qryRuang.valueAt(row, QStringLiteral("KODEFAK")).toString(),
                    dm.qryRuang.valueAt(row, QStringLiteral("KODERUANG")).toString());
        });

    daysAndPeriods = new QWidget(parent);
    // Days and periods are parented to daysAndPeriods, which lays them out at equal stretch.
    days = new GridPage(
        &dm.qryHariNama, { { "KODEHR", "Kode" }, { "NAMAHR", "Hari" } }, {}, daysAndPeriods);
    periods = new GridPage(&dm.qryHariJamTDet,
        { { "JAMKE", "Jam Ke" }, { "JAM1", "Dari" }, { "JAM2", "Sampai" } }, {}, daysAndPeriods);
    auto *dayLayout = new QHBoxLayout(daysAndPeriods);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayLayout->addWidget(days, 1);
    dayLayout->addWidget(periods, 1);
}

} // namespace kidora
