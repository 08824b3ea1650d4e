#include "ui/report/ReportActions.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/report/ReportPreview.h"

#include <QAction>
#include <QTimer>

using namespace kidora;
using namespace kidora::test;

// A second report asked for while the first is being prepared (a timer, a
// screen reader's press or a shortcut that reaches the handler) does not
// start: the report actions are off meanwhile, the handler refuses, and the
// first report comes out whole.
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
    QTimer::singleShot(0, window.get(), [&] {
        delivered = actions->isPreparing();
        secondEnabled = second->isEnabled();
        second->trigger();
        handled = actions->run(second);
        actions->run(first);
    });
    first->trigger();

    ASSERT_TRUE(delivered) << "the timer did not fire while the report was being prepared";
    EXPECT_FALSE(secondEnabled);
    EXPECT_TRUE(handled);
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

