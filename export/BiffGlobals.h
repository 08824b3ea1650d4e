#pragma once

#include "export/BiffRecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kidora::biff {

// Record types of the workbook stream.
enum : uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kDimensions = 0x0200,
    kColInfo = 0x007D,
    kWindow2 = 0x023E,
    kPane = 0x0041,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kBoolErr = 0x0205,
};

// Cell formats (XF indexes) after the 15 style formats and the default cell format.
enum : uint16_t { kXfDefault = 15, kXfBold = 16, kXfDate = 17, kXfDateTime = 18, kXfTime = 19 };

// The data of a BOF record: BIFF8, of a workbook's globals (0x0005) or a worksheet (0x0010).
QByteArray bof(uint16_t kind);

// The workbook globals up to the sheet list: code page, window, date system,
// fonts (normal and bold), the institution's date formats, the cell formats
// and the one sheet's BOUNDSHEET, whose stream offset is left at
// *sheetOffsetAt to be filled in once known.
void writeGlobals(BiffStream &s, const QString &sheetName, int *sheetOffsetAt);

} // namespace kidora::biff
