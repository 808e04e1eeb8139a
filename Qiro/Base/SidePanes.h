#pragma once
// The panes the window can show beside the page besides a task: the slash
// commands' panes and the sections the settings pane opens at. Apart from the
// application model so the palette and Kiv's surfaces can name them without
// the whole model.

namespace qiro {

enum class SlashPane { settings, commands };
enum class SettingsSection { aboutMe, access };

}  // namespace qiro
