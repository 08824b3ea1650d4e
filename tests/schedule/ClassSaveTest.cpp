#include "db/SqliteHandle.h"
#include "tests/schedule/ClassRulesFixture.h"

#include <sqlite3.h>

using namespace kidora;
using namespace kidora::test;

using ClassSaveTest = ClassRulesFixture;

namespace {
using Changes = QVector<QPair<QString, QString>>;

QString joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | "));
}
} // namespace

TEST_F(ClassSaveTest, NewClassRunsEveryCheckAndIsStoredWithTheNextCode)
{
    const int before = classesOfTerm();
    startNew();
    ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    EXPECT_TRUE(prompter().messages.isEmpty());
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Browse);

    const QList<ClassSave::Check> all { ClassSave::Check::Room, ClassSave::Check::Lecturer,
        ClassSave::Check::Lecturer2, ClassSave::Check::Group };
    EXPECT_EQ(save->checksRun(), all);
    // Once before the store lock and once more under it.
    const QStringList once { "Ruang", "Dosen(1004)", "Dosen()", "Rombel" };
    EXPECT_EQ(clashCalls(), once + once);

    const QString code = QStringLiteral("2410000027"); // the fixture term holds ...01 to ...26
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
    for (const auto &c : columns)
        EXPECT_EQ(stored(code, c.column).toString(), c.value) << c.column;
    EXPECT_TRUE(stored(code, "KODEDSN2").isNull());
    EXPECT_FALSE(stored(code, "BUATTGL").toString().isEmpty());
    // The insert writes the creator's stamp only.
    EXPECT_TRUE(stored(code, "EDITUSER").isNull());
    EXPECT_TRUE(stored(code, "EDITTGL").isNull());
}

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
        // The end period follows the course hours again (3), but the change
        // still runs every check, and the room check meets kRoomClashOther.
        { "end period", { { "JAM2", "4" } }, true, all, "clash", "RUANGAN SUDAH DIKIDORAKAN!\r\n" },
        { "room", { { "KODERUANG", "D-201" } }, true, { "Ruang" }, nullptr, nullptr },
        { "lecturer", { { "KODEDSN", "1004" } }, true, { "Dosen(1004)" }, nullptr, nullptr },
        { "class name", { { "NAMAKELAS", "Q" } }, true, { "Rombel" }, nullptr, nullptr },
        { "intake year", { { "TAHUNMSK", "2023" } }, true, { "Rombel" }, nullptr, nullptr },
        { "course", { { "KODEMK", "MT102" } }, true, {}, nullptr, nullptr },
    };
    for (const auto &c : cases) {
        forget();
        view.cekDosen2 = c.cekDosen2;
        ASSERT_TRUE(goTo(fx::kRoomClashClass)) << c.label;
        ASSERT_TRUE(kelas().edit()) << c.label;
        const QHash<QString, QString> original = lifeCycle->snapshot();
        for (const auto &change : c.changes)
            type(change.first, change.second);
        const bool posted = kelas().post();
        EXPECT_EQ(posted, c.kind == nullptr)
            << c.label << ": " << joined(prompter().texts()).toStdString();
        EXPECT_EQ(clashCalls(), posted ? c.calls + c.calls : c.calls) << c.label;
        if (c.kind) {
            ASSERT_EQ(prompter().messages.size(), 1) << c.label;
            EXPECT_EQ(prompter().messages[0].kind, c.kind) << c.label;
            EXPECT_TRUE(prompter().messages[0].text.startsWith(c.text)) << c.label;
            EXPECT_EQ(kelas().state(), QueryDataSet::State::Edit) << c.label;
            EXPECT_NE(
                stored(fx::kRoomClashClass, c.changes[0].first).toString(), c.changes[0].second)
                << c.label;
            kelas().cancel();
        } else {
            EXPECT_TRUE(prompter().messages.isEmpty()) << c.label;
            EXPECT_EQ(
                stored(fx::kRoomClashClass, c.changes[0].first).toString(), c.changes[0].second)
                << c.label;
            // Put the class back for the next case.
            for (const QString &column : ClassLifeCycle::snapshotColumns())
                run(Statement(
                    QStringLiteral("UPDATE KELAS SET %1 = :V, KET = NULL WHERE KODEKLS = :K")
                        .arg(column))
                        .bind("V",
                            original.value(column).isEmpty() ? QVariant() : original.value(column))
                        .bind("K", fx::kRoomClashClass));
            ASSERT_TRUE(kelas().refresh());
        }
    }
}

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

    forget();
    ASSERT_TRUE(kelas().edit());
    type("KODERUANG", "D-201");
    EXPECT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    EXPECT_EQ(statementsWith("MAHASISWAMK"), 0);
    EXPECT_EQ(stored(fx::kChosenClass, "KODERUANG").toString(), "D-201");
    EXPECT_EQ(stored(fx::kChosenClass, "EDITUSER").toString(), "FAKD");
    EXPECT_FALSE(stored(fx::kChosenClass, "EDITTGL").toString().isEmpty());
}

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
    EXPECT_EQ(prompter().texts(), QStringList { "Isi Angkatan" });
    kelas().cancel();
    EXPECT_EQ(classesOfTerm(), before);
}

TEST_F(ClassSaveTest, OneLecturerRule)
{
    const struct
    {
        const char *thnAjar, *thnKur, *course, *dsn1, *dsn2;
        bool allowed;
    } cases[] = {
        // Before 2023/2024 the rule does not apply (and reads nothing).
        { "2022/2023", "2024", "MT201", "1001", "1002", true },
        { "2023/2024", "2024", "MT201", "1001", "1002", false },
        { "2024/2025", "2024", "MT201", "1001", "1002", false },
        // One lecturer only: nothing to decide.
        { "2024/2025", "2024", "MT201", "1001", "", true },
        // A lecturer marked KIDOLBH1, first or second, allows a second one.
        { "2024/2025", "2024", "MT201", "1005", "1002", true },
        { "2024/2025", "2024", "MT201", "1002", "1005", true },
        // A course with KIDOLBH1 0 allows one.
        { "2024/2025", "2024", "MT202", "1001", "1002", true },
        // Curriculum 2018 and older: practice only (SKSTM 0, SKSPR > 0) allows one.
        { "2024/2025", "2013", "MT302", "1001", "1002", true }, // SKSTM 0, SKSPR 1
        { "2024/2025", "2013", "MT201", "1001", "1002", false }, // SKSTM 2, SKSPR 0
        { "2024/2025", "2018", "MT302", "1001", "1002", true }, // SKSTM 0, SKSPR 2
        { "2024/2025", "2018", "MT101", "1001", "1002", false }, // SKSTM 3, SKSPR 0
        // Curriculum 2024: any practice share allows one.
        { "2024/2025", "2024", "MT302", "1001", "1002", true }, // SKSPR 2
        { "2024/2025", "2024", "MT101", "1001", "1002", true }, // SKSTM 2, SKSPR 1
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.thnAjar) + " " + c.thnKur + " " + c.course + " "
            + c.dsn1 + "+" + c.dsn2;
        forget();
        dm.context().ThnAjar = c.thnAjar;
        dm.context().ThnKur = c.thnKur;
        ClassRow row;
        row.set("KODEMK", c.course);
        row.set("KODEDSN", c.dsn1);
        row.set("KODEDSN2", c.dsn2);
        EXPECT_EQ(save->CheckOneLecturerRule(row), c.allowed) << label;
        if (c.allowed) {
            EXPECT_TRUE(prompter().messages.isEmpty()) << label;
        } else {
            EXPECT_EQ(prompter().kinds(), QStringList { "error" }) << label;
            EXPECT_EQ(prompter().texts(), QStringList { "Dosen hanya boleh 1" }) << label;
            EXPECT_EQ(focus.fields, QStringList { "KODEDSN2" }) << label;
        }
        if (QString(c.thnAjar) < "2023/2024" || QString(c.dsn2).isEmpty())
            EXPECT_TRUE(seen.isEmpty()) << label;
    }
}

TEST_F(ClassSaveTest, SecondLecturerRefusalsKeepTheRowInserting)
{
    const struct
    {
        const char *dsn1, *dsn2, *message;
    } cases[] = {
        { "1004", "1002", "Dosen hanya boleh 1" }, // MT102: lecture only, KIDOLBH1 1
        { "1005", "1005", "Dosen 1 dan Dosen 2 sama" }, // allowed by the rule, but twice
    };
    for (const auto &c : cases) {
        NewClass v;
        v.kodeDsn = c.dsn1;
        v.kodeDsn2 = c.dsn2;
        startNew(v);
        forget();
        EXPECT_FALSE(kelas().post()) << c.message;
        EXPECT_EQ(prompter().kinds(), QStringList { "error" });
        EXPECT_EQ(prompter().texts(), QStringList { c.message });
        EXPECT_EQ(focus.fields, QStringList { "KODEDSN2" });
        EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
        EXPECT_TRUE(clashCalls().isEmpty());
        kelas().cancel();
    }
}

TEST_F(ClassSaveTest, TeachingLoadQuestionInFacultyP)
{
    logIn("PASCA", "P", "P");
    view.programme = "P0101 - Pendidikan Matematika - S2";
    const QString question = QStringLiteral(
        "Dr. Maya Fitriani, M.Pd.\r\n4 Mata Kuliah (10 Sks)\r\n-> Lebih dari 9 Sks\r\nSimpan?");
    const struct
    {
        const char *lecturer;
        bool asked;
        bool answer;
        bool stored;
    } cases[] = {
        { fx::kLoadNineLecturer, false, false, true }, // exactly 9 sks: no question
        { fx::kLoadTenLecturer, true, false, false }, // 10 sks, No
        { fx::kLoadTenLecturer, true, true, true }, // 10 sks, Yes
    };
    int day = 5;
    for (const auto &c : cases) {
        forget();
        NewClass v;
        v.kodePst = "P0101";
        v.kodeMk = "PS603";
        v.kodeDsn = c.lecturer;
        v.kodeRuang = "P-302";
        v.kodeHr = QString::number(day);
        v.jam1 = "1";
        v.jam2 = "2";
        startNew(v);
        prompter().answers.enqueue(c.answer);
        const int before = classesOfTerm();
        EXPECT_EQ(kelas().post(), c.stored) << c.lecturer;
        EXPECT_EQ(classesOfTerm(), before + (c.stored ? 1 : 0)) << c.lecturer;
        if (c.asked) {
            EXPECT_EQ(prompter().kinds(), QStringList { "confirm" }) << c.lecturer;
            EXPECT_EQ(prompter().texts(), QStringList { question }) << c.lecturer;
        } else {
            EXPECT_TRUE(prompter().messages.isEmpty()) << c.lecturer;
        }
        if (c.stored)
            ++day;
        else
            kelas().cancel();
        prompter().answers.clear();
    }

    // Changing a stored class of that lecturer asks nothing.
    forget();
    ASSERT_TRUE(goTo("2410000018"));
    ASSERT_TRUE(kelas().edit());
    type("KET", "Seminar");
    EXPECT_TRUE(kelas().post());
    EXPECT_TRUE(prompter().messages.isEmpty());
}

TEST_F(ClassSaveTest, ClassCodeCountsPerYearAndSemester)
{
    run(Statement("DELETE FROM KELAS WHERE KODEKLS = '2420000001'"));
    const struct
    {
        const char *thnAjar, *smtAjar, *before, *code;
    } cases[] = {
        { "2024/2025", "2", nullptr, "2420000001" }, // first class of the term
        { "2024/2025", "2", "2420000041", "2420000042" }, // highest counter 41
        { "2024/2025", "1", nullptr, "2410000027" },
        { "2025/2026", "3", nullptr, "2530000001" },
        // Another faculty's class counts too: one counter for the institution.
        { "2025/2026", "3", "2530000107", "2530000108" },
    };
    for (const auto &c : cases) {
        if (c.before)
            run(Statement(
                "INSERT INTO KELAS (KODEKLS, KODEFAK, THNAJAR, SMTAJAR) VALUES (?, 'G', ?, ?)")
                    .add(c.before)
                    .add(c.thnAjar)
                    .add(c.smtAjar));
        dm.context().ThnAjar = c.thnAjar;
        dm.context().SmtAjar = c.smtAjar;
        EXPECT_EQ(save->NextClassCode(), c.code) << c.thnAjar << "-" << c.smtAjar;
    }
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
    int klass = 0;
    for (const auto &c : cases) {
        forget();
        view.courseText = c.shown;
        view.startText = c.shown;
        NewClass v;
        v.namaKelas = QStringLiteral("Y%1").arg(++klass);
        v.kodeHr = "2";
        v.jam1 = "3";
        v.jam2 = c.jam2;
        v.jmlJam = c.jmlJam;
        startNew(v);
        EXPECT_EQ(kelas().post(), c.stored) << c.label;
        EXPECT_EQ(kelas().text("JAM2"), c.checked) << c.label;
        EXPECT_EQ(view.endPeriodRedraws, c.shown ? 1 : 0) << c.label;
        ASSERT_FALSE(seen.isEmpty());
        for (const Statement &s : seen)
            if (s.text.contains("fnCekKlsNewRuang"))
                EXPECT_EQ(s.value("A4").toString(), c.checked) << c.label;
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

TEST_F(ClassSaveTest, ValuesTravelAsBoundValues)
{
    NewClass v;
    v.namaKelas = QStringLiteral("B'1");
    v.tahunMsk = QStringLiteral("20'24");
    startNew(v);
    ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    const QString code = kelas().text("KODEKLS");
    EXPECT_EQ(stored(code, "NAMAKELAS").toString(), "B'1");
    ASSERT_FALSE(seen.isEmpty());
    for (const Statement &s : seen) {
        EXPECT_FALSE(s.text.contains("B'1")) << s.text.toStdString();
        EXPECT_FALSE(s.text.contains("20'24")) << s.text.toStdString();
        EXPECT_FALSE(s.text.contains("D0101")) << s.text.toStdString();
        EXPECT_FALSE(s.text.contains("2024/2025")) << s.text.toStdString();
    }
}

namespace {
// Stands in for a clash function on the test's connection: answers the text
// it is given, whatever the arguments.
void fixedAnswer(sqlite3_context *context, int, sqlite3_value **)
{
    const auto *answer = static_cast<const QByteArray *>(sqlite3_user_data(context));
    sqlite3_result_text(context, answer->constData(), int(answer->size()), SQLITE_TRANSIENT);
}
} // namespace

TEST_F(ClassSaveTest, ClashAnswerIsReadUpToTheFirstEqualsSign)
{
    QByteArray answer;
    ASSERT_EQ(sqlite3_create_function_v2(sqliteHandle(db.db().connection()), "fnCekKlsNewRuang", 8,
                  SQLITE_UTF8, &answer, fixedAnswer, nullptr, nullptr, nullptr),
        SQLITE_OK);
    const struct
    {
        const char *ada;
        bool read;
        bool clash;
        const char *error;
    } cases[] = {
        { "0=", true, false, nullptr },
        { "2=2410000001,2410000002", true, true, nullptr },
        { "1=", true, true, nullptr },
        { "3", true, true, nullptr },
        { "ada=1", false, false, "'ada' is not a valid integer value" },
        { "=", false, false, "'' is not a valid integer value" },
    };
    ClassRow row;
    row.set("KODERUANG", fx::kRoom);
    for (const auto &c : cases) {
        forget();
        answer = c.ada;
        bool clash = false;
        EXPECT_EQ(save->CallClashFunction(ClassSave::Check::Room, row, &clash), c.read) << c.ada;
        EXPECT_EQ(clash, c.clash) << c.ada;
        if (c.error)
            EXPECT_EQ(prompter().texts(), QStringList { c.error }) << c.ada;
        else
            EXPECT_TRUE(prompter().messages.isEmpty()) << c.ada;
    }

    // Storing with such an answer is refused with the error alone.
    answer = "tidak=";
    startNew();
    forget();
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().kinds(), QStringList { "error" });
    EXPECT_EQ(prompter().texts(), QStringList { "'tidak' is not a valid integer value" });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
    EXPECT_EQ(classesOfTerm(), fx::kFixtureTermClasses);
}

TEST_F(ClassSaveTest, FailingStatementRefusesTheStore)
{
    startNew();
    forget();
    // The link drops; the helper shows the server's text and reconnects.
    db.db().simulateLostLink(QStringLiteral("Lost connection to the server"));
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().kinds(), QStringList { "error" });
    EXPECT_EQ(prompter().texts(), QStringList { "Lost connection to the server" });
    EXPECT_EQ(kelas().state(), QueryDataSet::State::Insert);
    EXPECT_EQ(classesOfTerm(), fx::kFixtureTermClasses);
    // Connected again, the same row goes through.
    forget();
    EXPECT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
}
