#include "db/demo/DemoBuild.h"
#include "db/demo/DemoParts.h"

namespace kidora::demo {

bool buildFullInstitution(DemoBuild &build)
{
    build.error = QStringLiteral("not yet");
    return false;
}

} // namespace kidora::demo
