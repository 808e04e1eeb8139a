#pragma once
// What assistive technology reads of the roadmap: the timeline is a group
// named "Roadmap", and each bar on screen one element named after its task
// and its days ("Write report, May 4 to May 8"; "Write report, May 4" for a
// day). Installed once as a QAccessible factory. Main thread only.

namespace qiro {

void installRoadmapAccessibility();

}  // namespace qiro
