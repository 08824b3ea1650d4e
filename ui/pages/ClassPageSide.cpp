#include "ui/pages/ClassPage.h"

#include "schedule/DataModule.h"
#include "ui/pages/ConflictPanel.h"
#include "ui/pages/HistoryPanel.h"
#include "ui/roomgrid/ClassRoomGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

// The class page's side pages: the room's week ("Ruangan"), the shared
// programmes, the conflicts and free-slot finders ("Bentrok") and the
// change history ("Riwayat").

namespace kidora {

void ClassPage::buildSidePages()
{
    side_ = new QTabWidget(this);
    side_->addTab(buildRoomPage(), QStringLiteral("Ruangan"));
    buildSharePage();
    conflicts_ = new ConflictPanel(dm_, lookup_, side_);
    side_->addTab(conflicts_, QStringLiteral("Bentrok"));
    history_ = new HistoryPanel(dm_, lookup_, side_);
    side_->addTab(history_, QStringLiteral("Riwayat"));
    side_->setCurrentIndex(0);
}

QWidget *ClassPage::buildRoomPage()
{
    auto *roomPage = new QWidget(side_);
    auto *roomPanel = new QVBoxLayout(roomPage);
    roomPanel->setContentsMargins(4, 4, 4, 4);
    auto *roomCaption = new QLabel(QStringLiteral("Ruangan"), roomPage);
    auto *roomCode = new QLabel(roomPage);
    roomCode->setObjectName(QStringLiteral("lblKodeRuang"));
    auto *roomHead = new QHBoxLayout;
    roomHead->addWidget(roomCaption);
    roomHead->addWidget(roomCode, 1);
    roomPanel->addLayout(roomHead);
    auto *cellLabel = new QLabel(roomPage);
    cellLabel->setObjectName(QStringLiteral("lblCellDetail"));
    cellLabel->setWordWrap(true);
    roomGrid_ = new ClassRoomGrid(dm_, roomPage, cellLabel);
    // The code above the grid names the room the grid shows, whatever drew it
    // (a row change, a room chosen while inserting, the redraw after a store).
    connect(roomGrid_, &ClassRoomGrid::roomShown, roomCode, &QLabel::setText);
    roomCode->setAccessibleDescription(QStringLiteral("Kode ruang"));
    roomPanel->addWidget(roomGrid_, 1);
    return roomPage;
}

// The finders from anywhere on the page: the side page comes to the front.
void ClassPage::addFinders()
{
    const auto finder = [this](const QString &shortcut, void (ConflictPanel::*find)()) {
        auto *action = new QAction(this);
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, find] {
            side_->setCurrentWidget(conflicts_);
            (conflicts_->*find)();
        });
        addAction(action);
    };
    finder(QStringLiteral("Ctrl+Shift+R"), &ConflictPanel::showFreeRooms);
    finder(QStringLiteral("Ctrl+Shift+W"), &ConflictPanel::showFreeSlots);
}

} // namespace kidora
