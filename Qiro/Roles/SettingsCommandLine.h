#pragma once
// What the settings pane reads and writes of the command bar's line: its
// words, whether they are the settings word, the highlighted settings card,
// whether it lists the agents, and the keyboard focus. The command palette's
// model plays it; the side pane, which must not include the palette, reaches
// it through the capture palette's SettingsPaneBar. Main thread only.

#include <QString>

namespace qiro {

class SettingsCommandLine {
public:
    virtual ~SettingsCommandLine() = default;

    virtual const QString& text() const = 0;
    virtual void setText(const QString& text) = 0;
    // The line is the settings word.
    virtual bool isSettingsCommand() const = 0;
    // The highlighted settings card: -1 none, 0 or 1.
    virtual int settingsSelection() const = 0;
    virtual void setSettingsSelection(int selection) = 0;
    virtual void setShowsAgents(bool shows) = 0;
    virtual void requestFocus() = 0;
};

}  // namespace qiro
