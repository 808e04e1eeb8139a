#pragma once
// What direct runs and their restoring at launch read of the rest of the
// program: the store, the hand-offs with their drafts' state, the run routes,
// the conversation, the task chat's session and the scheduler, and a few calls
// into the task chat, the preferences and the model connection.
//
// The application model's wiring (Qiro/Model/HandoffRunWiring) makes one over
// its features; tests may make one over a store in memory. Every reference
// outlives the runs' jobs while `handoffs` does: jobs hold it weakly.

#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Model/KivContext.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class DelayScheduler;
class HandoffRuns;
class HandoffState;
class Handoffs;
class ServerHandoffs;
class Store;
class TalkState;
class TaskChatSession;

struct DirectRunInputs {
    struct Hooks {
        // The key in use; none without one.
        std::function<std::optional<QString>()> routerKey;
        // The chosen local model; none without one.
        std::function<std::optional<QString>()> localModelName;
        // Saves what is remembered between runs (the conversation's lines).
        std::function<void()> savePreferences;
        // The context layers Kiv reads for the task.
        std::function<KivContext(const TaskItem& task)> taskContext;
        // The tasks the task's chat may read besides it.
        std::function<QList<QUuid>(const QUuid& taskID)> referencedTasks;
        // Applies a reply's task changes as the task chat's tools do.
        std::function<void(TalkIntent intent, const QString& words, const QUuid& taskID)> runTaskTools;
        // One Undo for several changes of one reply.
        std::function<std::optional<TalkEffect>(const QList<TalkMessage>& changes)> mergedEffect;
        // The place outcomes are applied when no server hand-offs were given.
        std::function<std::shared_ptr<ServerHandoffs>()> makeOutcomes;
    };

    Store& store;
    Handoffs& handoffs;
    HandoffState& handoffState;
    // The model's run routes (a resumed run starts through them).
    HandoffRuns& runs;
    TalkState& talk;
    TaskChatSession& taskChat;
    std::shared_ptr<DelayScheduler> scheduler;
    // The clients set up for the model; none: each route makes its own.
    std::optional<OpenRouterClient> routerClient;
    std::optional<OllamaClient> localClient;
    Hooks hooks;
};

}  // namespace qiro
