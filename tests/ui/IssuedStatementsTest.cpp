// Every statement the editor issues in a working session, in its SQL Server
// form, passes the T-SQL parser: the lists of every page, a term and a
// curriculum change, a class stored through every rule (with a clash report),
// a class deleted, the shared-class dialog and a refresh of all rooms.

#include "db/Database.h"
#include "tests/support/ServerParser.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/AddPstShareDialog.h"
#include "ui/pages/ClassPage.h"
#include "ui/pages/MasterPages.h"
#include "ui/roomgrid/RoomsPage.h"

#include <QAction>
#include <QSet>

using namespace kidora;
using namespace kidora::test;

TEST_F(MainWindowFixture, EveryStatementOfASessionParsesAsTransactSql)
{
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    QSet<QString> issued;
    db.db().setStatementObserver([&issued](const Statement &s) { issued.insert(s.text); });

    open("ZOB", "", "ZOB");
    for (int page : { TMainForm::PageProdi, TMainForm::PageMK, TMainForm::PageKurikulum,
             TMainForm::PageDosen, TMainForm::PageRuangan, TMainForm::PageHariJam,
             TMainForm::PageReports, TMainForm::PageKelas })
        window->showPage(page);
    pickTerm(QString(fx::kOlderThnAjar) + "-" + fx::kOlderSmtAjar);
    pickTerm(fx::kTermText);
    pickCurriculum("2018");
    pickCurriculum("2024");
    window->masterPages()->roomTimetables->refresh();

    // A store that clashes (room), then one that goes through, then a delete.
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashClass));
    ASSERT_TRUE(dm.qryKelas.edit());
    dm.qryKelas.setValue("JAM1", "4");
    dm.qryKelas.post();
    dm.qryKelas.cancel();
    ASSERT_TRUE(dm.qryKelas.locate("KODEKLS", fx::kRoomClashOther));
    db.prompter().answers.enqueue(true);
    window->classPage()->action("Hapus")->trigger();
    TfrmAddPstShare dialog(dm);

    QStringList statements;
    for (const QString &text : issued) {
        // The store lock is taken with statements of each back end's own form.
        if (text.startsWith("BEGIN") || text == "COMMIT" || text == "ROLLBACK") continue;
        statements << text;
    }
    statements.sort();
    ASSERT_GT(statements.size(), 30); // the session really ran
    const ParseRun run = parseServerStatements(statements);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}
