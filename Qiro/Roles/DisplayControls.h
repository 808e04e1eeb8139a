#pragma once
// The display choices as the assistant's settings tools and their Undo read
// and change them: the three view-preference choices, saved as the owner's,
// and whether Qiro opens at login (only the value; the settings page applies
// it to the desktop). The display settings play it. Main thread only.

#include "Qiro/Base/AppAppearance.h"
#include "Qiro/Roles/DisplayChoices.h"

#include <optional>

namespace qiro {

class DisplayControls : public DisplayChoices {
public:
    // Changes any of the three (text size clamped to 0-3, a first day outside
    // 1-7 becomes 0) and saves, also when nothing changed.
    virtual void setDisplayPreferences(std::optional<AppAppearance> appearance,
                                       std::optional<int> textSizeStep = std::nullopt,
                                       std::optional<int> firstDayOfWeek = std::nullopt) = 0;
    virtual bool openAtLogin() const = 0;
    virtual void setOpenAtLogin(bool open) = 0;
};

}  // namespace qiro
