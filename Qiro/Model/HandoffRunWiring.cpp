#include "Qiro/Model/HandoffRunWiring.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/DirectRuns.h"
#include "Qiro/Handoffs/ResumeDirectRuns.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskDetail/TaskDetail.h"

namespace qiro {

ServerHandoffs::Inputs serverHandoffInputs(AppModel& model) {
    return {model.store(),       *model.handoffs(),   model.rows()->handoffState(), model.handoffRuns(),
            *model.completion(), *model.briefs(),     *model.talk(),                *model.preferences(),
            model.navigator(),   *model.taskDetail(), model.schedulerShared()};
}

DirectRunInputs directRunInputs(AppModel& model) {
    const TalkServices& talk = model.talkServices();
    return {model.store(),
            *model.handoffs(),
            model.rows()->handoffState(),
            model.handoffRuns(),
            *model.talk(),
            model.taskChatSession(),
            model.taskChatRoads(),
            *model.talkSession(),
            *model.preferences(),
            *model.completion(),
            *model.briefs(),
            model.navigator(),
            *model.taskDetail(),
            model.schedulerShared(),
            talk.routerClient,
            talk.localClient};
}

RouterHandoffRuns::Hooks routerRunHooks(AppModel& model) {
    RouterHandoffRuns::Hooks hooks;
    hooks.makeDirectRuns = [&model] { return std::make_unique<DirectRuns>(directRunInputs(model)); };
    return hooks;
}

ServerHandoffRuns::Wiring serverRouteWiring(AppModel& model) {
    return {serverHandoffInputs(model), *model.routerConnection(), *model.preferences(), routerRunHooks(model)};
}

}  // namespace qiro
