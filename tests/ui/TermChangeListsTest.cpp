#include "tests/ui/MainWindowFixture.h"

using namespace kidora;
using namespace kidora::test;

namespace {

QStringList years(const QueryDataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.valueAt(r, "THNAJAR").toString();
    out.removeDuplicates();
    return out;
}

} // namespace

// After a term change the Reports page shows the new term's classes, whether
// it was in front during the change or is shown afterwards; it never shows
// the previous term's.
TEST_F(MainWindowFixture, ReportsPageShowsTheNewTermAfterATermChange)
{
    open("ZOB", "", "ZOB");
    const QString older = QString(fx::kOlderThnAjar) + "-" + fx::kOlderSmtAjar;
    for (const bool inFront : { true, false }) {
        SCOPED_TRACE(inFront ? "Reports in front" : "Reports shown afterwards");
        window->showPage(TMainForm::PageReports);
        ASSERT_EQ(years(dm.qryRptKelasF), QStringList { fx::kThnAjar });
        if (!inFront) window->showPage(TMainForm::PageKelas);
        pickTerm(older);
        if (!inFront) {
            EXPECT_EQ(dm.qryRptKelasF.rowCount(), 0);
            window->showPage(TMainForm::PageReports);
        }
        EXPECT_EQ(years(dm.qryRptKelasF), QStringList { fx::kOlderThnAjar });
        pickTerm(fx::kTermText);
        if (!inFront) window->showPage(TMainForm::PageReports);
        EXPECT_EQ(years(dm.qryRptKelasF), QStringList { fx::kThnAjar });
    }
}
