#pragma once

namespace kidora::demo {

struct DemoBuild;

// The two sizes of the demo institution; each fills an empty schema inside
// the build's transaction and returns false with build.error set on failure.
bool buildSmallInstitution(DemoBuild &build);
bool buildFullInstitution(DemoBuild &build);
// The small institution's courses and curriculum rows.
bool writeSmallFixtureCourses(DemoBuild &build);

} // namespace kidora::demo
