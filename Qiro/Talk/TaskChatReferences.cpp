#include "Qiro/Talk/TaskChatReferences.h"

#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

std::optional<Comment> latestAssistantReply(const QList<Comment>& comments) {
    for (auto it = comments.crbegin(); it != comments.crend(); ++it)
        if (it->author == Comment::Author::agent && !SystemWords::isLimitStop(*it))
            return *it;
    return std::nullopt;
}

QList<QUuid> referencedTaskIDs(const Store& store, const TalkState& talk, const QUuid& taskID) {
    const TalkArchive& archive = talk.archive();
    if (!archive.taskToolReferences)
        return {};
    const auto it = archive.taskToolReferences->constFind(taskID);
    if (it == archive.taskToolReferences->cend())
        return {};
    // Valid only while its reply is the task's latest.
    const std::optional<Comment> latest = latestAssistantReply(store.comments(taskID));
    if (!latest || latest->id != it->commentID)
        return {};
    QList<QUuid> kept;
    for (const QUuid& id : it->ids) {
        const std::optional<TaskItem> task = store.task(id);
        if (task && (it->appWide || task->parentID() == taskID))
            kept << id;
    }
    return kept;
}

}  // namespace qiro
