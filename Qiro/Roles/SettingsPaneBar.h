#pragma once
// What the side pane's settings pane asks of the capture palette beside it:
// whether the command bar shows, the capture panel it closes, the bar it
// opens, and the bar's line. The capture palette plays it; the root hands it
// to the side pane, which must not include the palette. Main thread only.

namespace qiro {

class SettingsCommandLine;

class SettingsPaneBar {
public:
    virtual ~SettingsPaneBar() = default;

    virtual bool palettePresented() const = 0;
    virtual bool capturePanelPresented() const = 0;
    virtual void closeCapturePanel() = 0;
    virtual void openPalette() = 0;
    // The bar's line; none before it was made.
    virtual SettingsCommandLine* settingsLine() const = 0;
};

}  // namespace qiro
