#pragma once
// A transcript message as the views and the history show it: its text, task
// ids, chips and entity rows re-worded against the live store by the
// presentation step; every other field as stored. Never written back.
//
// Reads the store; main thread only.

#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Assistant/TalkPresentation.h"
#include "QiroCore/Assistant/TalkToolContext.h"

namespace qiro::TalkShownMessage {

// The fields of the message the presentation step reads.
TalkPresentation::Outcome outcomeOf(const TalkMessage& message);
// The message with the presented text, tasks, chips and entities.
TalkMessage present(const TalkMessage& message, const TalkToolContext& context);

}  // namespace qiro::TalkShownMessage
