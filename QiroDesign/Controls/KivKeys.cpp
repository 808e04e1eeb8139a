#include "QiroDesign/Controls/KivKeys.h"

namespace qiro {

MoveDirection KivKeys::moveDirection(int direction) {
    switch (direction) {
    case Up:
        return MoveDirection::up;
    case Down:
        return MoveDirection::down;
    case Left:
        return MoveDirection::left;
    case Right:
        return MoveDirection::right;
    default:
        return MoveDirection::other;
    }
}

int KivKeys::stepIndex(int current, int direction, int count) const {
    const std::optional<int> from = current >= 0 ? std::optional<int>(current) : std::nullopt;
    return kivStepIndex(from, moveDirection(direction), count).value_or(-1);
}

}  // namespace qiro
