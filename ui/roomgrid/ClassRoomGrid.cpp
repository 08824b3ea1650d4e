/*
 * Builds the class page's room timetable: a RoomTimetableGrid with a detail label stacked below
 * it, filled through the roomtimetable loaders from the data module. buildHeader must run before
 * showRoom, because showRoom hands the grid's stored header to the loader. With following switched
 * on, each change of qryKelas's current row refills the grid with that row's room and blanks the
 * label. Every fill emits roomShown, whether or not the load succeeded.
 */
#include "ui/roomgrid/ClassRoomGrid.h"

#include "schedule/DataModule.h"
#include "schedule/RoomTimetable.h"
#include "ui/roomgrid/RoomGridLook.h"
#include "ui/roomgrid/RoomTimetableGrid.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kidora {

namespace rt = roomtimetable;

ClassRoomGrid::ClassRoomGrid(TdmData &dm, QWidget *parent, QLabel *detailLabel)
    : QWidget(parent)
    , dm_(dm)
    , grid_(new RoomTimetableGrid(this))
    , detail_(detailLabel ? detailLabel : new QLabel(this))
{
    // A label passed in by the page is taken from its old parent into this widget, so the layout
    // below can hold it.
    detail_->setParent(this);
    grid_->setObjectName(QStringLiteral("grdRuang"));
    // As tall as its rows (at most), never stretched beyond them.
    grid_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    grid_->setMinimumWidth(roomgridlook::kMinWidth);
    grid_->setMaximumWidth(roomgridlook::kMaxWidth);
    detail_->setMaximumWidth(roomgridlook::kMaxWidth);
    // Only a label made here gets the default name; a page's own label keeps the name it already
    // has.
    if (!detailLabel) detail_->setObjectName(QStringLiteral("lblIsiSel"));
    detail_->setAccessibleDescription(QStringLiteral("Isi sel jadwal ruang"));
    grid_->setDetailLabel(detail_);
    grid_->setClassDataSet(&dm_.qryKelas);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(roomgridlook::kLabelGap);
    layout->addWidget(grid_);
    layout->addWidget(detail_);
    // The trailing stretch takes the spare height, so the grid and its label stay packed at the
    // top.
    layout->addStretch(1);
}

bool ClassRoomGrid::buildHeader()
{
    RoomHeader header;
    const bool ok = rt::loadHeader(dm_, &header);
    // The header is applied even when loading failed, so the grid always shows whatever the loader
    // left in it.
    grid_->setHeaderFrom(header);
    // No wider than its columns, within the 532 to 552 pixels of the page.
    const int width
        = qBound(roomgridlook::kMinWidth, grid_->contentSize().width(), roomgridlook::kMaxWidth);
    // For example, a content width of 500 gives 532, 600 gives 552, and 540 stays 540.
    grid_->setMaximumWidth(width);
    detail_->setMaximumWidth(width);
    return ok;
}

bool ClassRoomGrid::showRoom(const QString &kodeRuang)
{
    RoomWeek week;
    const bool ok = rt::loadRoom(dm_, grid_->roomHeader(), kodeRuang, &week);
    if (!ok) {
        // A blank week that keeps only the code replaces any partly read data, so the grid shows
        // just the period times and roomShown still reports the room that was asked for.
        week = RoomWeek();
        week.kodeRuang = kodeRuang;
    }
    grid_->fill(week);
    emit roomShown(kodeRuang);
    return ok;
}

bool ClassRoomGrid::showCurrentClassRoom()
{
    return showRoom(dm_.qryKelas.text(QStringLiteral("KODERUANG")));
}

void ClassRoomGrid::setFollowClassRow(bool follow)
{
    // Returning early keeps one connection at most and avoids disconnecting a slot that was never
    // connected.
    if (follow == follow_) return;
    follow_ = follow;
    if (follow)
        connect(&dm_.qryKelas, &QueryDataSet::currentRowChanged, this,
            &ClassRoomGrid::onClassRowChanged, Qt::UniqueConnection);
    else
        disconnect(&dm_.qryKelas, &QueryDataSet::currentRowChanged, this,
            &ClassRoomGrid::onClassRowChanged);
}

void ClassRoomGrid::onClassRowChanged()
{
    showCurrentClassRoom();
    // The label is blanked after the refill, so it does not keep showing a cell of the previous
    // room.
    grid_->resetDetail();
}

} // namespace kidora
