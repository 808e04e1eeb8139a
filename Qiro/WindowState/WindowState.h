#pragma once
// What belongs to the main window rather than to any one feature: the window
// itself once the shell has made it, holding it still while a surface moves
// under the pointer, opening settings, the first frame and the moment the
// program becomes interactive 0.1 seconds later, and the kit's reduce-motion
// setting.
//
// Used by the shell (it sets the window, the movability, the settings opener
// and the start-up work, and reports the first frame), by the page, the side
// pane and the palette (holds), by the row inputs (interactivity) and by QML
// as `AppModel.windowState` (interactivity, the first frame, reduced motion).
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the scheduler outlives it.

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace qiro {

class DelayScheduler;

class WindowState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(bool isInteractive READ isInteractive NOTIFY isInteractiveChanged)
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)
    // The kit's reduce-motion setting, for views that read the model.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    WindowState(DelayScheduler& scheduler, QObject* parent);

    // The main window (set by the shell); none until it exists.
    QWindow* mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWindow* window) { m_mainWindow = window; }
    // How the shell makes the main window movable again or not; no-op by default.
    void setWindowMovability(std::function<void(bool movable)> apply) { m_setWindowMovable = std::move(apply); }
    qint64 stillness() const { return m_stillness; }
    // Holds the main window still for `seconds`; a newer hold wins.
    void holdWindowStill(double seconds);
    bool windowHeldStill() const { return m_windowHeld; }

    // Opens settings; replaced by the shell.
    void setShowSettings(std::function<void()> show) { m_showSettings = std::move(show); }
    void showSettings();

    // The deferred start-up work run once the program is interactive.
    void setAfterFirstFrame(std::function<void()> work) { m_afterFirstFrame = std::move(work); }
    bool isInteractive() const { return m_isInteractive; }
    bool firstFrameShown() const { return m_firstFrameShown; }
    // The first frame is on screen: 0.1 seconds later the program becomes interactive.
    void noteFirstFrame();
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    // A page kept hidden has let go of itself: what it held is free now.
    Q_INVOKABLE void notePageLetGo() { Q_EMIT pageLetGo(); }

Q_SIGNALS:
    // Sent first when the program becomes interactive (the view preferences'
    // restore follows it), before the shell's start-up work.
    void becomingInteractive();
    void isInteractiveChanged();
    void firstFrameShownChanged();
    void reduceMotionChanged();
    void pageLetGo();

private:
    void becomeInteractive();

    DelayScheduler& m_scheduler;
    QPointer<QWindow> m_mainWindow;
    std::function<void(bool)> m_setWindowMovable;
    qint64 m_stillness = 0;
    bool m_windowHeld = false;
    std::function<void()> m_showSettings;
    std::function<void()> m_afterFirstFrame;
    bool m_isInteractive = false;
    bool m_firstFrameShown = false;
    bool m_reduceMotion = false;
};

}  // namespace qiro
