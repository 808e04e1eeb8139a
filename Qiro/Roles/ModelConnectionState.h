#pragma once
// What the conversation reads of the model connection before it sends: the
// OpenRouter key, whether the network path is usable and whether the key
// route is connected. The connection card plays it over the connection it
// shows. Main thread only.

#include <QString>

#include <optional>

namespace qiro {

class ModelConnectionState {
public:
    virtual ~ModelConnectionState() = default;

    virtual const std::optional<QString>& routerKey() const = 0;
    virtual bool routerOnline() const = 0;
    virtual bool openRouterConnected() const = 0;
};

}  // namespace qiro
