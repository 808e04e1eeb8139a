#pragma once
// What assistive technology reads of the day grid: the grid is a group whose
// value is the keyboard cursor's time, with the two "New … at" actions, and
// one element per block ("Write report, 9:00 AM to 10:30 AM · 90 min, task")
// with "Make it a …" and "Open". Installed once as a QAccessible factory.
// Main thread only.

namespace qiro {

void installDayGridAccessibility();

}  // namespace qiro
