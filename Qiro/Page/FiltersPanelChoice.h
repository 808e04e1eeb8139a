#pragma once
// The choosers of the filters panel; `Page::clearPageChoice` empties the
// label or project choice (group and sort have nothing to clear).

namespace qiro {

enum class FiltersPanelChoice { group, sort, label, project };

}  // namespace qiro
