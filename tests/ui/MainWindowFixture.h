/*
 * Builds the real main window over the small demo database for one test. SetUp resets globals and
 * sets the demo's session settings. open() then fills the user and term context, runs SetFakultas,
 * and builds the lookup module before the window, which is given a reference to it. TearDown
 * destroys them in the reverse order.
 */
#pragma once

#include "core/AppGlobals.h"
#include "db/demo/DemoFixture.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "tests/support/SmallFixture.h"
#include "ui/MainForm.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

namespace kidora::test {

namespace fx = kidora::demo::fixture;

// The real main window over the small demo institution, for a user of the
// given group, with the settings of the demo (first open term 20241,
// curricula 2018 and 2024 editable).
struct MainWindowFixture : ::testing::Test
{
    void SetUp() override
    {
        // Globals are reset so that no earlier test's state carries over.
        resetGlobals();
        App().Name = "Kidora";
        App().Ver = "v01.04.2026";
        dm.session().firstOpenTerm = fx::kOpenTerm;
        dm.session().defaultCurriculum = "2024";
        dm.session().curriculumSelectable = true;
        dm.session().curriculum2018Editable = true;
        dm.session().curriculum2024Editable = true;
    }
    void open(
        const QString &group, const QString &kodeFak, const QString &kodePst, bool readOnly = false)
    {
        dm.session().group = group;
        dm.session().userCode = "TESTER";
        TermContext &c = dm.context();
        c.KodeFak = kodeFak;
        c.KodePst = kodePst;
        c.NamaFak = "FPMIPA";
        dm.session().readOnly = readOnly;
        c.ThnAjar = fx::kThnAjar;
        c.SmtAjar = fx::kSmtAjar;
        dm.SetFakultas(dm.session().defaultCurriculum);
        lookup = std::make_unique<TdmLookUp>(dm);
        window = std::make_unique<TMainForm>(dm, *lookup);
        window->show();
    }
    void pickTerm(const QString &term)
    {
        QComboBox *selector = window->termSelector();
        // If the text is not listed, findText gives -1 and the ASSERT stops the helper; the
        // handler is called directly rather than left to a signal.
        selector->setCurrentIndex(selector->findText(term));
        ASSERT_EQ(selector->currentText(), term);
        window->termHandler();
    }
    void pickCurriculum(const QString &kur)
    {
        QComboBox *selector = window->curriculumSelector();
        selector->setCurrentIndex(selector->findText(kur));
        window->curriculumHandler();
    }
    void TearDown() override
    {
        window.reset();
        lookup.reset();
    }

    // db must stay declared before dm, whose initialiser uses db.db().
    SmallFixture db;
    TdmData dm { db.db() };
    std::unique_ptr<TdmLookUp> lookup;
    std::unique_ptr<TMainForm> window;
};

} // namespace kidora::test
