#pragma once
// The owner's words read as the app reads them where a message is sent: in
// Talk (no task), or in a task's own chat or run.

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"

#include <optional>

namespace qiro::test {

inline OwnerRequest ownerSaid(AppModel& model, const QString& words, const std::optional<QUuid>& taskID = std::nullopt) {
    return readOwnerRequest(talkReach(model).reading, words, taskID, model.talkSession()->talkToolContext());
}

}  // namespace qiro::test
