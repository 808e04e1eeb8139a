#pragma once
// What Undo of the assistant's changes puts back: the store, the page's saved
// filters and view options, the display settings, the conversation's archive
// zone and agent-undo records (saved with the view preferences), the held
// completions, and the hand-offs beyond the tools' route (run jobs, drafts).
//
// Every reference lives as long as the reach that carries it. Main thread only.

#include "Qiro/Talk/TalkPageReach.h"

#include <memory>

namespace qiro {

class AssistantCompletions;
class AssistantPreferences;
class DisplayControls;
class Store;
class TalkHandoffUndo;
class TalkState;

struct TalkUndoReach {
    Store& store;
    TalkPageReach page;
    DisplayControls& display;
    TalkState& talk;
    AssistantPreferences& preferences;
    AssistantCompletions& completion;
    std::shared_ptr<TalkHandoffUndo> handoffUndo;
};

}  // namespace qiro
