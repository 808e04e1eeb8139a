#pragma once
// What one conversation turn reaches: the store its context is read from, the
// conversation's state (its job, reading flag and cache session), the view
// preferences (the voice file beside them, and the save), the conversation's
// services (the step hook and the tools), a failed turn's report, and what the
// agent loop reaches.
//
// Every reference lives as long as `owner`; the turn checks `owner` after every
// wait and ends without a trace once it is gone. Main thread only.

#include "Qiro/Talk/TalkFailureReach.h"
#include "Qiro/Talk/TalkLoopReach.h"

#include <QObject>
#include <QPointer>

namespace qiro {

class AssistantPreferences;
class Store;
class TalkState;
struct TalkServices;

struct TalkTurnReach {
    // The object that owns everything below.
    QPointer<QObject> owner;
    const Store& store;
    TalkState& talk;
    AssistantPreferences& preferences;
    const TalkServices& services;
    TalkFailureReach failureReport;
    TalkLoopReach loop;
};

}  // namespace qiro
