#pragma once
// The display preferences reach the design tokens here, and only here: the
// appearance (System, Light, Dark) and the text scale of the text-size step.
// The first day of the week goes to the model's own calendar instead.
//
// Main thread only, like the display settings and the tokens.

// textScaleForStep: the one text scale table (large, extra large, extra extra
// large and extra extra extra large for steps 0 to 3).
#include "Qiro/QuickAdd/TextScale.h"

namespace qiro {

class DisplaySettings;
class Tokens;

// Hands the appearance and text scale to `tokens`.
void forwardDisplayToTokens(const DisplaySettings& display, Tokens& tokens);

// Forwards now and after every change of the appearance or text size, for
// as long as both live.
void followDisplayPreferences(DisplaySettings& display, Tokens& tokens);
// The shell calls it once the main window's QML is loaded: an engine has its
// tokens only after QML importing the design module loaded (asking earlier
// would register the module without its types).

}  // namespace qiro
