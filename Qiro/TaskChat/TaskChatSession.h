#pragma once
// What the task conversation keeps beside the application model, for the
// life of the model and in memory only: the task whose conversation is shown,
// each task's running exchange, the owner comments the task tools acted on,
// and the Undo effects of the chat's answers (by comment id).
//
// One per model, a child the model makes before the side pane; the task
// detail, the side pane, the direct runs and the chat's roads are handed it.
// Main thread only.

#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Foundation/CancelToken.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <optional>
#include <utility>

namespace qiro {

class TaskChatSession : public QObject {
    Q_OBJECT

public:
    explicit TaskChatSession(QObject* parent);

    // The task whose conversation is shown: the task last opened in the pane.
    const std::optional<QUuid>& conversationTask() const { return m_conversationTask; }
    void setConversationTask(const std::optional<QUuid>& taskID);

    // One exchange per task: starting one cancels the one before; the serial
    // tells a finishing exchange whether it is still the task's.
    quint64 startJob(const QUuid& taskID, CancelToken cancel);
    bool finishJob(const QUuid& taskID, quint64 serial);
    bool hasJob(const QUuid& taskID) const { return m_jobs.contains(taskID); }

    // Owner comments whose words the task tools acted on (direct runs skip them).
    const QSet<QUuid>& handledWords() const { return m_handled; }
    void markHandled(const QUuid& commentID) { m_handled.insert(commentID); }

    // The effect an answer's Undo restores, by the answer's comment id.
    std::optional<TalkEffect> effect(const QUuid& commentID) const;
    void setEffect(const QUuid& commentID, std::optional<TalkEffect> effect);

Q_SIGNALS:
    // Words of the task chat that went to the task's running hand-off (kept as
    // the owner's comment and already passed on by passWordsToHandoff).
    void wordsForHandoff(const QString& words, const QUuid& taskID);
    // The task's exchange finished (a direct run waiting for it goes on).
    void jobFinished(const QUuid& taskID);

private:
    std::optional<QUuid> m_conversationTask;
    QHash<QUuid, std::pair<quint64, CancelToken>> m_jobs;
    quint64 m_serial = 0;
    QSet<QUuid> m_handled;
    QHash<QUuid, TalkEffect> m_effects;
};

}  // namespace qiro
