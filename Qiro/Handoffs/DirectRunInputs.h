#pragma once
// What direct runs and their restoring at launch read of the rest of the
// program: the store, the hand-offs with their drafts' state, the run routes,
// the conversation, the task chat's session, its roads and the scheduler, the
// key in use and the remembered choices, and what the runs' own outcomes are
// applied with when no server hand-offs were given.
//
// The application model's wiring (Qiro/Model/HandoffRunWiring) makes one over
// its features; tests may make one over a store in memory. Every reference
// outlives the runs' jobs while `handoffs` does: jobs hold it weakly.

#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <memory>
#include <optional>

namespace qiro {

class AgentWordsEditing;
class AssistantPreferences;
class Briefs;
class Completion;
class DelayScheduler;
class HandoffRuns;
class HandoffState;
class Handoffs;
class PageNavigator;
class RouterKeyInUse;
class Store;
class TalkState;
class TaskChatRoads;
class TaskChatSession;

struct DirectRunInputs {
    Store& store;
    Handoffs& handoffs;
    HandoffState& handoffState;
    // The model's run routes (a resumed run starts through them).
    HandoffRuns& runs;
    TalkState& talk;
    TaskChatSession& taskChat;
    // A reply's task changes are applied as the task chat's tools apply them.
    TaskChatRoads& taskChatRoads;
    // The key in use; none: the local model, if one was chosen.
    const RouterKeyInUse& key;
    // The chosen local model, and saving the conversation's lines.
    AssistantPreferences& preferences;
    // What the runs' own outcomes need besides the above, when no server
    // hand-offs were given.
    Completion& completion;
    Briefs& briefs;
    const PageNavigator& navigator;
    const AgentWordsEditing& editing;
    std::shared_ptr<DelayScheduler> scheduler;
    // The clients set up for the model; none: each route makes its own.
    std::optional<OpenRouterClient> routerClient;
    std::optional<OllamaClient> localClient;
};

}  // namespace qiro
