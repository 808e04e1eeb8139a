#pragma once
// The owner's words of a conversation turn, a task chat message or a run,
// read once into their request with what they can point at: the list the
// conversation showed last and the tasks the owner's previous message named
// (never the model's own reads of this turn), the task open in the side pane,
// and for a task's chat or run, that task and the tasks its last reply listed.
//
// Main thread only.

#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkToolContext.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

class Store;
struct TalkArchive;
struct TalkReadReach;

// `taskID`: the task whose chat or run the words belong to; none in Talk.
OwnerRequest readOwnerRequest(const TalkReadReach& reach, const QString& words, const std::optional<QUuid>& taskID,
                              const TalkToolContext& context);
// The same over the parts the reading uses: the store, the saved filters' names and the transcript.
OwnerRequest readOwnerRequest(const Store& store, const QStringList& filterNames, const TalkArchive& archive,
                              const QString& words, const std::optional<QUuid>& taskID, const TalkToolContext& context);

}  // namespace qiro
