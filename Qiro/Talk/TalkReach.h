#pragma once
// What the assistant's tools, its turns and its agent loop reach of the rest
// of the application: the store and the features they read and change, the
// conversation's services and the day planner (made on first use). A tool
// family takes only its narrow reach, carried here beside the features and
// made once with them: what the tools read to resolve words (`reading`), the
// surfaces they open by name (`surfaces`), what the entity tools change
// (`entities`), the local actions (`local`), Undo (`undo`), the Talk views'
// actions (`sheet`), a failed turn's report (`failureReport`), the recording
// of an agent turn (`record`), what the agent loop reaches and hands the tools
// (`loop`), what a conversation turn reaches (`turn`), and the dispatcher's own
// with the reach of every family it routes to (`dispatcher`).
//
// The application model's wiring (Qiro/Model/TalkWiring) makes one over its
// features and hands each part out: the dispatcher's to the tools when it makes
// them, the turn's to the conversation's turns. Only the wiring sees the whole.
// Every reference
// lives as long as `owner`; a job that keeps the reach across a wait checks
// `owner` first and ends once it is gone.
//
// Main thread only.

#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/CommandBarPresenter.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/SearchQuery.h"
#include "Qiro/Roles/StartFlowOpener.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkPageReach.h"
#include "Qiro/Talk/TalkEntityReach.h"
#include "Qiro/Talk/TalkFailureReach.h"
#include "Qiro/Talk/TalkLocalReach.h"
#include "Qiro/Talk/TalkLoopReach.h"
#include "Qiro/Talk/TalkReadReach.h"
#include "Qiro/Talk/TalkRecordReach.h"
#include "Qiro/Talk/TalkSheetReach.h"
#include "Qiro/Talk/TalkSurfaceReach.h"
#include "Qiro/Talk/TalkToolsReach.h"
#include "Qiro/Talk/TalkTurnReach.h"
#include "Qiro/Talk/TalkUndoReach.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace qiro {

class Briefs;
class AssistantCompletions;
class CalendarIntegration;
class DisplayControls;
class HandoffState;
class PageProjector;
class Store;
class TalkHandoffRoute;
class TalkHandoffUndo;
class TalkSession;
class TalkState;
class TaskChatAnswers;
class TaskLinkCopier;
class ViewRequests;
struct TalkServices;

struct TalkReach {
    // The object that owns everything below.
    QPointer<QObject> owner;
    Store& store;
    TalkPageReach page;
    PageProjector& projector;
    HandoffState& handoffState;
    const HandoffInputs& handoffInputs;
    TaskPaneOpener& sidePane;
    AssistantCompletions& completion;
    // The tools' hand-off route, and what undo needs of hand-offs beyond it
    // (both the root's one application route).
    std::shared_ptr<TalkHandoffRoute> handoffRoute;
    std::shared_ptr<TalkHandoffUndo> handoffUndo;
    AssistantPreferences& preferences;
    DisplayControls& display;
    ViewRequests& requests;
    TaskLinkCopier& taskLinks;
    SearchQuery& search;
    StartFlowOpener& onboarding;
    Briefs& briefs;
    CommandBarPresenter& capture;
    TaskChatAnswers& taskChatAnswers;
    TalkState& talk;
    TalkSession& talkSession;
    // The tools, the model clients and the test seams of the conversation.
    const TalkServices& services;
    // The day plan's calendar folder; the day plan is made on first use (it
    // reads the folder then).
    std::function<CalendarIntegration&()> dayCalendar;
    // The narrow reaches of the tool families, over the features above.
    TalkReadReach reading;
    TalkSurfaceReach surfaces;
    TalkEntityReach entities;
    TalkLocalReach local;
    TalkUndoReach undo;
    TalkSheetReach sheet;
    TalkFailureReach failureReport;
    TalkRecordReach record;
    TalkLoopReach loop;
    TalkTurnReach turn;
    TalkToolsReach dispatcher;
};

}  // namespace qiro
