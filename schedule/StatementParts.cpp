/*
 * Builds the shared condition over ZOB_FJP that leaves out untaught levels (except five listed
 * Profesi programme codes) and a fixed list of programme codes. The whole-institution variant also
 * leaves out level A4.
 */
#include "schedule/StatementParts.h"

namespace kidora {

QString excludedLevelsAndProgrammes(ExcludedLevels levels)
{
    // Only WholeInstitution adds 'A4' to the list. The Faculty default keeps that level.
    const QString notTaught = levels == ExcludedLevels::WholeInstitution
        ? QStringLiteral("'S1 Kompetensi Ganda', 'D2', 'S1 KE-2', 'Pr', 'Profesi', 'A4'")
        : QStringLiteral("'S1 Kompetensi Ganda', 'D2', 'S1 KE-2', 'Pr', 'Profesi'");
    return QStringLiteral("(NOT ZOB_FJP.JENJANG IN (") + notTaught
        + QStringLiteral(
            ") OR (ZOB_FJP.JENJANG = 'Profesi' AND ZOB_FJP.KODEPST IN ('E5181', 'F5181', "
            "'H5181', 'N5181', 'P3581'))) AND NOT ZOB_FJP.KODEPST IN ('A0491', 'A0951', 'A5151', "
            "'B0451', 'B0551', 'B0651', 'B0751', 'B5051', 'B5151', 'C0851', 'C0852', 'C0951', "
            "'C0952', 'C1051', 'C1052', 'D0651', 'D0331', 'E0231', 'E0351', 'E0531') ");
}

} // namespace kidora
