#pragma once
// What the local action intents reach: the store they answer from and change,
// the pane a task opens in, the local model's name (a start without a hosted
// key goes there), and what the tools read to resolve the owner's words.
//
// Every reference lives as long as the reach that carries it. Main thread only.

#include "Qiro/Talk/TalkReadReach.h"

namespace qiro {

class AssistantPreferences;
class Store;
class TaskPaneOpener;

struct TalkLocalReach {
    Store& store;
    TaskPaneOpener& pane;
    const AssistantPreferences& preferences;
    TalkReadReach reading;
};

}  // namespace qiro
