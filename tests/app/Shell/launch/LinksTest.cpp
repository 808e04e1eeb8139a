// Task links and what another launch hands over.

#include "app/support/ShellFixture.h"

#include "Qiro/Base/TaskLink.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/SidePane/SidePane.h"

#include <QTest>
#include <QTimer>

namespace qiro {
namespace {

using ::testing::ElementsAre;

const QUuid kTask = QUuid::fromString(QStringLiteral("9101ECE0-5669-8B67-BDB6-A67B5506C15C"));

class LinksTest : public test::ShellFixture {
protected:
    // A started shell whose model's side pane and capture card are watched:
    // each task the pane opens, and each time the capture card comes up.
    std::unique_ptr<AppShell> startCounting(const QStringList& arguments = {}) {
        auto shell = makeShell(arguments);
        shell->start();
        SidePane& pane = *shell->model()->sidePane();
        QObject::connect(&pane, &SidePane::openTaskChanged, shell.get(), [this, &pane] {
            if (pane.openTask())
                opened.push_back(*pane.openTask());
        });
        CapturePalette& capture = *shell->model()->capture();
        QObject::connect(&capture, &CapturePalette::capturePanelPresentedChanged, shell.get(), [this, &capture] {
            if (capture.capturePanelPresented())
                ++toggles;
        });
        shell->mainWindow()->hide();
        fakes.presented->clear();
        return shell;
    }

    // Closes what the last case opened, so the next one is seen again.
    static void closeOpened(AppShell& shell) {
        shell.model()->sidePane()->setOpenTask(std::nullopt);
        shell.model()->capture()->closeCapturePanel();
    }

    std::vector<QUuid> opened;
    int toggles = 0;
};

TEST_F(LinksTest, ATaskLinkShowsTheWindowAndOpensTheTaskAnythingElseChangesNothing) {
    auto shell = startCounting();

    shell->openLink(QStringLiteral("kiv://task/not-a-task"));
    shell->openLink(QStringLiteral("https://example.com/task/9101ECE0-5669-8B67-BDB6-A67B5506C15C"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(fakes.presented->empty());
    EXPECT_FALSE(shell->mainWindow()->isVisible());

    shell->openLink(taskLink(kTask));
    EXPECT_THAT(opened, ElementsAre(kTask));
    EXPECT_THAT(*fakes.presented, ElementsAre(true));
}

// What the first launch does with what it was started with, once its window is there.
TEST_F(LinksTest, LinksOfTheLaunchItselfOpenOnceTheWindowIsThere) {
    const QUuid second = QUuid::fromString(QStringLiteral("0B7F6C2E-3D41-4E6A-9C55-2A1F0E9D8B77"));
    struct Case {
        const char* name;
        QStringList arguments;
        std::vector<QUuid> opened;
        int toggles;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"a task link alone", {taskLink(kTask)}, {kTask}, 0},
        {"a task link in lower case", {taskLink(kTask).toLower()}, {kTask}, 0},
        {"the palette switch alone", {QStringLiteral("--toggle-palette")}, {}, 1},
        {"a link and the palette switch", {taskLink(kTask), QStringLiteral("--toggle-palette")}, {kTask}, 1},
        {"a link started in the background", {QStringLiteral("--background"), taskLink(kTask)}, {kTask}, 0},
        {"two links: the last one opens", {taskLink(second), taskLink(kTask)}, {kTask}, 0},
        {"a malformed link", {QStringLiteral("kiv://task/12")}, {}, 0},
        {"another scheme", {QStringLiteral("https://example.com/task/") + kTask.toString(QUuid::WithoutBraces)}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        toggles = 0;
        auto shell = startCounting(c.arguments);
        // They are handled a turn after the start, in the order the start
        // queued them: a turn queued now comes after all of them.
        bool turned = false;
        QTimer::singleShot(0, shell.get(), [&] { turned = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return turned; }, 5000));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(toggles, c.toggles);
    }
}

TEST_F(LinksTest, WhatAnotherLaunchHandsOver) {
    struct Case {
        const char* name;
        QStringList arguments;
        std::vector<QUuid> opened;
        int toggles;
        std::vector<bool> presented;
    };
    const Case cases[] = {
        {"a plain launch brings the window forward", {}, {}, 0, {true}},
        {"kiv-mcp's background launch leaves it", {QStringLiteral("--background")}, {}, 0, {}},
        {"a task link", {taskLink(kTask)}, {kTask}, 0, {true}},
        {"a malformed link", {QStringLiteral("kiv://task/12")}, {}, 0, {}},
        {"the palette switch brings the window forward with the capture card",
         {QStringLiteral("--toggle-palette")}, {}, 1, {true}},
        {"an unknown switch is dropped whole", {QStringLiteral("--frobnicate"), taskLink(kTask)}, {}, 0, {}},
    };
    auto shell = startCounting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeOpened(*shell);
        opened.clear();
        toggles = 0;
        fakes.presented->clear();
        shell->handleLaunchMessage({c.arguments, QStringLiteral("token-1")});
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(toggles, c.toggles);
        EXPECT_EQ(*fakes.presented, c.presented);
    }
    EXPECT_EQ(fakes.activationTokens->value(0), QStringLiteral("token-1"));
}

}  // namespace
}  // namespace qiro
