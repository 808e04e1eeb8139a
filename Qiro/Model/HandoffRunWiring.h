#pragma once
// How the application model's features reach the hand-off run routes: the
// inputs of the server hand-offs and of the direct runs, the hooks of the
// model connection's direct route, and the whole wiring of the route to the
// owner's hand-off server. The model's constructor, the shell and the tests
// that build the whole model use these. The hooks read the model when called,
// so they may be made before the features they reach.

#include "Qiro/Handoffs/DirectRunInputs.h"
#include "Qiro/Handoffs/RouterHandoffRuns.h"
#include "Qiro/Handoffs/ServerHandoffRuns.h"
#include "Qiro/Handoffs/ServerHandoffs.h"

namespace qiro {

class AppModel;

ServerHandoffs::Inputs serverHandoffInputs(AppModel& model);
DirectRunInputs directRunInputs(AppModel& model);
RouterHandoffRuns::Hooks routerRunHooks(AppModel& model);
ServerHandoffRuns::Wiring serverRouteWiring(AppModel& model);

}  // namespace qiro
