#pragma once

#include "report/ReportModel.h"

#include <QString>

class QIODevice;

namespace kidora::report {

// Reads a report template: our own XML, one file per report.
//
//   <kidora-report name="r1">
//     <page width="794" height="1123" left="38" top="30" right="38" bottom="30"/>
//     <defaults font="DejaVu Sans" size="8"/>
//     <query name="Query1">SELECT ...</query>
//     <band kind="page-header|title|group-header|master|group-footer|summary|page-footer"
//           height="40" field="KODEPST" new-page="true" repeat="true" stretch="true"
//           dataset="frdsRptKelas" outline="[KODEPST] [NAMAPST]">
//       <text name="Memo1" x="0" y="0" w="300" h="16" size="10" bold="true"
//             align="center" wrap="true" border="true" fill="#e8e8e8" text="[NAMAPST]">
//         <line>further lines</line>
//       </text>
//       <line x1="0" y1="10" x2="718" y2="10" width="1"/>
//       <frame x="0" y="0" w="718" h="40" width="0.5"/>
//       <picture name="Picture1" x="0" y="0" w="60" h="60" file="logo.png"/>
//     </band>
//   </kidora-report>
//
// Positions are report units (1/96 inch) relative to the band; picture files
// are found beside the template.
struct TemplateReadResult
{
    bool ok = false;
    QString error; // names the file and the line
    int line = 0;
};

TemplateReadResult readTemplate(const QString &fileName, ReportTemplate *out);
TemplateReadResult readTemplate(
    QIODevice &device, const QString &fileName, const QString &baseDir, ReportTemplate *out);

} // namespace kidora::report
