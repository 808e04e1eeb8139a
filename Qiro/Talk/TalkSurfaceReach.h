#pragma once
// What the assistant opens by name: the page shown, the settings pane and its
// sections, a project's brief and the start flow. The conversation's reach
// carries one for the page tools.
//
// Every reference lives as long as the reach that carries it. Main thread only.

namespace qiro {

class BriefOpener;
class PageNavigator;
class StartFlowOpener;
class Store;
class TaskPaneOpener;
class ViewRequests;

struct TalkSurfaceReach {
    const Store& store;
    PageNavigator& navigator;
    TaskPaneOpener& pane;
    ViewRequests& requests;
    BriefOpener& briefs;
    StartFlowOpener& startFlow;
};

}  // namespace qiro
