/*
 * Builds a ribbon on its own, without the main window, and checks that tabs, groups, edit items
 * and buttons can be found by name and caption. It also checks that buttons follow their actions
 * (text, tooltip with shortcut, visibility), that a drop-down's menu is its child in the
 * accessibility tree, and that the application button and status panels hold what is set on them.
 */
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroup.h"
#include "ui/ribbon/StatusPanels.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kidora;

TEST(Ribbon, TabsGroupsButtonsAndEditItemsFoundByName)
{
    Ribbon ribbon;
    RibbonGroup *term = ribbon.addGroup("Menu", "Tahun-Smt");
    // With no caption of its own, the box is labelled by the group caption: that label is its
    // buddy and its accessible name is "Tahun-Smt".
    QComboBox *termBox = term->addEditItem("cxBarEditItem1", QString(), 92);
    RibbonGroup *kur = ribbon.addGroup("Menu", "Kurikulum");
    QComboBox *kurBox = kur->addEditItem("cmbKur", "Kur.", 60);
    RibbonGroup *data = ribbon.addGroup("Menu", "Data");
    QAction prodi("Program Studi");
    prodi.setObjectName("actPst");
    prodi.setCheckable(true);
    data->addLargeButton(&prodi);
    QAction save("&Simpan");
    save.setObjectName("actSimpan");
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    data->addSmallButton(&save);
    RibbonGroup *print = ribbon.addGroup("Menu", "Print");
    QAction reports("Laporan");
    reports.setObjectName("actLaporan");
    QMenu menu;
    menu.addAction("Kidora...");
    print->addDropDownButton(&reports, &menu);

    EXPECT_EQ(ribbon.tabs()->count(), 1);
    EXPECT_EQ(ribbon.tabs()->tabText(0), "Menu");
    EXPECT_EQ(
        ribbon.groupCaptions("Menu"), (QStringList { "Tahun-Smt", "Kurikulum", "Data", "Print" }));
    // Groups are looked up by caption alone, not by tab.
    EXPECT_EQ(ribbon.group("Data"), data);

    // Edit items: named by their caption label (or the group's).
    EXPECT_EQ(ribbon.comboBox("cxBarEditItem1"), termBox);
    EXPECT_EQ(term->captionLabel()->buddy(), termBox);
    EXPECT_EQ(termBox->accessibleName(), "Tahun-Smt");
    EXPECT_EQ(ribbon.comboBox("cmbKur"), kurBox);
    EXPECT_EQ(kurBox->accessibleName(), "Kur.");
    const auto labels = kur->findChildren<QLabel *>();
    EXPECT_TRUE(
        std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->buddy() == kurBox; }));

    // Buttons carry their action: text, tooltip with the shortcut, accessible name.
    QToolButton *large = ribbon.button("actPst");
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(large->accessibleName(), "Program Studi");
    QToolButton *small = ribbon.button("actSimpan");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The tooltip drops the "&" of "&Simpan" and adds the shortcut in the platform's native text.
    EXPECT_EQ(small->toolTip(),
        "Simpan (" + QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText) + ")");
    // The shortcut is changed after the button was built, so the tooltip has to follow the
    // action's changes, not a copy taken when the button was made.
    save.setShortcut(QKeySequence(Qt::Key_F2));
    EXPECT_EQ(small->toolTip(), "Simpan (F2)");
    QToolButton *drop = ribbon.button("actLaporan");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->menu(), &menu);
    // The drop-down's menu is its child in the accessibility tree, so a screen
    // reader reaches the items of the open menu and can press them.
    QAccessibleInterface *dropAccess = QAccessible::queryAccessibleInterface(drop);
    ASSERT_NE(dropAccess, nullptr);
    ASSERT_EQ(dropAccess->childCount(), 1);
    ASSERT_NE(dropAccess->child(0), nullptr);
    EXPECT_EQ(dropAccess->child(0)->object(), &menu);

    // A hidden action hides its button.
    ribbon.show();
    prodi.setVisible(false);
    EXPECT_FALSE(large->isVisible());
}

TEST(Ribbon, ApplicationButtonAndStatusPanels)
{
    Ribbon ribbon;
    QAction info("ZOB");
    ribbon.setApplicationAction(&info);
    ASSERT_NE(ribbon.applicationButton(), nullptr);
    EXPECT_EQ(ribbon.applicationButton()->defaultAction(), &info);

    StatusPanels status;
    status.addPanel("pesan");
    status.addPanel("versi", 75);
    status.setPanelText("versi", "1.4b");
    EXPECT_EQ(status.panelText("versi"), "1.4b");
    // An unknown panel name gives null rather than a new panel.
    EXPECT_EQ(status.panel("tidak ada"), nullptr);
}
