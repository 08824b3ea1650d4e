/*
 * Checks FilterFakPst, which builds the faculty and programme condition of a statement from a
 * mode, two column names, the user's group and a TermContext, and checks how TermContext splits a
 * term text into year, semester and room set. Each case table pairs inputs with the exact clause
 * expected and the values bound. In the cases, mode W opens with WHERE and mode A with AND; a
 * trailing L switches to LIKE parameters whose values end in %.
 */
#include "schedule/TermContext.h"

#include <gtest/gtest.h>

using namespace kidora;

namespace {
// A context holding only the faculty and programme codes; every other field keeps its default.
TermContext contextFor(const QString &fak, const QString &pst)
{
    TermContext c;
    c.KodeFak = fak;
    c.KodePst = pst;
    return c;
}
} // namespace

TEST(FilterFakPst, ClauseOfEachModeForEachUserKind)
{
    const struct
    {
        // group goes in as the user's group argument, fak and pst fill the context, and f and p
        // are the column names placed in the clause.
        const char *group, *fak, *pst, *mode, *f, *p;
        const char *text;
        const char *fakValue, *pstValue; // bound values, null when absent
    } cases[] = {
        // The whole institution is never narrowed.
        { "ZOB", "", "ZOB", "W", "KELAS.KODEFAK", "KELAS.KODEPSTBB", "", nullptr, nullptr },
        { "ZOB", "", "ZOB", "AL", "P", "P", "", nullptr, nullptr },
        // A faculty user: only the faculty condition.
        { "D", "D", "", "W", "KELAS.KODEFAK", "KELAS.KODEPSTBB",
            " WHERE KELAS.KODEFAK = :CtxKodeFak ", "D", nullptr },
        { "D", "D", "", "A", "ZOB_FJP.FAK", "ZOB_FJP.KODEPSTBB", " AND ZOB_FJP.FAK = :CtxKodeFak ",
            "D", nullptr },
        // A programme user: faculty then programme, two blanks between them.
        { "D011", "D", "D011", "A", "KELAS.KODEFAK", "KELAS.KODEPSTBB",
            " AND KELAS.KODEFAK = :CtxKodeFak  AND KELAS.KODEPSTBB = :CtxKodePst ", "D", "D011" },
        { "D011", "D", "D011", "WL", "F", "P",
            " WHERE F LIKE :CtxKodeFakLike  AND P LIKE :CtxKodePstLike ", "D%", "D011%" },
        { "D011", "D", "D011", "AL", "SM18_PROGRAMCOURSES.PROGRAM", "SM18_PROGRAMCOURSES.PROGRAM",
            " AND SM18_PROGRAMCOURSES.PROGRAM LIKE :CtxKodeFakLike  AND "
            "SM18_PROGRAMCOURSES.PROGRAM LIKE "
            ":CtxKodePstLike ",
            "D%", "D011%" },
        // Mode A with both columns empty, and an unknown mode, give nothing.
        { "D011", "D", "D011", "A", "", "", "", nullptr, nullptr },
        { "D", "D", "", "X", "F", "P", "", nullptr, nullptr },
    };
    // The text must match exactly, including the doubled blank between the faculty and programme
    // conditions and the blank at each end.
    for (const auto &c : cases) {
        const Statement s = FilterFakPst(c.mode, c.f, c.p, c.group, contextFor(c.fak, c.pst));
        const QString label = QString("%1/%2").arg(c.group, c.mode);
        EXPECT_EQ(s.text, QString(c.text)) << label.toStdString();
        // LIKE modes bind under the ...Like names, so the check looks there; an invalid value
        // means nothing was bound under that name.
        const QString fakParam = QString(c.mode).endsWith('L') ? "CtxKodeFakLike" : "CtxKodeFak";
        const QString pstParam = QString(c.mode).endsWith('L') ? "CtxKodePstLike" : "CtxKodePst";
        EXPECT_EQ(s.value(fakParam).isValid(), c.fakValue != nullptr) << label.toStdString();
        if (c.fakValue) {
            EXPECT_EQ(s.value(fakParam).toString(), QString(c.fakValue));
        }
        EXPECT_EQ(s.value(pstParam).isValid(), c.pstValue != nullptr) << label.toStdString();
        if (c.pstValue) {
            EXPECT_EQ(s.value(pstParam).toString(), QString(c.pstValue));
        }
    }
}

TEST(FilterFakPst, CodeWithAQuoteStaysABoundValue)
{
    // A quote and an injected condition in the codes must reach the statement only as a bound
    // value and never appear in its text.
    const Statement s = FilterFakPst(
        "W", "KELAS.KODEFAK", "KELAS.KODEPSTBB", "D'1", contextFor("D", "D' OR 1=1 --"));
    EXPECT_FALSE(s.text.contains("OR 1=1"));
    EXPECT_EQ(s.value("CtxKodePst").toString(), "D' OR 1=1 --");
}

TEST(TermContext, TermTextAndRoomSet)
{
    const struct
    {
        const char *term, *year, *semester, *roomSet;
    } cases[] = {
        { "2024/2025-3", "2024/2025", "3", "2023" },
        { "2023/2024-1", "2023/2024", "1", "2023" },
        { "2022/2023-2", "2022/2023", "2", "2008" },
        { "", "", "", "2008" },
    };
    // The year is taken before the dash and the semester after it, and an empty text gives both
    // empty. In the cases, 2024/2025 and 2023/2024 map to room set "2023", while 2022/2023 and the
    // empty term map to "2008".
    for (const auto &c : cases) {
        TermContext t;
        t.takeTermText(c.term);
        EXPECT_EQ(t.ThnAjar, QString(c.year)) << c.term;
        EXPECT_EQ(t.SmtAjar, QString(c.semester)) << c.term;
        EXPECT_EQ(t.roomSet(), QString(c.roomSet)) << c.term;
    }
}
