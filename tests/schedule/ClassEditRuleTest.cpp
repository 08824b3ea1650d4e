/*
 * Tests the rule that decides whether classes of the current term may be changed, and the parts of
 * the class form that depend on it. Editing is closed in one of three ways and the rule is worked
 * out again through `TermFilters::termChanged`. Then every action that adds, changes or removes a
 * class or its shared programmes must be refused, with the real reason shown and no row written.
 * Other tests cover shared programmes held for a new class until it has a code, and the question
 * asked when the term, curriculum or form is left while typing is pending. The rest cover the
 * clash check on an end period the store works out, the intake-year check, a failed read of the
 * shared programmes, and the room lists after a term change.
 */
#include "schedule/ClassEditRule.h"
#include "tests/schedule/ClassRulesFixture.h"

using namespace kidora;
using namespace kidora::test;

namespace {

// The ways the edit rule closes a term that is open in the fixture.
enum class Closed { ReadOnlyUser, TermBeforeFirstOpen, Curriculum2013 };

// Adds to the shared class-rules fixture a way to close editing, and row counters that show
// whether a refused action wrote anything.
struct ClassEditRuleTest : ClassRulesFixture
{
    // Reruns the term change (the only place the edit rule is worked out)
    // with the term closed for this user in one of the three ways.
    void closeEditing(Closed how)
    {
        // Taken before the switch, although only the curriculum case writes through it.
        TermContext &c = dm.context();
        switch (how) {
        case Closed::ReadOnlyUser:
            dm.session().readOnly = true;
            break;
        case Closed::TermBeforeFirstOpen:
            // The refusal text for this case names the fixture's term 2024/2025-1, so a first open
            // term of "20251" puts that term before it.
            dm.session().firstOpenTerm = QStringLiteral("20251");
            break;
        case Closed::Curriculum2013:
            // The fixture's oldest curriculum stands for the Curriculum2013 case, whose refusal
            // names curriculum 2013.
            c.ThnKur = QString::fromLatin1(fx::kOldestThnKur);
            break;
        }
        // The same term and curriculum are passed back in, so the only thing that changes is the
        // edit rule. ASSERT_FALSE in a void helper leaves only the helper, not the test.
        const auto outcome = TermFilters(dm, *lookup).termChanged(view.term, view.curriculum);
        ASSERT_FALSE(outcome.editable);
        forget();
    }

    int rowsOf(const char *table)
    {
        // Counts every row of the table, whatever its term, so an insert or delete anywhere shows
        // up. Only fixed table names are passed in.
        return count(Statement(QStringLiteral("SELECT COUNT(*) N FROM ") + QLatin1String(table)));
    }
    int sharesOf(const QString &kodeKls)
    {
        // Bound parameter, so `sharesOf(QString())` counts rows stored under an empty class code.
        return count(
            Statement("SELECT COUNT(*) N FROM KELASPST WHERE KODEKLS = :K").bind("K", kodeKls));
    }
};

} // namespace

// For each way of closing, every change path is tried while closed, and the tables are compared
// before and after.
TEST_F(ClassEditRuleTest, EveryWayOfChangingAClassIsRefusedWhereEditingIsClosed)
{
    const struct
    {
        Closed how;
        const char *name;
        // Compared by `contains`, so the case fails if only a generic refusal is shown.
        const char *refusal; // the real reason, told to the user
    } cases[] = {
        { Closed::ReadOnlyUser, "read-only user",
            "Akun ini hanya untuk melihat data: kelas tidak dapat diubah." },
        { Closed::TermBeforeFirstOpen, "term before TS_BUKA",
            "Tahun-Smt 2024/2025-1 ditutup untuk perubahan." },
        { Closed::Curriculum2013, "curriculum 2013", "Kelas kurikulum 2013 tidak dapat diubah." },
    };
    for (const auto &c : cases) {
        // Clears what the previous TermBeforeFirstOpen case set, so each case closes editing in
        // exactly one way.
        dm.session().firstOpenTerm.clear();
        logIn(QStringLiteral("FAKD"), QStringLiteral("D"), QStringLiteral("D"));
        dm.session().readOnly = false; // each case closes editing one way only
        // Read before editing is closed, to prove later that the refused actions left the stored
        // name alone.
        const QString name = stored(fx::kRoomClashClass, "NAMAKELAS").toString();
        closeEditing(c.how);
        // Counted after the close, so any row a refused action adds or removes changes these
        // numbers.
        const int classes = rowsOf("KELAS");
        const int shares = rowsOf("KELASPST");

        EXPECT_FALSE(kelas().insert()) << c.name;
        ASSERT_TRUE(goTo(fx::kSharedClass)) << c.name;
        EXPECT_FALSE(kelas().edit()) << c.name; // Auto Edit and in-grid edits start here
        // A yes is queued in case a delete confirmation is asked. The last check requires that
        // none is asked, because the refusal comes first.
        prompter().answers << true;
        EXPECT_FALSE(kelas().remove()) << c.name;
        EXPECT_FALSE(dm.qryKelasPst.append()) << c.name;
        ASSERT_TRUE(dm.qryKelasPst.first()) << c.name;
        EXPECT_FALSE(dm.qryKelasPst.remove()) << c.name;
        EXPECT_FALSE(lifeCycle->shares().mayAdd()) << c.name;
        // The outcome is not checked here. The KELASPST row count at the end shows that nothing
        // was added, and the same holds for removeAll below.
        lifeCycle->shares().addProgrammes({ QString::fromLatin1(fx::kRegionalProgramme) });
        prompter().answers << true;
        lifeCycle->shares().removeAll();

        EXPECT_EQ(rowsOf("KELAS"), classes) << c.name;
        EXPECT_EQ(rowsOf("KELASPST"), shares) << c.name;
        EXPECT_EQ(stored(fx::kRoomClashClass, "NAMAKELAS").toString(), name) << c.name;
        EXPECT_TRUE(prompter().texts().contains(c.refusal))
            << c.name << ": " << prompter().texts().join(" | ").toStdString();
        // An "ask" would mean the refusal came only after the user was questioned.
        EXPECT_FALSE(prompter().kinds().contains("ask")) << c.name; // refused before any question
    }
}

// The store checks the rule again at post time, so a rule that closed after the edit began still
// stops the write and leaves the stored name as it was.
TEST_F(ClassEditRuleTest, AStoreIsRefusedWhenTheRuleClosedDuringTheEdit)
{
    ASSERT_TRUE(goTo(fx::kRoomClashClass));
    const QString name = kelas().text("NAMAKELAS");
    ASSERT_TRUE(kelas().edit());
    type("NAMAKELAS", "Q");
    // Sets the flag directly in place of a term change, so the edit already in progress stays
    // open.
    dm.setClassEditAllowed(false); // what the edit rule last said
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(prompter().texts(), QStringList { classChangeRefusal() });
    EXPECT_EQ(stored(fx::kRoomClashClass, "NAMAKELAS").toString(), name);
}

// While a new class has no code, the chosen programmes are held as pending and not written. They
// are written under the new code when the class is stored.
TEST_F(ClassEditRuleTest, ProgrammesChosenForANewClassAreWrittenWithItUnderItsCode)
{
    const QString d0111 = QString::fromLatin1(fx::kConcentrationProgramme);
    const QString d0201 = QString::fromLatin1(fx::kOtherProgramme);
    const QString g0101 = QString::fromLatin1(fx::kRegionalProgramme);
    const int shares = rowsOf("KELASPST");
    startNew();
    view.share = ClassEditorView::Share::SharedWithChosen;
    lifeCycle->shares().addProgrammes({ d0111, d0201, g0101 });
    // One of them taken out again through the list.
    ASSERT_TRUE(dm.qryKelasPst.locate("KODEPST", g0101));
    // Removing the row from the list also takes the programme out of the pending list, leaving two
    // of the three.
    ASSERT_TRUE(dm.qryKelasPst.remove());
    EXPECT_EQ(lifeCycle->shares().pending(), (QStringList { d0111, d0201 }));
    EXPECT_EQ(rowsOf("KELASPST"), shares); // nothing written without a class code

    ASSERT_TRUE(kelas().post()) << joined(prompter().texts()).toStdString();
    const QString code = kelas().text("KODEKLS");
    EXPECT_EQ(sharesOf(code), 2);
    // No share row is left under an empty code, so every row was written with the new class's
    // code.
    EXPECT_EQ(sharesOf(QString()), 0);
    EXPECT_TRUE(lifeCycle->shares().pending().isEmpty());
    // After the store, the list holds the two stored rows.
    EXPECT_EQ(dm.qryKelasPst.rowCount(), 2); // the list shows them as stored
}

// A new class that clashes is not stored, so its pending programmes are never written, and
// cancelling the form clears them.
TEST_F(ClassEditRuleTest, ProgrammesOfANewClassGoWhenItIsNotStored)
{
    const int shares = rowsOf("KELASPST");
    NewClass clashing;
    // Days 1-2 in the fixture room overlap the 1-3 of kRoomClashClass, so the store is refused.
    clashing.kodeRuang = QString::fromLatin1(fx::kRoom); // Senin 1-3 is taken there
    clashing.kodeHr = stored(fx::kRoomClashClass, "KODEHR").toString();
    clashing.jam1 = "1";
    clashing.jam2 = "2";
    startNew(clashing);
    view.share = ClassEditorView::Share::SharedWithChosen;
    lifeCycle->shares().addProgrammes({ QString::fromLatin1(fx::kOtherProgramme) });
    EXPECT_FALSE(kelas().post());
    EXPECT_EQ(rowsOf("KELASPST"), shares);
    // The new row has typing, so cancel asks whether to drop it; yes lets the cancel go through.
    prompter().answers << true; // drop the typing
    EXPECT_TRUE(lifeCycle->cancelEdit());
    EXPECT_TRUE(lifeCycle->shares().pending().isEmpty());
    EXPECT_EQ(rowsOf("KELASPST"), shares);
}

TEST_F(ClassEditRuleTest, DeletingAClassRemovesItsSharedProgrammesWithIt)
{
    ASSERT_GT(sharesOf(fx::kSharedClass), 0);
    ASSERT_TRUE(goTo(fx::kSharedClass));
    prompter().answers << true;
    ASSERT_TRUE(kelas().remove()) << joined(prompter().texts()).toStdString();
    EXPECT_FALSE(exists(fx::kSharedClass));
    EXPECT_EQ(sharesOf(fx::kSharedClass), 0);
}

// Each answer to the pending-edit question is tried. Cancel keeps the term and the typing. No
// changes the term and drops the typing. Yes stores the typing, then changes the term.
TEST_F(ClassEditRuleTest, ATermChangeWhileEditingAsksToStoreDropOrStay)
{
    const QString name = stored(fx::kRoomClashOther, "NAMAKELAS").toString();
    const struct
    {
        Prompter::Answer answer;
        bool changed; // the term change went ahead
        bool stored; // the typing reached the database
    } cases[] = {
        { Prompter::Answer::Cancel, false, false },
        { Prompter::Answer::No, true, false },
        { Prompter::Answer::Yes, true, true },
    };
    for (const auto &c : cases) {
        logIn(QStringLiteral("FAKD"), QStringLiteral("D"), QStringLiteral("D"));
        ASSERT_TRUE(goTo(fx::kRoomClashOther));
        ASSERT_TRUE(kelas().edit());
        type("NAMAKELAS", "Q");
        prompter().choices << c.answer;
        // The term is given as year-semester; a term change from 2024/2025 to "2023/2024-2" sets
        // ThnAjar to "2023/2024" when it goes ahead.
        const auto outcome = TermFilters(dm, *lookup).termChanged("2023/2024-2", view.curriculum);
        const std::string label = std::to_string(int(c.answer));
        EXPECT_EQ(prompter().messages.value(0).text, pendingClassEditQuestion()) << label;
        EXPECT_EQ(outcome.stayed, !c.changed) << label;
        EXPECT_EQ(dm.context().ThnAjar, c.changed ? "2023/2024" : fx::kThnAjar) << label;
        EXPECT_EQ(stored(fx::kRoomClashOther, "NAMAKELAS").toString(), c.stored ? "Q" : name)
            << label;
        // After Cancel the form is still editing with the typed value, so it is cancelled here to
        // start the next case clean.
        if (!c.changed) {
            EXPECT_TRUE(kelas().isEditing()) << label;
            EXPECT_EQ(kelas().text("NAMAKELAS"), "Q") << label;
            kelas().cancel();
        }
        // Puts the stored name back, because the Yes case wrote "Q".
        run(Statement("UPDATE KELAS SET NAMAKELAS = :N WHERE KODEKLS = :K")
                .bind("N", name)
                .bind("K", fx::kRoomClashOther));
    }
    // A curriculum change asks the same way.
    logIn(QStringLiteral("FAKD"), QStringLiteral("D"), QStringLiteral("D"));
    ASSERT_TRUE(goTo(fx::kRoomClashOther));
    ASSERT_TRUE(kelas().edit());
    type("NAMAKELAS", "Q");
    prompter().choices << Prompter::Answer::Cancel;
    // The answer is Cancel, so the curriculum change reports Stayed and ThnKur keeps the fixture's
    // value.
    EXPECT_EQ(TermFilters(dm, *lookup).curriculumChanged(view.term, "2018"),
        TermFilters::CurriculumOutcome::Stayed);
    EXPECT_EQ(dm.context().ThnKur, fx::kThnKur);
    EXPECT_TRUE(kelas().isEditing());
}

// Cancel asks only when something was typed. With nothing typed it drops the edit silently. After
// typing, yes drops it and no keeps editing with the typed value. New and edited rows behave the
// same.
TEST_F(ClassEditRuleTest, CancelAsksOnlyWhenSomethingWasTyped)
{
    const struct
    {
        bool newRow, typed;
        bool answer; // Yes: drop the typing
        bool asked, dropped;
    } cases[] = {
        { false, false, false, false, true },
        { false, true, false, true, false },
        { false, true, true, true, true },
        { true, false, false, false, true },
        { true, true, false, true, false },
        { true, true, true, true, true },
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.newRow ? "new" : "edited")
            + (c.typed ? " typed" : "") + (c.answer ? " yes" : " no");
        // Each case is checked for a question of its own, so the previous case's messages are
        // cleared first.
        forget();
        if (c.newRow) {
            ASSERT_TRUE(kelas().insert()) << label;
        } else {
            ASSERT_TRUE(goTo(fx::kRoomClashOther)) << label;
            ASSERT_TRUE(kelas().edit()) << label;
        }
        if (c.typed) type("NAMAKELAS", "Q");
        prompter().answers << c.answer;
        EXPECT_EQ(lifeCycle->cancelEdit(), c.dropped) << label;
        EXPECT_EQ(prompter().kinds().contains("ask"), c.asked) << label;
        EXPECT_EQ(kelas().isEditing(), !c.dropped) << label;
        if (!c.dropped) {
            EXPECT_EQ(kelas().text("NAMAKELAS"), "Q") << label;
            // Ends an edit that was kept, so the next case can start one.
            kelas().cancel();
        }
        // Drops an answer no question used up, so it cannot answer the next case's question.
        prompter().answers.clear();
    }
}

// The end period is derived at store time from the start period and the hour count. The clash
// checks must run on the derived value, not only on fields the user typed.
TEST_F(ClassEditRuleTest, AnEndPeriodMovedOnlyByTheStoreStillRunsTheClashChecks)
{
    // The other class of the room pair moves to periods 4-5: next to 1-3, no clash.
    run(Statement("UPDATE KELAS SET JAM1 = '4', JAM2 = '5' WHERE KODEKLS = :K")
            .bind("K", fx::kRoomClashOther));
    ASSERT_TRUE(goTo(fx::kRoomClashClass));
    ASSERT_EQ(kelas().text("JAM2"), "3");
    ASSERT_TRUE(kelas().edit());
    // Four hours from period 1: the store makes the end period 4, into the other class.
    kelas().setValue("JMLJAM", 4);
    EXPECT_FALSE(kelas().post());
    // The derived end period stays in the edited row even though the store was refused.
    EXPECT_EQ(kelas().text("JAM2"), "4");
    EXPECT_TRUE(clashCalls().contains("Ruang")) << joined(clashCalls()).toStdString();
    ASSERT_EQ(prompter().kinds(), QStringList { "clash" });
    // The database keeps the old end period 3.
    EXPECT_EQ(stored(fx::kRoomClashClass, "JAM2").toString(), "3");
}

TEST_F(ClassEditRuleTest, AnIntakeYearIsFourDigits)
{
    // Two, three and five characters, and four characters that are not all digits: each is
    // refused.
    for (const char *year : { "20", "202", "20x4", "20245" }) {
        forget();
        NewClass v;
        v.tahunMsk = year;
        startNew(v);
        // Cleared so that only the store's request to focus a field is recorded.
        focus.fields.clear();
        EXPECT_FALSE(kelas().post()) << year;
        EXPECT_EQ(prompter().texts(), QStringList { ClassSave::angkatanMessage() }) << year;
        EXPECT_EQ(focus.fields, QStringList { "TAHUNMSK" }) << year;
        kelas().cancel();
    }
}

// With KELASPST dropped, reading the shared programmes fails. The failure is reported as an error
// and the list is left closed.
TEST_F(ClassEditRuleTest, AFailedReadOfTheSharedProgrammesIsReported)
{
    run(Statement("DROP TABLE KELASPST"));
    // Starts on another class so that going to the shared class is a move from one row to another.
    ASSERT_TRUE(goTo(fx::kRoomClashClass));
    ASSERT_TRUE(goTo(fx::kSharedClass));
    ASSERT_FALSE(prompter().messages.isEmpty());
    EXPECT_EQ(prompter().messages.first().kind, "error");
    EXPECT_FALSE(dm.qryKelasPst.isOpen());
}

// The whole-institution room lists of both the data module and the lookup stay open after a term
// change and are read again for the older term.
TEST_F(ClassEditRuleTest, ATermChangeKeepsTheWholeInstitutionRoomListsOpen)
{
    ASSERT_TRUE(OpenList(dm.qryRuangAll));
    TermFilters(dm, *lookup).termChanged("2022/2023-2", view.curriculum);
    for (QueryDataSet *list : { &dm.qryRuangAll, &lookup->qryRuangAll }) {
        EXPECT_TRUE(list->isOpen()) << list->name().toStdString();
        // The older term uses the room list of 2008.
        EXPECT_EQ(list->lookup("KODERUANG", fx::kRoom, "NAMARUANG").toString(), fx::kRoomName2008)
            << list->name().toStdString();
    }
}
