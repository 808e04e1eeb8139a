#pragma once
// How the application model's features reach the assistant's tools, turns
// and agent loop. The model's constructor, its callers in the task chat and
// the shell, and the tests that build the whole model use this.

#include "Qiro/Talk/TalkReach.h"

namespace qiro {

class AppModel;
class TalkTools;

TalkReach talkReach(AppModel& model);
// The model's dispatcher; none when the model was given other tools (tests
// that record the calls).
TalkTools* talkDispatcher(const AppModel& model);

}  // namespace qiro
