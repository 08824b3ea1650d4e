#include "ui/report/ReportActions.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/report/ReportPreview.h"

#include <QAccessible>
#include <QAction>
#include <QTimer>
#include <QToolButton>

using namespace kidora;
using namespace kidora::test;

// A second report asked for while the first is being prepared (a timer, a
// screen reader's press or a shortcut that reaches the handler) does not
// start: the report actions are off meanwhile, the handler refuses, the
// window does not close, and the first report comes out whole.
TEST_F(MainWindowFixture, ASecondReportDeliveredWhilePreparingIsRefused)
{
    open("ZOB", "", "ZOB");
    auto *actions = window->findChild<ReportActions *>();
    ASSERT_NE(actions, nullptr);
    QAction *first = actions->action("actRptKidoPst");
    QAction *second = actions->action("actRptKidoDsnBeban2");
    ASSERT_TRUE(first && second);

    bool delivered = false;
    bool secondEnabled = true;
    bool handled = false;
    bool closed = true;
    QTimer::singleShot(0, window.get(), [&] {
        delivered = actions->isPreparing();
        secondEnabled = second->isEnabled();
        second->trigger();
        handled = actions->run(second);
        actions->run(first);
        closed = window->close();
    });
    first->trigger();

    ASSERT_TRUE(delivered) << "the timer did not fire while the report was being prepared";
    EXPECT_FALSE(secondEnabled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(closed) << "the window closed under a report being prepared";
    EXPECT_TRUE(window->isVisible());
    const QList<ReportPreview *> previews = window->findChildren<ReportPreview *>();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.first()->windowTitle(), first->text() + " - Preview");
    EXPECT_GT(previews.first()->pageCount(), 0);
    EXPECT_FALSE(actions->isPreparing());
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(db.prompter().texts().isEmpty()) << db.prompter().texts().join('\n').toStdString();

    // Once it is done, the next report runs as usual.
    second->trigger();
    EXPECT_EQ(window->findChildren<ReportPreview *>().size(), 2);
}

namespace {

// The item of an open drop-down reached as a screen reader reaches it: the
// button's accessible child is its menu, the menu's children its items.
QAccessibleInterface *menuItem(QToolButton *button, const QString &name)
{
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(button);
    if (!access || access->childCount() != 1 || !access->child(0)) return nullptr;
    QAccessibleInterface *menu = access->child(0);
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface *item = menu->child(i);
        if (item && item->text(QAccessible::Name) == name) return item;
    }
    return nullptr;
}

bool pressable(QAccessibleInterface *item)
{
    return item && item->actionInterface()
        && item->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction());
}

} // namespace

// "Laporan" and the preview's "Ekspor": their items are in the accessibility
// tree under their buttons and a press on an item runs it.
TEST_F(MainWindowFixture, ReportMenusAreReachableAndPressableThroughAccessibility)
{
    open("ZOB", "", "ZOB");
    QToolButton *laporan = nullptr;
    for (QToolButton *b : window->findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction()->text() == "Laporan") laporan = b;
    ASSERT_NE(laporan, nullptr);
    for (const char *name :
        { "Kidora per-Kelas Fakultas", "Kidora per-Ruangan Semua", "Kidora..." })
        EXPECT_TRUE(pressable(menuItem(laporan, name))) << name;
    QAccessibleInterface *load = menuItem(laporan, "Beban mengajar Dosen di Fakultas");
    ASSERT_TRUE(pressable(load));
    load->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const QList<ReportPreview *> previews = window->findChildren<ReportPreview *>();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.first()->windowTitle(), "Beban mengajar Dosen di Fakultas - Preview");

    auto *ekspor = previews.first()->findChild<QToolButton *>("btnEkspor");
    ASSERT_NE(ekspor, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ekspor)->text(QAccessible::Name), "Ekspor");
    for (const char *name : { "PDF...", "HTML...", "RTF...", "Spreadsheet XML..." })
        EXPECT_TRUE(pressable(menuItem(ekspor, name))) << name;
}
