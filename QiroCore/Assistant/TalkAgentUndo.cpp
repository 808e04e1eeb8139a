#include "QiroCore/Assistant/TalkAgentUndo.h"

namespace qiro {

TalkAgentUndo TalkAgentUndo::combined(const QList<TalkAgentUndo>& entries, const TalkHandoffs& draftsNow) {
    TalkAgentUndo out;
    for (const TalkAgentUndo& entry : entries) {
        for (const QUuid& id : entry.ids) {
            if (out.ids.contains(id))
                continue;
            out.ids.insert(id);
            if (const auto it = entry.before.constFind(id); it != entry.before.cend())
                out.before.insert(id, *it);
        }
        for (auto it = entry.completions.cbegin(); it != entry.completions.cend(); ++it) {
            if (!out.completions.contains(it.key()))
                out.completions.insert(it.key(), it.value());
        }
    }
    for (const QUuid& id : out.ids) {
        if (const auto it = draftsNow.constFind(id); it != draftsNow.cend())
            out.after.insert(id, *it);
    }
    return out;
}

}  // namespace qiro
