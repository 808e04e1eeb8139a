// Bringing a window forward leaves its size as the owner left it: a
// maximised window stays maximised, a minimised one comes back.

#include "Qiro/Platform/WindowPresenter.h"

#include <QTest>
#include <QWindow>

#include <gmock/gmock.h>

namespace qiro {
namespace {

TEST(WindowPresenterTest, PresentingKeepsMaximisedAndFullScreenAndBringsBackMinimised) {
    struct Case {
        const char* name;
        Qt::WindowStates before;
        Qt::WindowStates after;
    };
    const Case cases[] = {
        {"normal", Qt::WindowNoState, Qt::WindowNoState},
        {"maximised", Qt::WindowMaximized, Qt::WindowMaximized},
        {"full screen", Qt::WindowFullScreen, Qt::WindowFullScreen},
        {"minimised", Qt::WindowMinimized, Qt::WindowNoState},
        {"minimised from maximised", Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized},
    };
    const std::unique_ptr<WindowPresenter> presenter = WindowPresenter::createDefault();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWindow window;
        window.resize(300, 200);
        window.setWindowStates(c.before);
        presenter->present(window, true);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowStates(), c.after);
        // Presented again while shown: unchanged.
        presenter->present(window, false);
        EXPECT_EQ(window.windowStates(), c.after);
    }
}

}  // namespace
}  // namespace qiro
