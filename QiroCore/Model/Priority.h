#pragma once
// A task's priority, p1 (highest) to p4 (the default). Stored as its number 1 to 4;
// ordered by that number, so p1 < p4.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qiro {

enum class Priority : std::uint8_t { p1 = 1, p2 = 2, p3 = 3, p4 = 4 };

inline constexpr std::array<Priority, 4> kAllPriorities{Priority::p1, Priority::p2, Priority::p3, Priority::p4};

constexpr int rawValue(Priority p) { return static_cast<int>(p); }

// 1 to 4 give that priority; every other number gives none.
constexpr std::optional<Priority> priorityFromRaw(std::int64_t raw) {
    if (raw < 1 || raw > 4)
        return std::nullopt;
    return static_cast<Priority>(raw);
}

// "P1" to "P4".
QString label(Priority p);

}  // namespace qiro
