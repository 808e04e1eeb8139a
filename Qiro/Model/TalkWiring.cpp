#include "Qiro/Model/TalkWiring.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Handoffs/ModelHandoffRoute.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Search/Search.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/Talk/TalkSheetActions.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/TaskDetail/TaskDetail.h"

namespace qiro {

namespace {

// The roles the page plays for the page tools, and the root's navigator.
TalkPageReach pageReach(AppModel& model) {
    return {model.navigator(), *model.page(), *model.page(), *model.page(), *model.page()};
}

}  // namespace

TalkReach makeTalkReach(AppModel& model) {
    auto route = std::make_shared<ModelHandoffRoute>(model.store(), *model.handoffs(), model.handoffRuns(),
                                                     model.rows()->handoffState());
    return {&model,
            model.store(),
            pageReach(model),
            model.projector(),
            model.rows()->handoffState(),
            model.rows()->handoffInputs(),
            *model.sidePane(),
            *model.completion(),
            route,
            route,
            *model.preferences(),
            model.display(),
            *model.requests(),
            *model.taskActions(),
            *model.search(),
            *model.onboarding(),
            *model.briefs(),
            *model.capture(),
            *model.taskDetail(),
            *model.talk(),
            *model.talkSession(),
            model.talkServices(),
            [&model]() -> CalendarIntegration& { return *model.dayPlanner()->calendar(); },
            {model.store(), *model.sidePane(), *model.completion(), model.rows()->handoffInputs(),
             model.rows()->handoffState(), *model.page(), *model.talk()},
            {model.store(), model.navigator(), *model.sidePane(), *model.requests(), *model.briefs(),
             *model.onboarding()},
            // What each of the other tool families reaches, and no more.
            {.store = model.store(),
             .page = pageReach(model),
             .requests = *model.requests(),
             .search = *model.search(),
             .pane = *model.sidePane(),
             .talk = *model.talk(),
             .preferences = *model.preferences(),
             .display = model.display(),
             .surfaces = {model.store(), model.navigator(), *model.sidePane(), *model.requests(), *model.briefs(),
                          *model.onboarding()}},
            {.store = model.store(),
             .pane = *model.sidePane(),
             .preferences = *model.preferences(),
             .reading = {model.store(), *model.sidePane(), *model.completion(), model.rows()->handoffInputs(),
                         model.rows()->handoffState(), *model.page(), *model.talk()}},
            {.store = model.store(),
             .page = pageReach(model),
             .display = model.display(),
             .talk = *model.talk(),
             .preferences = *model.preferences(),
             .completion = *model.completion(),
             .handoffUndo = route},
            {.owner = &model,
             .talk = *model.talk(),
             .session = *model.talkSession(),
             .store = model.store(),
             .pane = *model.sidePane(),
             .preferences = *model.preferences()},
            {.talk = *model.talk(),
             .store = model.store(),
             .session = *model.talkSession(),
             .capture = *model.capture(),
             .preferences = *model.preferences()},
            {.store = model.store(),
             .talk = *model.talk(),
             .session = *model.talkSession(),
             .taskChatAnswers = *model.taskDetail(),
             .preferences = *model.preferences()}};
}

const TalkReach& talkReach(const AppModel& model) {
    return *model.talkReach();
}

TalkTools* talkDispatcher(const AppModel& model) {
    return dynamic_cast<TalkTools*>(&model.talkTools());
}

// The QML singleton acts on the engine's model.
TalkSheetActions* TalkSheetActions::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    AppModel* model = AppModel::create(qmlEngine, jsEngine);
    return new TalkSheetActions(model ? std::optional<TalkSheetReach>(talkReach(*model).sheet) : std::nullopt);
}

}  // namespace qiro
