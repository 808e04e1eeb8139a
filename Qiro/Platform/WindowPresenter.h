#pragma once
// How the main window comes onto the screen. The platform decides what
// "without activating" means; tests put in a recording fake.

#include <QString>

#include <memory>

class QWindow;

namespace qiro {

class WindowPresenter {
public:
    virtual ~WindowPresenter() = default;

    // Shows `window`. With `activate`, also raises it and asks for the keyboard
    // focus. Without, the window opens where the window manager puts new
    // windows but leaves the focus with the application in use. Main thread.
    virtual void present(QWindow& window, bool activate) = 0;

    // The token another launch of the program brought along (Wayland's
    // XDG_ACTIVATION_TOKEN), used by the next activating present: compositors
    // let a window take the focus only with a fresh token. Empty: none.
    virtual void setActivationToken(const QString& token) { Q_UNUSED(token); }

    // The implementation for the platform the program was built for.
    static std::unique_ptr<WindowPresenter> createDefault();
};

}  // namespace qiro
