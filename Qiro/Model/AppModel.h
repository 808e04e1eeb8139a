#pragma once
// The application model: the composition root. The shell makes exactly one
// right after the store is opened and keeps it for the life of the process;
// QML reads it as the singleton `AppModel` (`attach` names an engine's). It
// makes every feature object from the store and the few inputs each needs,
// wires their notices together and shows each to QML as one constant
// property; what each owns is said in its own header. It keeps itself only
// the page's list the list pages register and the connection's name.
//
// Observation: every observed field notifies only when a write changes it.
// Optional ids read as upper-case UUID text in QML, "" for none. Time: every
// delay runs on the injected DelayScheduler, whose clock keeps counting
// through a suspend; dates of data come from the store's clock. Threading:
// main thread only. Jobs hold the model weakly (QPointer) and do nothing once
// it is gone.

#include "Qiro/Model/ModelServices.h"
#include "QiroCore/Store/Store.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class AccountMenu;
class ActivityLog;
class Boards;
class Briefs;
class BulkBar;
class CapturePage;
class CapturePalette;
class Completion;
class CompletionHandoffs;
class CurrentPageTasks;
class FirstUseDayPlanner;
class DayPlanner;
class DelayScheduler;
class Delays;
class DisplaySettings;
class FieldEdits;
class HandoffHistory;
class HandoffInputs;
class HandoffRuns;
class HandoffState;
class Handoffs;
class LinkOpener;
class Onboarding;
class Page;
class PageEdits;
class PageCover;
class PageNavigator;
class PageProjector;
class PageViews;
class Preferences;
class RouterConnection;
class RowInputs;
class SaveRetry;
class Search;
class Selection;
class SettingsPage;
class SidePane;
class Sidebar;
class TalkArchive;
class TalkSession;
class TalkState;
class TalkToolCalls;
class TalkTurnRunner;
class TaskActions;
class TaskClipboard;
struct TalkReach;
class TaskDeletion;
class TaskChatRoads;
class TaskChatSession;
class TaskDetail;
class UndoToasts;
class ViewRequests;
class WindowState;
class WindowNotices;

class AppModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("Qiro/AccountMenu/AccountMenu.h")
    Q_MOC_INCLUDE("Qiro/ActivityLog/ActivityLog.h")
    Q_MOC_INCLUDE("Qiro/Boards/Boards.h")
    Q_MOC_INCLUDE("Qiro/Briefs/Briefs.h")
    Q_MOC_INCLUDE("Qiro/BulkBar/BulkBar.h")
    Q_MOC_INCLUDE("Qiro/CapturePalette/CapturePalette.h")
    Q_MOC_INCLUDE("Qiro/Completion/Completion.h")
    Q_MOC_INCLUDE("Qiro/Deletion/TaskDeletion.h")
    Q_MOC_INCLUDE("Qiro/FieldEdits/FieldEdits.h")
    Q_MOC_INCLUDE("Qiro/Handoffs/Handoffs.h")
    Q_MOC_INCLUDE("Qiro/RouterConnection/RouterConnection.h")
    Q_MOC_INCLUDE("Qiro/Platform/Delays.h")
    Q_MOC_INCLUDE("Qiro/Page/Page.h")
    Q_MOC_INCLUDE("Qiro/PageEdits/PageEdits.h")
    Q_MOC_INCLUDE("Qiro/PageViews/PageViews.h")
    Q_MOC_INCLUDE("Qiro/DayPlanner/DayPlanner.h")
    Q_MOC_INCLUDE("Qiro/Preferences/Preferences.h")
    Q_MOC_INCLUDE("Qiro/Rows/RowInputs.h")
    Q_MOC_INCLUDE("Qiro/Saving/SaveRetry.h")
    Q_MOC_INCLUDE("Qiro/Saving/WindowNotices.h")
    Q_MOC_INCLUDE("Qiro/Search/Search.h")
    Q_MOC_INCLUDE("Qiro/Selection/Selection.h")
    Q_MOC_INCLUDE("Qiro/Settings/SettingsPage.h")
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    Q_MOC_INCLUDE("Qiro/Sidebar/Sidebar.h")
    Q_MOC_INCLUDE("Qiro/Onboarding/Onboarding.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkSession.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkState.h")
    Q_MOC_INCLUDE("Qiro/TaskActions/TaskActions.h")
    Q_MOC_INCLUDE("Qiro/TaskDetail/TaskDetail.h")
    Q_MOC_INCLUDE("Qiro/UndoToasts/UndoToasts.h")
    Q_MOC_INCLUDE("Qiro/ViewRequests/ViewRequests.h")
    Q_MOC_INCLUDE("Qiro/WindowState/WindowState.h")

    // The store and the scheduler, for the view models QML makes.
    Q_PROPERTY(qiro::Store* store READ storeObject CONSTANT)
    Q_PROPERTY(qiro::Delays* delays READ delays CONSTANT)
    // The features, each in its own folder (the folder is named after the type).
    Q_PROPERTY(qiro::Page* page READ page CONSTANT)
    Q_PROPERTY(qiro::PageViews* pageViews READ pageViews CONSTANT)
    Q_PROPERTY(qiro::DayPlanner* dayPlanner READ dayPlanner CONSTANT)
    Q_PROPERTY(qiro::Search* search READ search CONSTANT)
    Q_PROPERTY(qiro::Briefs* briefs READ briefs CONSTANT)
    Q_PROPERTY(qiro::FieldEdits* fieldEdits READ fieldEdits CONSTANT)
    Q_PROPERTY(qiro::Completion* completion READ completion CONSTANT)
    Q_PROPERTY(qiro::SettingsPage* settingsPage READ settings CONSTANT)
    Q_PROPERTY(qiro::UndoToasts* undoToasts READ undoToasts CONSTANT)
    Q_PROPERTY(qiro::SaveRetry* saveRetry READ saving CONSTANT)
    Q_PROPERTY(qiro::WindowNotices* windowNotices READ notices CONSTANT)
    Q_PROPERTY(qiro::ViewRequests* viewRequests READ requests CONSTANT)
    Q_PROPERTY(qiro::Selection* selection READ selection CONSTANT)
    Q_PROPERTY(qiro::TaskDeletion* taskDeletion READ deletion CONSTANT)
    Q_PROPERTY(qiro::BulkBar* bulkBar READ bulkBar CONSTANT)
    Q_PROPERTY(qiro::TaskActions* taskActions READ taskActions CONSTANT)
    Q_PROPERTY(qiro::Boards* boards READ boards CONSTANT)
    Q_PROPERTY(qiro::PageEdits* pageEdits READ pageEdits CONSTANT)
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane CONSTANT)
    Q_PROPERTY(qiro::TaskDetail* taskDetail READ taskDetail CONSTANT)
    Q_PROPERTY(qiro::Sidebar* sidebar READ sidebar CONSTANT)
    Q_PROPERTY(qiro::RowInputs* rowInputs READ rows CONSTANT)
    Q_PROPERTY(qiro::Handoffs* handoffs READ handoffs CONSTANT)
    Q_PROPERTY(qiro::RouterConnection* routerConnection READ routerConnection CONSTANT)
    Q_PROPERTY(qiro::RouterSettings* routerSettings READ routerSettings CONSTANT)
    Q_PROPERTY(qiro::CapturePalette* capturePalette READ capture CONSTANT)
    Q_PROPERTY(qiro::Onboarding* onboarding READ onboarding CONSTANT)
    Q_PROPERTY(qiro::TalkState* talkState READ talk CONSTANT)
    Q_PROPERTY(qiro::TalkSession* talkSession READ talkSession CONSTANT)
    Q_PROPERTY(qiro::Preferences* preferences READ preferences CONSTANT)
    Q_PROPERTY(qiro::AccountMenu* accountMenu READ accountMenu CONSTANT)
    Q_PROPERTY(qiro::ActivityLog* activityLog READ activity CONSTANT)
    Q_PROPERTY(qiro::WindowState* windowState READ windowState CONSTANT)
    Q_PROPERTY(QString connectionName READ connectionNameText NOTIFY connectionNameChanged)

public:
    // What the model uses besides the store; each default is the real thing.
    using Services = ModelServices;

    // Builds the model over the opened store. With a view-preferences file (the
    // store file's name with "views.json" for its extension), the file must pass
    // test-data isolation and its launch values are read; none (a launch
    // measurement run) reads and writes no view preferences. `store` outlives it.
    AppModel(Store& store, std::optional<QString> viewPreferencesFile, Services services = {},
             QObject* parent = nullptr);
    ~AppModel() override;

    // The QML singleton: the model attached to that engine (null, logged, when
    // none was). The engine never owns it.
    static AppModel* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // Makes `model` the engine's singleton; call before loading QML that uses it.
    static void attach(QQmlEngine& engine, AppModel& model);

    Store& store() const { return m_store; }
    DelayScheduler& scheduler() const { return *m_scheduler; }
    std::shared_ptr<DelayScheduler> schedulerShared() const { return m_scheduler; }
    Delays* delays() const { return m_delays; }
    // Seconds on the continuous clock: the time base of drafts and presses.
    double uptime() const;

    // MARK: The features (what each owns is said in its header)

    // The main window, its stillness, start-up and the first frame, reduced motion.
    WindowState* windowState() const { return m_window; }
    Page* page() const { return m_pageFeature; }
    // The page's projection; QML never reads it.
    PageProjector& projector() const { return *m_projector; }
    PageViews* pageViews() const { return m_pageViews; }
    // Made on first use: it reads the calendar folder then.
    DayPlanner* dayPlanner() const;
    Search* search() const { return m_search; }
    Briefs* briefs() const { return m_briefs; }
    Preferences* preferences() const { return m_preferences; }
    FieldEdits* fieldEdits() const { return m_fieldEdits; }
    Completion* completion() const { return m_completion; }
    SettingsPage* settings() const { return m_settingsPage; }
    // The appearance, text size, first weekday and opening at login (shown as `settings.display`).
    DisplaySettings& display() const { return *m_display; }
    UndoToasts* undoToasts() const { return m_undoToasts; }
    SaveRetry* saving() const { return m_saveRetry; }
    WindowNotices* notices() const { return m_notices; }
    ViewRequests* requests() const { return m_requests; }
    Selection* selection() const { return m_selection; }
    TaskDeletion* deletion() const { return m_deletion; }
    BulkBar* bulkBar() const { return m_bulkBar; }
    TaskActions* taskActions() const { return m_taskActions; }
    Boards* boards() const { return m_boards; }
    PageEdits* pageEdits() const { return m_pageEdits; }
    SidePane* sidePane() const { return m_sidePane; }
    TaskDetail* taskDetail() const { return m_taskDetail; }
    Sidebar* sidebar() const { return m_sidebar; }
    RowInputs* rows() const { return m_rows; }
    Handoffs* handoffs() const { return m_handoffsFeature; }
    HandoffRuns& handoffRuns() const { return *m_runs; }
    RouterConnection* routerConnection() const { return m_routerConnection; }
    RouterSettings* routerSettings() const { return m_routerSettings; }
    CapturePalette* capture() const { return m_capture; }
    Onboarding* onboarding() const { return m_onboarding; }
    AccountMenu* accountMenu() const { return m_accountMenu; }
    ActivityLog* activity() const { return m_activity; }
    TalkState* talk() const { return m_talk; }
    TalkSession* talkSession() const { return m_talkSession; }
    // What a task's conversation keeps while the model lives.
    TaskChatSession& taskChatSession() const { return *m_taskChatSession; }
    // What a task's conversation reaches beyond the task detail (the whole model, read when asked).
    TaskChatRoads& taskChatRoads() const { return *m_taskChatRoads; }
    const TalkArchive& talkArchive() const;
    void setTalkArchive(TalkArchive archive);
    TalkToolCalls& talkTools() const { return *m_talkServices.tools; }
    const TalkServices& talkServices() const { return m_talkServices; }
    // What the assistant's tools, turns and agent loop reach: made once, after the features it names.
    const std::shared_ptr<const TalkReach>& talkReach() const { return m_talkReach; }

    // MARK: What the root keeps itself
    // The current page's tasks in display order, from the page's list the list pages register.
    QList<QUuid> pageTaskOrder() const;
    CurrentPageTasks* currentPageTasks() const { return m_pageTasks.get(); }
    // The page on screen and the task in the pane, for features that move between them.
    PageNavigator& navigator() const { return *m_navigator; }
    // After the bulk bar moved tasks: those that left the page (with their
    // subtasks) leave the selection and the current row, and the pane closes
    // on one of them.
    void dropMovedOffPage(const QList<QUuid>& moved);
    // The start page picked the local model: it becomes the connection, and
    // the waiting task goes on as with any new connection.
    void useLocalModel(const QString& modelName);
    // The tray's line for the connection Kiv uses; none without a connection.
    std::optional<QString> connectionName() const;
    // The Inbox's id as QML text (the brief composer's).
    Q_INVOKABLE QString inboxProjectID() const;

Q_SIGNALS:
    void connectionNameChanged();

private:
    QString connectionNameText() const { return connectionName().value_or(QString()); }
    // What the hand-offs ask of the task's direct run and of its running hand-off.
    void resumeDirectRunOf(const QUuid& taskID);
    // Interrupted direct runs come back paused.
    void resumeInterruptedDirectRuns();
    void passWordsToRun(const QString& words, const QUuid& taskID);
    Store* storeObject() const { return &m_store; }

    // Members with a destructor keep this order: the constructor's list makes
    // them in it, and they go in the reverse one.
    Store& m_store;
    TalkServices m_talkServices;
    std::shared_ptr<DelayScheduler> m_scheduler;
    std::shared_ptr<CompletionHandoffs> m_handoffs;
    std::shared_ptr<CurrentPageTasks> m_pageTasks;
    std::unique_ptr<PageNavigator> m_navigator;
    std::unique_ptr<CurrentPageTasks> m_shownPageTasks;
    std::unique_ptr<PageCover> m_windowCover;
    std::unique_ptr<CapturePage> m_pageUnderCapture;
    std::unique_ptr<FirstUseDayPlanner> m_firstUseDayPlanner;
    std::unique_ptr<TaskChatRoads> m_taskChatRoads;
    std::unique_ptr<HandoffHistory> m_handoffHistory;
    std::shared_ptr<HandoffInputs> m_handoffInputs;
    std::shared_ptr<HandoffRuns> m_runs;
    std::shared_ptr<TaskClipboard> m_clipboard;
    std::shared_ptr<LinkOpener> m_linkOpener;
    std::shared_ptr<HandoffState> m_handoffState;
    std::shared_ptr<const TalkReach> m_talkReach;
    std::unique_ptr<TalkTurnRunner> m_agentTurns;

    // The features: children of the model.
    WindowState* m_window = nullptr;
    Page* m_pageFeature = nullptr;
    PageProjector* m_projector = nullptr;
    PageViews* m_pageViews = nullptr;
    mutable DayPlanner* m_dayPlanner = nullptr;
    Search* m_search = nullptr;
    Briefs* m_briefs = nullptr;
    Preferences* m_preferences = nullptr;
    FieldEdits* m_fieldEdits = nullptr;
    Completion* m_completion = nullptr;
    SettingsPage* m_settingsPage = nullptr;
    DisplaySettings* m_display = nullptr;
    UndoToasts* m_undoToasts = nullptr;
    SaveRetry* m_saveRetry = nullptr;
    WindowNotices* m_notices = nullptr;
    ViewRequests* m_requests = nullptr;
    Selection* m_selection = nullptr;
    TaskDeletion* m_deletion = nullptr;
    BulkBar* m_bulkBar = nullptr;
    TaskActions* m_taskActions = nullptr;
    Boards* m_boards = nullptr;
    PageEdits* m_pageEdits = nullptr;
    TaskChatSession* m_taskChatSession = nullptr;
    SidePane* m_sidePane = nullptr;
    TaskDetail* m_taskDetail = nullptr;
    Sidebar* m_sidebar = nullptr;
    RowInputs* m_rows = nullptr;
    Handoffs* m_handoffsFeature = nullptr;
    RouterConnection* m_routerConnection = nullptr;
    RouterSettings* m_routerSettings = nullptr;
    CapturePalette* m_capture = nullptr;
    Onboarding* m_onboarding = nullptr;
    AccountMenu* m_accountMenu = nullptr;
    ActivityLog* m_activity = nullptr;
    TalkState* m_talk = nullptr;
    TalkSession* m_talkSession = nullptr;
    Delays* m_delays = nullptr;
};

}  // namespace qiro
