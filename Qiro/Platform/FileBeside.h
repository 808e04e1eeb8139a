#pragma once
// Files of other settings kept beside the view-preferences file.

#include <QString>

#include <optional>

namespace qiro {

// A file of other settings kept beside the main file: "store.views.json"
// and "window" give "store.views.window.json". None without a main file.
std::optional<QString> fileBesideViewPreferences(const std::optional<QString>& mainFile, const QString& kind);

}  // namespace qiro
