#pragma once
// A wall-clock time without seconds, as a date phrase gives it ("5pm", "noon").

#include <QHashFunctions>

namespace qiro {

struct TimeOfDay {
    int hour = 0;    // 0...23
    int minute = 0;  // 0...59

    friend constexpr bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

inline size_t qHash(const TimeOfDay& t, size_t seed = 0) noexcept {
    return qHashMulti(seed, t.hour, t.minute);
}

}  // namespace qiro
