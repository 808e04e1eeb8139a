#pragma once
// The application shell: finds and prepares the store folder, owns the QML
// engine and shows the main window. main() makes one after the
// QGuiApplication; tests make their own with a fake window presenter.
//
// Lifetime: the engine, and with it the window, lives until the shell is
// destroyed, which must happen before the QGuiApplication goes. Main thread.

#include "Qiro/Platform/WindowPresenter.h"
#include "Qiro/Shell/LaunchOptions.h"
#include "QiroCore/Foundation/StoreLocation.h"

#include <QObject>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace qiro {

class AppModel;
class Store;
class Tokens;
class UndoKeyRouter;

class AppShell : public QObject {
    Q_OBJECT

public:
    // The address of the main window's QML file in the program's resources.
    static const char* const mainWindowUrl;

    explicit AppShell(LaunchOptions options,
                      std::unique_ptr<WindowPresenter> presenter = nullptr,  // null: the platform's
                      QObject* parent = nullptr);
    ~AppShell() override;

    // Names the application for the desktop (application name, desktop file,
    // settings location) and picks the controls style. Call once, right after
    // creating the QGuiApplication and before any shell starts.
    static void configureApplication();

    // Resolves the store folder and creates it when missing, then loads the
    // main window and presents it (activated unless the launch options say
    // otherwise). Throws qiro::Error with the user's sentence when the store
    // folder cannot be found or made, or the window cannot be loaded; nothing
    // is shown then. Call once.
    void start();

    const LaunchOptions& options() const { return m_options; }
    // Valid after start().
    const StoreLocation& storeLocation() const { return m_storeLocation; }
    // Null before start().
    QQmlEngine* engine() const { return m_engine.get(); }
    QQuickWindow* mainWindow() const { return m_window.get(); }
    Tokens* tokens() const;
    // Null before start().
    Store* store() const { return m_store.get(); }
    AppModel* model() const { return m_model.get(); }

private:
    void openStore();
    void loadWindow();

    LaunchOptions m_options;
    std::unique_ptr<WindowPresenter> m_presenter;
    StoreLocation m_storeLocation;
    // The model outlives the engine whose QML reads it; the store outlives the model.
    std::unique_ptr<Store> m_store;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;  // declared after the engine: goes first
    std::unique_ptr<UndoKeyRouter> m_undoKeys;
};

}  // namespace qiro
