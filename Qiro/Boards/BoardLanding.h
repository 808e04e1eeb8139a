#pragma once
// A drop position on a board: the target column's section (the project's id
// for the "No section" column) and the index among that column's cards,
// counted as if the dragged card were already taken out.

#include <QHashFunctions>
#include <QUuid>
#include <cstdint>

namespace qiro {

struct BoardLanding {
    QUuid section;
    std::int64_t index = 0;

    friend bool operator==(const BoardLanding&, const BoardLanding&) = default;
};

inline size_t qHash(const BoardLanding& landing, size_t seed = 0) {
    return qHashMulti(seed, landing.section, static_cast<qint64>(landing.index));
}

}  // namespace qiro
