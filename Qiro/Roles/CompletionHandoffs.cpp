#include "Qiro/Roles/CompletionHandoffs.h"

namespace qiro {

std::optional<AgentHandoff> CompletionHandoffs::draftFlow(const QUuid&) const {
    return std::nullopt;
}

void CompletionHandoffs::removeDraftFinishedDone(const QUuid&) {}

void CompletionHandoffs::holdForCompletion(const QUuid&, bool) {}

void CompletionHandoffs::releaseHolds(const QUuid&) {}

bool CompletionHandoffs::removeDoneSampleRow(const QUuid&) {
    return false;
}

}  // namespace qiro
