// "Cek Bentrok" over the user's scope: the whole term, every curriculum, the
// faculty or programme the login reaches, checked against the term's pairs
// kept by a plain reading of which classes each user may see.
#include "schedule/ClashScope.h"
#include "tests/schedule/ContextFixture.h"

#include <set>

using namespace kidora;
using namespace kidora::test;

namespace {

using Pair = std::pair<QString, QString>;

struct ClashScopeTest : ContextFixture
{
    void SetUp() override
    {
        ContextFixture::SetUp();
        // A pair of curriculum-2018 classes of faculty D (D0101 and D0201) in one
        // room: a list opened on curriculum 2024 shows neither of them.
        db.exec(QString("UPDATE KELAS SET KODEHR = '4', JAM1 = '9', JAM2 = '10' WHERE KODEKLS"
                        " = '%1'")
                    .arg(fx::kNotGeneralClass));
        // A general-course class in the room of the planted room clash.
        db.exec(QString("UPDATE KELAS SET KODERUANG = '%1', KODEHR = '1', JAM1 = '2', JAM2 = '3'"
                        " WHERE KODEKLS = '%2'")
                    .arg(fx::kRoom, fx::kGeneralCourseClass));
    }
    std::set<Pair> pairs(const QVector<TermClash> &clashes)
    {
        std::set<Pair> out;
        for (const TermClash &c : clashes)
            out.insert({ c.codeA, c.codeB });
        return out;
    }
    // Every pair of the term with a class the condition picks.
    std::set<Pair> expected(const QString &condition)
    {
        QueryDataSet q(&db.db(), "scope");
        EXPECT_TRUE(OpenSQL(q,
            Statement("SELECT KODEKLS FROM KELAS WHERE THNAJAR = '2024/2025' AND SMTAJAR = '1'"
                      " AND "
                + condition)));
        const QStringList codes = column(q, "KODEKLS");
        std::set<Pair> out;
        for (const Pair &p : pairs(findTermClashes(db.db(), fx::kThnAjar, fx::kSmtAjar)))
            if (codes.contains(p.first) || codes.contains(p.second)) out.insert(p);
        return out;
    }
};

TEST_F(ClashScopeTest, EachUserSeesTheClashesOfHisScopeOverEveryCurriculum)
{
    const Pair oldPair { fx::kNotGeneralClass, fx::kLateClass };
    const struct
    {
        Kind kind;
        bool umumSaja;
        const char *condition; // the classes the user reaches
        const char *description;
        bool hasOldPair;
    } cases[] = {
        { Kind::Institution, false, "1 = 1", "seluruh institusi, semua kurikulum", true },
        { Kind::Faculty, false, "KODEFAK = 'D'", "Fakultas D, semua kurikulum", true },
        { Kind::Programme, false, "KODEPST LIKE 'D011%'", "Program Studi D011, semua kurikulum",
            false },
        { Kind::Faculty, true,
            "KODEFAK = 'D' AND EXISTS (SELECT 1 FROM SM17_COURSE WHERE COURSECODE = KODEMK"
            " AND SM17_COURSE.THNKUR = KELAS.THNKUR AND UMUM = 1)",
            "Fakultas D, mata kuliah umum, semua kurikulum", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.description);
        become(c.kind, c.umumSaja);
        ClashScope scope;
        ASSERT_TRUE(readClashScope(db.db(), dm.session(), dm.context(), &scope));
        EXPECT_EQ(scope.description, c.description);
        bool ok = false;
        const std::set<Pair> found = pairs(findScopedClashes(db.db(), dm.context(), scope, &ok));
        EXPECT_TRUE(ok);
        EXPECT_FALSE(found.empty());
        EXPECT_EQ(found, expected(c.condition));
        EXPECT_EQ(found.count(oldPair), c.hasOldPair ? 1u : 0u);
    }
    EXPECT_TRUE(db.prompter().messages.isEmpty()) << db.prompter().texts().join('|').toStdString();
}

// A login whose scope holds no class of the term sees no clash: an empty
// scope never stands for the whole institution.
// The faculty is named once, whether the login's name says "Fakultas" or not.
TEST_F(ClashScopeTest, TheSummaryNamesTheFacultyOnce)
{
    become(Kind::Faculty);
    const struct
    {
        const char *namaFak, *expected;
    } cases[] = {
        { "FPMIPA", "Fakultas FPMIPA, semua kurikulum" },
        { "Fakultas Pendidikan Matematika", "Fakultas Pendidikan Matematika, semua kurikulum" },
        { "", "Fakultas D, semua kurikulum" },
    };
    for (const auto &c : cases) {
        dm.context().NamaFak = c.namaFak;
        EXPECT_EQ(clashScopeDescription(dm.session(), dm.context()), c.expected) << c.namaFak;
    }
}

TEST_F(ClashScopeTest, AnEmptyScopeListsNothing)
{
    become(Kind::Faculty);
    dm.session().group = "Q";
    dm.context().KodeFak = "Q";
    ClashScope scope;
    ASSERT_TRUE(readClashScope(db.db(), dm.session(), dm.context(), &scope));
    EXPECT_FALSE(scope.everyClass);
    EXPECT_TRUE(scope.classes.isEmpty());
    bool ok = false;
    EXPECT_TRUE(findScopedClashes(db.db(), dm.context(), scope, &ok).isEmpty());
    EXPECT_TRUE(ok);
    const QSet<QString> none;
    EXPECT_TRUE(findTermClashes(db.db(), fx::kThnAjar, fx::kSmtAjar, &none).isEmpty());
}

// A scope that cannot be read is told, and lists nothing.
TEST_F(ClashScopeTest, AScopeThatCannotBeReadListsNothing)
{
    become(Kind::Faculty);
    db.exec("ALTER TABLE KELAS RENAME TO KELAS_LAMA");
    ClashScope scope;
    scope.classes.insert("stale");
    EXPECT_FALSE(readClashScope(db.db(), dm.session(), dm.context(), &scope));
    EXPECT_TRUE(scope.classes.isEmpty());
    EXPECT_FALSE(scope.everyClass);
    EXPECT_EQ(db.prompter().kinds(), QStringList { "error" });
}

} // namespace
