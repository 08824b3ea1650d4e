#pragma once

#include "core/AppGlobals.h"
#include "db/SqlHelpers.h"
#include "db/demo/DemoFixture.h"
#include "schedule/DataModule.h"
#include "schedule/LookupModule.h"
#include "tests/support/SmallFixture.h"

#include <gtest/gtest.h>

namespace kidora::test {

namespace fx = kidora::demo::fixture;

// The small demo institution with a data module, for one of the three kinds
// of user: the whole institution, a faculty, a programme.
struct ContextFixture : ::testing::Test
{
    enum class Kind { Institution, Faculty, Programme };

    void SetUp() override { resetGlobals(); }

    // Scopes the user as the login would, then rewrites the statements.
    void become(Kind kind, bool umumSaja = false)
    {
        TermContext &c = dm.context();
        c = TermContext();
        c.ThnAjar = fx::kThnAjar;
        c.SmtAjar = fx::kSmtAjar;
        c.ThnKur = fx::kThnKur;
        dm.session().generalCoursesOnly = umumSaja;
        switch (kind) {
        case Kind::Institution:
            dm.session().group = "ZOB";
            c.KodePst = "ZOB";
            break;
        case Kind::Faculty:
            dm.session().group = fx::kFaculty;
            c.KodeFak = fx::kFaculty;
            break;
        case Kind::Programme:
            dm.session().group = fx::kProgrammeGroup;
            c.KodeFak = fx::kFaculty;
            c.KodePst = fx::kProgrammeGroup;
            break;
        }
        dm.SetFakultas(fx::kThnKur);
    }

    // Opens a data set with the statement it holds; fails the test on error.
    int rows(QueryDataSet &ds)
    {
        ds.close();
        EXPECT_TRUE(OpenList(ds)) << ds.name().toStdString() << ": "
                                  << ds.lastError().toStdString();
        return ds.rowCount();
    }
    QStringList column(QueryDataSet &ds, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.valueAt(r, field).toString();
        return out;
    }
    int count(const QString &sql)
    {
        QueryDataSet q(&db.db(), "count");
        EXPECT_TRUE(OpenSQL(q, Statement(sql)));
        return q.valueAt(0, 0).toInt();
    }

    SmallFixture db;
    TdmData dm { db.db() };
};

} // namespace kidora::test
