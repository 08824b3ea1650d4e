// The attendance list ("Daftar Hadir") of the "Peserta" page: preview, or
// straight to the default printer when "Cetak" is ticked.

#include "core/Paths.h"
#include "core/Prompter.h"
#include "db/Database.h"
#include "report/PagePainter.h"
#include "report/ReportEngine.h"
#include "schedule/DataModule.h"
#include "schedule/StudentPlacement.h"
#include "ui/pages/PlacementPage.h"
#include "ui/report/AttendanceReport.h"
#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

namespace kidora {

AttendanceHeading PlacementPage::attendanceHeading() const
{
    const QueryDataSet &k = placement_->classes();
    AttendanceHeading h;
    h.kodeKls = k.text(QStringLiteral("KODEKLS"));
    h.className = k.text(QStringLiteral("NAMAKELAS"));
    h.course = k.text(QStringLiteral("MKNAMA"));
    h.programme = k.text(QStringLiteral("PSTNAMA"));
    QStringList lecturers;
    for (const char *field : { "DSNNAMA", "DSNNAMA2", "DSNNAMA3", "DSNNAMA4" }) {
        const QString name = k.text(QString::fromLatin1(field)).trimmed();
        if (!name.isEmpty()) lecturers << name;
    }
    h.lecturer = lecturers.join(QStringLiteral(", "));
    const QString day = k.text(QStringLiteral("NAMAHR"));
    const QString from = k.text(QStringLiteral("JAMKE1"));
    const QString to = k.text(QStringLiteral("JAMKE2"));
    const QString room = k.text(QStringLiteral("NAMARUANG"));
    h.schedule = QStringLiteral("%1 %2-%3, %4").arg(day, from, to, room).trimmed();
    h.term = dm_.context().ThnAjar + QLatin1Char('-') + dm_.context().SmtAjar;
    h.final = final_->isChecked();
    return h;
}

void PlacementPage::previewAttendance()
{
    if (!placement_->previewEnabled()) return;
    Prompter *prompter = dm_.database().prompter();
    report::ReportEngine engine;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool prepared
        = prepareAttendanceList(engine, templateDir_.isEmpty() ? programDir() : templateDir_,
            placement_->participants(), attendanceHeading(), prompter);
    QApplication::restoreOverrideCursor();
    if (!prepared) return;
    if (print_->isChecked()) {
        // Straight to the default printer, without the preview.
        if (QPrinterInfo::defaultPrinter().isNull()) {
            prompter->warning(QStringLiteral("Tidak ada printer yang dapat dipakai."));
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        if (!report::paintPages(printer, engine.prepared(), 0, 0))
            prompter->warning(QStringLiteral("Laporan tidak dapat dicetak."));
        return;
    }
    auto *preview = new ReportPreview(engine.prepared(), programDir(), window());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowFlag(Qt::Window, true);
    preview->setWindowTitle(QStringLiteral("Daftar Hadir - Preview"));
    preview->show();
}

} // namespace kidora
