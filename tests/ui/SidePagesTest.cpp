#include "db/Database.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/ConflictPanel.h"
#include "ui/pages/HistoryPanel.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTest>

using namespace kidora;
using namespace kidora::test;

namespace {

void bringToFront(QWidget *sidePage)
{
    qobject_cast<QTabWidget *>(sidePage->parentWidget()->parentWidget())
        ->setCurrentWidget(sidePage);
}

} // namespace

// The side pages "Bentrok" and "Riwayat" send nothing while another side page
// is in front; brought to the front they list the class row in focus, not the
// row they last showed.
TEST_F(MainWindowFixture, HiddenSidePagesReadTheRowInFocusWhenShown)
{
    open(fx::kFaculty, fx::kFaculty, "");
    ClassPage *page = window->classPage();
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    ASSERT_TRUE(dm.qryKelas.edit());
    ASSERT_TRUE(dm.qryKelas.setValue("KET", "Lab"));
    ASSERT_TRUE(dm.qryKelas.post()) << db.prompter().texts().join(" | ").toStdString();
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashOther));

    QStringList sent;
    db.db().setStatementObserver([&sent](const Statement &s) { sent << s.text; });
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    QTest::qWait(400); // longer than the conflict list's pause after a change
    for (const QString &text : sent) {
        EXPECT_FALSE(text.contains("FROM KELASHIST WHERE KODEKLS")) << text.toStdString();
        EXPECT_FALSE(text.contains("AS JENIS")) << text.toStdString();
    }

    ConflictPanel *conflicts = page->conflictPanel();
    bringToFront(conflicts);
    ASSERT_EQ(conflicts->conflictList()->count(), 1);
    EXPECT_TRUE(conflicts->conflictList()->item(0)->text().startsWith(
        QString("Ruang: ") + fx::kRoomClashOther))
        << conflicts->conflictList()->item(0)->text().toStdString();

    HistoryPanel *history = page->historyPanel();
    bringToFront(history);
    QTRY_COMPARE(history->list()->count(), 1);
    EXPECT_TRUE(history->list()->item(0)->text().contains("Ket.:  → Lab"))
        << history->list()->item(0)->text().toStdString();
}
