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
    // What each tool family reaches, and no more; each made once and shared
    // by the reach and the dispatcher.
    const TalkReadReach reading{model.store(),
                                *model.sidePane(),
                                *model.completion(),
                                model.rows()->handoffInputs(),
                                model.rows()->handoffState(),
                                *model.page(),
                                *model.talk()};
    const TalkSurfaceReach surfaces{model.store(),     model.navigator(), *model.sidePane(),
                                    *model.requests(), *model.briefs(),   *model.onboarding()};
    const TalkEntityReach entities{.store = model.store(),
                                   .page = pageReach(model),
                                   .requests = *model.requests(),
                                   .search = *model.search(),
                                   .pane = *model.sidePane(),
                                   .talk = *model.talk(),
                                   .preferences = *model.preferences(),
                                   .display = model.display(),
                                   .surfaces = surfaces};
    const TalkLocalReach local{.store = model.store(),
                               .pane = *model.sidePane(),
                               .preferences = *model.preferences(),
                               .reading = reading};
    const TalkUndoReach undo{.store = model.store(),
                             .page = pageReach(model),
                             .display = model.display(),
                             .talk = *model.talk(),
                             .preferences = *model.preferences(),
                             .completion = *model.completion(),
                             .handoffUndo = route};
    const TalkRecordReach record{.store = model.store(),
                                 .talk = *model.talk(),
                                 .session = *model.talkSession(),
                                 .taskChatAnswers = *model.taskDetail(),
                                 .preferences = *model.preferences()};
    const TalkFailureReach failureReport{.talk = *model.talk(),
                                         .store = model.store(),
                                         .session = *model.talkSession(),
                                         .capture = *model.capture(),
                                         .preferences = *model.preferences()};
    const TalkLoopReach loop{.owner = &model,
                             .store = model.store(),
                             .projector = model.projector(),
                             .talk = *model.talk(),
                             .session = *model.talkSession(),
                             .pane = *model.sidePane(),
                             .record = record};
    const auto dayCalendar = [&model]() -> CalendarIntegration& { return *model.dayPlanner()->calendar(); };
    return {.owner = &model,
            .store = model.store(),
            .page = pageReach(model),
            .projector = model.projector(),
            .handoffState = model.rows()->handoffState(),
            .handoffInputs = model.rows()->handoffInputs(),
            .sidePane = *model.sidePane(),
            .completion = *model.completion(),
            .handoffRoute = route,
            .handoffUndo = route,
            .preferences = *model.preferences(),
            .display = model.display(),
            .requests = *model.requests(),
            .taskLinks = *model.taskActions(),
            .search = *model.search(),
            .onboarding = *model.onboarding(),
            .briefs = *model.briefs(),
            .capture = *model.capture(),
            .taskChatAnswers = *model.taskDetail(),
            .talk = *model.talk(),
            .talkSession = *model.talkSession(),
            .services = model.talkServices(),
            .dayCalendar = dayCalendar,
            .reading = reading,
            .surfaces = surfaces,
            .entities = entities,
            .local = local,
            .undo = undo,
            .sheet = {.owner = &model,
                      .talk = *model.talk(),
                      .session = *model.talkSession(),
                      .store = model.store(),
                      .pane = *model.sidePane(),
                      .preferences = *model.preferences()},
            .failureReport = failureReport,
            .record = record,
            .loop = loop,
            .turn = {.owner = &model,
                     .store = model.store(),
                     .talk = *model.talk(),
                     .preferences = *model.preferences(),
                     .services = model.talkServices(),
                     .failureReport = failureReport,
                     .loop = loop},
            .dispatcher = {.store = model.store(),
                           .page = pageReach(model),
                           .display = model.display(),
                           .completion = *model.completion(),
                           .pane = *model.sidePane(),
                           .talk = *model.talk(),
                           .session = *model.talkSession(),
                           .preferences = *model.preferences(),
                           .dayCalendar = dayCalendar,
                           .handoffRoute = route,
                           .taskLinks = *model.taskActions(),
                           .reading = reading,
                           .entities = entities,
                           .local = local,
                           .undo = undo}};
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
