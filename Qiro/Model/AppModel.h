#pragma once
// The application model: everything the screens share that is not task data.
// The shell makes exactly one, right after the store is opened, and keeps it
// for the life of the process; QML reads it as the singleton `AppModel`
// (`attach` tells an engine which instance that is). Views change data only
// through its methods and the store it holds.
//
// Observation: every observed field is a property with a NOTIFY signal of its
// own, emitted only when a write changes the value; an in-place change of a
// collection is one notification. Collections reach QML through invokables
// (the hand-offs' `handoffStateName`, the selection's `isSelected`, ...)
// rather than copied lists. Optional ids read as upper-case UUID text in QML,
// "" for none.
// Closures are always treated as changed.
//
// Features with an object of their own (the settings page, the account menu
// and activity log, the briefs, the onboarding, the capture palette, the
// conversation, the model connection, saving, the sidebar, undo and the
// toast, completion, the selection, editing fields in words, deletion and
// the bulk bar, the landing marks and the requests between views, hand-offs,
// the task actions of rows, list keys and the task menu, the board's drags
// and section headers, the task detail and its task chat, the search, the
// page with its filters, options and saved filters, the page's projection
// and the display calendar, the side pane and the check, the page edits, the
// row inputs and the hand-off state they read, what is remembered between
// runs) are made here from the store and the few inputs each needs, and reach
// QML as constant properties (the projection, which QML never reads, only
// through `projector()`).
//
// Time: every delay (the 5-second completion hold, the 6-second toast, the
// 1.25-second landing highlight, the 0.28-second sheet clearance, the window
// hold) runs on the injected DelayScheduler, whose clock keeps counting
// through a suspend; dates of data come from the store's clock.
//
// Threading: main thread only. Jobs hold the model weakly (QPointer) and do
// nothing once it is gone.

#include "Qiro/Model/Destination.h"
#include "Qiro/Model/ObservedField.h"
#include "Qiro/Model/IdText.h"
#include "Qiro/Handoff/CompletionHold.h"
#include "Qiro/Handoff/HandoffDraft.h"
#include "Qiro/Handoff/HoldPressDriver.h"
#include "Qiro/Handoff/HoldWakeClip.h"
#include "Qiro/Model/LaunchPreferences.h"
#include "Qiro/Model/RouterConnection.h"
#include "Qiro/Model/RouterSettings.h"
#include "Qiro/Model/SidePanes.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Saving/WindowNotices.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Store/BriefDocument.h"
#include "Qiro/Pages/FiltersPanelChoice.h"
#include "Qiro/Pages/PageProjection.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Rows/TaskRowInput.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/QuickAdd/TextRange.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QJSEngine;
class QKeyEvent;
class QQmlEngine;

namespace qiro {

class AccountMenu;
class ActivityLog;
class CompletionHandoffs;
class CurrentPageTasks;
class HandoffInputs;
class HandoffRuns;
class HandoffState;
class LinkOpener;
class RecoveryOffer;
class TaskClipboard;
class StoreFileSystem;
class TalkStoreDelta;
class TalkToolCalls;
class FieldEdits;
class BackgroundExecutor;
class Briefs;
class CapturePalette;
class Search;
class Onboarding;
class Preferences;
class DisplaySettings;
class SettingsPage;
class Sidebar;
class UndoToasts;
class Completion;
class Selection;
class TaskDeletion;
class BulkBar;
class ViewRequests;
class Handoffs;
class TalkSession;
class TaskActions;
class Boards;
class TaskDetail;
class Page;
class PageProjector;
class SidePane;
class PageEdits;
class RowInputs;

class AppModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("Qiro/CommandPaletteModel/CapturePalette.h")
    Q_MOC_INCLUDE("Qiro/Settings/SettingsPage.h")
    Q_MOC_INCLUDE("Qiro/Account/AccountMenu.h")
    Q_MOC_INCLUDE("Qiro/Account/ActivityLog.h")
    Q_MOC_INCLUDE("Qiro/Briefs/Briefs.h")
    Q_MOC_INCLUDE("Qiro/StartFlow/Onboarding.h")
    Q_MOC_INCLUDE("Qiro/Sidebar/Sidebar.h")
    Q_MOC_INCLUDE("Qiro/Undo/UndoToasts.h")
    Q_MOC_INCLUDE("Qiro/Completion/Completion.h")
    Q_MOC_INCLUDE("Qiro/Selection/Selection.h")
    Q_MOC_INCLUDE("Qiro/FieldLine/FieldEdits.h")
    Q_MOC_INCLUDE("Qiro/Deletion/TaskDeletion.h")
    Q_MOC_INCLUDE("Qiro/Bulk/BulkBar.h")
    Q_MOC_INCLUDE("Qiro/ViewRequests/ViewRequests.h")
    Q_MOC_INCLUDE("Qiro/Handoff/Handoffs.h")
    Q_MOC_INCLUDE("Qiro/Talk/TalkSession.h")
    Q_MOC_INCLUDE("Qiro/TaskActions/TaskActions.h")
    Q_MOC_INCLUDE("Qiro/Search/Search.h")
    Q_MOC_INCLUDE("Qiro/Boards/Boards.h")
    Q_MOC_INCLUDE("Qiro/TaskDetail/TaskDetail.h")
    Q_MOC_INCLUDE("Qiro/Page/Page.h")
    Q_MOC_INCLUDE("Qiro/SidePane/SidePane.h")
    Q_MOC_INCLUDE("Qiro/PageEdits/PageEdits.h")
    Q_MOC_INCLUDE("Qiro/Preferences/Preferences.h")
    Q_MOC_INCLUDE("Qiro/Rows/RowInputs.h")

    // MARK: Page
    // Which page is shown, its filters, options and saved filters (Qiro/Page)
    Q_PROPERTY(qiro::Page* page READ page CONSTANT)
    // The Search page's query, its field's focus and results (Qiro/Search)
    Q_PROPERTY(qiro::Search* search READ search CONSTANT)
    // MARK: Briefs: the one in the side pane, asking about it, learned lines (Qiro/Briefs)
    Q_PROPERTY(qiro::Briefs* briefs READ briefs CONSTANT)
    // MARK: Editing fields in words (Qiro/FieldLine)
    Q_PROPERTY(qiro::FieldEdits* fieldEdits READ fieldEdits CONSTANT)
    // MARK: Completion
    Q_PROPERTY(qiro::Completion* completion READ completion CONSTANT)
    // MARK: Settings page and display settings (Qiro/Settings)
    Q_PROPERTY(qiro::SettingsPage* settings READ settings CONSTANT)
    // MARK: Undo registration and the toast (Qiro/Undo)
    Q_PROPERTY(qiro::UndoToasts* undoToasts READ undoToasts CONSTANT)
    // MARK: Saving trouble and one-time notices (Qiro/Saving)
    Q_PROPERTY(qiro::SaveRetry* saving READ saving CONSTANT)
    Q_PROPERTY(qiro::WindowNotices* notices READ notices CONSTANT)
    // MARK: Landing, reveal and requests (Qiro/ViewRequests)
    Q_PROPERTY(qiro::ViewRequests* requests READ requests CONSTANT)
    // MARK: Selection
    // The current task, the multi-selection, editing in place (Qiro/Selection)
    Q_PROPERTY(qiro::Selection* selection READ selection CONSTANT)
    // Deleting tasks and the pending delete request (Qiro/Deletion)
    Q_PROPERTY(qiro::TaskDeletion* deletion READ deletion CONSTANT)
    // The bulk task bar (Qiro/Bulk)
    Q_PROPERTY(qiro::BulkBar* bulkBar READ bulkBar CONSTANT)
    // What a person does to tasks from rows, list keys and the task menu (Qiro/TaskActions)
    Q_PROPERTY(qiro::TaskActions* taskActions READ taskActions CONSTANT)
    // The board's drags and the section headers (Qiro/Boards)
    Q_PROPERTY(qiro::Boards* boards READ boards CONSTANT)
    // The page edits, each one named Undo step (Qiro/PageEdits)
    Q_PROPERTY(qiro::PageEdits* pageEdits READ pageEdits CONSTANT)
    // MARK: Check and side pane
    // The open task, brief or slash pane, the check and the sheet's clearance (Qiro/SidePane)
    Q_PROPERTY(qiro::SidePane* sidePane READ sidePane CONSTANT)
    // The task detail and its task chat (Qiro/TaskDetail)
    Q_PROPERTY(qiro::TaskDetail* taskDetail READ taskDetail CONSTANT)
    Q_PROPERTY(bool isInteractive READ isInteractive NOTIFY isInteractiveChanged)
    // MARK: Sidebar
    Q_PROPERTY(qiro::Sidebar* sidebar READ sidebar CONSTANT)
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)
    // The kit's reduce-motion setting, for views that read the model.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // The row inputs, their counters and the hand-off state (Qiro/Rows); handing off, the connection panel
    // and results (Qiro/Handoff).
    Q_PROPERTY(qiro::RowInputs* rows READ rows CONSTANT)
    Q_PROPERTY(qiro::Handoffs* handoffs READ handoffs CONSTANT)
    // MARK: Model connection
    Q_PROPERTY(qiro::RouterConnection* routerConnection READ routerConnection CONSTANT)
    Q_PROPERTY(qiro::RouterSettings* routerSettings READ routerSettings CONSTANT)
    // MARK: Capture palette
    Q_PROPERTY(qiro::CapturePalette* capture READ capture CONSTANT)
    // The start page's operations and its flow.
    Q_PROPERTY(qiro::Onboarding* onboarding READ onboarding CONSTANT)
    // The tray's line for the connection Kiv uses; "" for none.
    Q_PROPERTY(QString connectionName READ connectionNameText NOTIFY connectionNameChanged)
    // MARK: Conversation
    Q_PROPERTY(qiro::TalkState* talk READ talk CONSTANT)
    Q_PROPERTY(qiro::TalkSession* talkSession READ talkSession CONSTANT)
    // MARK: What is remembered between runs and its file (Qiro/Preferences)
    Q_PROPERTY(qiro::Preferences* preferences READ preferences CONSTANT)
    // MARK: Account menu and activity log (Qiro/Account)
    Q_PROPERTY(qiro::AccountMenu* accountMenu READ accountMenu CONSTANT)
    Q_PROPERTY(qiro::ActivityLog* activity READ activity CONSTANT)

public:
    using SlashPane = qiro::SlashPane;

    // What the model uses besides the store; each default is the real thing.
    struct Services {
        std::shared_ptr<DelayScheduler> scheduler;     // none: the system's continuous clock
        std::shared_ptr<CompletionHandoffs> handoffs;  // none: nothing handed off
        std::shared_ptr<CurrentPageTasks> page;        // none: a page that shows no task
        // Reads one stored default ("openAtLogin"); none: the application's QSettings.
        std::function<QVariant(const QString& key)> readSetting;
        std::shared_ptr<HandoffInputs> handoffInputs;        // none: nothing handed off
        std::shared_ptr<StoreFileSystem> viewPreferenceFiles; // none: the real file system
        std::shared_ptr<HandoffRuns> runs;                    // none: no connection, nothing runs
        std::shared_ptr<TaskClipboard> clipboard;             // none: the desktop clipboard
        std::shared_ptr<LinkOpener> linkOpener;               // none: the desktop's handler
        RouterSettings::Services router;                      // each none: the real one
        std::shared_ptr<BackgroundExecutor> searchExecutor;   // none: Qt's global thread pool
        TalkServices talk;                                    // the conversation's
        // The OpenRouter endpoint of brief edits; none: the real one.
        std::optional<QUrl> routerChatURL;
        // The hand-off link's brief edit; none until a link exists.
        std::function<QCoro::Task<BriefEdit>(QString said, QString project, QString brief, CancelToken cancel)>
            linkBriefEdit;
    };

    // MARK: Creation

    // Builds the model over the opened store. With a view-preferences file
    // (the store file's name with "views.json" for its extension), the file must
    // pass test-data isolation and its launch values are read; none (a launch
    // measurement run) reads and writes no view preferences. `store` outlives
    // the model.
    AppModel(Store& store, std::optional<QString> viewPreferencesFile, Services services = {},
             QObject* parent = nullptr);
    ~AppModel() override;

    // The QML singleton: the model attached to that engine (null, logged, when
    // none was). The engine never owns it.
    static AppModel* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // Makes `model` the engine's singleton; call before loading QML that uses it.
    static void attach(QQmlEngine& engine, AppModel& model);

    Store& store() const { return m_store; }
    // The model connection (key, local model) and its settings card.
    RouterConnection* routerConnection() const { return m_routerConnection; }
    RouterSettings* routerSettings() const { return m_routerSettings; }
    // Failed saves, their retries and "Save again"; the notices under the
    // storage notice; the offer of changes an earlier run kept aside.
    SaveRetry* saving() const { return m_saveRetry; }
    WindowNotices* notices() const { return m_notices; }
    RecoveryOffer* recoveryOffer() const { return m_recoveryOffer; }
    DelayScheduler& scheduler() const { return *m_scheduler; }

    // MARK: Page (Qiro/Page)

    // Which page is shown, its who and mark, the filters panel, the options
    // and saved filters, the plan's visibility and the page rules.
    Page* page() const { return m_pageFeature; }

    // The main window (set by the shell); none until it exists.
    QWindow* mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWindow* window) { m_mainWindow = window; }
    // How the shell makes the main window movable again or not; no-op by default.
    void setWindowMovability(std::function<void(bool movable)> apply) { m_setWindowMovable = std::move(apply); }
    qint64 stillness() const { return m_stillness; }
    // Holds the main window still for `seconds`; a newer hold wins.
    void holdWindowStill(double seconds);
    bool windowHeldStill() const { return m_windowHeld; }

    // The open brief, asking Kiv about it, and learned lines.
    Briefs* briefs() const { return m_briefs; }

    // The recent tasks, the local model, the handed-task mark and the file that keeps them.
    Preferences* preferences() const { return m_preferences; }

    // MARK: Editing fields in words (Qiro/FieldLine)
    FieldEdits* fieldEdits() const { return m_fieldEdits; }

    // MARK: Completion bookkeeping

    // Completing tasks, their holds and the press on a completion box.
    Completion* completion() const { return m_completion; }

    // MARK: Display settings

    // The appearance, text size, first weekday and opening at login.
    DisplaySettings& display() const { return *m_display; }

    // MARK: Undo registration and the toast (Qiro/Undo)

    // The undo manager, every undoable change's registration and the toast.
    UndoToasts* undoToasts() const { return m_undoToasts; }

    // MARK: Landing, reveal and requests (Qiro/ViewRequests)

    // The landing marks, the task reveal, the focus and settings section requests.
    ViewRequests* requests() const { return m_requests; }

    // MARK: Selection (Qiro/Selection)

    // The current task, the multi-selection and its anchor, editing in place, the row marks.
    Selection* selection() const { return m_selection; }

    // MARK: Hand-offs (Qiro/Handoff)

    // Handing off and taking back, the wait for a connection, the connection
    // panel, the owner's follow-ups and the result card.
    Handoffs* handoffs() const { return m_handoffsFeature; }
    HandoffRuns& handoffRuns() const { return *m_runs; }
    std::shared_ptr<DelayScheduler> schedulerShared() const { return m_scheduler; }
    // Seconds on the continuous clock: the time base of drafts and presses.
    double uptime() const { return m_scheduler->now(); }
    // The start page picked the local model: it becomes the connection, and
    // the waiting task goes on as with any new connection (AppModel.cpp).
    void useLocalModel(const QString& modelName);

    // MARK: The page's list (AppModel.cpp)

    // The current page's tasks in display order.
    QList<QUuid> pageTaskOrder() const;

    // The page's list (what pageTaskOrder reads); the list pages register theirs.
    CurrentPageTasks* currentPageTasks() const { return m_pageTasks.get(); }

    // MARK: Task detail and its task chat (Qiro/TaskDetail, Qiro/TaskChat)

    // The editing marks, the composer, the ownership line, the suggested
    // subtasks and the task chat's record seams and answers.
    TaskDetail* taskDetail() const { return m_taskDetail; }

    // MARK: Boards and section headers (Qiro/Boards)

    // The card drag and its landing marks, the section headers, the cards' lines.
    Boards* boards() const { return m_boards; }

    // MARK: Side pane (Qiro/SidePane)

    // The open task, brief or slash pane, the settings pane in the command
    // bar, the check, the sheet's clearance and the list keys' selection.
    SidePane* sidePane() const { return m_sidePane; }

    // MARK: Entry points and start-up

    // Opens settings; replaced by the shell.
    void setShowSettings(std::function<void()> show) { m_showSettings = std::move(show); }
    void showSettings();
    // The deferred start-up work run once the model is interactive.
    void setAfterFirstFrame(std::function<void()> work);
    bool isInteractive() const { return m_isInteractive; }
    bool firstFrameShown() const { return m_firstFrameShown; }
    // The first frame is on screen: 0.1 seconds later the model becomes interactive.
    void noteFirstFrame();
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    // MARK: Task deletion (Qiro/Deletion)

    // The confirmation's detail, deleting as one step, the pending delete request.
    TaskDeletion* deletion() const { return m_deletion; }

    // MARK: Task actions (Qiro/TaskActions)

    // Clicks and drops on rows, the list keys' moves, the task menu and links.
    TaskActions* taskActions() const { return m_taskActions; }

    // MARK: The bulk task bar (Qiro/Bulk)

    // The bar's actions over the existing selection, its projects and labels.
    BulkBar* bulkBar() const { return m_bulkBar; }

    // MARK: Row inputs and hand-off state (Qiro/Rows)

    // What a row draws, rowRevision and agentRevision, the hand-off state and
    // the needs-you, agent, owner and asleep sets.
    RowInputs* rows() const { return m_rows; }

    // MARK: Page projection (Qiro/Page/PageProjector.h)

    // The current page's projection and its cache, day plans, board columns,
    // the display calendar and the clock minute.
    PageProjector& projector() const { return *m_projector; }

    // MARK: Page edits (Qiro/PageEdits)

    // The page-level store changes of the pages, the board, the rows and the
    // bulk bar, the inline add and the drops onto sections; each one named Undo step.
    PageEdits* pageEdits() const { return m_pageEdits; }

    // MARK: Sidebar (Qiro/Sidebar)
    // The project drag, the project and saved-filter menus, the project edits
    // and the Today row's count.
    Sidebar* sidebar() const { return m_sidebar; }

    // MARK: Onboarding (Qiro/StartFlow)
    Onboarding* onboarding() const { return m_onboarding; }

    // The tray's line for the connection Kiv uses; none without a connection.
    std::optional<QString> connectionName() const;

    // MARK: Capture palette (Qiro/CommandPaletteModel/CapturePalette.h)
    // The command bar and the capture panel, with their one palette model.
    CapturePalette* capture() const { return m_capture; }

    // MARK: Search page (Qiro/Search)
    Search* search() const { return m_search; }

    // MARK: Account menu and activity log (Qiro/Account)
    AccountMenu* accountMenu() const { return m_accountMenu; }
    ActivityLog* activity() const { return m_activity; }
    // MARK: Settings page (Qiro/Settings)
    SettingsPage* settings() const { return m_settingsPage; }
    // The Inbox's id as QML text (the brief composer's).
    Q_INVOKABLE QString inboxProjectID() const { return idText(Project::inboxID()); }

    // MARK: Conversation (Qiro/Talk)

    TalkState* talk() const { return m_talk; }
    // Sending, slash commands, waiting changes and what the assistant reads.
    TalkSession* talkSession() const { return m_talkSession; }
    const TalkArchive& talkArchive() const { return m_talk->archive(); }
    void setTalkArchive(TalkArchive archive) { m_talk->setArchive(std::move(archive)); }
    TalkToolCalls& talkTools() const { return *m_talkServices.tools; }
    const TalkServices& talkServices() const { return m_talkServices; }


Q_SIGNALS:
    void isInteractiveChanged();
    void firstFrameShownChanged();
    void reduceMotionChanged();
    void connectionNameChanged();

private:
    // Stores `value`; notifies through `changed` only when it differs.
    template <typename T>
    bool assign(T& field, T value, void (AppModel::*changed)());

    // Construction (AppModel.cpp)
    void becomeInteractive();

    // MARK: Fields, in declaration order

    Store& m_store;
    QPointer<QWindow> m_mainWindow;
    qint64 m_stillness = 0;
    Briefs* m_briefs = nullptr;  // a child of the model
    Preferences* m_preferences = nullptr;  // a child of the model
    FieldEdits* m_fieldEdits = nullptr;  // a child of the model
    Completion* m_completion = nullptr;  // a child of the model
    DisplaySettings* m_display = nullptr;
    SettingsPage* m_settingsPage = nullptr;
    UndoToasts* m_undoToasts = nullptr;  // a child of the model
    ViewRequests* m_requests = nullptr;  // a child of the model
    Selection* m_selection = nullptr;  // a child of the model
    TaskDeletion* m_deletion = nullptr;  // a child of the model
    BulkBar* m_bulkBar = nullptr;        // a child of the model
    TaskActions* m_taskActions = nullptr;  // a child of the model
    Boards* m_boards = nullptr;  // a child of the model
    RowInputs* m_rows = nullptr;  // a child of the model
    SidePane* m_sidePane = nullptr;  // a child of the model
    PageEdits* m_pageEdits = nullptr;  // a child of the model
    std::function<void()> m_showSettings;
    std::function<void()> m_afterFirstFrame;
    bool m_isInteractive = false;
    bool m_firstFrameShown = false;
    bool m_reduceMotion = false;
    TalkState* m_talk = nullptr;  // a child of the model
    TalkServices m_talkServices;
    TalkSession* m_talkSession = nullptr;  // a child of the model
    Onboarding* m_onboarding = nullptr;  // a child of the model
    QString connectionNameText() const { return connectionName().value_or(QString()); }

    // Services and plumbing.
    std::shared_ptr<DelayScheduler> m_scheduler;
    std::shared_ptr<CompletionHandoffs> m_handoffs;
    std::shared_ptr<CurrentPageTasks> m_pageTasks;
    std::shared_ptr<HandoffInputs> m_handoffInputs;
    std::shared_ptr<HandoffRuns> m_runs;

    // Hand-off state.
    Handoffs* m_handoffsFeature = nullptr;  // a child of the model
    std::shared_ptr<TaskClipboard> m_clipboard;
    std::shared_ptr<LinkOpener> m_linkOpener;
    std::shared_ptr<HandoffState> m_handoffState;
    TaskDetail* m_taskDetail = nullptr;  // a child of the model
    std::function<void(bool)> m_setWindowMovable;
    bool m_windowHeld = false;
    RouterConnection* m_routerConnection = nullptr;  // children of the model
    SaveRetry* m_saveRetry = nullptr;
    WindowNotices* m_notices = nullptr;
    RecoveryOffer* m_recoveryOffer = nullptr;
    RouterSettings* m_routerSettings = nullptr;
    Sidebar* m_sidebar = nullptr;  // a child of the model
    AccountMenu* m_accountMenu = nullptr;  // children of the model
    ActivityLog* m_activity = nullptr;
    // Capture palette and search (children of the model).
    CapturePalette* m_capture = nullptr;
    Search* m_search = nullptr;  // a child
    Page* m_pageFeature = nullptr;  // a child of the model
    PageProjector* m_projector = nullptr;  // a child of the model
};

// MARK: Template members

template <typename T>
bool AppModel::assign(T& field, T value, void (AppModel::*changed)()) {
    return assignObserved(*this, field, std::move(value), changed);
}

}  // namespace qiro
