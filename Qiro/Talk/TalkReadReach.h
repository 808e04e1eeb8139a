#pragma once
// What the assistant's tools read of the application's state to resolve the
// owner's words: the store, the task open in the pane, ticked completions, the
// assistant's tasks and the drafts' facts, the saved filters and the
// conversation (its last list and waiting change). Reading only; the
// conversation's reach carries one for the tools' context and the day plan.
//
// Every reference lives as long as the reach that carries it. Main thread only.

namespace qiro {

class HandoffInputs;
class HandoffState;
class HeldCompletions;
class SavedFilterShelf;
class Store;
class TalkState;
class TaskPaneOpener;

struct TalkReadReach {
    const Store& store;
    const TaskPaneOpener& pane;
    const HeldCompletions& completions;
    const HandoffInputs& handoffInputs;
    const HandoffState& handoffState;
    const SavedFilterShelf& filters;
    const TalkState& talk;
};

}  // namespace qiro
