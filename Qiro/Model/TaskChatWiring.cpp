#include "Qiro/Model/TaskChatWiring.h"

#include "Qiro/DirectRuns/ResumeDirectRuns.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Talk/TalkToolUndo.h"
#include "Qiro/TalkAgentLoop/AgentLoop.h"
#include "Qiro/Talk/TalkToolCalls.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskDetail/TaskChatProposals.h"
#include "Qiro/TaskChat/TaskChatActions.h"
#include "Qiro/TaskChat/TaskChatSession.h"

#include <QPointer>

namespace qiro {

TaskChatInputs taskChatInputs(AppModel& model) {
    TaskChatInputs::Hooks hooks;
    hooks.applyToolCalls = [&model](const TalkIntent& intent, const OwnerRequest& owner,
                                    const TaskChatInputs::Hooks::Report& report, const QUuid& taskID) {
        model.talkTools().applyToolCalls(talkReach(model), intent, owner, false, std::nullopt, false, report, taskID);
    };
    hooks.viewState = [&model] { return TalkToolUndo::currentViewState(*model.page()); };
    // Called while the exchange's model is alive; the loop then holds it weakly through the reach.
    hooks.runSteps = [&model](Json context, OwnerRequest owner, QUuid taskID, TalkStep step, CancelToken cancel) {
        return runAgentSteps(std::move(context), std::move(owner), taskID, std::move(step), talkReach(model),
                             std::move(cancel));
    };
    hooks.resumeDirectRun = [&model](const QUuid& taskID) { resumeDirectRun(directRunInputs(model), taskID); };
    return {model.store(),        *model.talk(),       *model.talkSession(),   *model.taskDetail(),  *model.handoffs(),
            *model.preferences(), *model.undoToasts(), model.taskChatSession(), model.talkServices(), std::move(hooks)};
}

// The singleton answers proposals on the engine's model.
TaskChatActions* TaskChatActions::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    const QPointer<AppModel> model = AppModel::create(qmlEngine, jsEngine);
    return new TaskChatActions([model](const QUuid& commentID, bool yes) {
        if (model)
            answerTaskChatProposal(taskChatInputs(*model), commentID, yes);
    });
}

}  // namespace qiro
