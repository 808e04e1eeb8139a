#include "Qiro/Model/HandoffRunWiring.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/DirectRuns.h"
#include "Qiro/Handoffs/ResumeDirectRuns.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/TalkAgentLoop/AgentLoop.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskDetail/TaskContext.h"
#include "Qiro/TaskDetail/TaskDetail.h"

namespace qiro {

ServerHandoffs::Inputs serverHandoffInputs(AppModel& model) {
    return {model.store(),       *model.handoffs(),   model.rows()->handoffState(), model.handoffRuns(),
            *model.completion(), *model.briefs(),     *model.talk(),                *model.preferences(),
            model.navigator(),   *model.taskDetail(), model.schedulerShared()};
}

DirectRunInputs directRunInputs(AppModel& model) {
    DirectRunInputs::Hooks hooks;
    // The conversation's seam when a test set one, else the model connection's.
    hooks.routerKey = [&model]() -> std::optional<QString> {
        if (const auto& seam = model.talkServices().routerKey)
            return seam();
        return model.routerConnection()->routerKey();
    };
    hooks.localModelName = [&model]() -> std::optional<QString> { return model.preferences()->localModelName(); };
    hooks.savePreferences = [&model] { model.preferences()->scheduleSave(); };
    hooks.taskContext = [&model](const TaskItem& task) { return compileTaskContext(model.store(), task); };
    hooks.referencedTasks = [&model](const QUuid& taskID) {
        return referencedTaskIDs(model.store(), *model.talk(), taskID);
    };
    hooks.runTaskTools = [&model](TalkIntent intent, const QString& words, const QUuid& taskID) {
        // A run's owner words (its hand-off request, notes, choices), read once here.
        const OwnerRequest owner =
            readOwnerRequest(talkReach(model).reading, words, taskID, model.talkSession()->talkToolContext());
        runTaskChatTools(taskChatInputs(model), std::move(intent), owner, taskID);
    };
    hooks.mergedEffect = [&model](const QList<TalkMessage>& changes) {
        return mergedEffect(changes, talkReach(model).record);
    };
    hooks.makeOutcomes = [&model] { return std::make_shared<ServerHandoffs>(serverHandoffInputs(model)); };
    const TalkServices& talk = model.talkServices();
    return {model.store(),
            *model.handoffs(),
            model.rows()->handoffState(),
            model.handoffRuns(),
            *model.talk(),
            model.taskChatSession(),
            model.schedulerShared(),
            talk.routerClient,
            talk.localClient,
            std::move(hooks)};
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
