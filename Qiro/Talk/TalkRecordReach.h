#pragma once
// What recording an agent turn reaches: the store its tasks are checked
// against, the conversation's state (transcript, agent-undo records) and
// session (its hand-off drafts and a task chat's waiting change), the task
// chat's record, and the view-preferences save the archive lives in.
//
// Every reference lives as long as the reach that carries it. Main thread only.

namespace qiro {

class AssistantPreferences;
class Store;
class TalkSession;
class TalkState;
class TaskChatAnswers;

struct TalkRecordReach {
    const Store& store;
    TalkState& talk;
    TalkSession& session;
    TaskChatAnswers& taskChatAnswers;
    AssistantPreferences& preferences;
};

}  // namespace qiro
