// The assistant's result on a task: accepting it (the answer goes into the
// notes, the task is completed), dismissing and editing it, keeping the answer
// in the notes, and attaching it to the task's assistant comment as a receipt.
// None of these touches a task's status or question, except the completion
// that accepting makes.

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/TaskAnswerNotes.h"

namespace qiro {

void Store::acceptResult(const QUuid& taskID) {
    const std::optional<TaskItem> found = task(taskID);
    if (!found || !found->result())
        return;
    const TaskResult result = *found->result();
    keepAnswerInNotes(result, taskID);
    clearResult(taskID);
    complete(taskID);
}

void Store::dismissResult(const QUuid& taskID) {
    clearResult(taskID);
}

void Store::clearResult(const QUuid& taskID) {
    update(taskID, [](TaskItem& t) { t.setResult(std::nullopt); });
}

void Store::editResult(const QUuid& taskID, const QString& text) {
    replaceResultText(taskID, text);
}

void Store::replaceResultText(const QUuid& taskID, const QString& text) {
    update(taskID, [&](TaskItem& t) {
        if (!t.result())
            return;
        TaskResult result = *t.result();
        result.body = text;
        if (result.handoff) {
            if (const auto* ready = result.handoff->as<AgentHandoff::Outcome::Ready>())
                result.handoff = AgentHandoff::Outcome::ready(ready->action, text);
        }
        t.setResult(std::move(result));
    });
}

void Store::recordResultComment(const TaskResult& result, const QUuid& taskID) {
    if (!m_index.positionOf(taskID))
        return;  // no receipt, and no comment, for a task that is gone
    // Comments are stored trimmed, so the body is matched as it would be stored;
    // otherwise a body with surrounding blanks would add a new comment each time.
    const QString body = result.body.trimmed();
    std::optional<qsizetype> match;
    for (qsizetype i = m_snapshot.comments.size() - 1; i >= 0; --i) {
        const Comment& c = m_snapshot.comments.at(i);
        if (c.taskID == taskID && c.author == Comment::Author::agent && text::canonicallyEqual(c.body, body)) {
            match = i;
            break;
        }
    }
    if (!match) {
        addComment(result.body, taskID, std::nullopt, Comment::Author::agent, std::nullopt, std::nullopt,
                   std::nullopt, std::nullopt, std::nullopt, result);
        return;
    }
    if (m_snapshot.comments.at(*match).resultReceipt == result)
        return;
    change([&](Snapshot& s) { s.comments[*match].resultReceipt = result; });
    scheduleSave();
}

void Store::keepAnswerInNotes(const TaskResult& result, const QUuid& taskID) {
    const std::optional<TaskItem> found = task(taskID);
    if (!found)
        return;
    if (TaskAnswerNotes::clean(result).isEmpty())
        return;
    const TaskAnswerNotes::Notes notes = TaskAnswerNotes::notes(*found, result);
    writeAnswerNotes(taskID, notes.description, notes.block);
    recordResultComment(result, taskID);
}

void Store::writeAnswerNotes(const QUuid& taskID, const QString& notes, const std::optional<KivNoteBlock>& block) {
    update(taskID, [&](TaskItem& t) {
        t.setDescription(notes);
        t.setKivNoteBlock(block);
    });
}

}  // namespace qiro
