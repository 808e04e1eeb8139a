#pragma once
// What the tool-call dispatcher reaches: its own part (what a step reads
// before and after it runs, the waiting change, the day plan, where its
// answers go) and the reach of each tool family it routes to, made once
// beside the others and handed to each family when the dispatcher makes it.
//
// Every reference lives as long as the reach that carries it. Main thread only.

#include "Qiro/Talk/TalkEntityReach.h"
#include "Qiro/Talk/TalkLocalReach.h"
#include "Qiro/Talk/TalkPageReach.h"
#include "Qiro/Talk/TalkReadReach.h"
#include "Qiro/Talk/TalkUndoReach.h"

#include <functional>
#include <memory>

namespace qiro {

class AssistantCompletions;
class AssistantPreferences;
class CalendarIntegration;
class DisplayControls;
class Store;
class TalkHandoffRoute;
class TalkSession;
class TalkState;
class TaskLinkCopier;
class TaskPaneOpener;

struct TalkToolsReach {
    // The dispatcher's own.
    Store& store;
    TalkPageReach page;
    DisplayControls& display;
    AssistantCompletions& completion;
    TaskPaneOpener& pane;
    TalkState& talk;
    TalkSession& session;
    AssistantPreferences& preferences;
    // The day plan's calendar folder; the day plan is made on first use.
    std::function<CalendarIntegration&()> dayCalendar;
    // The root's one application hand-off route.
    std::shared_ptr<TalkHandoffRoute> handoffRoute;
    // The families: the task tools (beside the store), what every tool reads
    // to resolve words, the entity tools, the local actions and Undo.
    TaskLinkCopier& taskLinks;
    TalkReadReach reading;
    TalkEntityReach entities;
    TalkLocalReach local;
    TalkUndoReach undo;
};

}  // namespace qiro
