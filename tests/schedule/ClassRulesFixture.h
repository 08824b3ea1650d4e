#pragma once

#include "core/AppGlobals.h"
#include "db/QueryDataSet.h"
#include "db/SqlHelpers.h"
#include "db/demo/DemoFixture.h"
#include "schedule/ClassEditorView.h"
#include "schedule/ClassLifeCycle.h"
#include "schedule/ClassSave.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "schedule/TermFilters.h"
#include "tests/support/SmallFixture.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kidora::test {

namespace fx = kidora::demo::fixture;

// The texts of messages on one line, for failure output.
inline QString joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | "));
}

// The class page as the rules see it: what its selectors show and what was
// asked of it.
class FakeClassEditor : public ClassEditorView
{
public:
    QString term = QString::fromLatin1(fx::kTermText);
    QString curriculum = QString::fromLatin1(fx::kThnKur);
    QString programme = QStringLiteral("D0101 - Pendidikan Matematika - S1");
    Share share = Share::None;
    bool cekDosen2 = true;
    bool courseText = true;
    bool startText = true;
    bool pageActive = true;
    QStringList redrawnRooms;
    int endPeriodRedraws = 0;

    QString termText() const override { return term; }
    QString curriculumText() const override { return curriculum; }
    QString programmeItem() const override { return programme; }
    Share shareChoice() const override { return share; }
    bool checkLecturer2() const override { return cekDosen2; }
    bool courseShown() const override { return courseText; }
    bool startPeriodShown() const override { return startText; }
    bool classPageActive() const override { return pageActive; }
    void redrawRoomTimetable(const QString &room) override { redrawnRooms << room; }
    void redrawEndPeriod() override { ++endPeriodRedraws; }
};

// The values the user types into a new class. The defaults make a class of
// faculty D that clashes with nothing of the fixture term: Jumat, periods 9-10
// in room D-201, lecturer 1004, group D0101 / - / 2024 / Z.
struct NewClass
{
    QString kodePst = QStringLiteral("D0101");
    QString tahunMsk = QStringLiteral("2024");
    QString namaKelas = QStringLiteral("Z");
    QString kodeMk = QStringLiteral("MT102");
    int jmlJam = 2;
    QString kodeDsn = QStringLiteral("1004");
    QString kodeDsn2;
    QString kodeRuang = QStringLiteral("D-201");
    QString kodeHr = QStringLiteral("5");
    QString jam1 = QStringLiteral("9");
    QString jam2 = QStringLiteral("10");
};

// One workstation's class page: the data module over a connection, the
// lookup module, the fake page and the class rules bound to its qryKelas.
struct ClassPage
{
    explicit ClassPage(Database &database)
        : dm(database)
    { }
    ~ClassPage() { close(); }

    void close()
    {
        save.reset();
        lifeCycle.reset();
    }

    // Opens the page for the context already set in dm (and the user in
    // User()): faculty statements, lookup lists, the class list of the term
    // and curriculum, and the rules attached.
    void open(const QString &curriculum)
    {
        close();
        dm.SetFakultas(curriculum);
        lookup = std::make_unique<TdmLookUp>(dm);
        view.curriculum = curriculum;
        ASSERT_EQ(TermFilters(dm, *lookup).curriculumChanged(view.term, curriculum),
            TermFilters::CurriculumOutcome::Applied);
        for (QueryDataSet *list :
            { &lookup->qryPst, &lookup->qryPstAll, &lookup->qryPstKonsAll, &lookup->qryDsn,
                &lookup->qryHariNama, &lookup->qryHariJamTDet, &lookup->qryRuangAll })
            ASSERT_TRUE(OpenList(*list)) << list->name().toStdString();
        // The class page builds the concentration list of the class's programme;
        // here it holds every concentration.
        lookup->qryPstKons.setSql(QStringLiteral(
            "SELECT KODEPST2, KODEPST2+' - '+NAMAKONS AS KODENAMA FROM LATIHAN.dbo.ZOB_PST2 "
            "ORDER BY KODEPST2"));
        ASSERT_TRUE(OpenList(lookup->qryPstKons));
        ASSERT_TRUE(dm.qryKelas.isOpen());
        lifeCycle = std::make_unique<ClassLifeCycle>(dm, *lookup, view, focus);
        lifeCycle->attach();
        save = std::make_unique<ClassSave>(dm, *lookup, view, focus, *lifeCycle);
        save->attach();
    }

    // Starts a new class and types the values in.
    void startNew(const NewClass &v = NewClass())
    {
        ASSERT_TRUE(dm.qryKelas.insert());
        type(QStringLiteral("KODEPST"), v.kodePst);
        type(QStringLiteral("TAHUNMSK"), v.tahunMsk);
        type(QStringLiteral("NAMAKELAS"), v.namaKelas);
        type(QStringLiteral("KODEMK"), v.kodeMk);
        dm.qryKelas.setValue(QStringLiteral("JMLJAM"), v.jmlJam);
        type(QStringLiteral("KODEDSN"), v.kodeDsn);
        type(QStringLiteral("KODEDSN2"), v.kodeDsn2);
        type(QStringLiteral("KODERUANG"), v.kodeRuang);
        type(QStringLiteral("KODEHR"), v.kodeHr);
        type(QStringLiteral("JAM1"), v.jam1);
        type(QStringLiteral("JAM2"), v.jam2);
    }
    // An empty text clears the field, as clearing a lookup editor does.
    void type(const QString &field, const QString &value)
    {
        dm.qryKelas.setValue(field, value.isEmpty() ? QVariant() : QVariant(value));
    }

    TdmData dm;
    std::unique_ptr<TdmLookUp> lookup;
    FakeClassEditor view;
    RecordingFocus focus;
    std::unique_ptr<ClassLifeCycle> lifeCycle;
    std::unique_ptr<ClassSave> save;
};

// The small demo institution with a user logged in on the fixture term, the
// data module and lookup module opened as the class page opens them, and the
// class rules bound to qryKelas with a fake class page.
struct ClassRulesFixture : ::testing::Test
{
    void SetUp() override
    {
        resetGlobals();
        db.db().setStatementObserver([this](const Statement &s) {
            db.statements << s.text;
            seen << s;
        });
        logIn(QStringLiteral("FAKD"), QStringLiteral("D"), QStringLiteral("D"));
    }
    void TearDown() override
    {
        page.close();
        resetGlobals();
    }

    // Logs a user in on the fixture term with the given curriculum and opens
    // the class page.
    void logIn(const QString &kode, const QString &group, const QString &kodeFak,
        bool umumSaja = false, const QString &curriculum = QString::fromLatin1(fx::kThnKur))
    {
        dm.session().userCode = kode;
        dm.session().group = group;
        // The fixture term and both current curricula are open for editing.
        dm.session().curriculum2018Editable = true;
        dm.session().curriculum2024Editable = true;
        TermContext &c = dm.context();
        c = TermContext();
        c.ThnAjar = QString::fromLatin1(fx::kThnAjar);
        c.SmtAjar = QString::fromLatin1(fx::kSmtAjar);
        c.ThnKur = curriculum;
        c.KodeFak = kodeFak;
        c.KodePst = isFacultyGroup(group) ? QString() : group;
        dm.session().generalCoursesOnly = umumSaja;
        page.open(curriculum);
        forget();
    }

    // Forgets what was said, focused and run so far.
    void forget()
    {
        db.prompter().clear();
        focus.fields.clear();
        focus.selected.clear();
        db.statements.clear();
        seen.clear();
        view.redrawnRooms.clear();
        view.endPeriodRedraws = 0;
    }

    QueryDataSet &kelas() { return dm.qryKelas; }
    RecordingPrompter &prompter() { return db.prompter(); }

    // Moves the class list to a class; false when it is not listed.
    bool goTo(const QString &kodeKls) { return kelas().locate(QStringLiteral("KODEKLS"), kodeKls); }

    void startNew(const NewClass &v = NewClass()) { page.startNew(v); }
    void type(const QString &field, const QString &value) { page.type(field, value); }

    // Runs a set-up statement on the fixture database.
    void run(const Statement &statement)
    {
        QSqlQuery q = db.db().makeQuery();
        QString error;
        ASSERT_TRUE(db.db().run(q, statement, &error))
            << statement.text.toStdString() << " -> " << error.toStdString();
    }
    // Moves a stored class to Minggu, where nothing else is taught.
    void moveAway(const QString &kodeKls)
    {
        run(Statement("UPDATE KELAS SET KODEHR = '7' WHERE KODEKLS = :K").bind("K", kodeKls));
    }

    // A column of a stored class, read afresh; invalid when there is no such class.
    QVariant stored(const QString &kodeKls, const QString &column)
    {
        QueryDataSet q(&db.db(), QStringLiteral("check"));
        EXPECT_TRUE(
            OpenSQL(q, Statement("SELECT * FROM KELAS WHERE KODEKLS = :K").bind("K", kodeKls)));
        return q.isEmpty() ? QVariant() : q.value(column);
    }
    bool exists(const QString &kodeKls)
    {
        return stored(kodeKls, QStringLiteral("KODEKLS")).isValid();
    }
    int count(const Statement &statement)
    {
        QueryDataSet q(&db.db(), QStringLiteral("count"));
        EXPECT_TRUE(OpenSQL(q, statement));
        return q.integer(QStringLiteral("N"));
    }
    int classesOfTerm()
    {
        return count(Statement("SELECT COUNT(*) N FROM KELAS WHERE THNAJAR = :T AND SMTAJAR = :S")
                         .bind("T", fx::kThnAjar)
                         .bind("S", fx::kSmtAjar));
    }

    // The server clash functions called since the last forget(), in order, as
    // "Ruang", "Dosen(<lecturer code>)" and "Rombel".
    QStringList clashCalls() const
    {
        // One statement may call several functions, each with its own
        // argument names (":A1" alone, ":D1"/":E1" for the lecturers together).
        static const QRegularExpression call(QStringLiteral("fnCekKlsNew(\\w+)\\(:([A-Z])1\\b"));
        QStringList calls;
        for (const Statement &s : seen) {
            auto it = call.globalMatch(s.text);
            while (it.hasNext()) {
                const auto m = it.next();
                if (m.captured(1) == QLatin1String("Dosen"))
                    calls << QStringLiteral("Dosen(%1)")
                                 .arg(s.value(m.captured(2) + QLatin1Char('1')).toString());
                else
                    calls << m.captured(1);
            }
        }
        return calls;
    }
    // Statements run since the last forget() whose text contains a piece.
    int statementsWith(const QString &piece) const
    {
        int n = 0;
        for (const Statement &s : seen)
            n += s.text.contains(piece) ? 1 : 0;
        return n;
    }

    SmallFixture db;
    ClassPage page { db.db() };
    TdmData &dm = page.dm;
    std::unique_ptr<TdmLookUp> &lookup = page.lookup;
    FakeClassEditor &view = page.view;
    RecordingFocus &focus = page.focus;
    std::unique_ptr<ClassLifeCycle> &lifeCycle = page.lifeCycle;
    std::unique_ptr<ClassSave> &save = page.save;
    QVector<Statement> seen;
};

} // namespace kidora::test
