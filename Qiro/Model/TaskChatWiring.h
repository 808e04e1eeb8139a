#pragma once
// How the application model's features reach a task's own conversation: the
// inputs of the chat's roads, tools and proposals, with hooks into the
// conversation's tools and agent loop (which act over the whole model). The
// model's constructor, its wiring of the hand-off runs and the tests that
// build the whole model use these. The inputs name the features as they are
// when made: make them when called.

#include "Qiro/TaskChat/TaskChatInputs.h"

namespace qiro {

class AppModel;

TaskChatInputs taskChatInputs(AppModel& model);

}  // namespace qiro
