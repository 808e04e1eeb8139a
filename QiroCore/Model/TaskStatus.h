#pragma once
// A task's work status. Raw strings are stored in files and must not change;
// `needsApproval` is stored as "needs_approval". No order, no list of cases.

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiro {

enum class TaskStatus : std::uint8_t { open, working, needsApproval, blocked, done };

std::string_view rawValue(TaskStatus s);
// Exactly one of the five raw strings (case-sensitive); anything else gives none.
std::optional<TaskStatus> taskStatusFromRaw(std::string_view raw);
std::optional<TaskStatus> taskStatusFromRaw(const QString& raw);

}  // namespace qiro
