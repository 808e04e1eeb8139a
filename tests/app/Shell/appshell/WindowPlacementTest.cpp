// The main window comes back where the owner left it: size, position, the
// maximised state and with them the pane's width, through the real shell and
// its quit path; a saved place that no longer fits the screen is fitted onto it.

#include "app/support/ShellFixture.h"

#include "Qiro/Shell/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace qiro {
namespace {

class WindowPlacementTest : public test::ShellFixture {
protected:
    void SetUp() override { returningUser(); }

    QString placementFile() const { return storeFolder + QStringLiteral("/store.views.window.json"); }

    void writePlacement(const QByteArray& text) {
        QFile file(placementFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Starts a shell and waits for its window on screen.
    std::unique_ptr<AppShell> startShown() {
        auto shell = startShell();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
        return shell;
    }

    // Quits through Ctrl+Q, as the owner does, and waits for the loop to end.
    void quitWithKeys(std::unique_ptr<AppShell>& shell) {
        QQuickWindow* window = shell->mainWindow();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); });
        ASSERT_EQ(runUntilQuit(), 0);
        shell.reset();
    }

    std::optional<WindowFrame> readPlacement() const {
        QFile file(placementFile());
        return file.open(QIODevice::ReadOnly) ? WindowPlacement::decode(file.readAll()) : std::nullopt;
    }

    static qreal paneWidth(QQuickWindow& window) {
        QQuickItem* pane = findItem(window, QStringLiteral("paneSlot"));
        return pane ? pane->width() : -1;
    }
};

TEST_F(WindowPlacementTest, SizePositionAndPaneWidthComeBackAfterAQuit) {
    auto shell = startShown();
    QQuickWindow* window = shell->mainWindow();
    const QRect screen = window->screen()->availableGeometry();
    // A place the first start would never choose, inside the screen.
    const QRect moved(screen.left() + 17, screen.top() + 23, window->minimumWidth() + 11,
                      window->minimumHeight() + 29);
    window->setGeometry(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == moved; }));
    const qreal pane = paneWidth(*window);
    ASSERT_GT(pane, 0);
    quitWithKeys(shell);
    ASSERT_TRUE(QFile::exists(placementFile()));

    shell = startShown();
    EXPECT_EQ(shell->mainWindow()->geometry(), moved);
    EXPECT_EQ(paneWidth(*shell->mainWindow()), pane);
    shoot(*shell, QStringLiteral("window-placement-restored"));
}

TEST_F(WindowPlacementTest, AMaximisedWindowOpensMaximisedAndUnmaximisesToItsLastPlace) {
    auto shell = startShown();
    QQuickWindow* window = shell->mainWindow();
    const QRect screen = window->screen()->availableGeometry();
    const QRect normal(screen.left() + 5, screen.top() + 9, window->minimumWidth(), window->minimumHeight());
    window->setGeometry(normal);
    // The owner moved it a while ago, then maximises it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readPlacement() == WindowFrame{normal, false}; }, 5000));
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowStates().testFlag(Qt::WindowMaximized); }));
    quitWithKeys(shell);
    EXPECT_EQ(readPlacement(), (WindowFrame{normal, true}));

    shell = startShown();
    window = shell->mainWindow();
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowMaximized));
    window->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == normal; })) << "now " << window->geometry().x()
        << "," << window->geometry().y() << " " << window->width() << "x" << window->height();
}

// The place is written once the window keeps still, not only at quit: a
// crash after the move keeps it.
TEST_F(WindowPlacementTest, APlaceIsWrittenOnceTheWindowKeepsStill) {
    auto shell = startShown();
    QQuickWindow* window = shell->mainWindow();
    const QRect screen = window->screen()->availableGeometry();
    const QRect moved(screen.left() + 3, screen.top() + 4, window->minimumWidth() + 1, window->minimumHeight() + 2);
    window->setGeometry(moved);
    EXPECT_TRUE(QTest::qWaitFor([&] { return readPlacement() == WindowFrame{moved, false}; }, 5000));
}

TEST_F(WindowPlacementTest, ASavedPlaceIsFittedOntoTheScreenAndABrokenOneIgnored) {
    // Where each saved place opens, given the screen's free area `a`, the
    // window's minimum `m` and its decoration `d` (kept on the screen too).
    using Area = const QRect&;
    using Minimum = const QSize&;
    using Decoration = const QMargins&;
    struct Case {
        const char* name;
        std::function<QByteArray(Area, Minimum)> saved;
        std::function<QRect(Area, Minimum, Decoration)> opens;  // empty: the first-start size
    };
    const auto place = [](int x, int y, int width, int height) {
        return QStringLiteral(R"({"x":%1,"y":%2,"width":%3,"height":%4})")
            .arg(x).arg(y).arg(width).arg(height).toUtf8();
    };
    const Case cases[] = {
        {"past the bottom right corner",
         [&](Area a, Minimum m) { return place(a.right() + 900, a.bottom() + 700, m.width(), m.height()); },
         [](Area a, Minimum m, Decoration d) {
             return QRect(a.left() + a.width() - d.right() - m.width(), a.top() + a.height() - d.bottom() - m.height(),
                          m.width(), m.height());
         }},
        {"left of and above the screen",
         [&](Area a, Minimum m) { return place(a.left() - 4000, a.top() - 3000, m.width(), m.height()); },
         [](Area a, Minimum m, Decoration d) { return QRect(a.left() + d.left(), a.top() + d.top(), m.width(), m.height()); }},
        {"larger than the screen",
         [&](Area a, Minimum) { return place(a.left(), a.top(), a.width() * 3, a.height() * 2); },
         [](Area a, Minimum, Decoration d) { return a.marginsRemoved(d); }},
        {"smaller than the window's minimum",
         [&](Area a, Minimum) { return place(a.left() + 7, a.top() + 6, 100, 90); },
         [](Area a, Minimum m, Decoration d) {
             return QRect(a.left() + std::max(7, d.left()), a.top() + std::max(6, d.top()), m.width(), m.height());
         }},
        {"not JSON", [](Area, Minimum) { return QByteArray("{\"x\": 10, \"y\""); }, {}},
        {"a size of the wrong type",
         [](Area, Minimum) { return QByteArray(R"({"x":1,"y":2,"width":"wide","height":600})"); }, {}},
        {"no size at all", [](Area, Minimum) { return QByteArray(R"({"x":1,"y":2})"); }, {}},
        {"maximised, not a yes or no",
         [](Area, Minimum) { return QByteArray(R"({"x":1,"y":2,"width":800,"height":600,"maximized":1})"); }, {}},
    };
    // The screen, the minimum, the decoration and the size of a first start.
    QRect area;
    QSize minimum;
    QMargins decoration;
    QSize firstStart;
    {
        auto probe = startShown();
        area = probe->mainWindow()->screen()->availableGeometry();
        minimum = probe->mainWindow()->minimumSize();
        decoration = probe->mainWindow()->frameMargins();
        firstStart = probe->mainWindow()->size();
    }
    // Fits only when the screen holds the minimum (the offscreen screen may not).
    minimum = minimum.boundedTo(area.marginsRemoved(decoration).size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePlacement(c.saved(area, minimum));
        auto shell = startShown();
        QQuickWindow* window = shell->mainWindow();
        if (c.opens)
            EXPECT_EQ(window->geometry(), c.opens(area, minimum, decoration));
        else
            EXPECT_EQ(window->size(), firstStart);
    }
}

TEST_F(WindowPlacementTest, NothingIsKeptWhenMeasuringTheLaunch) {
    auto shell = startShell({QStringLiteral("--measure-launch")});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell->mainWindow()));
    shell->mainWindow()->setGeometry(QRect(1, 2, shell->mainWindow()->minimumWidth(), shell->mainWindow()->minimumHeight()));
    QTest::qWait(WindowPlacement::kSettleMs + 200);
    shell.reset();
    EXPECT_FALSE(QFile::exists(placementFile()));
}

}  // namespace
}  // namespace qiro
