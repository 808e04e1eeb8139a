#pragma once
// The one table of text scale factors by text size: every view multiplies its
// base point sizes by it. There is no system text size on the desktop, so the
// application's text-size step (views.json "textSize", 0-3) picks one of the
// four larger standard sizes; the accessibility sizes stay in the table.

namespace qiro {

enum class DynamicTypeSize {
    xSmall,
    small,
    medium,
    large,
    xLarge,
    xxLarge,
    xxxLarge,
    accessibility1,
    accessibility2,
    accessibility3,
    accessibility4,
    accessibility5,
};

// 1.0 up to large, 1.1, 1.2, 1.3, then 1.45, 1.65, 1.85, 2.05, 2.25; 1.0 for
// a value outside the table.
double textScale(DynamicTypeSize size);
// Step 0 large, 1 extra large, 2 extra extra large, 3 extra extra extra
// large; a step outside 0-3 is large.
DynamicTypeSize typeSizeForStep(int step);
// textScale(typeSizeForStep(step)): what the shell writes to Tokens.textScale.
double textScaleForStep(int step);

}  // namespace qiro
