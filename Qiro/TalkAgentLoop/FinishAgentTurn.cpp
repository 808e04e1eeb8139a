// Recording a turn that read or changed something: every message the
// dispatcher reported folded into one, with one merged Undo.

#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Roles/TaskChatAnswers.h"
#include "Qiro/Talk/MergedTalkEffect.h"
#include "Qiro/Talk/TalkRecordReach.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TalkAgentLoop/AgentLoop.h"
#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QSet>

namespace qiro {

std::optional<TalkEffect> mergedEffect(const QList<TalkMessage>& messages, const TalkRecordReach& reach) {
    return mergedEffect(messages, reach.talk, reach.session.talkHandoffDrafts());
}

void finishAgentTurn(const std::optional<QString>& reply, const QList<Json>& toolResults,
                     const QList<TalkMessage>& changeMessages, const QList<QUuid>& listedIDs,
                     const TalkRecordReach& reach, const std::optional<QUuid>& taskID) {
    if (toolResults.isEmpty() && changeMessages.isEmpty())
        return;
    const Store& store = reach.store;
    TalkMessage message = changeMessages.isEmpty() ? TalkMessage::reply(QString()) : changeMessages.last();
    message.effect = mergedEffect(changeMessages, reach);

    QList<QUuid> tasks;
    if (changeMessages.isEmpty()) {
        tasks = listedIDs;
    } else {
        for (const TalkMessage& m : changeMessages)
            tasks += m.tasks;
    }
    QSet<QUuid> seen;
    QList<QUuid> kept;
    for (const QUuid& id : tasks) {
        if (!seen.contains(id) && store.task(id))
            kept.append(id);
        seen.insert(id);
    }
    message.tasks = kept;
    if (!message.resultKind && !kept.isEmpty())
        message.resultKind = QStringLiteral("outcome");
    if (!changeMessages.isEmpty()) {
        QList<TaskItem> deleted;
        QList<TalkEntityRow> entities;
        bool anyDeleted = false;
        bool anyEntities = false;
        for (const TalkMessage& m : changeMessages) {
            if (m.deleted) {
                anyDeleted = true;
                deleted += *m.deleted;
            }
            if (m.entities) {
                anyEntities = true;
                entities += *m.entities;
            }
        }
        message.deleted = anyDeleted ? std::optional(deleted) : std::nullopt;
        message.entities = anyEntities ? std::optional(entities) : std::nullopt;
    }

    QStringList parts;
    for (const TalkMessage& m : changeMessages) {
        if (!m.text.isEmpty())
            parts.append(m.text);
    }
    QString text = parts.join(QLatin1Char(' '));
    if (reply && !reply->isEmpty())
        text = text.isEmpty() ? *reply : text + QLatin1Char(' ') + *reply;
    if (text.isEmpty())
        text = TalkActions::matchCountSentence(message.tasks, store);
    message.text = text;

    if (!taskID) {
        reach.talk.modifyArchive([&](TalkArchive& archive) {
            archive.messages.append(message);
            if (!message.tasks.isEmpty())
                archive.lastResult = message.tasks;
        });
    } else {
        QStringList titles;
        for (const QUuid& id : message.tasks) {
            if (const std::optional<TaskItem> task = store.task(id); task && !containsIgnoringCase(text, task->content()))
                titles.append(task->content());
        }
        if (!titles.isEmpty())
            text += QLatin1Char('\n') + titles.join(QLatin1Char('\n'));
        const QUuid comment = reach.taskChatAnswers.recordTaskChatChange(text, *taskID, message.effect, false, message.tasks, true);
        if (std::optional<TalkPending> pending = reach.session.taskToolPending(taskID)) {
            pending->recordCommentID = comment;
            reach.session.setTaskToolPending(std::move(pending), taskID);
        }
        if (message.proposal) {
            reach.talk.modifyArchive([&](TalkArchive& archive) {
                QMap<QUuid, InstructionEdit> proposals = archive.taskChatProposals.value_or(QMap<QUuid, InstructionEdit>());
                proposals.insert(comment, *message.proposal);
                archive.taskChatProposals = proposals;
            });
        }
    }
    reach.preferences.scheduleSave();
}

}  // namespace qiro
