#include "Qiro/Talk/MergedTalkEffect.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkAgentUndo.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"

#include <QHash>
#include <QSet>

namespace qiro {

std::optional<TalkEffect> mergedEffect(const QList<TalkMessage>& messages, TalkState& talk,
                                       const TalkHandoffs& draftsNow) {
    QList<const TalkEffect*> effects;
    for (const TalkMessage& message : messages) {
        if (message.effect)
            effects.append(&*message.effect);
    }
    if (effects.isEmpty())
        return std::nullopt;
    TalkEffect merged = *effects.first();
    QList<TalkStoreDelta> deltas;
    QSet<QUuid> stopped;
    QList<TalkAgentUndo> collected;
    QHash<QUuid, TalkAgentUndo>& agentUndo = talk.agentUndo;
    for (const TalkEffect* effect : effects) {
        deltas.append(effect->delta);
        for (auto it = effect->started.cbegin(); it != effect->started.cend(); ++it)
            merged.started.insert(it.key(), it.value());
        for (const QUuid& id : effect->stopped)
            stopped.insert(id);
        if (effect->displayBefore && !merged.displayBefore)
            merged.displayBefore = effect->displayBefore;
        if (effect->displayAfter)
            merged.displayAfter = effect->displayAfter;
        if (effect->runtimeKey) {
            if (const auto it = agentUndo.find(*effect->runtimeKey); it != agentUndo.end()) {
                collected.append(*it);
                agentUndo.erase(it);
            }
        }
    }
    merged.delta = effects.size() == 1 ? effects.first()->delta : TalkStoreDelta::merged(deltas);
    merged.viewsAfter = effects.last()->viewsAfter;
    merged.zoneAfter = effects.last()->zoneAfter;
    merged.stopped = QList<QUuid>(stopped.cbegin(), stopped.cend());
    if (!collected.isEmpty()) {
        const QUuid key = QUuid::createUuid();
        agentUndo.insert(key, TalkAgentUndo::combined(collected, draftsNow));
        merged.runtimeKey = key;
    }
    return merged;
}

TalkHandoffs talkHandoffDrafts(const HandoffState& drafts) {
    TalkHandoffs out;
    const QHash<QUuid, HandoffDraft>& all = drafts.drafts();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        out.insert(it.key(), TalkHandoff{it->token, it->flow});
    return out;
}

}  // namespace qiro
