#pragma once
// The application shell: start-up, the main window, the desktop integration
// and quitting. main() makes one after the QGuiApplication; tests make their
// own with fake platform services.
//
// Start-up, in order (start()):
//   1. the store folder is found and made;
//   2. one Qiro per store folder: a later launch hands its arguments over and ends;
//   3. "store load": the store opens (a refused file stops here with its sentence),
//      then the pending completions of the last run are replayed;
//   4. "model": the application model is made;
//   5. "menu": the window's commands;
//   6. "window": the main window is loaded, put where it was at the last
//      quit (WindowPlacement) and shown (unless QIRO_HOLD_HIDDEN).
// After the first frame (afterFirstFrame()), in order: the calendar, the
// capture palette's model, the tray icon, resuming hand-offs and direct runs,
// the model key, the global key, reminder notifications, the launcher badge,
// the login item, the day-change and time-zone observers. With QIRO_STORE the
// calendar (which then says so in Settings), the global key and the login
// item are skipped; a launch
// measurement run also skips the tray, the hand-offs, the key and the
// reminders, starts the hand-off performance fixture instead, and prints its
// timing (ShellEnvironment says what QIRO_LAUNCH_ONLY and friends add).
//
// Quitting (quit()) is one path for Ctrl+Q, the menu, the tray, SIGTERM,
// SIGINT, SIGHUP, the session's end and closing the window without a tray:
// flush the hand-offs, commit pending completions, keep the window's place,
// save (Store::saveForQuit), and when that could not write everything say what
// was kept aside or would be lost, in a dialog offering "Keep Qiro open" and
// "Quit anyway" (standard error for a signal, which quits); hand-offs that
// could not be written keep Qiro open behind a "Close" dialog. A signal or
// the session's end while such a notice waits goes on without it, saving
// again first. Then close the store's files and exit 0.
//
// Closing the window while the tray icon is shown hides it; its content is
// released after QIRO_RELEASE_AFTER seconds and rebuilt by any way back.
//
// Main thread. The shell must be destroyed before the QGuiApplication.

#include "Qiro/Handoffs/AgentConnection.h"
#include "Qiro/Platform/PlatformServices.h"
#include "Qiro/Shell/LaunchOptions.h"
#include "Qiro/Shell/LoadedQmlFiles.h"
#include "Qiro/Shell/ShellState.h"
#include "Qiro/Shell/ShellSteps.h"
#include "Qiro/Shell/ShellEnvironment.h"
#include "Qiro/Shell/SingleInstance.h"
#include "QiroCore/Foundation/StoreLocation.h"
#include "QiroCore/ModelClients/OllamaClient.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace qiro {

class AppModel;
class DataFiles;
class DayChangeObserver;
class MinuteTick;
class ReminderScheduler;
class ShellState;
class Store;
class StoreOpener;
class StoreFileSystem;
class TerminationSignals;
class Tokens;
class UndoKeyRouter;
class AccountMenuKeys;
class WindowPlacement;

class AppShell : public QObject {
    Q_OBJECT

public:
    // The address of the main window's QML file in the program's resources.
    static const char* const mainWindowUrl;

    enum class StartOutcome {
        running,     // this process runs Qiro: enter the event loop
        handedOver,  // another Qiro runs for this store and took the arguments: exit 0
    };

    enum class QuitSource {
        command,       // Ctrl+Q, the menu, a launch measurement that is done
        tray,          // the tray menu's Quit
        windowClosed,  // the window closed without a tray icon
        signal,        // SIGTERM, SIGINT, SIGHUP
        session,       // the desktop session ends
    };

    explicit AppShell(LaunchOptions options, PlatformServices platform = {}, QObject* parent = nullptr);
    ~AppShell() override;

    // Names the application for the desktop (application name, desktop file,
    // settings location) and picks the controls style. Call once, right after
    // creating the QGuiApplication and before any shell starts.
    static void configureApplication();

    // Runs the start-up (see above). Throws qiro::Error with the user's sentence
    // when the store folder cannot be made, the store file is refused, another
    // Qiro holds the folder without answering, or the window cannot be loaded.
    // Call once.
    StartOutcome start();

    // The model's steps after the first frame and at quit: the model's own
    // once start() has made it, unless a test gave its own before.
    ShellSteps& steps() { return *m_steps; }
    void setSteps(std::unique_ptr<ShellSteps> steps) { m_steps = std::move(steps); }
    std::unique_ptr<ShellSteps> takeSteps() { return std::move(m_steps); }
    // How the store file is opened; by default from disk (FileStoreOpener).
    // Tests put in an in-memory opener. Before start().
    void setStoreOpener(std::shared_ptr<StoreOpener> opener) { m_storeOpener = std::move(opener); }
    // The store's own file operations (recovery file, safety copies); by
    // default the real file system. Tests put in one that fails. Before start().
    void setStoreFiles(std::shared_ptr<StoreFileSystem> files) { m_storeFiles = std::move(files); }
    // How the owner's hand-off server is reached; by default the real signed
    // transport on the agent thread. Tests put in a transport to a server on
    // loopback. Before start().
    void setAgentServices(AgentConnection::Services services) { m_agentServices = std::move(services); }
    // Where the model clients send; by default OpenRouter's own endpoints and
    // the local Ollama server. Tests put in clients of servers on loopback.
    // Before start().
    void setModelClients(std::optional<OpenRouterClient> router, std::optional<OllamaClient> local) {
        m_routerClient = std::move(router);
        m_localClient = std::move(local);
    }

    // The start-up work after the first frame (see above). Runs once; the
    // window's first frame calls it a moment later, as the app model will.
    void afterFirstFrame();

    // The one quit path. A second call while it runs is ignored.
    void quit(QuitSource source);
    bool isQuitting() const { return m_quitting; }

    // Shows the main window, loading it again when it was released.
    void showWindow(bool activate);
    // What closing the main window does (hide with a tray icon, else quit).
    void closeWindow();
    // Drops the hidden window's content now and returns free memory to the system.
    void releaseWindow();

    // Opens the settings window, or raises it.
    void showSettings();
    // The window's commands (main menu, shortcuts).
    void runCommand(ShellState::Command command);
    // The command bar's own field has the keyboard focus.
    bool commandBarFieldFocused() const;
    // A modal dialog over the main window; the index of the button that ended it.
    int ask(const QString& title, const QString& detail, const QStringList& buttons);

    // Opens a task link ("kiv://task/<id>"); anything else is logged and dropped.
    void openLink(const QString& link);
    // The links of one launch: only the last is opened, the others are
    // dropped with a log line.
    void openLinks(const QStringList& links);
    // Shows the window with the capture card (the global key, "--toggle-palette",
    // the tray's Quick Add).
    void toggleCapturePalette();
    // What a later launch sent (see SingleInstance).
    void handleLaunchMessage(const SingleInstance::Message& message);

    const LaunchOptions& options() const { return m_options; }
    const ShellEnvironment& environment() const { return m_environment; }
    // Valid after start().
    const StoreLocation& storeLocation() const { return m_storeLocation; }
    // The view-preferences file beside the store ("store.views.json"); none in
    // a launch measurement run, so such a run neither reads nor writes it.
    std::optional<QString> viewPreferencesFile() const;
    // Null before start().
    Store* store() const { return m_store.get(); }
    AppModel* model() const { return m_model.get(); }
    QQmlEngine* engine() const { return m_engine.get(); }
    // Null before start() and while the hidden window is released.
    QQuickWindow* mainWindow() const { return m_window.get(); }
    Tokens* tokens() const;
    ShellState* shellState() const { return m_shellState.get(); }
    // Made with the window's engine.
    DataFiles* dataFiles() const { return m_dataFiles.get(); }
    // Null until Settings is first shown.
    QQuickWindow* settingsWindow() const { return m_settingsWindow.get(); }
    // Made after the first frame (not in a launch measurement run).
    ReminderScheduler* reminders() const { return m_reminders.get(); }
    DayChangeObserver* dayObserver() const { return m_dayObserver.get(); }
    PlatformServices& platform() { return m_platform; }
    // Opens links outside the program (https, http and mailto only).
    UrlOpener& urlOpener();
    // The global key held ("Alt+Space", "Ctrl+Alt+Space"), or empty.
    QString hotKey() const { return m_hotKey; }
    bool afterFirstFrameDone() const { return m_afterFirstFrameDone; }
    // The main window's Qt Quick items at its first frame; 0 before it.
    int firstFrameItems() const { return m_firstFrameItems; }
    // The QML files the engine has loaded so far, and how many by the first frame.
    const LoadedQmlFiles& loadedQmlFiles() const { return m_loadedFiles; }
    int firstFrameQmlFiles() const { return m_firstFrameQmlFiles; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up steps.
    SingleInstance::Role claimInstance();
    void installQuitPaths();
    void openStore();
    void buildModel();
    void buildMenus();
    void showMainWindow();
    void loadWindow();
    void noteFirstFrame();
    void makeEngine();
    ShellState::EditState editState() const;

    // After-first-frame steps.
    void showTray();
    void registerHotKey();
    void startReminders();
    void startBadge();
    void refreshLoginItem();
    void startDayObservers();
    void giveBackFreedMemoryAtRest();
    void finishMeasurement();
    void noteFirstFrameFootprint();

    void refreshBadge();
    // Commits the completions still held and the view settings (the quit path).
    void commitPending();
    void showQuitNotice(const QString& sentence, bool asks);
    void finishQuit();
    bool trayShown() const;
    WallClock& clock();

    LaunchOptions m_options;
    ShellEnvironment m_environment;
    PlatformServices m_platform;
    class ModelSteps;
    std::unique_ptr<ShellSteps> m_steps;
    StoreLocation m_storeLocation;
    std::shared_ptr<StoreOpener> m_storeOpener;
    std::shared_ptr<StoreFileSystem> m_storeFiles;
    AgentConnection::Services m_agentServices;
    std::optional<OpenRouterClient> m_routerClient;
    std::optional<OllamaClient> m_localClient;

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TerminationSignals> m_signals;
    // The model outlives the engine whose QML reads it; the store outlives the model.
    std::unique_ptr<Store> m_store;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<ShellState> m_shellState;
    std::unique_ptr<ReminderScheduler> m_reminders;
    std::unique_ptr<DayChangeObserver> m_dayObserver;
    std::unique_ptr<MinuteTick> m_minuteTick;  // made with the model, goes before it
    LoadedQmlFiles m_loadedFiles;  // outlives the engine that calls it
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<DataFiles> m_dataFiles;  // its file chooser lives in the engine
    std::unique_ptr<QQuickWindow> m_settingsWindow;
    std::unique_ptr<QQuickWindow> m_window;  // declared after the engine: goes first
    std::unique_ptr<UndoKeyRouter> m_undoKeys;  // lives with the window
    std::unique_ptr<AccountMenuKeys> m_accountKeys;  // lives with the window
    std::unique_ptr<WindowPlacement> m_placement;  // the main window's place across launches

    QTimer m_releaseTimer;
    QTimer m_collectTimer;  // a page switch's script garbage
    QString m_hotKey;
    std::optional<int> m_badgeCount;
    bool m_badgeRefreshRequested = false;
    bool m_firstFrameNoted = false;
    int m_firstFrameItems = 0;
    int m_firstFrameQmlFiles = 0;
    // A launch measurement's footprint (LaunchFootprint.h).
    double m_firstFrameClockMs = 0;
    QElapsedTimer m_sinceFirstFrame;
    bool m_followsReduceMotion = false;
    bool m_afterFirstFrameDone = false;
    bool m_quitting = false;
    bool m_quitAwaitsAnswer = false;  // a quit notice is open, waiting for the owner
    bool m_quitFinished = false;
};

}  // namespace qiro
