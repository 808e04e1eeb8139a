#pragma once
// What the entity tools change beyond the task tools: the store, the page with
// its saved filters and view options, the search, the surfaces they open by
// name, the display settings, and the conversation's archive zone (saved with
// the view preferences).
//
// Every reference lives as long as the reach that carries it. Main thread only.

#include "Qiro/Talk/TalkPageReach.h"
#include "Qiro/Talk/TalkSurfaceReach.h"

namespace qiro {

class AssistantPreferences;
class DisplayControls;
class SearchQuery;
class Store;
class TalkState;
class TaskPaneOpener;
class ViewRequests;

struct TalkEntityReach {
    Store& store;
    TalkPageReach page;
    ViewRequests& requests;
    SearchQuery& search;
    TaskPaneOpener& pane;
    TalkState& talk;
    AssistantPreferences& preferences;
    DisplayControls& display;
    TalkSurfaceReach surfaces;
};

}  // namespace qiro
