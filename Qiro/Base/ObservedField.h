#pragma once
// Writing an observed field: the change signal is emitted only when the value
// differs, so bindings and listeners hear each real change once.

#include <QObject>

#include <utility>

namespace qiro {

template <typename Owner, typename T>
bool assignObserved(Owner& owner, T& field, T value, void (Owner::*changed)()) {
    if (field == value)
        return false;
    field = std::move(value);
    Q_EMIT(owner.*changed)();
    return true;
}

}  // namespace qiro
