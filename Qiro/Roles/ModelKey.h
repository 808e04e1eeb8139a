#pragma once
// The OpenRouter key in use, for features that ask a model with it
// themselves (the briefs' edit requests). The model connection plays it; the
// key never reaches QML. Main thread only.

#include <QString>

#include <optional>

namespace qiro {

class ModelKey {
public:
    virtual ~ModelKey() = default;

    // None while no key is in use.
    virtual const std::optional<QString>& routerKey() const = 0;
};

}  // namespace qiro
