// The conflict panel's list and the free room and slot finders on the small
// institution; every offer is checked against the conflict list, which asks
// the database in its own way.
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/demo/DemoFixture.h"
#include "schedule/ClassConflicts.h"
#include "schedule/FreeRooms.h"
#include "schedule/FreeSlots.h"
#include "schedule/TermContext.h"
#include "tests/support/ServerParser.h"
#include "tests/support/SmallFixture.h"

#include <gtest/gtest.h>

using namespace kidora;
using namespace kidora::test;
namespace fx = kidora::demo::fixture;

namespace {

// Each test gets a fresh fixture with its own small database, a term context and three open
// datasets. The constructor uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal asserts
// need a void function.
struct SlotFindersTest : ::testing::Test
{
    SlotFindersTest()
    {
        // Fixing the term makes the conflict list and both finders look only at the fixture term's
        // classes.
        term.ThnAjar = fx::kThnAjar;
        term.SmtAjar = fx::kSmtAjar;
        // Only rooms of year 2023 are kept, ordered by code, and this dataset is what
        // findFreeRooms receives.
        EXPECT_TRUE(OpenSQL(
            rooms, Statement("SELECT * FROM RUANGAN WHERE TAHUN = '2023' ORDER BY KODERUANG")));
        // Minggu blocked for this user.
        EXPECT_TRUE(OpenSQL(
            days, Statement("SELECT * FROM HARINAMA WHERE NAMAHR <> 'Minggu' ORDER BY KODEHR")));
        // Ordering by KODEHJT, then JAMKE, keeps each period set's periods in running order for
        // findFreeSlots.
        EXPECT_TRUE(
            OpenSQL(periods, Statement("SELECT * FROM HARIJAMTDET ORDER BY KODEHJT, JAMKE")));
    }
    // Fields not named stay unset, which is how a case leaves out periods or a room. For example,
    // the "no periods yet" case sets only KODEHR and KODERUANG.
    static ClassRow row(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        ClassRow r;
        for (const auto &v : values)
            r.set(v.first, v.second);
        return r;
    }
    // Each conflict becomes "kind code", for example "Ruang " plus the class code, so a case
    // compares the whole ordered list at once. Because ok must come back true, an empty list means
    // no conflict and not a failed query.
    QStringList conflictLines(const ClassRow &r)
    {
        bool ok = false;
        QStringList lines;
        for (const ClassConflict &c : findClassConflicts(f.db(), term, r, &ok))
            lines << c.kind + " " + c.code;
        EXPECT_TRUE(ok);
        return lines;
    }

    SmallFixture f;
    TermContext term;
    // These datasets are declared after f, so the database they bind to is built before them and
    // destroyed after them.
    QueryDataSet rooms { &f.db(), "rooms" }, days { &f.db(), "days" },
        periods { &f.db(), "periods" };
};

} // namespace

// Each case types only the fields it needs into a class row and lists the conflicts expected, in
// order.
TEST_F(SlotFindersTest, ConflictsOfTheTypedValues)
{
    const struct
    {
        const char *label;
        ClassRow typed;
        QStringList lines;
    } cases[] = {
        { "room, sharing a first and a last period",
            row({ { "KODEHR", "1" }, { "JAM1", "3" }, { "JAM2", "3" },
                { "KODERUANG", fx::kRoom } }),
            { QString("Ruang ") + fx::kRoomClashClass, QString("Ruang ") + fx::kRoomClashOther } },
        { "lecturer typed in slot 3",
            row({ { "KODEHR", "2" }, { "JAM1", "2" }, { "JAM2", "2" },
                { "KODEDSN3", fx::kClashLecturer } }),
            { QString("Dosen 3 ") + fx::kLecturerClashClass,
                QString("Dosen 3 ") + fx::kLecturerClashOther } },
        { "lecturer held in another class's third slot",
            row({ { "KODEHR", "3" }, { "JAM1", "6" }, { "JAM2", "6" },
                { "KODEDSN", fx::kThirdSlotLecturer } }),
            { QString("Dosen 1 ") + fx::kThirdSlotClass } },
        { "student group",
            row({ { "KODEHR", "3" }, { "JAM1", "1" }, { "JAM2", "1" }, { "KODEPST", "D0111" },
                { "KODEPSTK", "D0111A" }, { "TAHUNMSK", "2023" }, { "NAMAKELAS", "A" } }),
            { QString("Rombel ") + fx::kGroupClashClass } },
        { "the class itself is left out",
            row({ { "KODEKLS", fx::kRoomClashClass }, { "KODEHR", "1" }, { "JAM1", "1" },
                { "JAM2", "3" }, { "KODERUANG", fx::kRoom } }),
            { QString("Ruang ") + fx::kRoomClashOther } },
        { "a free slot",
            row({ { "KODEHR", "7" }, { "JAM1", "1" }, { "JAM2", "2" },
                { "KODERUANG", fx::kRoom } }),
            {} },
        { "no periods yet, nothing asked", row({ { "KODEHR", "1" }, { "KODERUANG", fx::kRoom } }),
            {} },
    };
    // The label names the failing case, because the typed rows look alike.
    for (const auto &c : cases)
        EXPECT_EQ(conflictLines(c.typed), c.lines) << c.label;
    EXPECT_EQ(noConflictText(), "Tidak ada bentrok");
}

// Every offered room is checked again through the conflict list with its code typed in, so an
// offer that the conflict query would call busy fails the test.
TEST_F(SlotFindersTest, FreeRoomsAreFreeActiveAndSeatTheClass)
{
    const ClassRow senin = row({ { "KODEHR", "1" }, { "JAM1", "1" }, { "JAM2", "3" } });
    bool ok = false;
    const QVector<FreeRoom> all = findFreeRooms(f.db(), rooms, term, senin, &ok);
    ASSERT_TRUE(ok);
    QStringList codes;
    for (const FreeRoom &room : all) {
        codes << room.code;
        ClassRow probe = senin;
        probe.set("KODERUANG", room.code);
        EXPECT_TRUE(conflictLines(probe).isEmpty()) << room.code.toStdString();
    }
    EXPECT_FALSE(codes.contains(fx::kRoom)); // busy Senin 1-3
    EXPECT_FALSE(codes.contains(fx::kInactiveRoom));
    EXPECT_TRUE(codes.contains(fx::kRoomDash));
    // Offers run from the smallest capacity up, and the shared room is last.
    EXPECT_EQ(all.first().capacity, 30) << "the smallest room first";
    EXPECT_EQ(all.last().code, fx::kSharedRoom);

    // With 41 students, every offer must seat at least 41. With 500 students, no room is large
    // enough and nothing is offered.
    ClassRow forty = senin;
    forty.set("JMLMHS", "41");
    for (const FreeRoom &room : findFreeRooms(f.db(), rooms, term, forty))
        EXPECT_GE(room.capacity, 41) << room.code.toStdString();
    forty.set("JMLMHS", "500");
    EXPECT_TRUE(findFreeRooms(f.db(), rooms, term, forty).isEmpty());
}

// The typed row names a room, a lecturer, a student group and a length of two periods, but no day
// or periods. findFreeSlots has to choose those.
TEST_F(SlotFindersTest, FreeSlotsTieRoomLecturersAndGroup)
{
    const ClassRow typed = row({ { "KODERUANG", fx::kRoomDash }, { "KODEDSN", fx::kClashLecturer },
        { "KODEPST", "D0111" }, { "KODEPSTK", "D0111A" }, { "TAHUNMSK", "2023" },
        { "NAMAKELAS", "A" }, { "JMLJAM", "2" } });
    bool ok = false;
    const QVector<FreeSlot> offers = findFreeSlots(f.db(), days, periods, term, typed, &ok);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(offers.isEmpty());
    for (const FreeSlot &slot : offers) {
        EXPECT_NE(slot.dayName, "Minggu");
        // A slot covers exactly JMLJAM periods: last - first + 1 = 2.
        EXPECT_EQ(slot.last - slot.first + 1, 2);
        ClassRow probe = typed;
        probe.set("KODEHR", slot.day);
        probe.set("JAM1", QString::number(slot.first));
        probe.set("JAM2", QString::number(slot.last));
        EXPECT_TRUE(conflictLines(probe).isEmpty())
            << slot.dayName.toStdString() << " " << slot.first << "-" << slot.last;
    }
    // Senin 1-2 is free for all three; Selasa 1-2 is not (room and lecturer).
    const auto offered = [&](const char *day, int first) {
        return std::any_of(offers.begin(), offers.end(),
            [&](const FreeSlot &s) { return s.day == day && s.first == first; });
    };
    EXPECT_TRUE(offered("1", 1));
    EXPECT_FALSE(offered("2", 1));

    // A class of fifteen periods gets no offer at all.
    ClassRow tooLong = typed;
    tooLong.set("JMLJAM", "15");
    EXPECT_TRUE(findFreeSlots(f.db(), days, periods, term, tooLong).isEmpty());
}

TEST_F(SlotFindersTest, StatementsParseAsTransactSql)
{
    const QString missing = serverParserMissing();
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    // Clearing first means that only the finders' own statements are collected; each of the three
    // calls adds exactly one.
    f.statements.clear();
    // The typed row fills lecturer slots 1 and 4 and the whole student group, so each statement
    // carries its lecturer and group parts.
    const ClassRow typed
        = row({ { "KODEHR", "2" }, { "JAM1", "1" }, { "JAM2", "2" }, { "KODERUANG", fx::kRoom },
            { "KODEDSN", "1003" }, { "KODEDSN4", "1004" }, { "KODEPST", "D0111" },
            { "KODEPSTK", "D0111A" }, { "TAHUNMSK", "2023" }, { "NAMAKELAS", "A" } });
    findClassConflicts(f.db(), term, typed);
    findFreeRooms(f.db(), rooms, term, typed);
    findFreeSlots(f.db(), days, periods, term, typed);
    ASSERT_EQ(f.statements.size(), 3);
    const ParseRun run = parseServerStatements(f.statements);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}
