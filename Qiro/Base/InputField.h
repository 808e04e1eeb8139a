#pragma once
// Handing an object one of its inputs (a feature it uses, set from QML): the
// same object again changes nothing; another one is stored, `follow` runs
// with it in place (to drop the old input's connections and watch the new
// one; given the old input when it takes one) and the change signal is
// emitted once. The pointer reads null once the input is destroyed.

#include <QObject>
#include <QPointer>

#include <type_traits>

namespace qiro {

template <typename Owner, typename T, typename Follow>
bool assignInput(Owner& owner, QPointer<T>& input, T* value, void (Owner::*changed)(), Follow&& follow) {
    if (input == value)
        return false;
    T* const old = input.data();
    input = value;
    if constexpr (std::is_invocable_v<Follow, T*>)
        follow(old);
    else
        follow();
    Q_EMIT(owner.*changed)();
    return true;
}

template <typename Owner, typename T>
bool assignInput(Owner& owner, QPointer<T>& input, T* value, void (Owner::*changed)()) {
    return assignInput(owner, input, value, changed, [] {});
}

}  // namespace qiro
