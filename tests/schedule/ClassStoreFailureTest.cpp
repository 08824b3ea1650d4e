#include "tests/schedule/ClassRulesFixture.h"

#include <QFile>

using namespace kidora;
using namespace kidora::test;

namespace {

// A statement whose text holds `marker` fails once, as after a dropped link
// that comes back at once; everything else runs.
struct ClassStoreFailureTest : ClassRulesFixture
{
    void failOnce(const QString &marker)
    {
        db.db().setStatementObserver([this, marker](const Statement &s) {
            if (!failed && s.text.contains(marker)) {
                failed = true;
                db.db().simulateLostLink(QStringLiteral("Lost connection to the server"));
            }
        });
    }
    bool failed = false;
};

} // namespace

TEST_F(ClassStoreFailureTest, AFailedReadOnTheStorePathStoresNothingAndSaysItOnce)
{
    const struct
    {
        const char *marker;
        const char *what;
    } cases[] = {
        { "GETDATE()", "server time for the editor stamp" },
        { "SUBSTRING(KODEKLS,4,7)", "next class code" },
    };
    for (const auto &c : cases) {
        const int before = classesOfTerm();
        startNew();
        forget();
        failed = false;
        failOnce(c.marker);
        EXPECT_FALSE(kelas().post()) << c.what;
        EXPECT_TRUE(failed) << c.what;
        EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert) << c.what; // the typing stays
        EXPECT_EQ(prompter().texts(), QStringList { "Lost connection to the server" }) << c.what;
        EXPECT_EQ(classesOfTerm(), before) << c.what;
        db.db().setStatementObserver({});
        // The connection is back: the same row now stores with a stamp and a code.
        prompter().clear();
        ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
        EXPECT_EQ(classesOfTerm(), before + 1);
        EXPECT_TRUE(kelas().value("BUATTGL").toDateTime().isValid());
        EXPECT_FALSE(kelas().text("KODEKLS").isEmpty());
        moveAway(kelas().text("KODEKLS"));
    }
}

// A commit that fails keeps nothing of the store, neither the class nor its
// history row; the user is told and the statement is logged.
TEST_F(ClassStoreFailureTest, AFailedCommitKeepsNothingTellsTheUserAndIsLogged)
{
    const int before = classesOfTerm();
    const Statement history("SELECT COUNT(*) N FROM KELASHIST");
    const int historyBefore = count(history);
    startNew();
    forget();
    failOnce(QStringLiteral("COMMIT"));
    EXPECT_FALSE(kelas().post());
    EXPECT_TRUE(failed);
    db.db().setStatementObserver({});
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert); // the typing stays
    EXPECT_EQ(prompter().texts(), QStringList { "Lost connection to the server" });
    EXPECT_EQ(classesOfTerm(), before);
    EXPECT_EQ(count(history), historyBefore);
    QFile log(db.errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(log.readAll()).contains("COMMIT -> Lost connection to the server"));
}
