// Linux window presentation.
//
// X11: the xcb platform plugin sets _NET_WM_USER_TIME to 0 on a window whose
// "_q_showWithoutActivating" property is true, which tells an EWMH window
// manager not to give the new window the focus. Wayland compositors never let
// a client take the focus without an activation token, so showing without
// requestActivate() already leaves the focus where it was. We show the window
// rather than minimising it: a minimised start is unreliable on Wayland, and
// the window should be there when the user turns to it.

#include "Qiro/Platform/WindowPresenter.h"

#include <QVariant>
#include <QWindow>

namespace qiro {

namespace {

class LinuxWindowPresenter final : public WindowPresenter {
public:
    void present(QWindow& window, bool activate) override {
        window.setProperty("_q_showWithoutActivating", QVariant(!activate));
        window.show();
        if (activate) {
            window.raise();
            window.requestActivate();
        }
    }
};

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::createDefault() {
    return std::make_unique<LinuxWindowPresenter>();
}

}  // namespace qiro
