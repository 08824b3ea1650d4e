// "Eksport Kalender...": the ribbon button, the choice dialog driven as a
// user does, and the export behind it writing the file and telling the user.

#include "tests/ui/MainWindowFixture.h"

#include "db/SqlHelpers.h"
#include "schedule/CalendarSelection.h"
#include "ui/CalendarExport.h"
#include "ui/CalendarExportDialog.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroup.h"
#include "ui/widgets/LookupCombo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kidora;
using namespace kidora::test;

namespace {

struct CalendarExportDialogTest : MainWindowFixture
{
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        open("ZOB", "", "ZOB");
        // The lecturer, room and programme lists of the lookup are opened before the dialog is
        // built on that lookup.
        for (QueryDataSet *list : { &lookup->qryDsn, &lookup->qryRuang, &lookup->qryPst })
            OpenList(*list);
        dialog = std::make_unique<CalendarExportDialog>(dm, *lookup, fx::kTermText, fx::kThnKur);
    }
    void TearDown() override
    {
        // The dialog goes first, so it is destroyed while the data module and lookup it was built
        // on still exist.
        dialog.reset();
        MainWindowFixture::TearDown();
    }
    static void choose(LookupCombo *combo, const QString &key)
    {
        // The entry is chosen by its key in the item data, not by shown text. `activated` is
        // emitted by hand because `setCurrentIndex` alone does not emit it.
        const int index = combo->findData(key);
        ASSERT_GE(index, 0) << key.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    std::unique_ptr<CalendarExportDialog> dialog;
};

TEST_F(CalendarExportDialogTest, RibbonOffersTheActionInGroupPrint)
{
    RibbonGroup *print = nullptr;
    // If several groups are captioned "Print", the last one found is checked.
    for (RibbonGroup *group : window->ribbon()->findChildren<RibbonGroup *>())
        if (group->caption() == "Print") print = group;
    ASSERT_NE(print, nullptr);
    QStringList captions;
    for (QToolButton *button : print->findChildren<QToolButton *>())
        captions << (button->defaultAction() ? button->defaultAction()->text() : button->text());
    EXPECT_TRUE(captions.contains("Eksport Kalender...")) << captions.join("|").toStdString();
}

TEST_F(CalendarExportDialogTest, LecturerChoiceNeedsALecturer)
{
    // The dialog opens on the Lecturer scope, with OK off until a lecturer is picked and the room
    // combo off under this scope.
    EXPECT_TRUE(dialog->scopeButton(CalendarScope::Lecturer)->isChecked());
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_FALSE(dialog->roomCombo()->isEnabled());
    choose(dialog->lecturerCombo(), fx::kLecturer);
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    const CalendarChoice c = dialog->choice();
    EXPECT_EQ(c.scope, CalendarScope::Lecturer);
    EXPECT_EQ(c.code, fx::kLecturer);
    EXPECT_EQ(c.thnKur, fx::kThnKur);
    // Every field's caption is its buddy.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->objectName() != "lblSemester") {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
}

TEST_F(CalendarExportDialogTest, StudentGroupNeedsProgrammeConcentrationIntakeAndClass)
{
    dialog->scopeButton(CalendarScope::StudentGroup)->click();
    EXPECT_FALSE(dialog->lecturerCombo()->isEnabled());
    EXPECT_TRUE(dialog->intakeEdit()->isEnabled());
    choose(dialog->programmeCombo(), fx::kConcentrationProgramme);
    // The programme's concentrations, "no concentration" chosen first.
    EXPECT_EQ(dialog->concentrationCombo()->key(), "-");
    EXPECT_GE(dialog->concentrationCombo()->findData(fx::kConcentrationA), 0);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    choose(dialog->concentrationCombo(), fx::kConcentrationA);
    dialog->intakeEdit()->setText("2023");
    // A concentration and an intake year are still not enough; OK waits for the class name too.
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    dialog->classNameEdit()->setText("A");
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    const CalendarChoice c = dialog->choice();
    EXPECT_EQ(c.scope, CalendarScope::StudentGroup);
    EXPECT_EQ(c.code, fx::kConcentrationProgramme);
    EXPECT_EQ(c.kodePstk, fx::kConcentrationA);
    EXPECT_EQ(c.tahunMsk, "2023");
    EXPECT_EQ(c.namaKelas, "A");

    // Switching to Programme needs only the programme, so OK turns on at once, the code is kept
    // and the intake field is disabled.
    dialog->scopeButton(CalendarScope::Programme)->click();
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_EQ(dialog->choice().code, fx::kConcentrationProgramme);
    EXPECT_FALSE(dialog->intakeEdit()->isEnabled());
}

TEST_F(CalendarExportDialogTest, ExportWritesTheFileAndSaysHowManyClasses)
{
    QTemporaryDir dir;
    CalendarChoice c;
    c.scope = CalendarScope::Room;
    c.code = fx::kRoom;
    const QString path = dir.filePath("kalender.ics");
    ASSERT_TRUE(writeCalendarFile(dm, c, fx::kTermText, path, db.prompter()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The fixture room holds two classes in the term, so the file has two events and the message
    // says "2 kelas".
    EXPECT_EQ(file.readAll().count("BEGIN:VEVENT"), 2);
    ASSERT_EQ(db.prompter().messages.size(), 1);
    EXPECT_EQ(db.prompter().messages[0].kind, "info");
    EXPECT_EQ(db.prompter().messages[0].text,
        "Kalender Ruang 01.4B 03 semester 2024/2025-1 berisi 2 kelas dan disimpan di " + path
            + ".");

    // An unknown zone in the settings is told, and nothing is written.
    db.prompter().clear();
    // A ZONAWAKTU setting naming an unknown zone makes the export fail before any file is created.
    db.exec("INSERT INTO SETDEF (SETING, NILAI) VALUES ('ZONAWAKTU', 'Asia/Atlantis')");
    EXPECT_FALSE(writeCalendarFile(dm, c, fx::kTermText, dir.filePath("lain.ics"), db.prompter()));
    EXPECT_EQ(db.prompter().texts(), QStringList { "Zona waktu \"Asia/Atlantis\" tidak dikenal." });
    EXPECT_FALSE(QFile::exists(dir.filePath("lain.ics")));
}

// The file chosen in the save dialog is the open timetable database or one
// of its companions: refused, the database left as it was.
TEST_F(CalendarExportDialogTest, TheOpenDatabaseIsNeverChosenAsTheCalendarFile)
{
    CalendarChoice c;
    c.scope = CalendarScope::Room;
    c.code = fx::kRoom;
    QFile database(db.file());
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    // The database's bytes are kept so they can be compared after both refused writes.
    const QByteArray before = database.readAll();
    database.close();
    // Both the database file itself and its "-wal" companion must be refused.
    for (const QString &path : { db.file(), db.file() + QStringLiteral("-wal") }) {
        db.prompter().clear();
        EXPECT_FALSE(writeCalendarFile(dm, c, fx::kTermText, path, db.prompter()));
        ASSERT_EQ(db.prompter().messages.size(), 1);
        EXPECT_EQ(db.prompter().messages[0].kind, "error");
        EXPECT_EQ(db.prompter().messages[0].text,
            QStringLiteral("File %1 tidak boleh ditimpa: file itu adalah database jadwal yang "
                           "sedang dipakai atau file pendampingnya. Pilih nama file lain.")
                .arg(QDir::toNativeSeparators(path)));
    }
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_EQ(database.readAll(), before);
}

} // namespace
