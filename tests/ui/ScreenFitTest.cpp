// Windows on a small screen: a window never larger than the screen it opens
// on nor past its edges, the preview's find box reachable by Ctrl+F at
// 1366x768, and a long export that can be stopped with the old file kept.

#include "core/Paths.h"
#include "report/ReportExport.h"
#include "report/ReportModel.h"
#include "tests/support/FileContents.h"
#include "ui/WindowPlacement.h"
#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <optional>

namespace kidora::test {

namespace {

report::PreparedReport pagesSaying(const QString &text, int pages)
{
    report::PreparedReport report;
    for (int p = 1; p <= pages; ++p) {
        report::ReportPage page;
        page.size = QSizeF(210 * report::kUnitsPerMm, 297 * report::kUnitsPerMm);
        report::PageItem item;
        item.rect = QRectF(40, 40, 400, 20);
        item.text = QStringLiteral("%1 %2").arg(text).arg(p);
        page.items << item;
        report.pages << page;
    }
    return report;
}

// The whole window, frame included, as fitWithin's result describes it.
QRect outerOf(const QRect &placed, const QSize &frame = kAssumedFrameExtra)
{
    return QRect(placed.topLeft(), placed.size() + frame);
}

} // namespace

TEST(ScreenFit, AWindowGetsNoMoreThanTheAvailableAreaAndStaysInsideIt)
{
    // A 1366x768 laptop with a 40-pixel panel at the bottom, and a second
    // screen to its right.
    const QRect laptop(0, 0, 1366, 728);
    const QRect second(1366, 0, 1920, 1040);
    struct Case
    {
        const char *name;
        QSize wanted;
        QRect available;
        std::optional<QPoint> at;
        QRect expected;
    };
    const Case cases[] = {
        { "preview, centred", { 1000, 900 }, laptop, {}, { 175, 0, 1000, 688 } },
        { "small dialog, centred", { 400, 300 }, laptop, {}, { 475, 194, 400, 300 } },
        { "wider than the screen", { 2000, 500 }, laptop, {}, { 0, 94, 1350, 500 } },
        { "kept where it fits", { 1280, 600 }, laptop, QPoint(40, 20), { 40, 20, 1280, 600 } },
        { "pulled back from the right and bottom", { 1280, 760 }, laptop, QPoint(200, 300),
            { 70, 0, 1280, 688 } },
        { "pulled back from the left and top", { 800, 600 }, laptop, QPoint(-300, -50),
            { 0, 0, 800, 600 } },
        { "on the second screen", { 1000, 900 }, second, {}, { 1818, 50, 1000, 900 } },
        { "left behind on a screen gone", { 1000, 600 }, second, QPoint(100, 100),
            { 1366, 100, 1000, 600 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = c.at.value_or(QPoint());
        const QRect placed = fitWithin(c.wanted, c.available, c.at ? &at : nullptr);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.available.contains(outerOf(placed)));
    }
}

TEST(ScreenFit, ThePreviewOpensWithinItsScreen)
{
    QTemporaryDir dir;
    ReportPreview preview(pagesSaying(QStringLiteral("Halaman"), 3), dir.path());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect outer(preview.pos(), preview.size() + kAssumedFrameExtra);
    EXPECT_TRUE(available.contains(outer))
        << "available " << available.width() << "x" << available.height() << ", window "
        << outer.width() << "x" << outer.height() << " at " << outer.x() << "," << outer.y();
}

TEST(ScreenFit, AWindowPlacedOnALargerScreenComesBackWhole)
{
    QWidget window;
    window.resize(1280, 760);
    window.move(900, 400);
    keepOnScreen(&window);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(QRect(window.pos(), window.size() + kAssumedFrameExtra)));
}

// At 1366x768, and narrower, where the first tool bar row no longer holds
// all of its buttons.
TEST(ScreenFit, CtrlFPutsTheCursorInAVisibleFindBox)
{
    for (const QSize size : { QSize(1366, 768), QSize(800, 600) }) {
        SCOPED_TRACE(size.width());
        QTemporaryDir dir;
        ReportPreview preview(pagesSaying(QStringLiteral("Kelas"), 40), dir.path());
        preview.resize(size);
        preview.show();
        preview.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        auto *findEdit = preview.findChild<QLineEdit *>(QStringLiteral("findEdit"));
        ASSERT_NE(findEdit, nullptr);
        // Shown on a tool bar row, not tucked into an overflow menu.
        EXPECT_TRUE(findEdit->isVisible());
        const QRect onWindow(findEdit->mapTo(&preview, QPoint(0, 0)), findEdit->size());
        EXPECT_TRUE(preview.rect().contains(onWindow));
        bool labelled = false;
        for (const QLabel *label : preview.findChildren<QLabel *>())
            if (label->buddy() == findEdit) labelled = label->isVisible();
        EXPECT_TRUE(labelled);

        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &preview, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), findEdit);
        QTest::keyClicks(findEdit, QStringLiteral("Kelas 7"));
        QTest::keyClick(findEdit, Qt::Key_Return);
        EXPECT_EQ(preview.currentPage(), 6);
    }
}

TEST(ScreenFit, ALongExportCanBeStoppedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    overrideProgramDir(dir.path());
    ReportPreview preview(pagesSaying(QStringLiteral("Kelas"), 60), dir.path());
    const QString name = dir.filePath(QStringLiteral("kidora.pdf"));
    putFile(name, "lama");

    // "Batal" pressed once the export has begun.
    int maximum = 0;
    QTimer::singleShot(0, &preview, [&] {
        if (auto *progress = preview.findChild<QProgressDialog *>()) {
            maximum = progress->maximum();
            progress->cancel();
        }
    });
    QString error;
    EXPECT_FALSE(preview.exportTo(report::ExportFormat::Pdf, name, &error));
    EXPECT_EQ(maximum, 60);
    EXPECT_EQ(error, report::exportCancelledText());
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "lama");
    kept.close();

    // Left alone, it writes the file and the dialog is gone.
    EXPECT_TRUE(preview.exportTo(report::ExportFormat::Pdf, name, &error)) << error.toStdString();
    EXPECT_EQ(preview.findChild<QProgressDialog *>(), nullptr);
    overrideProgramDir(QString());
}

} // namespace kidora::test
