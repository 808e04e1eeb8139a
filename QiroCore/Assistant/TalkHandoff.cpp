#include "QiroCore/Assistant/TalkHandoff.h"

#include <optional>

namespace qiro {

bool TalkHandoff::awaitsOwner() const {
    const AgentHandoff::Outcome* outcome = flow.outcome();
    if (!outcome)
        return false;
    return outcome->as<AgentHandoff::Outcome::Ready>() || outcome->as<AgentHandoff::Question>() ||
           outcome->as<AgentHandoff::Outcome::Suggest>();
}

TalkHandoffs openHandoffDrafts(const TalkHandoffs& drafts) {
    TalkHandoffs out;
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        if (it->isOpen())
            out.insert(it.key(), it.value());
    return out;
}

TalkHandoffs filteredHandoffDrafts(const TalkHandoffs& drafts) {
    TalkHandoffs out;
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        if (!it->isOpen())
            out.insert(it.key(), it.value());
    return out;
}

QSet<QUuid> closedHandoffIDs(const TalkHandoffs& drafts) {
    QSet<QUuid> out;
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        if (!it->isOpen())
            out.insert(it.key());
    return out;
}

bool handoffChanged(const TalkHandoffs& before, const QUuid& taskID, const TalkHandoffs& now) {
    const auto then = before.constFind(taskID);
    const auto current = now.constFind(taskID);
    const bool hadDraft = then != before.cend();
    const bool hasDraft = current != now.cend();
    if (hadDraft != hasDraft)
        return true;
    if (!hadDraft)
        return false;
    if (!(then->flow == current->flow))
        return true;
    return then->token != current->token;
}

}  // namespace qiro
