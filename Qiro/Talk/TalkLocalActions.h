#pragma once
// The local action intents: a model step's intent that is not a list of tool
// operations is answered here from the store (questions about tasks) or
// carried out here when it is one of four simple actions (complete,
// reschedule, start, open) on up to three tasks; everything else is handed on
// to the tool-call dispatcher. A local change is recorded as a TalkChange in
// the reply so that it can be undone.
//
// The conversation runs the steps that need its archive around it: request
// recovery and a pending pick first, then `plainRequest`, then cancelling or
// dropping a waiting change; then it calls `runActionIntent` and appends the
// reply, or hands the intent on.
//
// Main thread only.

#include "Qiro/Talk/TalkLocalReach.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkChange.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkPending.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

class Store;
class TalkHandoffRoute;

// The reply the conversation appends (after saving the store), and its new last list.
struct TalkActionReply {
    QString text;
    QList<QUuid> tasks;
    QString resultKind;  // "query", "action", "choice" or empty
    std::optional<std::int64_t> displayLimit;
    std::optional<TalkIntent::Field> field;
    std::optional<TalkChange> change;
    std::optional<TalkPending> pick;         // a "Which task do you mean?" question
    std::optional<QList<QUuid>> lastResult;  // the archive's new last result; none: unchanged
};

// One of: a reply to append, or an intent to hand to the dispatcher (with the
// task set it must act on when given).
struct TalkActionOutcome {
    std::optional<TalkActionReply> reply;
    std::optional<TalkIntent> handOn;
    std::optional<QList<QUuid>> handOnIDs;
};

class TalkLocalActions {
public:
    TalkLocalActions(const TalkLocalReach& reach, TalkHandoffRoute& handoffs);

    struct State {
        std::optional<QList<QUuid>> lastResultIDs;  // none without a current list
        bool hostedModelKey = false;                // a hosted model key is set
        bool plainRequestRead = false;              // the caller asked `plainRequest` already
    };

    // A query or chat whose words the app reads itself: the intent to hand to
    // the dispatcher instead; none otherwise.
    std::optional<TalkIntent> plainRequest(const TalkIntent& given, const OwnerRequest& owner, const State& state) const;

    // Runs the intent. Throws OpenRouterError(malformed), with nothing changed,
    // for an intent the owner's words do not ask for, an action of kind none, a
    // create without a title or not asked for, a start without a hand-off route
    // or on a completed task, and a reschedule to an unreadable day.
    TalkActionOutcome runActionIntent(const TalkIntent& intent, const OwnerRequest& owner, const State& state);

    // Whether a reply without an effect can still be undone (its created tasks,
    // else its change).
    bool canUndo(const QList<TaskItem>& created, const std::optional<TalkChange>& change) const;
    // Undoes it: deletes the created tasks, then walks the change's tasks last to
    // first. False, with nothing changed, when it can no longer be undone. The
    // caller then reads the reply as "Undone." with no created tasks and no change
    // (and no tasks and an empty last list when tasks were created).
    bool undoLocal(const QList<TaskItem>& created, const std::optional<TalkChange>& change);

private:
    TalkActionOutcome runAction(const TalkIntent& intent, const OwnerRequest& owner, const State& state);
    TalkActionReply answerTasks(const TalkIntent& intent, const QList<QUuid>& ids);
    TalkActionReply askWhichTask(const TalkIntent& intent, const QList<QUuid>& ids);
    TalkActionReply applyLocally(const TalkIntent& intent, const QString& words, const QList<TaskItem>& tasks,
                                 const State& state);

    Store& store() const;

    const TalkLocalReach m_reach;
    TalkHandoffRoute& m_handoffs;
};

}  // namespace qiro
