#pragma once
// What an assistant turn's agent loop reaches, and what it hands the tools
// with each call: the store it checks read tasks against, the calendar its
// week words are read in, the conversation's state and session (the waiting
// change, the tools' context and the tools themselves), the task open in the
// pane, and the recording of the turn.
//
// Every reference lives as long as `owner`; the loop checks `owner` after
// every wait and ends once it is gone. Main thread only.

#include "Qiro/Talk/TalkRecordReach.h"

#include <QObject>
#include <QPointer>

namespace qiro {

class PageProjector;
class Store;
class TalkSession;
class TalkState;
class TaskPaneOpener;

struct TalkLoopReach {
    // The object that owns everything below.
    QPointer<QObject> owner;
    Store& store;
    const PageProjector& projector;
    TalkState& talk;
    TalkSession& session;
    const TaskPaneOpener& pane;
    TalkRecordReach record;
};

}  // namespace qiro
