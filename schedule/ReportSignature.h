#pragma once

#include "schedule/TermContext.h"

#include <QString>
#include <QStringList>

namespace kidora::reports {

// What the teaching-load report's named objects become for the user's
// faculty: the title line, the signature block and where it and the scanned
// signatures stand (report units).
struct TeachingLoadLayout
{
    QString titleFirstLine; // "Memo27"
    QStringList signatureLines; // "Memo6"
    double signatureX = 400; // "Memo6"
    double signatureLX = 412; // "PicTTD_L"
    double signatureLY = 84;
    double signaturePX = 412; // "PicTTD_P"
    bool signatureLVisible = false;
    bool signaturePVisible = false;
};

// The place-and-date line of the signature block; the bracket prints the day
// the report is prepared.
QString signatureDateLine();

// picture1X is the horizontal position of the template's "Picture1", by which
// the graduate school's signature picture is placed.
TeachingLoadLayout teachingLoadLayout(const TermContext &context, double picture1X);

} // namespace kidora::reports
