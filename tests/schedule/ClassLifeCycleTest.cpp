/*
 * Tests how ClassLifeCycle, attached to the class list `dm.qryKelas`, guards inserting, editing
 * and deleting a class. It also checks the confirmation text, the snapshot taken on edit, and when
 * the room timetable is redrawn. Each test sets what the fake class page shows, drives the data
 * set through `insert`, `edit`, `post` or `remove`, and then checks the recorded messages, focused
 * fields, data set state and stored rows. Looped cases call `forget()` first, so earlier messages,
 * focus and redraws are not counted again.
 */
#include "tests/schedule/ClassRulesFixture.h"

using namespace kidora;
using namespace kidora::test;

using ClassLifeCycleTest = ClassRulesFixture;

TEST_F(ClassLifeCycleTest, InsertNeedsTermThenCurriculum)
{
    const struct
    {
        const char *term, *curriculum;
        const char *info; // null: the insert goes ahead
        const char *focus;
    } cases[] = {
        // An empty term wins even when the curriculum is empty too.
        { "", "", "Pilih Tahun-Semester", "TERM" }, { "", "2024", "Pilih Tahun-Semester", "TERM" },
        { fx::kTermText, "", "Pilih Kurikulum", "THNKUR" },
        { fx::kTermText, "2024", nullptr, "KODEPST" }, // the form's first field
    };
    // The row count is read once: a refused insert must leave it unchanged, proving no row was
    // appended.
    const int rows = kelas().rowCount();
    for (const auto &c : cases) {
        const std::string label = std::string("'") + c.term + "' '" + c.curriculum + "'";
        // Without this, the size-1 check below would also count messages from earlier cases.
        forget();
        view.term = c.term;
        view.curriculum = c.curriculum;
        EXPECT_EQ(kelas().insert(), c.info == nullptr) << label;
        if (c.info) {
            ASSERT_EQ(prompter().messages.size(), 1) << label;
            EXPECT_EQ(prompter().messages[0].kind, "info");
            EXPECT_EQ(prompter().messages[0].text, c.info);
            EXPECT_EQ(kelas().state(), QueryDataSet::State::Browse) << label;
            EXPECT_EQ(kelas().rowCount(), rows) << label;
        } else {
            EXPECT_TRUE(prompter().messages.isEmpty()) << label;
            EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert) << label;
            // Cancelling returns the list to Browse and drops the new row, so the next case starts
            // from the same row count.
            kelas().cancel();
        }
        // A refusal focuses the empty selector (`TERM` before `THNKUR`); an accepted insert
        // focuses `KODEPST`, the form's first field.
        EXPECT_EQ(focus.fields, QStringList { c.focus }) << label;
    }
}

TEST_F(ClassLifeCycleTest, NewRowTakesItsDefaults)
{
    view.curriculum = "2018";
    // The curriculum is set both on the page and in the term context, so the `THNKUR` default must
    // come out as "2018".
    dm.context().ThnKur = "2018";
    ASSERT_TRUE(kelas().insert());
    const struct
    {
        const char *field, *value;
    } defaults[] = {
        { "THNKUR", "2018" },
        { "KODEFAK", "D" },
        { "THNAJAR", "2024/2025" },
        { "SMTAJAR", "1" },
        { "KODEPST", "D0101" },
        { "KODEPSTK", "-" },
        { "MBKM", "0" },
        { "PPG", "0" },
        { "KERJASAMA", "0" },
        { "BUATUSER", "FAKD" },
        { "KODEKLS", "" },
        { "NAMAKELAS", "" },
    };
    // The other defaults follow the fixture: user FAKD of faculty D on term 2024/2025 semester 1.
    // `KODEPST` "D0101" is cut from the page's default programme item.
    for (const auto &d : defaults)
        EXPECT_EQ(kelas().text(d.field), d.value) << d.field;
    EXPECT_FALSE(kelas().boolean("SEMUAFAK"));
    EXPECT_TRUE(kelas().value("BUATTGL").toDateTime().isValid());
}

// The code is the text before the first " - " with its spaces. "D0111-Matematika" has no such
// separator, so the code is empty.
TEST_F(ClassLifeCycleTest, ProgrammeCodeIsTheItemUpToTheFirstSeparator)
{
    const struct
    {
        const char *item, *code;
    } cases[] = {
        { "D0111 - Matematika - S1", "D0111" }, { "P0301 - Pendidikan Matematika - S3", "P0301" },
        { "D0111", "" }, // no " - ": no code
        { "D0111-Matematika", "" }, { "", "" }, // nothing chosen
    };
    for (const auto &c : cases) {
        view.programme = c.item;
        // An insert opens even when no code can be read; `KODEPST` is then left empty.
        ASSERT_TRUE(kelas().insert());
        EXPECT_EQ(kelas().text("KODEPST"), c.code) << c.item;
        kelas().cancel();
    }
}

TEST_F(ClassLifeCycleTest, RowWithoutProgrammeCodeIsAskedForIt)
{
    view.programme = "D0111";
    NewClass v;
    // Clearing `kodePst` makes `startNew` store a null `KODEPST`, as clearing the lookup editor
    // does.
    v.kodePst.clear();
    startNew(v);
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().texts(), QStringList { "Pilih Program Studi" });
    EXPECT_EQ(focus.fields.last(), "KODEPST");
    // A refused post keeps the row in Insert, so the user can still pick a programme.
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
}

TEST_F(ClassLifeCycleTest, EditNeedsCurriculumAndTakesTheSnapshot)
{
    ASSERT_TRUE(goTo("2410000026"));
    // With no curriculum the edit is refused before anything is taken, and the list stays in
    // Browse.
    view.curriculum.clear();
    EXPECT_FALSE(kelas().edit());
    EXPECT_EQ(prompter().texts(), QStringList { "Pilih Kurikulum" });
    EXPECT_EQ(prompter().kinds(), QStringList { "info" });
    EXPECT_EQ(focus.fields, QStringList { "THNKUR" });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Browse);

    view.curriculum = "2024";
    ASSERT_TRUE(kelas().edit());
    const QStringList expected { "2024", "D-201", "MT301", "1005", "1004", "D0111", "D0111B",
        "2023", "A", "4", "5", "7" };
    QStringList taken;
    // Values are read in the order of `snapshotColumns()`, so the expected list follows that
    // order. Its first value, "2024", is the curriculum set just above.
    for (const QString &column : ClassLifeCycle::snapshotColumns())
        taken << lifeCycle->snapshot().value(column);
    EXPECT_EQ(taken, expected);
}

namespace {
// Every confirmation for class 2410000026 starts with this head. Lines end with "\r", and a blank
// line follows the question.
const QString kConfirmationHead
    = QStringLiteral("HAPUS KIDORA ?\r\r"
                     "Kurikulum = 2024\r"
                     "Program Studi = D0111 - Matematika - S1\r"
                     "Konsentrasi = D0111B - Statistika\r"
                     "Angkatan = 2023\r"
                     "Mata Kuliah = MT301 - Analisis Real - 3 sks (3/0)\r"
                     "Dosen = 1005 - Prof. Dr. Bambang Sutrisna, M.Si.\r");
} // namespace

TEST_F(ClassLifeCycleTest, DeleteConfirmationText)
{
    ASSERT_TRUE(goTo("2410000026")); // D0111B, two lecturers, D-201, Kamis 5-7
    const struct
    {
        const char *label;
        QStringList cleared;
        bool cekDosen2;
        QString tail;
    } cases[] = {
        { "complete", {}, true,
            "Dosen 2 = 1004 - Nia Kurniasih, M.Pd.\rKelas = A\rRuang = Ruang Kuliah D-201\r"
            "Hari = Kamis\rJam = 10:20 - 13:50\r\r" },
        { "Cek Dosen 2 unticked", {}, false,
            "Kelas = A\rRuang = Ruang Kuliah D-201\rHari = Kamis\rJam = 10:20 - 13:50\r\r" },
        { "no room, day or periods", { "KODERUANG", "KODEHR", "JAM1", "JAM2" }, true,
            "Dosen 2 = 1004 - Nia Kurniasih, M.Pd.\rKelas = A\rRuang = \rHari = \rJam = " },
        { "start period only", { "JAM2" }, true,
            "Dosen 2 = 1004 - Nia Kurniasih, M.Pd.\rKelas = A\rRuang = Ruang Kuliah D-201\r"
            "Hari = Kamis\rJam = 10:20" },
        { "no second lecturer", { "KODEDSN2" }, true,
            "Dosen 2 = \rKelas = A\rRuang = Ruang Kuliah D-201\rHari = Kamis\rJam = 10:20 - "
            "13:50\r\r" },
    };
    for (const auto &c : cases) {
        // The row is taken afresh from the current record in each case, so columns cleared in one
        // case do not carry into the next.
        ClassRow row = ClassRow::fromCurrent(kelas());
        for (const QString &column : c.cleared)
            row.set(column, QString());
        view.cekDosen2 = c.cekDosen2;
        // Unticking Cek Dosen 2 drops the Dosen 2 line. A ticked box with no `KODEDSN2` keeps
        // "Dosen 2 = " empty. With only `JAM1`, Jam shows the start time alone and the closing
        // "\r\r" is missing.
        EXPECT_EQ(lifeCycle->deleteConfirmation(row), kConfirmationHead + c.tail) << c.label;
    }
}

TEST_F(ClassLifeCycleTest, DeleteAsksAndNoKeepsTheClass)
{
    ASSERT_TRUE(goTo("2410000026"));
    // The queued No makes `remove` return false, and the class stays stored with no room redrawn.
    prompter().answers.enqueue(false);
    EXPECT_FALSE(kelas().remove());
    ASSERT_EQ(prompter().kinds(), QStringList { "ask" });
    EXPECT_TRUE(prompter().messages[0].text.startsWith(kConfirmationHead));
    EXPECT_TRUE(exists("2410000026"));
    EXPECT_TRUE(view.redrawnRooms.isEmpty());

    // Clearing here keeps the first attempt's message and state out of the second attempt.
    forget();
    prompter().answers.enqueue(true);
    const int rows = kelas().rowCount();
    EXPECT_TRUE(kelas().remove());
    EXPECT_FALSE(exists("2410000026"));
    EXPECT_EQ(kelas().rowCount(), rows - 1);
    // One redraw follows the deletion of the class.
    EXPECT_EQ(view.redrawnRooms.size(), 1);
}

TEST_F(ClassLifeCycleTest, DeleteOfATakenClassWarnsAndAsksNothing)
{
    const struct
    {
        const char *kodeKls, *warning;
    } cases[] = {
        { fx::kChosenClass, "Kelas sudah diambil 3 mahasiswa" },
        { fx::kEnrolledClass, "Kelas sudah dikontrak 2 mahasiswa" },
    };
    for (const auto &c : cases) {
        forget();
        ASSERT_TRUE(goTo(c.kodeKls));
        // A Yes is queued to show the warning case asks nothing. The answer is cleared afterwards
        // so it cannot answer a later case.
        prompter().answers.enqueue(true);
        EXPECT_FALSE(kelas().remove()) << c.kodeKls;
        EXPECT_EQ(prompter().kinds(), QStringList { "warning" }) << c.kodeKls;
        EXPECT_EQ(prompter().texts(), QStringList { c.warning }) << c.kodeKls;
        EXPECT_TRUE(exists(c.kodeKls)) << c.kodeKls;
        prompter().answers.clear();
    }
}

TEST_F(ClassLifeCycleTest, StoreRedrawsTheRoomOnlyOnTheClassPage)
{
    for (const bool active : { true, false }) {
        forget();
        view.pageActive = active;
        ASSERT_TRUE(goTo(fx::kRoomClashClass));
        ASSERT_TRUE(kelas().edit());
        // Each pass types a different `KET` text, so every post has a change to store.
        type("KET", active ? "dilihat" : "tidak dilihat");
        ASSERT_TRUE(kelas().post()) << prompter().texts().join(" | ").toStdString();
        // The room is redrawn only when the class page is active.
        EXPECT_EQ(view.redrawnRooms, active ? QStringList { fx::kRoom } : QStringList()) << active;
    }
}

TEST_F(ClassLifeCycleTest, LongGridKeyStillLocatesItsRow)
{
    // Two classes whose keys agree in their first 50 characters and differ
    // only in the day: a key cut to 50 characters could not tell them apart.
    const QString lecturer = QStringLiteral("DOSEN-LUAR-BIASA-000000001");
    const QString room = QStringLiteral("GEDUNG SERBAGUNA LT.3 R.12");
    // Both classes get the same long lecturer and room codes, so their keys differ only in the day
    // and exceed 60 characters.
    for (const char *kodeKls : { fx::kRoomClashClass, fx::kSharedClass }) {
        QSqlQuery q = db.db().makeQuery();
        QString error;
        ASSERT_TRUE(db.db().run(q,
            Statement("UPDATE KELAS SET KODEDSN = :D, KODERUANG = :R WHERE KODEKLS = :K")
                .bind("D", lecturer)
                .bind("R", room)
                .bind("K", kodeKls),
            &error))
            << error.toStdString();
    }
    // The refresh reloads the list so it holds the updated codes.
    ASSERT_TRUE(kelas().refresh());
    for (const char *kodeKls : { fx::kRoomClashClass, fx::kSharedClass }) {
        ASSERT_TRUE(goTo(kodeKls));
        // The room timetable keeps the seven values joined by ";" and drops the
        // separators to find the row.
        QStringList parts;
        for (const QString &field : TdmData::gridKeyFields())
            parts << kelas().text(field);
        const QString cellKey = parts.join(QLatin1Char(';'));
        // `GRDKEY` holds the seven values with the ";" separators dropped.
        const QString key = QString(cellKey).remove(QLatin1Char(';'));
        EXPECT_GT(key.size(), 60);
        EXPECT_EQ(kelas().text("GRDKEY"), key);
        // Moving to another class first means `locate` must actually search for the row rather
        // than stay put.
        ASSERT_TRUE(goTo(fx::kOuterClass));
        ASSERT_TRUE(kelas().locate("GRDKEY", key)) << kodeKls;
        EXPECT_EQ(kelas().text("KODEKLS"), kodeKls);
    }
}
