/*
 * Exercises the class store path through ClassRulesFixture. Each test builds a row with startNew,
 * goTo, edit and type, then calls kelas().post(). It then checks what the prompter showed, which
 * clash queries ran (clashCalls), which statements were seen and what was stored. forget() clears
 * those records just before the post under test, so they refer to that post alone. Loop cases move
 * a stored row away, or write the snapshot back, so the next case starts from the fixture data.
 */
#include "tests/schedule/ClassRulesFixture.h"

using namespace kidora;
using namespace kidora::test;

using ClassSaveTest = ClassRulesFixture;

namespace {
using Changes = QVector<QPair<QString, QString>>;
} // namespace

// A new row runs all four checks in the fixed order Room, Lecturer, Lecturer2, Group. Each check
// reaches the clash query once, and "Dosen()" is the second-lecturer check with KODEDSN2 still
// empty.
TEST_F(ClassSaveTest, NewClassRunsEveryCheckAndIsStoredWithTheNextCode)
{
    const int before = classesOfTerm();
    startNew();
    ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    EXPECT_TRUE(prompter().messages.isEmpty());
    // Only a stored row leaves Insert for Browse.
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Browse);

    const QList<ClassSave::Check> all { ClassSave::Check::Room, ClassSave::Check::Lecturer,
        ClassSave::Check::Lecturer2, ClassSave::Check::Group };
    EXPECT_EQ(save->checksRun(), all);
    // Once, under the store lock.
    const QStringList once { "Ruang", "Dosen(1004)", "Dosen()", "Rombel" };
    EXPECT_EQ(clashCalls(), once);

    const QString code = QStringLiteral("2410000027"); // the fixture term holds ...01 to ...26
    // The code is taken by the post itself and written back into the row, so the row can be used
    // to look up what was stored.
    EXPECT_EQ(kelas().text("KODEKLS"), code);
    EXPECT_EQ(classesOfTerm(), before + 1);
    const struct
    {
        const char *column, *value;
    } columns[] = {
        { "KODEFAK", "D" },
        { "THNAJAR", "2024/2025" },
        { "SMTAJAR", "1" },
        { "THNKUR", "2024" },
        { "KODEPST", "D0101" },
        { "KODEPSTK", "-" },
        { "TAHUNMSK", "2024" },
        { "NAMAKELAS", "Z" },
        { "KODEMK", "MT102" },
        { "KODEDSN", "1004" },
        { "KODERUANG", "D-201" },
        { "KODEHR", "5" },
        { "JAM1", "9" },
        { "JAM2", "10" },
        { "BUATUSER", "FAKD" },
        { "SEMUAFAK", "0" },
        { "SEMUAZOB", "0" },
    };
    // Each column is compared as text, so day, periods and the two sharing flags are checked as
    // strings; the column name is streamed into any failure.
    for (const auto &c : columns)
        EXPECT_EQ(stored(code, c.column).toString(), c.value) << c.column;
    EXPECT_TRUE(stored(code, "KODEDSN2").isNull());
    // BUATTGL depends on the server clock, so only its presence is checked.
    EXPECT_FALSE(stored(code, "BUATTGL").toString().isEmpty());
    // The insert writes the creator's stamp only.
    EXPECT_TRUE(stored(code, "EDITUSER").isNull());
    EXPECT_TRUE(stored(code, "EDITTGL").isNull());
}

// Each case edits the same stored class and changes one or two columns. It then checks that the
// clash query is reached only by the checks tied to those columns, and never when the stored slot
// is unchanged.
TEST_F(ClassSaveTest, StoreRunsOnlyTheChecksOfWhatChanged)
{
    // kRoomClashClass: D0101 / - / 2024 / A, MT101 (3 periods), lecturer 1001,
    // room 01.4B 03, Senin 1-3. Lecturer 1006 teaches on Senin 1-3 too.
    const QStringList all { "Ruang", "Dosen(1001)", "Dosen()", "Rombel" };
    const struct
    {
        const char *label;
        Changes changes;
        bool cekDosen2;
        QStringList calls; // before the lock; a stored row runs them again under it
        const char *kind; // message kind, null when stored
        const char *text; // the message, or how it begins
        const char *storedAs = nullptr; // when the store does not keep the typed value
    } cases[] = {
        { "remark only", { { "KET", "Ruang ber-AC" } }, true, {}, nullptr, nullptr },
        { "lecturer 2 only", { { "KODEDSN2", "1004" } }, true, { "Dosen(1004)" }, nullptr,
            nullptr },
        { "lecturer 2 clashes", { { "KODEDSN2", "1006" } }, true, { "Dosen(1006)" }, "clash",
            "DOSEN 2 SUDAH DIKIDORAKAN!\r\n" },
        { "lecturer 2 clashes, Cek Dosen 2 unticked", { { "KODEDSN2", "1006" } }, false,
            { "Dosen(1006)" }, nullptr, nullptr },
        { "day", { { "KODEHR", "7" } }, true, all, nullptr, nullptr },
        { "start period", { { "JAM1", "10" } }, true, all, nullptr, nullptr },
        // The end period follows the course hours again (3): the slot is as
        // stored, so no check runs.
        { "end period", { { "JAM2", "4" } }, true, {}, nullptr, nullptr, "3" },
        { "room", { { "KODERUANG", "D-201" } }, true, { "Ruang" }, nullptr, nullptr },
        { "lecturer", { { "KODEDSN", "1004" } }, true, { "Dosen(1004)" }, nullptr, nullptr },
        { "class name", { { "NAMAKELAS", "Q" } }, true, { "Rombel" }, nullptr, nullptr },
        { "intake year", { { "TAHUNMSK", "2023" } }, true, { "Rombel" }, nullptr, nullptr },
        { "course", { { "KODEMK", "MT102" } }, true, {}, nullptr, nullptr },
    };
    // forget clears the calls and messages of the previous case, and goTo reopens the class from
    // its stored values.
    for (const auto &c : cases) {
        forget();
        view.cekDosen2 = c.cekDosen2;
        ASSERT_TRUE(goTo(fx::kRoomClashClass)) << c.label;
        ASSERT_TRUE(kelas().edit()) << c.label;
        // The snapshot is taken before typing, so the cleanup below can write every snapshot
        // column back to its stored value.
        const QHash<QString, QString> original = lifeCycle->snapshot();
        for (const auto &change : c.changes)
            type(change.first, change.second);
        const bool posted = kelas().post();
        // A null kind marks a case that must store, so posted must be true exactly for those
        // cases.
        EXPECT_EQ(posted, c.kind == nullptr)
            << c.label << ": " << joined(prompter().texts()).toStdString();
        EXPECT_EQ(clashCalls(), c.calls) << c.label; // under the store lock only
        if (c.kind) {
            ASSERT_EQ(prompter().messages.size(), 1) << c.label;
            EXPECT_EQ(prompter().messages[0].kind, c.kind) << c.label;
            EXPECT_TRUE(prompter().messages[0].text.startsWith(c.text)) << c.label;
            // A refused row stays in Edit with the typed values, and the stored column still
            // differs from what was typed.
            EXPECT_EQ(kelas().state(), QueryDataSet::State::Edit) << c.label;
            EXPECT_NE(
                stored(fx::kRoomClashClass, c.changes[0].first).toString(), c.changes[0].second)
                << c.label;
            kelas().cancel();
        } else {
            EXPECT_TRUE(prompter().messages.isEmpty()) << c.label;
            // storedAs covers the end-period case. JAM2 4 is typed, but the store recomputes it
            // from the start period and course hours: 1 + 3 - 1 = 3.
            EXPECT_EQ(stored(fx::kRoomClashClass, c.changes[0].first).toString(),
                c.storedAs ? QString(c.storedAs) : c.changes[0].second)
                << c.label;
            // Put the class back for the next case.
            for (const QString &column : ClassLifeCycle::snapshotColumns())
                run(Statement(
                    QStringLiteral("UPDATE KELAS SET %1 = :V, KET = NULL WHERE KODEKLS = :K")
                        .arg(column))
                        .bind("V",
                            original.value(column).isEmpty()
                                ? QVariant(QMetaType::fromType<QString>())
                                : original.value(column))
                        .bind("K", fx::kRoomClashClass));
            // The restored values are only seen by the data set after a refresh, and the next goTo
            // relies on them.
            ASSERT_TRUE(kelas().refresh());
        }
    }
}

// The fixture class has been chosen by 3 students. Changing its course is refused with a warning
// naming that count, the row stays in Edit and the stored course is kept.
TEST_F(ClassSaveTest, CourseChangeOfATakenClassIsRefusedButARoomChangeIsNot)
{
    ASSERT_TRUE(goTo(fx::kChosenClass)); // MT101, chosen by 3 students
    ASSERT_TRUE(kelas().edit());
    type("KODEMK", "MT201");
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().kinds(), QStringList { "warning" });
    EXPECT_EQ(prompter().texts(), QStringList { "Kelas sudah diambil 3 mahasiswa" });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Edit);
    EXPECT_EQ(stored(fx::kChosenClass, "KODEMK").toString(), "MT101");
    kelas().cancel();

    // After cancel the row is edited again with a room change only.
    forget();
    ASSERT_TRUE(kelas().edit());
    type("KODERUANG", "D-201");
    EXPECT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    // No statement mentioning MAHASISWAMK runs, so the taken-by-students lookup is tied to a
    // course change.
    EXPECT_EQ(statementsWith("MAHASISWAMK"), 0);
    EXPECT_EQ(stored(fx::kChosenClass, "KODERUANG").toString(), "D-201");
    // An update stamps EDITUSER with the logged-in user and fills EDITTGL, while the insert in the
    // first test leaves both null.
    EXPECT_EQ(stored(fx::kChosenClass, "EDITUSER").toString(), "FAKD");
    EXPECT_FALSE(stored(fx::kChosenClass, "EDITTGL").toString().isEmpty());
}

// Each case blanks one required column on a fresh new row. The post must fail with one error,
// focus that column, stay in Insert and reach no clash query, so required values are tested before
// any check.
TEST_F(ClassSaveTest, EachMissingValueHasItsMessageAndFocus)
{
    const struct
    {
        const char *column, *message, *focus;
    } cases[] = {
        { "THNKUR", "Pilih Kurikulum", "THNKUR" },
        { "NAMAKELAS", "Isi Kelas", "NAMAKELAS" },
        { "TAHUNMSK", "Isi Angkatan", "TAHUNMSK" },
        { "KODEPST", "Pilih Program Studi", "KODEPST" },
        { "KODEMK", "Pilih Mata Kuliah", "KODEMK" },
        { "KODEDSN", "Pilih Dosen", "KODEDSN" },
        { "KODERUANG", "Pilih Ruang", "KODERUANG" },
        { "KODEHR", "Pilih Hari", "KODEHR" },
        { "JAM1", "Pilih Jam Dari", "JAM1" },
        { "JAM2", "Pilih Jam Sampai", "JAM2" },
    };
    const int before = classesOfTerm();
    for (const auto &c : cases) {
        startNew();
        type(c.column, QString());
        // forget comes after the typing, so only the post's message and focus are compared.
        forget();
        EXPECT_FALSE(kelas().post()) << c.column;
        EXPECT_EQ(prompter().kinds(), QStringList { "error" }) << c.column;
        EXPECT_EQ(prompter().texts(), QStringList { c.message }) << c.column;
        EXPECT_EQ(focus.fields, QStringList { c.focus }) << c.column;
        EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert) << c.column;
        EXPECT_TRUE(clashCalls().isEmpty()) << c.column;
        kelas().cancel();
    }
    // Tested in order: the first missing value is the one reported.
    startNew();
    type("TAHUNMSK", QString());
    type("KODEDSN", QString());
    forget();
    EXPECT_FALSE(kelas().post());
    // TAHUNMSK comes before KODEDSN in the required order, so only its message is shown.
    EXPECT_EQ(prompter().texts(), QStringList { "Isi Angkatan" });
    kelas().cancel();
    // No failed case inserted a row.
    EXPECT_EQ(classesOfTerm(), before);
}

TEST_F(ClassSaveTest, EndPeriodFollowsTheCourseHoursBeforeTheChecks)
{
    // Room D-201 on Selasa holds periods 1-2 and 5-6.
    const struct
    {
        const char *label;
        const char *jam2; // end period chosen
        int jmlJam;
        bool shown; // "Mata Kuliah" and "Jam" show a text
        const char *checked; // end period sent to the checks
        bool stored;
    } cases[] = {
        // 3 + 2 - 1 = 4: the chosen 7 would clash, the stored 4 does not.
        { "chosen end clashes, computed does not", "7", 2, true, "4", true },
        // 3 + 3 - 1 = 5: the chosen 4 would pass, the stored 5 clashes.
        { "chosen end passes, computed clashes", "4", 3, true, "5", false },
        // Without the lookup texts the chosen end stays.
        { "lookups empty", "4", 3, false, "4", true },
    };
    // klass gives each case its own class name, Y1 to Y3, so a stored earlier case never shares a
    // group with a later one.
    int klass = 0;
    for (const auto &c : cases) {
        forget();
        // The two lookup texts decide whether JAM2 is recomputed. With both empty, the typed end
        // period stays and the end period is never redrawn.
        view.courseText = c.shown;
        view.startText = c.shown;
        NewClass v;
        v.namaKelas = QStringLiteral("Y%1").arg(++klass);
        // Every case starts at day 2, period 3, in the room whose stored periods the comment above
        // gives.
        v.kodeHr = "2";
        v.jam1 = "3";
        v.jam2 = c.jam2;
        v.jmlJam = c.jmlJam;
        startNew(v);
        EXPECT_EQ(kelas().post(), c.stored) << c.label;
        EXPECT_EQ(kelas().text("JAM2"), c.checked) << c.label;
        EXPECT_EQ(view.endPeriodRedraws, c.shown ? 1 : 0) << c.label;
        ASSERT_FALSE(seen.isEmpty());
        // seen holds every statement run. The room check binds its end period as R4, which shows
        // that the recomputed value, not the typed one, reaches the check.
        for (const Statement &s : seen)
            if (s.text.contains("fnCekKlsNewRuang(:R1")) { // the room check's end period
                EXPECT_EQ(s.value("R4").toString(), c.checked) << c.label;
            }
        if (c.stored) {
            EXPECT_EQ(stored(kelas().text("KODEKLS"), "JAM2").toString(), c.checked) << c.label;
            // Move the stored class out of the way of the next case.
            moveAway(kelas().text("KODEKLS"));
        } else {
            EXPECT_EQ(prompter().kinds(), QStringList { "clash" }) << c.label;
            kelas().cancel();
        }
    }
}

// The shared fixture class is stored with SEMUAFAK 1. Share::None keeps both flags as stored, and
// each other option writes its own pair even though no column was typed.
TEST_F(ClassSaveTest, SharingColumnsFollowTheChosenOption)
{
    using Share = ClassEditorView::Share;
    const struct
    {
        Share share;
        const char *semuaFak, *semuaZob;
    } cases[] = {
        { Share::None, "1", "0" }, // nothing chosen: the values stay
        { Share::NotShared, "0", "0" },
        { Share::SharedWithAll, "0", "1" },
        { Share::SharedWithChosen, "1", "0" },
    };
    for (const auto &c : cases) {
        forget();
        // Only the chosen option changes between cases; the post itself changes no typed column.
        view.share = c.share;
        ASSERT_TRUE(goTo(fx::kSharedClass)); // SEMUAFAK 1
        ASSERT_TRUE(kelas().edit());
        EXPECT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
        EXPECT_EQ(stored(fx::kSharedClass, "SEMUAFAK").toString(), c.semuaFak) << int(c.share);
        EXPECT_EQ(stored(fx::kSharedClass, "SEMUAZOB").toString(), c.semuaZob) << int(c.share);
    }
}

TEST_F(ClassSaveTest, WholeInstitutionUserGetsFacultyAndConcentrationFilledIn)
{
    // The user logged in here leaves KODEFAK empty on a new row, and the store fills it in per
    // programme: D0111 gives D and G0101 gives G.
    logIn("ADMIN", "ZOB", "");
    const struct
    {
        const char *programme, *konsentrasi, *storedKons, *fak;
    } cases[] = {
        { "D0111", "  D0111A ", "D0111A", "D" },
        { "G0101", "", "-", "G" },
    };
    int klass = 0;
    for (const auto &c : cases) {
        forget();
        NewClass v;
        v.kodePst = c.programme;
        v.namaKelas = QStringLiteral("W%1").arg(++klass);
        startNew(v);
        // A concentration padded with spaces is stored trimmed, and an empty one is stored as "-".
        type("KODEPSTK", c.konsentrasi);
        EXPECT_TRUE(kelas().text("KODEFAK").isEmpty());
        ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
        const QString code = kelas().text("KODEKLS");
        EXPECT_EQ(stored(code, "KODEPSTK").toString(), c.storedKons) << c.programme;
        EXPECT_EQ(stored(code, "KODEFAK").toString(), c.fak) << c.programme;
        EXPECT_EQ(stored(code, "BUATUSER").toString(), "ADMIN");
        moveAway(code);
    }
}

TEST_F(ClassSaveTest, EmptyTermOfTheRowIsTakenFromTheTermSelector)
{
    // With the term cleared from the context, a new row starts with an empty THNAJAR. The post
    // takes the year and semester from the selector text, "2024/2025-1", and writes them into both
    // the context and the row.
    dm.context().ThnAjar.clear();
    dm.context().SmtAjar.clear();
    startNew();
    EXPECT_TRUE(kelas().text("THNAJAR").isEmpty());
    view.term = "2024/2025-1";
    ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    EXPECT_EQ(dm.context().ThnAjar, "2024/2025");
    EXPECT_EQ(dm.context().SmtAjar, "1");
    const QString code = kelas().text("KODEKLS");
    EXPECT_EQ(stored(code, "THNAJAR").toString(), "2024/2025");
    EXPECT_EQ(stored(code, "SMTAJAR").toString(), "1");
}

// A quote inside a value is stored unchanged. No seen statement text holds any typed value, nor
// the programme or term, so every one of them travels as a bound value.
TEST_F(ClassSaveTest, ValuesTravelAsBoundValues)
{
    NewClass v;
    v.namaKelas = QStringLiteral("B'1");
    startNew(v);
    type("KET", "Lab'2");
    ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    const QString code = kelas().text("KODEKLS");
    EXPECT_EQ(stored(code, "NAMAKELAS").toString(), "B'1");
    ASSERT_FALSE(seen.isEmpty());
    for (const Statement &s : seen) {
        EXPECT_FALSE(s.text.contains("B'1")) << s.text.toStdString();
        EXPECT_FALSE(s.text.contains("Lab'2")) << s.text.toStdString();
        EXPECT_FALSE(s.text.contains("D0101")) << s.text.toStdString();
        EXPECT_FALSE(s.text.contains("2024/2025")) << s.text.toStdString();
    }
}
