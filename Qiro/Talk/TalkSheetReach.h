#pragma once
// What the Talk views' actions reach: the conversation's state and session
// (its dispatcher does the work), the store the walk reads, the pane a walked
// task opens in, and the view-preferences save the archive lives in.
//
// Every reference lives as long as `owner`. Main thread only.

#include <QObject>
#include <QPointer>

namespace qiro {

class AssistantPreferences;
class Store;
class TalkSession;
class TalkState;
class TaskPaneOpener;

struct TalkSheetReach {
    // The object that owns everything below.
    QPointer<QObject> owner;
    TalkState& talk;
    const TalkSession& session;
    const Store& store;
    TaskPaneOpener& pane;
    AssistantPreferences& preferences;
};

}  // namespace qiro
