#pragma once
// What the command bar opens beside it: the slash pane its words name, the
// settings pane for "/settings" and its cards, and the assistant's sheet it
// lowers on closing. The side pane plays it; the root hands it to the capture
// palette, which sits beside the side pane and must not include it.
// Main thread only.

#include "Qiro/Base/SidePanes.h"

#include <optional>

namespace qiro {

class CommandBarPanes {
public:
    virtual ~CommandBarPanes() = default;

    // None closes the slash pane.
    virtual void setSlashPane(const std::optional<SlashPane>& pane) = 0;
    virtual void showSettingsPane() = 0;
    virtual void leaveSettingsPane() = 0;
    // Acts on the settings card at `index`.
    virtual void activateSettingsCard(int index) = 0;
    virtual void lowerSheet() = 0;
};

}  // namespace qiro
