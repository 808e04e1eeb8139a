#pragma once
// What the assistant's tools read of the application and the conversation,
// handed in as plain values: the store, the list the conversation showed last,
// the task open in the side pane, ticked completions not yet committed, the ids
// the current turn's read tools returned, the hand-off drafts and the
// assistant's own task ids, the owner's saved filters and the change that waits
// for the owner. The application fills one per call from its own state; the
// tools never write through it.
//
// Reads the store on the main thread.

#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

namespace qiro {

class Store;

struct TalkToolContext {
    explicit TalkToolContext(const Store& store) : store(store) {}

    const Store& store;
    // The ids the scope `last` refers to (AppModel.lastResultIDs); none without a current list.
    std::optional<QList<QUuid>> lastResultIDs;
    // The task open in the side pane.
    std::optional<QUuid> openTask;
    // Ticked, not yet committed: such tasks count as changing.
    QSet<QUuid> pendingCompletions;
    // The task ids the read tools of the current turn returned.
    QSet<QUuid> resolvedToolIDs;
    TalkHandoffs handoffDrafts;
    // The tasks the application treats as the assistant's (drafts and sample rows).
    QSet<QUuid> agentTaskIDs;
    // Task id -> whether its sample row's kind is ready (tasks without a row are absent).
    QHash<QUuid, bool> sampleRowReady;
    // Whether a task waits for its owner; unset: `defaultNeedsYou`.
    std::function<bool(const TaskItem&)> needsYou;
    // The owner's saved filters, in their order (the built-in one is not among them).
    QList<SavedFilter> savedFilters;
    // The conversation's waiting change: none, or its `confirmation` flag
    // (false for a "Which task do you mean?" pick).
    std::optional<bool> pendingConfirmation;
    // The task chat's remembered app-wide references, by the chat's task.
    QHash<QUuid, QList<QUuid>> taskChatReferences;

    // The built-in saved filter of the assistant's work, then the owner's.
    QList<SavedFilter> allSavedFilters() const;
    // `needsYou` when set, else `defaultNeedsYou`.
    bool taskNeedsYou(const TaskItem& task) const;
    // The task is unread, needs approval or has an unanswered question, or its
    // hand-off finished with an outcome that waits for the owner.
    bool defaultNeedsYou(const TaskItem& task) const;
    // The task's draft, or none.
    const TalkHandoff* draft(const QUuid& taskID) const;
    // The task has a draft that is open.
    bool hasOpenHandoff(const QUuid& taskID) const;
    // The task's hand-off finished with ready, question or suggest.
    bool handoffAwaitsOwner(const QUuid& taskID) const;
};

}  // namespace qiro
