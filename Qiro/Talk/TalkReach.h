#pragma once
// What the assistant's tools, its turns and its agent loop reach of the rest
// of the application: the store and the features they read and change, the
// conversation's services and the day planner (made on first use).
//
// The application model's wiring (Qiro/Model/TalkWiring) makes one over its
// features and hands it to the tools when it makes them. Every reference
// lives as long as `owner`; a job that keeps the reach across a wait checks
// `owner` first and ends once it is gone.
//
// Main thread only.

#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/CommandBarPresenter.h"
#include "Qiro/Roles/TaskPaneOpener.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qiro {

class Briefs;
class Completion;
class CalendarIntegration;
class DisplaySettings;
class HandoffRuns;
class Handoffs;
class Onboarding;
class Page;
class PageProjector;
class RowInputs;
class Search;
class Store;
class TalkSession;
class TalkState;
class TaskActions;
class TaskDetail;
class ViewRequests;
struct TalkServices;

struct TalkReach {
    // The object that owns everything below.
    QPointer<QObject> owner;
    Store& store;
    Page& page;
    PageProjector& projector;
    RowInputs& rows;
    TaskPaneOpener& sidePane;
    Completion& completion;
    Handoffs& handoffs;
    HandoffRuns& handoffRuns;
    AssistantPreferences& preferences;
    DisplaySettings& display;
    ViewRequests& requests;
    TaskActions& taskActions;
    Search& search;
    Onboarding& onboarding;
    Briefs& briefs;
    CommandBarPresenter& capture;
    TaskDetail& taskDetail;
    TalkState& talk;
    TalkSession& talkSession;
    // The tools, the model clients and the test seams of the conversation.
    const TalkServices& services;
    // The day plan's calendar folder; the day plan is made on first use (it
    // reads the folder then).
    std::function<CalendarIntegration&()> dayCalendar;
};

}  // namespace qiro
