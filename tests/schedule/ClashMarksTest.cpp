// The marks of stored clashes against the whole-term clash statements on the
// small demo institution: every named pair marks both of its classes, with
// the other class, the kind and the periods, read in three statements.

#include "schedule/ContextFixture.h"

#include "schedule/ClashMarks.h"

namespace kidora::test {

TEST_F(ContextFixture, ClashMarksFollowTheWholeTermClashStatements)
{
    become(Kind::Institution);
    QueryDataSet all(&db.db(), "all");
    ASSERT_TRUE(OpenSQL(all,
        Statement("SELECT KODEKLS FROM KELAS WHERE THNAJAR = '2024/2025'"
                  " AND SMTAJAR = '1'")));
    const QStringList termClasses = column(all, "KODEKLS");
    int statements = 0;
    db.db().setStatementObserver([&statements](const Statement &) { ++statements; });
    ClashMarks marks;
    // Every class of the term in scope: every pair is marked.
    const QSet<QString> term(termClasses.begin(), termClasses.end());
    ASSERT_TRUE(readClashMarks(db.db(), fx::kThnAjar, fx::kSmtAjar, term, &marks));
    EXPECT_EQ(statements, 3); // one per kind a store refuses

    bool ok = false;
    const QVector<TermClash> clashes = findTermClashesOfKinds(
        db.db(), fx::kThnAjar, fx::kSmtAjar, hardTermClashKinds(), nullptr, &ok);
    ASSERT_TRUE(ok);
    QSet<QString> paired;
    for (const TermClash &c : clashes)
        paired << c.codeA << c.codeB;
    EXPECT_EQ(marks.classCount(), paired.size());

    const struct
    {
        const char *code, *other, *kinds;
    } named[] = {
        { fx::kRoomClashClass, fx::kRoomClashOther, "RUANGAN" },
        { fx::kRoomClashOther, fx::kRoomClashClass, "RUANGAN" },
        { fx::kLecturerClashClass, fx::kLecturerClashOther, "DOSEN" },
        { fx::kGroupClashOther, fx::kGroupClashClass, "ROMBEL" },
        { fx::kInnerClass, fx::kOuterClass, "RUANGAN" },
    };
    for (const auto &n : named) {
        ASSERT_TRUE(marks.has(n.code)) << n.code;
        EXPECT_EQ(marks.kindsText(n.code), n.kinds) << n.code;
        EXPECT_EQ(marks.of(n.code).first().otherCode, n.other) << n.code;
        EXPECT_TRUE(marks.describe(n.code).contains(n.other))
            << marks.describe(n.code).toStdString();
    }
    EXPECT_FALSE(marks.has(fx::kSharedClass));
    EXPECT_EQ(marks.describe(fx::kSharedClass), QString());
    // One line per clash: the kind and what is shared, the other class, its day and periods.
    EXPECT_EQ(marks.describe(fx::kRoomClashClass).section(", ", -1), "Senin jam 3-5");
    EXPECT_TRUE(
        marks.describe(fx::kRoomClashClass)
            .startsWith(QString("Bentrok RUANGAN ") + fx::kRoom + " dengan " + fx::kRoomClashOther))
        << marks.describe(fx::kRoomClashClass).toStdString();
}

TEST_F(ContextFixture, ClashMarksKeepToTheScopeAndAFailedReadKeepsThem)
{
    become(Kind::Institution);
    ClashMarks marks;
    const QSet<QString> scope { fx::kRoomClashClass };
    ASSERT_TRUE(readClashMarks(db.db(), fx::kThnAjar, fx::kSmtAjar, scope, &marks));
    // The pair with a class in scope marks both of its classes; no other pair is kept.
    EXPECT_EQ(marks.classCount(), 2);
    EXPECT_TRUE(marks.has(fx::kRoomClashOther));

    db.exec("DROP VIEW V_KELAS");
    EXPECT_FALSE(readClashMarks(db.db(), fx::kThnAjar, fx::kSmtAjar, scope, &marks));
    EXPECT_EQ(marks.classCount(), 2);
}

} // namespace kidora::test
