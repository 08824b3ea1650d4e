#pragma once

#include "report/PageModel.h"
#include "report/ReportData.h"

class QPainter;
class QPagedPaintDevice;

namespace kidora::report {

// Draws one prepared page with the painter's current transform mapping report
// units to the device; fonts are sized for the device's resolution, so the
// same call serves the preview, the printer and the PDF writer.
void paintPage(QPainter &painter, const ReportPage &page);

// Prints every page (first..last, 1-based; 0 for all) on a paged device whose
// page size and margins were set by the caller; scales units to its resolution.
// False when the painter cannot start, a new page cannot be begun or the end
// cannot be written: the print (or the PDF) is then incomplete. `progress`
// hears of every page painted; answering false stops the painting (false too).
bool paintPages(QPagedPaintDevice &device, const PreparedReport &report, int first = 0,
    int last = 0, const ProgressCallback &progress = {});

} // namespace kidora::report
