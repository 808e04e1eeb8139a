#pragma once
// What the conversation uses besides the store and the model connection; each
// default is the real thing (or, for parts not built yet, none).
//
// Main thread only.

#include "Qiro/Talk/TalkStep.h"
#include "QiroCore/Assistant/TalkTurnSpend.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class TalkToolCalls;

// One Talk step through the hand-off server: the request's JSON text in, the
// reply's bytes out. Throws AgentRefused (with its status) or AgentError.
using TalkLink = std::function<QCoro::Task<QByteArray>(QString json, CancelToken cancel)>;

struct TalkServices {
    std::shared_ptr<TalkToolCalls> tools;           // none: TalkTools
    std::optional<OpenRouterClient> routerClient;   // none: a new client per turn
    std::optional<OllamaClient> localClient;        // none: the default server, 120 s
    // The hand-off server's step (the shell's goes through the hand-off link);
    // used only while the server route holds a link. None: no hand-off route.
    TalkLink link;
    // The OpenRouter key; none: the model connection's.
    std::function<std::optional<QString>()> routerKey;
    // The network path is usable; none: the connection card's reachability.
    std::function<bool()> routerOnline;
    // Tests: wraps (or replaces) each turn's step function; sees its spend account.
    std::function<TalkStep(TalkStep routeStep, std::shared_ptr<TalkTurnSpend> spend)> stepHook;
};

}  // namespace qiro
