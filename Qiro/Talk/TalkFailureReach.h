#pragma once
// What a failed turn's report reaches: the conversation's state (the failure
// line) and session (its saved filter names, the command bar the words go
// back to), the store the words are read against, the palette that shows the
// bar, and the view-preferences save the archive lives in.
//
// Every reference lives as long as the reach that carries it. Main thread only.

namespace qiro {

class AssistantPreferences;
class CommandBarPresenter;
class Store;
class TalkSession;
class TalkState;

struct TalkFailureReach {
    TalkState& talk;
    const Store& store;
    const TalkSession& session;
    CommandBarPresenter& capture;
    AssistantPreferences& preferences;
};

}  // namespace qiro
