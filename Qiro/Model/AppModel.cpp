// The application model's construction: each feature made from the store and
// the objects it uses, the signals between them connected; the QML singleton
// and the few reads the root keeps itself. What each feature does lives in its
// own folder; the roads over the whole model beside this file (*Wiring).
//
// Features take the objects they use, made before them. Where two need each
// other, the later one is handed over once it exists, never through a hook:
// the hand-off state is made first and is given completion (its pending set
// and holds) once completion, which keeps drafts in it, is made; completion
// is given the runs once the model connection they go through is made, and
// the row inputs (their change batch, so a completion of many tasks reaches
// the rows as one change) once they are made; the conversation is given its
// turns (AgentTurns) once the assistant's reach, made last from every
// feature, exists. The page and its projection hold each other: the page is
// given the projection once it is made; both are given completion (its
// pending set) once it is made, and the projection the row inputs (their
// hand-off counter). The page list (ShownPageTasks), the page cover
// (WindowCover), the navigator, the day planner and its block command
// (FirstUseDayPlanner) are read when asked, so features made before the list,
// the pane, the account menu or the planner may hold them.
//
// One hook remains on the run routes: RouterHandoffRuns::Hooks::makeDirectRuns.
// The routes are made before the hand-offs, which take them, while the direct
// runs read the hand-offs and features made after them (the conversation's
// session, the task chat's roads, the task detail); the shell's server route
// makes its own direct routes again once the model exists. So the routes make
// the direct runs on first use, through the hook (HandoffRunWiring), from
// either place; their constructor stops the program when it is not set.
//
// The task chat's roads (ModelTaskChatRoads) run over features made after the
// task detail and the assistant's reach made last: they too read the model
// when asked. The inputs they hand the chat (taskChatInputs) are made at each
// call and carry the conversation's tools, the page's views and what the
// agent loop reaches; a paused direct run is resumed through the hand-offs' signal the
// root connects. They keep no hook.
//
// The shell keeps no hook: it runs the model's steps after the first frame
// and at quit through an object (ShellSteps) it makes over the model, which a
// test may replace or wrap where the real model cannot be made to show them.
//
// The side pane is given the capture palette and the connection's settings
// once they are made (both sit beside or after it and the palette holds the
// pane); the briefs are given the model key with the preferences, then the
// hand-offs' connection and learned lines; the preferences are given the
// start flow whose progress a save writes and the window's notices.
//
// The features made before the preferences (the window, the page, the
// display settings) say by signals when to restore or save; those are
// connected as soon as the preferences exist.

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/FirstUseDayPlanner.h"
#include "Qiro/Model/Navigation.h"
#include "Qiro/Model/PageUnderCapture.h"
#include "Qiro/Model/ShownPageTasks.h"
#include "Qiro/Model/WindowCover.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/PageViews/PageViews.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Saving/RecoveryOffer.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Settings/SettingsPage.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/BulkBar/BulkBar.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Deletion/TaskDeletion.h"

#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/TaskActions/TaskActions.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Search/Search.h"
#include "Qiro/Talk/TalkOwnerRequest.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/Talk/TalkTurn.h"
#include "Qiro/TalkAgentLoop/AgentTurns.h"
#include "Qiro/Talk/TalkToolCalls.h"

#include "Qiro/Handoffs/ResumeDirectRuns.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Handoffs/RouterHandoffRuns.h"
#include "Qiro/Handoffs/HoldPressDriver.h"
#include "Qiro/Model/HandoffRunWiring.h"
#include "Qiro/Model/OwnerHandoffHistory.h"
#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Platform/LinkOpener.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Platform/TaskClipboard.h"

#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Base/ModelLogging.h"
#include "Qiro/Lists/ListPageTasks.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Controls/KivCalendar.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Saving/WindowNotices.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Platform/Delays.h"
#include "Qiro/Preferences/LaunchPreferences.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Base/SidePanes.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Snapshot.h"

#include <QHash>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QSettings>

#include <array>
#include <utility>
#include <QSet>
#include <QVariant>

namespace qiro {

namespace {

// The model each engine's QML sees. Engines and models are made and dropped
// on the main thread.
QHash<QQmlEngine*, QPointer<AppModel>>& attachedModels() {
    static QHash<QQmlEngine*, QPointer<AppModel>> models;
    return models;
}

}  // namespace

// MARK: Creation

AppModel::AppModel(Store& store, std::optional<QString> viewPreferencesFile, Services services, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_scheduler(services.scheduler ? std::move(services.scheduler) : DelayScheduler::createDefault()),
      m_handoffs(std::move(services.handoffs)),
      m_pageTasks(std::move(services.page)),
      m_handoffInputs(std::move(services.handoffInputs)),
      m_runs(std::move(services.runs)),
      m_clipboard(services.clipboard ? std::move(services.clipboard) : std::make_shared<SystemTaskClipboard>()),
      m_linkOpener(services.linkOpener ? std::move(services.linkOpener) : std::make_shared<SystemLinkOpener>()),
      m_handoffState(std::make_shared<HandoffState>(m_store, *m_scheduler)) {
    // Read only when asked, so features made before the page, its list and the pane may hold them.
    m_navigator = std::make_unique<Navigation>(*this);
    m_shownPageTasks = std::make_unique<ShownPageTasks>(*this);
    // The window first: the features below hold it still or read its start-up.
    // Becoming interactive restores the view preferences (connected once they are made).
    m_window = new WindowState(*m_scheduler, this);
    m_delays = new Delays(m_scheduler, this);
    // The display settings first: the display calendar reads them.
    m_display = new DisplaySettings(this);
    // Without hand-off services of their own, both seams read the model's hand-off state.
    if (!m_handoffs)
        m_handoffs = m_handoffState;
    if (!m_handoffInputs)
        m_handoffInputs = m_handoffState;
    // The page: which one is shown, its options and saved filters; the
    // projection it reads is made next, its completions further down.
    m_pageFeature = new Page(m_store, *m_handoffInputs, *m_window, this);
    // The page's projection over it, with the hand-off state it reads; the
    // page and its projection hold each other.
    m_projector = new PageProjector(m_store, *m_pageFeature, *m_display, *m_handoffInputs, this);
    m_pageFeature->setProjector(*m_projector);
    // Weeks start elsewhere: "this week" filters and week headings change.
    connect(m_display, &DisplaySettings::firstDayOfWeekChanged, m_projector, &PageProjector::dropProjections);
    // Saves that fail: retried on their own, "Save again", and said in the
    // toast of every change made meanwhile. Undo next: every feature below may
    // register a change or show a toast.
    m_saveRetry = new SaveRetry(m_store, *m_scheduler, this);
    // The landing marks and the requests between views; the rows follow the landing.
    m_requests = new ViewRequests(*m_scheduler, this);
    connect(m_requests, &ViewRequests::settingsPageRequested, m_window, &WindowState::showSettings);
    // The selection before undo: a restore drops from it the tasks the store lost.
    m_selection = new Selection(m_store, *m_navigator, this);
    m_undoToasts = new UndoToasts(m_store, *m_scheduler, *m_saveRetry, this);
    connect(m_undoToasts, &UndoToasts::storeRestored, m_selection, &Selection::dropMissingSelection);
    connect(m_pageFeature, &Page::pageLeft, m_selection, &Selection::clearMultiSelection);
    // The board's drags and section headers; the cards read the page's list and drafts.
    m_boards = new Boards(m_store, *m_undoToasts, *m_selection, *m_handoffs, *m_shownPageTasks, this);
    // Completion, with the page, the selection and the hand-offs it reaches.
    m_completion = new Completion(m_store, *m_scheduler, *m_undoToasts, *m_handoffs, *m_handoffState, *m_selection,
                                  {*m_shownPageTasks, *m_pageFeature}, this);
    // The hand-off state and completion hold each other: it was made first.
    m_handoffState->setCompletions(*m_completion);
    // The page and its projection read the pending completions.
    m_pageFeature->setCompletions(*m_completion);
    m_projector->setCompletions(*m_completion);
    // Editing fields in words opens the task in the pane when it is not open.
    m_fieldEdits = new FieldEdits(m_store, *m_undoToasts, *m_selection, *m_navigator, this);
    // Deletion; the bulk bar over the selection comes after the edits and actions it moves with.
    m_deletion = new TaskDeletion(m_store, *m_selection, *m_undoToasts, {}, this);
    m_talk = new TalkState(m_store.now(), this);
    m_talkServices = std::move(services.talk);
    // The day planner, made on first use: "block 2-3pm for …" places time on
    // the day plan before any model hears it; the page's views hand it on.
    m_firstUseDayPlanner = std::make_unique<FirstUseDayPlanner>(*this);
    // The briefs are handed the connection and the hand-offs once those exist.
    m_briefs = new Briefs(m_store, *m_scheduler, {services.routerChatURL, std::move(services.linkBriefEdit)}, this);
    // The side pane, with the page's list it clears a task's unread mark in and
    // the window it holds still; the capture palette and the connection's
    // settings are handed over once made.
    m_taskChatSession = new TaskChatSession(this);
    m_sidePane = new SidePane(m_store, *m_scheduler, *m_selection, *m_briefs, *m_requests, *m_talk,
                              *m_taskChatSession, *m_navigator, *m_shownPageTasks, *m_window, this);
    connect(m_briefs, &Briefs::briefOpenSettled, m_sidePane, &SidePane::followBriefOpen);
    // The page edits, with the page they move along and the added tasks they keep on it.
    m_pageEdits = new PageEdits(m_store, *m_undoToasts, *m_selection, *m_boards, *m_navigator, this);
    connect(m_pageEdits, &PageEdits::taskAddedInline, m_pageFeature, &Page::retainAddedTask);
    connect(m_pageEdits, &PageEdits::projectMadeInline, m_requests, &ViewRequests::revealProject);
    // The capture palette, with the page, the selection and the pane around it.
    m_pageUnderCapture = std::make_unique<PageUnderCapture>(*m_pageFeature, *m_projector, *m_selection, *m_sidePane);
    m_capture = new CapturePalette(m_store, *m_talk, *m_navigator, *m_sidePane, *m_requests, *m_window,
                                   *m_undoToasts, *m_pageUnderCapture, this);
    connect(m_pageFeature, &Page::destinationChanged, m_capture, &CapturePalette::pageChanged);
    m_sidePane->setCapture(*m_capture);
    // 1. Initial values (above and in the declarations); "openAtLogin" is true
    //    unless a Boolean says otherwise.
    const QVariant stored = services.readSetting ? services.readSetting(QStringLiteral("openAtLogin"))
                                                 : QSettings().value(QStringLiteral("openAtLogin"));
    m_display->setOpenAtLogin(DisplaySettings::openAtLoginFromStored(stored));

    // 2.-4. What is remembered between runs, and the launch values of its file.
    // The start flow and the notices are handed over once made.
    m_preferences = new Preferences(m_store, *m_pageFeature, *m_display, *m_talk, std::move(viewPreferencesFile),
                                    std::move(services.viewPreferenceFiles), this);
    // A task opened in the pane, from anywhere, is the most recent one.
    connect(m_sidePane, &SidePane::taskOpened, m_preferences, &Preferences::noteRecentTask);
    connect(m_pageEdits, &PageEdits::taskOpened, m_preferences, &Preferences::noteRecentTask);
    // Saving what is remembered: the features made before the preferences say
    // when, from now on (the launch values below save too).
    connect(m_pageFeature, &Page::viewPreferencesEdited, m_preferences, &Preferences::scheduleSave);
    connect(m_display, &DisplaySettings::preferenceChosen, m_preferences, &Preferences::scheduleSave);
    connect(m_window, &WindowState::becomingInteractive, m_preferences, &Preferences::restore);

    // 5. The launch values, through the setters.
    std::optional<StartProgress> startProgress;  // set once the onboarding is made
    if (m_preferences->file()) {
        const LaunchPreferences prefs = m_preferences->readLaunchValues();
        m_pageFeature->setPlanHidden(prefs.planHidden);
        m_display->setAppearance(prefs.appearance);
        m_display->setTextSizeStep(prefs.textSizeStep);
        m_display->setFirstDayOfWeek(prefs.firstDayOfWeek);
        startProgress = StartProgress::fromJson(prefs.startProgress);
        m_preferences->setLocalModelName(prefs.localModelName);
        m_preferences->setHasHandedTaskToKiv(prefs.hasHandedTaskToKiv);
    }

    m_routerConnection = new RouterConnection(*m_preferences, this);
    m_briefs->setConnection(*m_routerConnection, *m_preferences);
    // Without run routes of their own, hand-offs connect through the model key.
    if (!m_runs)
        m_runs = std::make_shared<RouterHandoffRuns>(*m_routerConnection, *m_preferences, routerRunHooks(*this));
    m_completion->setRuns(*m_runs);
    // Handing off, with the page, the open task and the chosen local model it
    // reads; it asks the model to continue a paused direct run or pass words to a run.
    m_handoffsFeature = new Handoffs(m_store, m_scheduler, m_handoffState, m_runs, *m_completion, *m_selection,
                                     *m_navigator, m_clipboard, m_linkOpener, *m_preferences, this);
    connect(m_handoffsFeature, &Handoffs::handingOff, m_preferences, &Preferences::noteHandedTask);
    connect(m_handoffsFeature, &Handoffs::directRunResumeAsked, this, &AppModel::resumeDirectRunOf);
    connect(m_handoffsFeature, &Handoffs::directRunsResumeAsked, this, &AppModel::resumeInterruptedDirectRuns);
    connect(m_handoffsFeature, &Handoffs::ownerWordsForRun, this, &AppModel::passWordsToRun);
    // Completing a handed-off task ends its run.
    connect(m_completion, &Completion::handoffHeld, m_handoffsFeature, &Handoffs::finishHandoff);
    m_briefs->setHandoffs(*m_handoffsFeature, *m_handoffsFeature);
    // The row inputs read the features above; the model raises their revision
    // for what it owns (the clock's minute, interactivity, the open task, the connection wait).
    m_rows = new RowInputs(m_store, {*m_selection, *m_completion, *m_pageFeature, *m_requests, *m_window},
                           {*m_handoffState, *m_handoffInputs, *m_handoffs, *m_handoffsFeature}, this);
    m_projector->setAgentRevision(*m_rows);
    // One completion of many tasks reaches the rows as one change.
    m_completion->setRowChanges(*m_rows);
    connect(m_projector, &PageProjector::clockMinuteChanged, m_rows, &RowInputs::bumpRowRevision);
    connect(m_handoffState.get(), &HandoffState::agentStateChanged, m_rows, &RowInputs::raiseAgentRevision);
    connect(m_completion, &Completion::sampleRowsReset, m_rows, &RowInputs::raiseAgentRevision);
    // The page's list, unless a test gave one; the features above reach it when asked.
    if (!m_pageTasks)
        m_pageTasks = std::make_shared<ListPageTasks>(PageSources{m_store, *m_pageFeature, *m_projector, *m_rows});
    connect(m_window, &WindowState::isInteractiveChanged, m_rows, &RowInputs::bumpRowRevision);
    connect(m_sidePane, &SidePane::openTaskChanged, m_rows, &RowInputs::bumpRowRevision);
    // A row input reads the task waiting for a connection.
    connect(m_handoffsFeature, &Handoffs::pendingConnectionTaskChanged, m_rows, &RowInputs::bumpRowRevision);
    // The task actions, with the page, the side pane, the page's edits and hand-offs they reach.
    m_taskActions = new TaskActions(m_store,
                                    {*m_undoToasts, *m_selection, *m_completion, *m_deletion, *m_fieldEdits,
                                     *m_requests, *m_navigator, *m_pageFeature, *m_pageEdits, *m_handoffState},
                                    m_clipboard, m_linkOpener, this);
    connect(m_taskActions, &TaskActions::openInPaneRequested, m_sidePane,
            qOverload<const QUuid&>(&SidePane::openTaskInPane));
    connect(m_taskActions, &TaskActions::handOffRequested, m_handoffsFeature, &Handoffs::handOffFromMenu);
    connect(m_taskActions, &TaskActions::takeBackRequested, m_handoffsFeature, &Handoffs::takeBackFromMenu);
    m_bulkBar = new BulkBar(m_store, *m_selection, *m_completion, *m_deletion, *m_pageEdits, *m_taskActions, this);
    connect(m_bulkBar, &BulkBar::tasksMoved, this, &AppModel::dropMovedOffPage);
    // The start page's operations, with what they reach of the window.
    m_windowCover = std::make_unique<WindowCover>(*this);
    m_onboarding = new Onboarding(m_store, m_routerConnection, m_scheduler, m_preferences->file().has_value(),
                                  *m_navigator, *m_windowCover, *m_window, *m_handoffsFeature, *m_completion, this);
    connect(m_onboarding, &Onboarding::startProgressUpdated, m_preferences, &Preferences::scheduleSave);
    m_preferences->setStartProgress(*m_onboarding);
    m_onboarding->setStartProgress(startProgress);
    connect(m_onboarding, &Onboarding::localModelChosen, this, &AppModel::useLocalModel);
    connect(m_onboarding, &Onboarding::pendingConnectionCancelled, m_handoffsFeature,
            &Handoffs::cancelPendingConnection);
    connect(m_pageFeature, &Page::startPageLeft, m_onboarding, &Onboarding::leaveStartFlow);
    connect(m_pageFeature, &Page::startPageShown, m_onboarding, &Onboarding::openStartFlow);
    connect(m_routerConnection, &RouterConnection::keySaved, m_onboarding,
            &Onboarding::refreshStartFlowAfterConnection);
    connect(m_handoffsFeature, &Handoffs::handoffWaitsForConnection, m_onboarding,
            &Onboarding::startFlowNeedsConnection);
    connect(m_handoffsFeature, &Handoffs::taskHandedOff, m_onboarding, &Onboarding::startFlowHandedOff);
    connect(m_capture, &CapturePalette::taskAdded, m_onboarding, &Onboarding::startTaskAdded);
    m_routerSettings =
        new RouterSettings(*m_window, *m_routerConnection, *m_handoffsFeature, this, std::move(services.router));
    m_sidePane->setRouterSettings(*m_routerSettings);
    // Sending in the conversation, with the connection, the page and the pane it reaches.
    m_talkSession = new TalkSession(m_store, *m_talk, *m_capture, m_talkServices, *m_runs, *m_handoffInputs,
                                    *m_handoffState, *m_completion, *m_preferences, *m_sidePane, *m_selection,
                                    *m_requests, *m_navigator,
                                    {*m_routerSettings, *m_pageFeature, *m_pageFeature, *m_projector,
                                     *m_firstUseDayPlanner},
                                    this);
    // The task detail, with the roads of its task chat that run over the whole
    // model (read when asked), the row faces, the hand-offs' follow-ups and
    // whether the owner handed off before.
    m_taskChatRoads = std::make_unique<ModelTaskChatRoads>(*this);
    m_handoffHistory = std::make_unique<OwnerHandoffHistory>(*m_preferences, *m_onboarding);
    m_taskDetail = new TaskDetail(m_store,
                                  {*m_runs, *m_completion, *m_undoToasts, *m_talk, *m_taskChatSession, *m_handoffState,
                                   *m_taskChatRoads, *m_rows, *m_handoffsFeature, *m_handoffHistory},
                                  this);
    connect(m_taskDetail, &TaskDetail::archiveChanged, m_preferences, &Preferences::scheduleSave);
    // The Access footer reads the run routes: a model key, a local model.
    m_settingsPage = new SettingsPage(m_store, *m_display, m_preferences->file(), *m_runs, this);
    connect(m_talkSession, &TalkSession::archiveChanged, m_preferences, &Preferences::scheduleSave);
    m_search = new Search(m_store, {*m_capture, *m_selection, *m_navigator, *m_preferences},
                          std::move(services.searchExecutor), this);
    // A key put in use hands off the waiting task; a forgotten one takes back the direct hand-offs.
    connect(m_routerConnection, &RouterConnection::keyInUse, m_handoffsFeature, &Handoffs::routerKeyChanged);
    connect(m_routerConnection, &RouterConnection::keyForgotten, m_handoffsFeature,
            &Handoffs::takeBackOpenDirectHandoffs);
    for (auto signal : {&RouterConnection::hasRouterKeyChanged, &RouterConnection::cloudHandoffsChanged,
                        &RouterConnection::openRouterConnectedChanged})
        connect(m_routerConnection, signal, m_handoffsFeature, &Handoffs::noteConnectionRouteChanged);
    // The sidebar's operations, with the page and the saved filters they reach; its edits are Undo steps.
    m_sidebar = new Sidebar(m_store, *m_undoToasts, *m_navigator, *m_handoffInputs, *m_boards, *m_taskActions,
                            *m_pageFeature, this);
    // The activity log and the account menu, with what they open elsewhere.
    m_activity = new ActivityLog(m_store, *m_projector, this);
    connect(m_activity, &ActivityLog::taskOpenRequested, m_sidePane,
            qOverload<const QUuid&>(&SidePane::openTaskInPane));
    m_accountMenu = new AccountMenu(m_store, *m_routerConnection, *m_routerSettings, *m_activity,
                                    {*m_pageFeature, *m_projector, *m_window, *m_preferences, *m_handoffsFeature,
                                     *m_talkSession, *m_requests, *m_sidePane},
                                    this);
    connect(m_preferences, &Preferences::localModelNameChanged, m_accountMenu, &AccountMenu::accountPanelChanged);
    connect(m_handoffsFeature, &Handoffs::serverConnectedChanged, m_accountMenu, &AccountMenu::accountPanelChanged);
    // A task the pane opens beside the assistant's sheet is shown on the page by the conversation.
    connect(m_sidePane, &SidePane::revealRequested, m_talkSession, &TalkSession::revealTalkTask);

    m_notices = new WindowNotices(this);
    m_preferences->setNotices(*m_notices);
    (new RecoveryOffer(m_store, *m_undoToasts, *m_notices, this))->look();
    m_pageViews = new PageViews({{m_store, *m_pageFeature, *m_projector, *m_rows}, *m_completion, *m_pageEdits,
                                 *m_display, *m_onboarding, *m_selection, *m_requests, *m_undoToasts, *m_sidePane,
                                 *m_sidebar, *m_boards, *m_capture, *m_notices, *m_pageTasks},
                                *m_firstUseDayPlanner, this);
    // The page's views follow one signal: every change they redraw from feeds it.
    for (auto signal : {&Page::destinationChanged, &Page::viewOptionsChanged, &Page::savedFiltersChanged,
                        &Page::pageRetainedChanged, &Page::pageWhoChanged, &Page::pageMarkChanged})
        connect(m_pageFeature, signal, m_pageViews, &PageViews::changed);
    connect(m_rows, &RowInputs::rowRevisionChanged, m_pageViews, &PageViews::changed);
    connect(m_completion, &Completion::pendingCompletionsChanged, m_pageViews, &PageViews::changed);
    connect(m_onboarding, &Onboarding::startProgressChanged, m_pageViews, &PageViews::changed);
    connect(m_display, &DisplaySettings::firstDayOfWeekChanged, m_pageViews, &PageViews::changed);
    connect(&m_store, &Store::snapshotChanged, m_pageViews, &PageViews::changed);

    connect(m_handoffsFeature, &Handoffs::connectionRouteChanged, this, &AppModel::connectionNameChanged);
    connect(m_preferences, &Preferences::localModelNameChanged, this, &AppModel::connectionNameChanged);

    // The assistant's reach and its tools name the features above, so they come
    // last (the tools unless a test gave its own).
    m_talkReach = std::make_shared<const TalkReach>(makeTalkReach(*this));
    if (!m_talkServices.tools)
        m_talkServices.tools = std::make_shared<TalkTools>(m_talkReach->dispatcher);
    // The conversation, made before the reach, is handed the turns that run over it.
    m_agentTurns = std::make_unique<AgentTurns>(std::shared_ptr<const TalkTurnReach>(m_talkReach, &m_talkReach->turn),
                                                *m_talkServices.tools);
    m_talkSession->setTurns(*m_agentTurns);

    // 6. Whether the owner ever handed a task over, when the file does not say so.
    m_preferences->decideHandedTask();
}

AppModel::~AppModel() {
    // The file's jobs read the page, the display settings and the
    // conversation: they end before those do.
    delete m_preferences;
    m_preferences = nullptr;
}

void AppModel::useLocalModel(const QString& modelName) {
    m_preferences->setLocalModelName(modelName);
    m_routerConnection->useLocalModel();
    m_preferences->scheduleSave();
    m_handoffsFeature->routerKeyChanged();
}

void AppModel::resumeDirectRunOf(const QUuid& taskID) {
    resumeDirectRun(directRunInputs(*this), taskID);
}

void AppModel::resumeInterruptedDirectRuns() {
    resumeDirectRuns(directRunInputs(*this));
}

void AppModel::passWordsToRun(const QString& words, const QUuid& taskID) {
    passWordsToHandoff(taskChatInputs(*this), words, taskID);
}

DayPlanner* AppModel::dayPlanner() const {
    if (!m_dayPlanner)
        m_dayPlanner = new DayPlanner(*m_pageViews, *m_talk, *m_preferences, const_cast<AppModel*>(this));
    return m_dayPlanner;
}

std::optional<QString> AppModel::connectionName() const {
    if (!m_handoffsFeature->hasHandoffConnection())
        return std::nullopt;
    if (m_handoffsFeature->sendsHandoffsToServer())
        return QStringLiteral("Kiv server");
    if (const std::optional<QString>& local = m_preferences->localModelName()) {
        const QStringList pieces = local->split(QLatin1Char(':'), Qt::SkipEmptyParts);
        return pieces.isEmpty() ? *local : pieces.first();
    }
    return QStringLiteral("OpenRouter");
}

AppModel* AppModel::create(QQmlEngine* qmlEngine, QJSEngine*) {
    AppModel* model = attachedModels().value(qmlEngine);
    if (!model) {
        qCCritical(lcModel) << "QML asked for AppModel before the shell attached one to its engine";
        return nullptr;
    }
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void AppModel::attach(QQmlEngine& engine, AppModel& model) {
    QQmlEngine* key = &engine;
    attachedModels().insert(key, &model);
    QObject::connect(&engine, &QObject::destroyed, [key] { attachedModels().remove(key); });
    // The completion boxes' presses run on the model's clock.
    HoldPressDriver::useScheduler(engine, model.schedulerShared());

    // The kit's date controls work in the store's zone and the owner's first weekday.
    const int calendarType = qmlTypeId("QiroDesign", 1, 0, "KivCalendar");
    KivCalendar* calendar = calendarType < 0 ? nullptr : engine.singletonInstance<KivCalendar*>(calendarType);
    if (!calendar)
        return;
    const auto follow = [calendar, owner = QPointer<AppModel>(&model)] {
        if (!owner)
            return;
        calendar->setTimeZone(owner->store().calendar().timeZoneId());
        calendar->setFirstWeekday(owner->display().firstDayOfWeek());
    };
    follow();
    QObject::connect(&model.store(), &Store::dateParserChanged, calendar, follow);
    QObject::connect(&model.display(), &DisplaySettings::firstDayOfWeekChanged, calendar, follow);
}

// MARK: Fields

// MARK: Plain reads

double AppModel::uptime() const {
    return m_scheduler->now();
}

const TalkArchive& AppModel::talkArchive() const {
    return m_talk->archive();
}

void AppModel::setTalkArchive(TalkArchive archive) {
    m_talk->setArchive(std::move(archive));
}

QString AppModel::inboxProjectID() const {
    return idText(Project::inboxID());
}

// MARK: The page's list

QList<QUuid> AppModel::pageTaskOrder() const {
    return m_pageTasks->taskOrder();
}

void AppModel::dropMovedOffPage(const QList<QUuid>& moved) {
    const QSet<QUuid> movedIDs(moved.cbegin(), moved.cend());
    // A task moved along with a moved ancestor (a subtask) left with it.
    const auto wasMoved = [&](const QUuid& taskID) {
        QSet<QUuid> seen;
        for (std::optional<QUuid> id = taskID; id && !seen.contains(*id);) {
            if (movedIDs.contains(*id))
                return true;
            seen.insert(*id);
            const std::optional<TaskItem> task = m_store.task(*id);
            id = task ? task->parentID() : std::nullopt;
        }
        return false;
    };
    const auto left = [&](const QUuid& taskID) { return wasMoved(taskID) && !m_pageTasks->shows(taskID); };
    QSet<QUuid> kept;
    for (const QUuid& taskID : m_selection->selectedTasks()) {
        if (!left(taskID))
            kept.insert(taskID);
    }
    if (kept.size() != m_selection->selectedTasks().size()) {
        m_selection->setSelectedTasks(kept);
        if (m_selection->selectionAnchor() && !kept.contains(*m_selection->selectionAnchor()))
            m_selection->setSelectionAnchor(std::nullopt);
    }
    if (m_selection->selectedTask() && left(*m_selection->selectedTask()))
        m_selection->setSelectedTask(std::nullopt);
    if (m_sidePane->openTask() && left(*m_sidePane->openTask()))
        m_sidePane->setOpenTask(std::nullopt);
}

}  // namespace qiro
