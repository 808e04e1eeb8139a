#pragma once
// The start page's operations: the launch check that opens it, the saved
// progress (under "start" in the view preferences), the live flow of the page
// (`flow`, made the first time the page opens), the doors, Escape, the key
// route and the browser sign-in, the local model's look and adoption, the
// first task and project, the page's key filter, and the small queries other
// screens ask (the sidebar's Start row, the command bar's focus).
//
// QML reads it as `AppModel.onboarding` (the start/ views); the application
// model runs its hooks when the page changes, a task is captured or handed
// off and a connection is made; the sidebar, the command bar and the start
// page's facts ask it; the view preferences save and restore its progress.
// It moves between pages through the navigator; it asks the root to adopt a
// local model or drop the task waiting for a connection by signals. It reads
// the hand-off connection and the pending completions through the roles the
// root hands it; the surfaces over the page through its cover; it says when
// its progress changed to be saved (`startProgressUpdated`).
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store, the scheduler and the connection outlive it.
// Jobs hold it and the flow through QPointers and end quietly once either is gone.

#include "Qiro/Roles/StartFlowOpener.h"
#include "Qiro/Roles/StartProgressRecord.h"
#include "Qiro/Onboarding/StartDoor.h"
#include "Qiro/Onboarding/StartFlow.h"
#include "Qiro/Onboarding/StartProgress.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QWindow;

namespace qiro {

class HandoffConnection;
class HeldCompletions;
class PageCover;
class WindowState;

class PageNavigator;
class RouterConnection;
class StartDetector;
class Store;

class Onboarding final : public QObject, public StartFlowOpener, public StartProgressRecord {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    // The start page's flow; none until the start page was first opened.
    Q_PROPERTY(qiro::StartFlow* flow READ flow NOTIFY flowChanged)

public:
    // `connection`: where a checked or signed-in key is saved; none saves no key.
    // `hasPreferencesFile`: without a view-preferences file the launch never opens the page.
    // `navigator`: the page shown, and the start page or the inbox to show.
    // `cover`: what stands over the page or takes its keys. `window`: the
    // main window, whose keys alone the page takes (none: any window's).
    // `handoffConnection`: whether a hand-off can start (the give step).
    // `completions`: a task whose completion is pending counts as completed.
    Onboarding(Store& store, RouterConnection* connection, std::shared_ptr<DelayScheduler> scheduler,
               bool hasPreferencesFile, PageNavigator& navigator, const PageCover& cover, const WindowState& window,
               const HandoffConnection& handoffConnection, const HeldCompletions& completions, QObject* parent);

    // The progress saved under "start"; none for a user who never saw the start page.
    const std::optional<StartProgress>& startProgress() const { return m_startProgress; }
    std::optional<Json> startProgressRecord() const override;
    void setStartProgress(const std::optional<StartProgress>& progress);
    StartFlow* flow() const { return m_flow; }
    const std::optional<QUuid>& startPickedTask() const { return m_startPickedTask; }
    StartDetector& startDetector() const { return *m_startDetector; }
    void setStartDetector(std::shared_ptr<StartDetector> detector);
    // The OpenRouter client the key check and sign-in use; none: a standard
    // one with a 30-second time-out.
    const std::optional<OpenRouterClient>& routerClient() const { return m_routerClient; }
    void setRouterClient(std::optional<OpenRouterClient> client) { m_routerClient = std::move(client); }
    RouterConnection* connection() const { return m_connection; }

    // A first launch on an empty store without a view-preferences file opens the start page.
    void checkStartAtLaunch(bool viewPreferencesFileExists);
    // Run by every assignment of the destination (to or from the start page).
    void openStartFlow() override;
    void leaveStartFlow();
    // A task was added (capture palette, the start page's first task row).
    void startTaskAdded(const TaskItem& task);
    // From the hand-off entry: a hold found no connection / a hand-off started.
    void startFlowNeedsConnection();
    void startFlowHandedOff(const QUuid& taskID, bool reduced);
    // A key was saved or a local model chosen.
    void refreshStartFlowAfterConnection();
    bool showsStartInSidebar() const;
    bool startPageHasFocus() const;
    // The three writers of the progress; each saves only on a change.
    void finishStartProgress();
    void recordStartTask(const TaskItem& task);
    void updateStartProgress(const std::function<void(StartProgress&)>& change);

    std::optional<TaskItem> startTask() const;
    bool isCompletedOrPending(const TaskItem& task) const;
    // A task stored; a hand-off connection; a task given on the start page.
    std::array<bool, 3> startSolidStones() const;
    StartFlow::Step stepAfterTask() const;

    void chooseStartDoor(StartDoor door);
    Q_INVOKABLE void chooseStartDoor(const QString& doorName);
    Q_INVOKABLE void escapeStartStep();
    Q_INVOKABLE void useKeyInstead();
    Q_INVOKABLE void useStartLocalModel(const QString& modelName);
    Q_INVOKABLE void nameFirstProject(const QString& name);
    Q_INVOKABLE void leaveStartForInbox();
    // The first task row's Return: quick add without defaults; false (nothing
    // added, the words stay) when the line holds no title.
    Q_INVOKABLE bool addStartTask(const QString& words);
    // The start page's key filter on the main window while the page is on screen.
    Q_INVOKABLE void installStartKeyMonitor();
    Q_INVOKABLE void removeStartKeyMonitor();
    bool startKeyMonitorInstalled() const { return m_startKeyFilter != nullptr; }
    // True when the start flow took the key; `window` is the event's window (or none).
    bool handleStartKey(QWindow* window, const QKeyEvent& event);
    Q_INVOKABLE void checkStartKey(const QString& typed);
    void startRouterSignIn(StartFlow& flow);
    void lookForLocal(StartFlow& flow);
    void showLocal(const LocalState& state, StartFlow& flow);
    void watchOllama(StartFlow& flow);
    Q_INVOKABLE void refreshLocal();

Q_SIGNALS:
    void startProgressChanged();
    // The progress changed by the flow, to be written to the view preferences.
    void startProgressUpdated();
    void flowChanged();
    // The owner chose the local model: adopt it and hand off the task that waited for a connection.
    void localModelChosen(const QString& modelName);
    // The task waiting for a connection is no longer to be handed off.
    void pendingConnectionCancelled();

private:
    bool onStartPage() const;
    void showPage(Destination::Kind kind);
    bool hasHandoffConnection() const;
    QWindow* mainWindow() const;

    Store& m_store;
    RouterConnection* m_connection;
    std::shared_ptr<DelayScheduler> m_scheduler;
    const bool m_hasPreferencesFile;
    PageNavigator& m_navigator;
    const PageCover& m_cover;
    const WindowState& m_window;
    const HandoffConnection& m_handoffConnection;
    const HeldCompletions& m_completions;
    std::optional<StartProgress> m_startProgress;
    QPointer<StartFlow> m_flow;  // a child of this object
    std::optional<QUuid> m_startPickedTask;
    ScheduledJob m_startEndJob;
    QObject* m_startKeyFilter = nullptr;  // a child of this object while installed
    std::shared_ptr<StartDetector> m_startDetector;
    std::optional<OpenRouterClient> m_routerClient;
};

}  // namespace qiro
