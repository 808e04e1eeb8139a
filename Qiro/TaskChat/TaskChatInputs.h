#pragma once
// What a task's own conversation acts on: the store, the conversation state
// and session, the task detail that keeps the record, the hand-offs (whose
// signal asks the root to resume a paused direct run), the view preferences,
// the application's Undo, the chat's session, the model connection's services
// (their tools apply a step's operations), the page's views as Undo keeps
// them, and what the agent loop reaches and hands the tools.
//
// The application model's wiring (Qiro/Model/TaskChatWiring) makes one over
// its features; it is made afresh for each call and not kept, except by a
// running exchange, which reads it only while `taskDetail` lives.

namespace qiro {

class Handoffs;
class PageViewRecord;
class Preferences;
class Store;
class TalkSession;
class TalkState;
class TaskChatSession;
class TaskDetail;
class UndoToasts;
struct TalkLoopReach;
struct TalkServices;

struct TaskChatInputs {
    Store& store;
    TalkState& talk;
    TalkSession& talkSession;
    TaskDetail& taskDetail;
    Handoffs& handoffs;
    Preferences& preferences;
    UndoToasts& undoToasts;
    TaskChatSession& chat;
    // The clients and the step seam set up for the model.
    const TalkServices& services;
    // The views as they stand, kept with an Undo.
    const PageViewRecord& views;
    // What the agent loop reaches and hands the tools; made after every feature.
    const TalkLoopReach& loop;
};

}  // namespace qiro
