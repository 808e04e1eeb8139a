#pragma once
// What a task's own conversation acts on: the store, the conversation state
// and session, the task detail that keeps the record, the hand-offs, the view
// preferences, the application's Undo, the chat's session, the model
// connection's services, and hooks for what the conversation's tools and agent
// loop do over the whole program.
//
// The application model's wiring (Qiro/Model/TaskChatWiring) makes one over
// its features; it is made afresh for each call and not kept, except by a
// running exchange, which reads it only while `taskDetail` lives.

#include "Qiro/Talk/TalkStep.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Assistant/TalkViewState.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qiro {

class Handoffs;
class Preferences;
class Store;
class TalkSession;
class TalkState;
class TaskChatSession;
class TaskDetail;
class UndoToasts;
struct TalkServices;

struct TaskChatInputs {
    struct Hooks {
        using Report = std::function<void(const TalkMessage& message)>;
        // Applies a tools intent scoped to the task as the conversation's tools
        // do, reporting every message; throws TalkToolFailure as they do.
        std::function<void(const TalkIntent& intent, const OwnerRequest& owner, const Report& report,
                           const QUuid& taskID)>
            applyToolCalls;
        // The views as they stand, kept with an Undo.
        std::function<TalkViewState()> viewState;
        // The exchange's steps through the agent loop; its answer, none when it had none.
        std::function<QCoro::Task<std::optional<TalkIntent>>(Json context, OwnerRequest owner, QUuid taskID,
                                                             TalkStep step, CancelToken cancel)>
            runSteps;
        // Starts the task's paused direct run again.
        std::function<void(const QUuid& taskID)> resumeDirectRun;
    };

    Store& store;
    TalkState& talk;
    TalkSession& talkSession;
    TaskDetail& taskDetail;
    Handoffs& handoffs;
    Preferences& preferences;
    UndoToasts& undoToasts;
    TaskChatSession& chat;
    // The clients and the step seam set up for the model.
    const TalkServices& services;
    Hooks hooks;
};

}  // namespace qiro
