// Moving a stored class from a room grid: which classes may be moved, which
// targets are refused before any statement, the shade of a target (the
// conflict panel's statement) and the store through the class list's normal
// store, on the small demo institution as faculty user FAKD.

#include "schedule/ClassRulesFixture.h"

#include "schedule/ClassEditRule.h"
#include "schedule/ClassMove.h"
#include "schedule/RoomTimetable.h"

namespace kidora::test {

namespace {

struct ClassMoveTest : ClassRulesFixture
{
    void SetUp() override
    {
        ClassRulesFixture::SetUp();
        ASSERT_TRUE(roomtimetable::loadHeader(dm, &header));
        move = std::make_unique<ClassMove>(dm, *lookup);
        forget();
    }

    // Where a class is stored now, as "room/day/first-last".
    QString place(const QString &kodeKls)
    {
        return QStringLiteral("%1/%2/%3-%4")
            .arg(stored(kodeKls, "KODERUANG").toString(), stored(kodeKls, "KODEHR").toString(),
                stored(kodeKls, "JAM1").toString(), stored(kodeKls, "JAM2").toString());
    }
    int historyOf(const QString &kodeKls)
    {
        return count(
            Statement("SELECT COUNT(*) N FROM KELASHIST WHERE KODEKLS = :K").bind("K", kodeKls));
    }

    RoomHeader header;
    std::unique_ptr<ClassMove> move;
};

MoveTarget at(const char *room, int day, int first)
{
    return MoveTarget { QString::fromLatin1(room), day, first };
}

} // namespace

TEST_F(ClassMoveTest, AMoveIsStoredWithItsHistoryRowAndTheEndFollowsTheLength)
{
    // The room clash class (Senin 1-3 in 01.4B 03, three periods) goes to an
    // empty Kamis morning of D-202.
    const int history = historyOf(fx::kRoomClashClass);
    ASSERT_TRUE(move->store(fx::kRoomClashClass, at("D-202", 4, 5), header))
        << joined(prompter().texts()).toStdString();
    EXPECT_EQ(place(fx::kRoomClashClass), "D-202/4/5-7");
    EXPECT_EQ(historyOf(fx::kRoomClashClass), history + 1);
    EXPECT_FALSE(kelas().isEditing());
    EXPECT_EQ(kelas().text("KODEKLS"), fx::kRoomClashClass); // the list follows the class
    // The store's own clash checks ran, all four for a moved slot.
    EXPECT_EQ(clashCalls(), QStringList({ "Ruang", "Dosen(1001)", "Dosen()", "Rombel" }));
    EXPECT_TRUE(prompter().messages.isEmpty()) << joined(prompter().texts()).toStdString();
}

TEST_F(ClassMoveTest, ARefusedStoreLeavesTheClassWhereItWas)
{
    // Jumat 5-6 in the shared hall is free of the room, but lecturer 1003
    // teaches then: the store refuses with its clash report and nothing
    // changes, in the database or in the list.
    ASSERT_TRUE(goTo(fx::kLecturerClashClass));
    const QString before = place(fx::kLecturerClashClass);
    const int history = historyOf(fx::kLecturerClashClass);
    EXPECT_FALSE(move->store(fx::kLecturerClashClass, at(fx::kSharedRoom, 5, 5), header));
    EXPECT_EQ(prompter().kinds(), QStringList { "clash" });
    EXPECT_EQ(place(fx::kLecturerClashClass), before);
    EXPECT_EQ(historyOf(fx::kLecturerClashClass), history);
    EXPECT_FALSE(kelas().isEditing());
    ASSERT_TRUE(goTo(fx::kLecturerClashClass));
    EXPECT_EQ(kelas().text("KODEHR"), "2");
    EXPECT_EQ(kelas().text("JAM1"), "1");
}

TEST_F(ClassMoveTest, WhoAndWhatMayBeMoved)
{
    EXPECT_EQ(move->dragRefusal(fx::kRoomClashClass), QString());
    // A class of faculty P is not in FAKD's list.
    EXPECT_EQ(move->dragRefusal("2410000015"), ClassMove::notListedText("2410000015"));
    // A row being edited is settled first.
    ASSERT_TRUE(goTo(fx::kInnerClass));
    ASSERT_TRUE(kelas().edit());
    EXPECT_EQ(move->dragRefusal(fx::kRoomClashClass), ClassMove::pendingEditText());
    kelas().cancel();
    // A read-only user, a closed term or curriculum: the edit rule says no,
    // and the store refuses whatever asks it.
    dm.setClassEditAllowed(false);
    EXPECT_EQ(move->dragRefusal(fx::kRoomClashClass), classChangeRefusal());
    const QString before = place(fx::kRoomClashClass);
    EXPECT_FALSE(move->store(fx::kRoomClashClass, at("D-202", 4, 5), header));
    EXPECT_EQ(place(fx::kRoomClashClass), before);
    EXPECT_EQ(prompter().texts(), QStringList { classChangeRefusal() });
}

TEST_F(ClassMoveTest, TargetsRefusedBeforeAnyStatement)
{
    run(Statement("UPDATE KELAS SET JMLMHS = 42 WHERE KODEKLS = :K")
            .bind("K", fx::kRoomClashClass));
    ASSERT_TRUE(kelas().refresh());
    const int periods = header.periods.size();
    const struct
    {
        MoveTarget target;
        QString refusal; // "" when open
    } cases[] = {
        { at("D-202", 4, 5), "" },
        // Staying in its own room (40 seats) is allowed although it is small.
        { at(fx::kRoom, 4, 5), "" },
        { at("D-202", 4, periods - 1),
            QStringLiteral("Jam %1-%2 melewati jam terakhir hari itu (jam %3).")
                .arg(periods - 1)
                .arg(periods + 1)
                .arg(periods) },
        { at("D-202", 4, 0), "Di luar jadwal: tidak ada hari 4 jam 0." },
        { at("D-202", 9, 1), "Di luar jadwal: tidak ada hari 9 jam 1." },
        { at("D-202", 6, 1), "Hari Sabtu diblokir untuk Anda." },
        { at(fx::kContainRoom, 4, 8),
            "Ruang LAB-KOM 1 hanya untuk 30 mahasiswa; kelas ini 42 mahasiswa." },
        { at(fx::kInactiveRoom, 4, 8), "Ruang D-105 tidak ada di daftar ruang Anda." },
        { at(fx::kRegionalRoom, 4, 8), "Ruang G.1-01 tidak ada di daftar ruang Anda." },
    };
    for (const auto &c : cases) {
        forget();
        ClassRow moved;
        ASSERT_TRUE(move->movedRow(fx::kRoomClashClass, c.target, &moved));
        EXPECT_EQ(move->targetRefusal(moved, header), c.refusal)
            << c.target.kodeRuang.toStdString() << " " << c.target.day << " "
            << c.target.firstPeriod;
        const TargetShade shade = move->shade(fx::kRoomClashClass, c.target, header);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(shade.kind, TargetShade::Kind::Refused);
            EXPECT_EQ(shade.text, c.refusal);
            EXPECT_TRUE(seen.isEmpty()) << "a refused target asks nothing";
        }
    }
}

TEST_F(ClassMoveTest, TheShadeIsTheConflictPanelsAnswer)
{
    // Free: one statement, the periods the class would cover.
    TargetShade shade = move->shade(fx::kRoomClashClass, at("D-202", 4, 5), header);
    EXPECT_EQ(shade.kind, TargetShade::Kind::Free);
    EXPECT_EQ(shade.firstPeriod, 5);
    EXPECT_EQ(shade.lastPeriod, 7);
    EXPECT_TRUE(shade.text.startsWith("Bebas: ruang D-202, Kamis jam 5-7"))
        << shade.text.toStdString();
    EXPECT_EQ(seen.size(), 1);

    // Onto the containment pair's room on Kamis: both classes there clash
    // with it by room, and its own clash partner is not counted once moved.
    forget();
    shade = move->shade(fx::kRoomClashClass, at(fx::kContainRoom, 4, 2), header);
    EXPECT_EQ(shade.kind, TargetShade::Kind::Clash);
    QStringList others;
    for (const ClassConflict &c : shade.conflicts)
        others << c.kind + " " + c.code;
    EXPECT_EQ(others,
        QStringList({ QString("Ruang ") + fx::kOuterClass, QString("Ruang ") + fx::kInnerClass }));
    EXPECT_TRUE(shade.text.startsWith("Bentrok: Ruang: ")) << shade.text.toStdString();
    EXPECT_EQ(seen.size(), 1);
    // The same answer as the conflict panel gives for the row as moved.
    ClassRow moved;
    ASSERT_TRUE(move->movedRow(fx::kRoomClashClass, at(fx::kContainRoom, 4, 2), &moved));
    EXPECT_EQ(
        findClassConflicts(dm.database(), dm.context(), moved).size(), shade.conflicts.size());
}

TEST_F(ClassMoveTest, DroppedWhereItStandsStoresNothing)
{
    const int history = historyOf(fx::kRoomClashClass);
    EXPECT_TRUE(move->store(fx::kRoomClashClass, move->currentPlace(fx::kRoomClashClass), header));
    EXPECT_EQ(historyOf(fx::kRoomClashClass), history);
    EXPECT_EQ(clashCalls(), QStringList());
}

} // namespace kidora::test
