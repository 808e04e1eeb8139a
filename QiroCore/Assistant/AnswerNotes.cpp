#include "QiroCore/Assistant/AnswerNotes.h"

#include "QiroCore/Assistant/TalkInstructionEdits.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/TaskAnswerNotes.h"

namespace qiro {

std::optional<Comment> latestResultComment(const QList<Comment>& comments) {
    for (auto it = comments.crbegin(); it != comments.crend(); ++it)
        if (it->resultReceipt)
            return *it;
    return std::nullopt;
}

std::optional<TaskResult> taskAnswerResult(const Store& store, const QUuid& taskID) {
    if (const std::optional<TaskItem> task = store.task(taskID); task && task->result())
        return *task->result();
    if (const std::optional<Comment> comment = latestResultComment(store.comments(taskID)))
        return *comment->resultReceipt;
    return std::nullopt;
}

QString answerNotesProposal(const QString& proposed, const QString& words, const TaskItem& task, const Store& store) {
    if (!proposed.isEmpty()) {
        if (const std::optional<TaskResult> result = taskAnswerResult(store, task.id())) {
            static const Regex keep(QStringLiteral(
                "\\b(?:results?|answer|research|findings|picks|recommendations)\\b|\\b(?:add|put|save|copy|append)\\s+"
                "(?:all\\s+of\\s+)?(?:this|that|these|it)\\s+(?:to|in|into)\\b"));
            if (keep.hasMatch(words) || TaskAnswerNotes::alreadyIncluded(*result, proposed))
                return TaskAnswerNotes::notes(task, *result).description;
        }
    }
    return TalkInstructionEdits::combineInstructionText(proposed, words, task.description(), QStringLiteral("\n\n"));
}

void setTaskDescriptionKeepingAnswer(Store& store, const QString& text, const QUuid& taskID) {
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task)
        return;
    if (const std::optional<TaskResult> answer = taskAnswerResult(store, taskID)) {
        if (text == TaskAnswerNotes::notes(*task, *answer).description && !TaskAnswerNotes::clean(*answer).isEmpty()) {
            store.keepAnswerInNotes(*answer, taskID);
            return;
        }
    }
    store.update(taskID, [&](TaskItem& t) { t.setDescription(text); });
}

}  // namespace qiro
