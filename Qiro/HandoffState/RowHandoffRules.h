#pragma once
// The rules that turn a task and the hand-off state around it into what its
// row says: whether the owner has to act (`taskNeedsYou`), the state line
// (`statusWords`), the work-stage phrases and the board card's mark. Pure
// reads of the values handed in; main thread only like their callers.

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/HandoffState/SampleRowState.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace qiro {

class Store;

// The hand-off state the rules read. Pointers are never null.
struct HandoffFacts {
    const QHash<QUuid, HandoffDraft>* drafts;
    const QHash<QUuid, SampleRowState>* sampleRows;
    const QSet<QUuid>* asleep;
    const QSet<QUuid>* pending;
};

bool taskNeedsYou(const TaskItem& task, const Store& store, const HandoffFacts& facts);
std::optional<QString> statusWords(const TaskItem& task, const HandoffFacts& facts);
QString workStagePhrase(HandoffDraft::WorkStage stage, const TaskItem& task);
// `rowFace`: the task conversation gives the row a face.
bool boardCardNeedsYou(const TaskItem& task, const Store& store, const HandoffFacts& facts, bool rowFace);

}  // namespace qiro
