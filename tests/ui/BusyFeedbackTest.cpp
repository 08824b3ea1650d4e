#include "ui/BusyFeedback.h"
#include "ui/ribbon/StatusPanels.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace kidora;

TEST(BusyFeedback, WaitShowsABusyCursorAndTheStatusThenRestoresBoth)
{
    StatusPanels panels;
    panels.addPanel("info");
    panels.setPanelText("info", "Ruang 3 dari 570");
    BusyFeedback busy;
    busy.attach(&panels, "info");
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);

    busy.waitStarted("Database sedang dipakai komputer lain, menunggu...");
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(panels.panelText("info"), "Database sedang dipakai komputer lain, menunggu...");
    busy.waitStarted("again"); // one wait, one cursor
    busy.waitEnded();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(panels.panelText("info"), "Ruang 3 dari 570");
    busy.waitEnded(); // an end without a start changes nothing
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Before the main window exists (the login) only the cursor shows the wait.
    BusyFeedback early;
    early.waitStarted("menunggu");
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    early.waitEnded();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
