#pragma once
// The OpenRouter key a request goes out with now: a test's seam when one was
// set, else the model connection's. The conversation's session plays it; the
// direct runs read it at each start. The key never reaches QML. Main thread only.

#include <QString>

#include <optional>

namespace qiro {

class RouterKeyInUse {
public:
    virtual ~RouterKeyInUse() = default;

    // None while no key is in use.
    virtual std::optional<QString> routerKey() const = 0;
};

}  // namespace qiro
