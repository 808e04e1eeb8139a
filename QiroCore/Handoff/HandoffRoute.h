#pragma once
// Whether a hand-off can start now, from the application's connection state:
// a model key or a chosen local model always can; the owner's hand-off server
// can when hand-offs go there, the link reported this device enrolled, and a
// link exists. The application model's `hasHandoffConnection` reads this.

namespace qiro {

struct HandoffRoute {
    bool hasRouterKey = false;
    bool hasLocalModel = false;
    bool cloudHandoffs = false;
    bool openRouterConnected = false;
    bool hasAgentLink = false;
};

constexpr bool hasHandoffConnection(const HandoffRoute& route) {
    if (route.hasRouterKey || route.hasLocalModel) return true;
    if (route.cloudHandoffs && route.openRouterConnected) return route.hasAgentLink;
    return false;
}

}  // namespace qiro
