/*
 * Checks the boxes MessageBoxPrompter shows by arming a zero-delay timer before each blocking
 * prompter call. The timer's callback finds the active modal QMessageBox, reads its title, icon,
 * text or button labels, and then closes it so the call can return. Table-driven cases check each
 * method's caption and icon, and that the button labels are Indonesian. Pressing Escape on a
 * Yes/No/Cancel box must answer Cancel. The last test uses a RecordingPrompter instead of a real
 * box to check what openWrittenFile reports when no program opens the file.
 */
#include "ui/MessageBoxPrompter.h"

#include "tests/support/RecordingPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace kidora;

namespace {

// What the timer callback reads off a shown box. The defaults stay in place when no modal box was
// found, so the expectations then fail.
struct Shown
{
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs one prompter call and reads the box it shows before closing it.
Shown showAndRead(const std::function<void(MessageBoxPrompter &)> &call)
{
    // The timer is armed before the call, so it fires inside the event loop the modal box runs.
    // reject() then lets the blocking call return with whatever it yields on a rejected box.
    Shown shown;
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        shown.title = box->windowTitle();
        shown.icon = box->icon();
        box->reject();
    });
    MessageBoxPrompter prompter;
    call(prompter);
    return shown;
}

} // namespace

TEST(MessageBoxPrompterTest, EachBoxCarriesExactlyItsCaptionAndIcon)
{
    // One row per prompter method: the caption and icon its box must carry. For example,
    // clashReport shares error's "Error" caption and Critical icon.
    const struct
    {
        const char *name;
        std::function<void(MessageBoxPrompter &)> call;
        const char *title;
        QMessageBox::Icon icon;
    } cases[] = {
        { "error", [](MessageBoxPrompter &p) { p.error("x", QString()); }, "Error",
            QMessageBox::Critical },
        { "warning", [](MessageBoxPrompter &p) { p.warning("x"); }, "Warning",
            QMessageBox::Warning },
        { "curriculum refusal",
            [](MessageBoxPrompter &p) { p.infoWithCaption("x", QStringLiteral("Informasi")); },
            "Informasi", QMessageBox::Information },
        { "remove all shares",
            [](MessageBoxPrompter &p) { p.askWithCaption("x", QStringLiteral("Konfirmasi")); },
            "Konfirmasi", QMessageBox::Question },
        { "clash report", [](MessageBoxPrompter &p) { p.clashReport("x"); }, "Error",
            QMessageBox::Critical },
    };
    for (const auto &c : cases) {
        const Shown shown = showAndRead(c.call);
        // The case name is streamed into the failure message, so a failing row says which method
        // it came from.
        EXPECT_EQ(shown.title, QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(shown.icon, c.icon) << c.name;
    }
}

// A written file that no program opened: the box says where it is and offers
// its folder.
TEST(MessageBoxPrompterTest, AFileNoProgramOpenedIsNamedWithAWayToItsFolder)
{
    // The box's main text and every button label are captured before it is closed.
    QString text;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        // The box is closed through its Ok button, which leaves "Buka Folder" unpressed.
        box->button(QMessageBox::Ok)->click();
    });
    MessageBoxPrompter prompter;
    prompter.fileNotOpened("/tmp/laporan/kidora.xls");
    // The shown text must equal fileNotOpenedText exactly and also contain the path, so a wording
    // change that drops the path is caught.
    EXPECT_EQ(text, fileNotOpenedText("/tmp/laporan/kidora.xls"));
    EXPECT_TRUE(text.contains("/tmp/laporan/kidora.xls")) << text.toStdString();
    EXPECT_TRUE(buttons.contains("Buka Folder")) << buttons.join("|").toStdString();
}

// Our boxes answer in the user's language: "Ya", "Tidak", "Batal", and Esc on
// a Yes/No/Cancel question still answers Cancel.
TEST(MessageBoxPrompterTest, ButtonsSpeakIndonesian)
{
    // Expected labels include the "&" mnemonic marks. error's box has only "OK", and only the
    // Yes/No/Cancel question carries "Batal".
    const struct
    {
        const char *name;
        std::function<void(MessageBoxPrompter &)> call;
        QStringList buttons;
    } cases[] = {
        { "error", [](MessageBoxPrompter &p) { p.error("x", QString()); }, { "OK" } },
        { "ask", [](MessageBoxPrompter &p) { p.ask("x"); }, { "&Ya", "&Tidak" } },
        { "warning question", [](MessageBoxPrompter &p) { p.confirmWarning("x"); },
            { "&Ya", "&Tidak" } },
        { "store, drop or stay", [](MessageBoxPrompter &p) { p.askYesNoCancel("x"); },
            { "&Ya", "&Tidak", "Batal" } },
    };
    for (const auto &c : cases) {
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton *b : box->buttons())
                shown << b->text();
            box->reject();
        });
        MessageBoxPrompter prompter;
        c.call(prompter);
        // Both lists are sorted before comparing, so the test checks which buttons the box has and
        // ignores the order the box lists them in.
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.name;
    }
    // A real Escape key press, not reject(), so the test checks that the box maps Escape onto its
    // Cancel answer.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Escape);
    });
    MessageBoxPrompter prompter;
    EXPECT_EQ(prompter.askYesNoCancel("x"), Prompter::Answer::Cancel);
}

// Where no program opens a written file (this test platform has none), the
// user is told where it is instead of nothing happening.
TEST(MessageBoxPrompterTest, AWrittenFileNoProgramOpensIsToldWhereItIs)
{
    // An empty file is written in a temporary directory so openWrittenFile has a real path to hand
    // on. The directory is removed with `dir` at the end of the test.
    QTemporaryDir dir;
    const QString file = dir.filePath("kidora.xls");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    kidora::test::RecordingPrompter prompter;
    // The call returns false because nothing opened the file. The recording prompter must then
    // hold exactly one text, the same one fileNotOpenedText builds for that path.
    EXPECT_FALSE(openWrittenFile(file, prompter));
    EXPECT_EQ(prompter.texts(), QStringList { fileNotOpenedText(file) });
}
