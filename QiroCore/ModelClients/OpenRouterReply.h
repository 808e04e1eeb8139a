#pragma once
// The one result of a task outcome request, on either route (OpenRouter or the
// local model): what the task shows next, the assistant's words, what the
// research cited and searched, what it cost, and the task changes proposed with
// an answer of kind "tools".

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Model/AgentHandoff.h"
#include "QiroCore/Model/OpenRouterSource.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qiro {

struct OpenRouterReply {
    AgentHandoff::Outcome outcome;
    QString text;  // as answered (not trimmed)
    OpenRouterSources sources;  // empty when nothing was researched
    std::optional<std::int64_t> searches;           // always absent on the local route
    std::optional<std::int64_t> costMicros;         // research plus outcome; absent when either is unknown
    std::optional<std::int64_t> outcomeCostMicros;  // the outcome request alone
    // Task changes proposed with the answer kind "tools" (decoded from the model's
    // reply, so marked as such); absent otherwise.
    std::optional<TalkIntent> taskIntent;

    // Hands the task back to the owner with `text`: the reason is its first
    // non-empty line (a line of spaces counts) cut to 240 characters, or "This
    // needs your help." when it has none. Nothing else is set.
    static OpenRouterReply yoursReply(const QString& text);

    // The reply with text `text` and no sources, searches or costs (callers put
    // back what they want kept). With a task intent the outcome becomes yours(text);
    // otherwise yours takes its reason from `text`, a question takes `text` as its
    // question, ready keeps its action with `text` as detail, and suggest and done
    // stay as they are.
    OpenRouterReply replacingText(const QString& text) const;

    friend bool operator==(const OpenRouterReply&, const OpenRouterReply&) = default;
};

}  // namespace qiro
