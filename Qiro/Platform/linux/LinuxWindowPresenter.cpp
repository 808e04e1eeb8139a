// Linux window presentation.
//
// X11: the xcb platform plugin sets _NET_WM_USER_TIME to 0 on a window whose
// "_q_showWithoutActivating" property is true, which tells an EWMH window
// manager not to give the new window the focus. Wayland compositors never let
// a client take the focus without an activation token, so showing without
// requestActivate() already leaves the focus where it was. We show the window
// rather than minimising it: a minimised start is unreliable on Wayland, and
// the window should be there when the user turns to it.
//
// Activation tokens: Qt's Wayland plugin hands XDG_ACTIVATION_TOKEN to the
// compositor on requestActivate() (and clears the variable), so a token from a
// second launch is put there just before. X11's startup id (DESKTOP_STARTUP_ID)
// is only read when the program starts; Qt 6.4 offers no public call to use a
// later one, so on X11 the window manager's own focus rules decide.

#include "Qiro/Platform/WindowPresenter.h"

#include <QVariant>
#include <QWindow>

namespace qiro {

namespace {

class LinuxWindowPresenter final : public WindowPresenter {
public:
    void present(QWindow& window, bool activate) override {
        window.setProperty("_q_showWithoutActivating", QVariant(!activate));
        // As it was left: a maximised or full-screen window stays so (QWindow::show
        // would make it normal); a minimised one comes back.
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
        window.setVisible(true);
        if (activate) {
            if (!m_token.isEmpty())
                qputenv("XDG_ACTIVATION_TOKEN", m_token.toUtf8());
            m_token.clear();
            window.raise();
            window.requestActivate();
        }
    }

    void setActivationToken(const QString& token) override { m_token = token; }

private:
    QString m_token;
};

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::createDefault() {
    return std::make_unique<LinuxWindowPresenter>();
}

}  // namespace qiro
