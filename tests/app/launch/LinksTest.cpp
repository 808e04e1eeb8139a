// Task links and what another launch hands over.

#include "app/support/ShellFixture.h"

#include "Qiro/Shell/TaskLink.h"

#include <QTest>

namespace qiro {
namespace {

using ::testing::ElementsAre;

const QUuid kTask = QUuid::fromString(QStringLiteral("9101ECE0-5669-8B67-BDB6-A67B5506C15C"));

class LinksTest : public test::ShellFixture {
protected:
    std::unique_ptr<AppShell> startCounting(const QStringList& arguments = {}) {
        auto shell = makeShell(arguments);
        shell->hooks().openTask = [this](const QUuid& id) { opened.push_back(id); };
        shell->hooks().toggleCapturePalette = [this] { ++toggles; };
        shell->start();
        shell->mainWindow()->hide();
        fakes.presented->clear();
        return shell;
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

TEST_F(LinksTest, LinksOfTheLaunchItselfOpenOnceTheWindowIsThere) {
    auto shell = startCounting({taskLink(kTask), QStringLiteral("--toggle-palette")});
    ASSERT_EVENTUALLY_EQ(opened.size(), std::size_t(1));
    EXPECT_EQ(opened.front(), kTask);
    EXPECT_EQ(toggles, 1);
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
        {"the palette switch", {QStringLiteral("--toggle-palette")}, {}, 1, {}},
        {"an unknown switch is dropped whole", {QStringLiteral("--frobnicate"), taskLink(kTask)}, {}, 0, {}},
    };
    auto shell = startCounting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
