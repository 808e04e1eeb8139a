#pragma once
// How the application model's features reach the assistant's tools, turns
// and agent loop. The model's constructor, its callers in the task chat and
// the shell, and the tests that build the whole model use this.

#include "Qiro/Talk/TalkReach.h"

namespace qiro {

class AppModel;
class TalkTools;

// The model's constructor makes it once, after the features it names.
TalkReach makeTalkReach(AppModel& model);
// The one the model made.
const TalkReach& talkReach(const AppModel& model);
// The model's dispatcher; none when the model was given other tools (tests
// that record the calls).
TalkTools* talkDispatcher(const AppModel& model);

}  // namespace qiro
