#pragma once
// The appearance preference and its stored words ("System", "Light", "Dark").

#include <QString>

#include <optional>

namespace qiro {

enum class AppAppearance { system, light, dark };
QString rawValue(AppAppearance appearance);
// None for any other word.
std::optional<AppAppearance> appearanceFromRaw(const QString& raw);

}  // namespace qiro
