// The start page in an offscreen window over a real model on an empty store
// without a views file, driven with keys and clicks from the first task to
// Inbox; Ollama and OpenRouter are local fakes. With QIRO_SHOTS_DIR set every
// step, the cairn and a demo frame are saved in light and dark.

#include "Qiro/Base/IdText.h"
#include "Qiro/Preferences/Preferences.h"
#include "app/Onboarding/logic/StartRig.h"
#include "app/support/PageWindow.h"

#include "support/FakeHttpServer.h"
#include "support/ManualTimers.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Platform/PageOpener.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/WindowState/WindowState.h"

#include <QUrl>

namespace qiro::test {
namespace {

using Step = StartFlow::Step;

class NoBrowser final : public PageOpener {
public:
    QList<QUrl> opened;
    bool open(const QUrl& page) override {
        opened << page;
        return true;
    }
};

class StartPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandardStartDetector::Options options;
        options.base = server.url(QString());
        options.folders = QStringList{};
        options.opener = opener;
        s.model().onboarding()->setStartDetector(std::make_shared<StandardStartDetector>(options));
        s.model().onboarding()->setRouterClient(OpenRouterClient(OpenRouterClient::chatURL(), server.url(QStringLiteral("/api/v1/key")),
                                                   server.url(QStringLiteral("/api/v1/auth/keys")), 30, {},
                                                   ClientServices{timers, timers}));
        s.launch();
    }
    void TearDown() override {
        s.model().windowState()->setMainWindow(nullptr);
        page.window.reset();
    }
    void open(int width = 900, int height = 820) {
        ASSERT_NO_FATAL_FAILURE(page.open(s.model(), width, height));
        s.model().windowState()->setMainWindow(page.window.get());
        // The page installed its filter before it knew the window.
        s.model().onboarding()->removeStartKeyMonitor();
        s.model().onboarding()->installStartKeyMonitor();
        page.settle();
    }
    QQuickItem* find(const char* name) { return page.find(QString::fromLatin1(name)); }
    bool waitForStep(Step step) {
        return QTest::qWaitFor([&] { return s.flow().step() == step; }, 10000);
    }
    QString text(const char* name) { return find(name) ? find(name)->property("text").toString() : QString(); }

    StartRig s;
    PageWindow page;
    FakeHttpServer server;
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<NoBrowser> opener = std::make_shared<NoBrowser>();
};

TEST_F(StartPageTest, FromTheFirstTaskToInbox) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NE(find("startPage"), nullptr);
    EXPECT_EQ(page.findAll(QStringLiteral("startStone")).size(), 1);
    page.shootBoth(QStringLiteral("start-1-task"));

    // The first task.
    ASSERT_TRUE(find("startAddField")->hasActiveFocus());
    page.type(QStringLiteral("Call Dad sunday 6pm"));
    page.key(Qt::Key_Return);
    ASSERT_TRUE(waitForStep(Step::doors));
    EXPECT_EQ(s.model().onboarding()->startTask()->content(), QStringLiteral("Call Dad"));
    EXPECT_EQ(page.findAll(QStringLiteral("startStone")).size(), 2);
    page.shootBoth(QStringLiteral("start-2-doors"));

    // Arrows and Return choose a door.
    page.key(Qt::Key_Down);
    page.key(Qt::Key_Right);
    EXPECT_EQ(s.flow().doorChoice(), StartDoor::calendar);
    page.key(Qt::Key_Return);
    EXPECT_EQ(text("startDoorLine"), QStringLiteral("Kiv can't use Google Calendar yet."));

    // OpenRouter: the sign-in waits; use a key instead.
    page.key(Qt::Key_Up);
    page.key(Qt::Key_Left);
    EXPECT_EQ(s.flow().doorChoice(), StartDoor::openRouter);
    page.key(Qt::Key_Return);
    EXPECT_EQ(s.flow().signIn(), StartFlow::SignIn::waiting);
    page.shootBoth(QStringLiteral("start-2-signin"));
    page.click(find("startUseKey"));
    ASSERT_TRUE(waitForStep(Step::key));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("startKeyField") && find("startKeyField")->hasActiveFocus(); }));
    EXPECT_FALSE(find("startConnect")->isEnabled()) << "empty field";

    page.type(QStringLiteral("sk-ant-api03-abc"));
    page.key(Qt::Key_Return);
    EXPECT_EQ(s.flow().property("keyMessage").toString(), QStringLiteral("That looks like an Anthropic key."));
    EXPECT_TRUE(find("startKeyMessage")->isVisible());
    page.shootBoth(QStringLiteral("start-2-key-other"));
    page.type(QStringLiteral("x"));
    EXPECT_FALSE(find("startKeyMessage")->isVisible()) << "typing clears the message";

    server.script("/api/v1/key", FakeHttpReply::json(401, "{}"));
    find("startKeyField")->setProperty("text", QString());
    page.type(QStringLiteral("sk-or-v1-abcdef"));
    page.click(find("startConnect"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.flow().keyState().kind == StartFlow::KeyState::Kind::rejected; }));
    page.settle();
    EXPECT_EQ(s.flow().property("keyMessage").toString(), QStringLiteral("OpenRouter didn't accept this key."));
    page.shootBoth(QStringLiteral("start-2-key-rejected"));

    // Escape: back to the doors; the local door finds two models.
    page.key(Qt::Key_Escape);
    ASSERT_TRUE(waitForStep(Step::doors));
    server.script("/api/tags", FakeHttpReply::json(200, R"({"models":[{"name":"llama3.2:latest","size":2019393189},)"
                                                        R"({"name":"a-very-long-model-name-that-needs-the-middle-cut:70b-instruct-q4","size":42520395776}]})"));
    page.key(Qt::Key_Right);
    page.key(Qt::Key_Return);
    ASSERT_TRUE(waitForStep(Step::local));
    page.settle();
    EXPECT_EQ(page.findAll(QStringLiteral("startModelRow")).size(), 2);
    EXPECT_EQ(find("startUseModel")->property("title").toString(), QStringLiteral("Use llama3.2"));
    page.shootBoth(QStringLiteral("start-2-local"));
    page.key(Qt::Key_Down);
    EXPECT_EQ(s.flow().localChoice(), 1);
    page.key(Qt::Key_Up);
    page.key(Qt::Key_Up);
    EXPECT_EQ(s.flow().localChoice(), 1) << "Up from the first wraps to the last";
    page.key(Qt::Key_Down);
    page.key(Qt::Key_Return);
    ASSERT_TRUE(waitForStep(Step::give));
    EXPECT_EQ(s.model().preferences()->localModelName(), QStringLiteral("llama3.2:latest"));
    EXPECT_EQ(page.findAll(QStringLiteral("startStone")).size(), 3);

    // The give row: the task is selected shortly, the hints show, the demo plays.
    const QString taskID = idText(s.model().onboarding()->startTask()->id());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.model().selection()->selectedTask() == s.model().onboarding()->startTask()->id(); }));
    page.settle();
    const QList<QQuickItem*> hints = page.findAll(QStringLiteral("startHint"));
    ASSERT_EQ(hints.size(), 2);
    EXPECT_EQ(hints[1]->property("text").toString(),
              QStringLiteral("Drafts and answers from your task. It can't look things up."));
    if (QQuickItem* demo = find("startDemo")) {
        demo->setProperty("t", 1.2);
        page.shootBoth(QStringLiteral("start-3-give-demo"));
    }

    // Holding the box hands the task off; the done step follows after 1.4 s.
    QQuickItem* row = findTaskRow(page.root(), taskID);
    ASSERT_NE(row, nullptr);
    QQuickItem* surface = findItem(row, QStringLiteral("rowSurface"));
    ASSERT_NE(surface, nullptr);
    surface->forceActiveFocus();
    QTest::keyPress(page.window.get(), Qt::Key_Space);
    s.rig->advance(0.7);
    QTest::keyRelease(page.window.get(), Qt::Key_Space);
    page.settle();
    EXPECT_TRUE(s.model().onboarding()->startProgress()->hasGiven());
    EXPECT_EQ(s.flow().step(), Step::give);
    EXPECT_EQ(find("startDemo"), nullptr) << "a press ends the demo";
    s.rig->advance(1.4);
    ASSERT_TRUE(waitForStep(Step::done));
    page.settle();
    page.shootBoth(QStringLiteral("start-3-done"));

    // About me: nothing is written before typing; one save after the pause.
    int aboutWrites = 0;
    QObject::connect(&s.store(), &Store::snapshotChanged, [&] { ++aboutWrites; });
    QQuickItem* about = find("startAboutField");
    ASSERT_NE(about, nullptr);
    page.click(about);
    page.type(QStringLiteral("I garden"));
    s.rig->advance(0.3);
    EXPECT_EQ(s.store().aboutMe(), QString());
    s.rig->advance(0.2);
    EXPECT_EQ(s.store().aboutMe(), QStringLiteral("I garden"));
    EXPECT_EQ(aboutWrites, 1);
    // A line kept meanwhile from elsewhere (a task's result, the settings
    // page): the field follows it and leaving never writes the old text back.
    s.store().setAboutMe(QStringLiteral("I garden. Mornings are best."));
    EXPECT_EQ(about->property("text").toString(), QStringLiteral("I garden. Mornings are best."));

    // A first project.
    page.click(find("startProjectField"));
    page.type(QStringLiteral("Errands"));
    page.key(Qt::Key_Return);
    EXPECT_EQ(s.model().page()->destination().kind(), Destination::Kind::start) << "Return went to the field";
    EXPECT_EQ(text("startMadeProject"), QStringLiteral("Added Errands. It's in the sidebar."));
    page.shootBoth(QStringLiteral("start-3-done-project"));

    page.click(find("startGoToInbox"));
    EXPECT_EQ(s.model().page()->destination().kind(), Destination::Kind::inbox);
    EXPECT_EQ(s.store().aboutMe(), QStringLiteral("I garden. Mornings are best."));
    EXPECT_TRUE(s.model().onboarding()->startProgress()->isFinished());
    EXPECT_FALSE(s.model().onboarding()->startKeyMonitorInstalled());
}

TEST_F(StartPageTest, TheColumnKeepsItsWidthAndTheCairnFollowsTheHeight) {
    for (const auto& [height, scale] : {std::pair{1000, 1.0}, std::pair{600, 0.75}, std::pair{400, 0.5}}) {
        ASSERT_NO_FATAL_FAILURE(open(1400, height));
        QQuickItem* cairn = find("startCairn");
        ASSERT_NE(cairn, nullptr);
        EXPECT_DOUBLE_EQ(find("startColumn")->width(), 372);
        EXPECT_NEAR(cairn->width(), 256 * scale, 0.01) << height;
        EXPECT_NEAR(cairn->height(), (244 - 148.5) * scale, 0.6) << height;
    }
}

TEST_F(StartPageTest, CairnWithOneTwoAndThreeStones) {
    ASSERT_NO_FATAL_FAILURE(open());
    const double heights[] = {95.5, 171.0, 232.0};
    const Step steps[] = {Step::task, Step::doors, Step::give};
    s.rig->addTask(QStringLiteral("Call Dad"));
    s.model().onboarding()->addStartTask(QStringLiteral("Water plants"));
    s.connectLocal();
    for (int i = 0; i < 3; ++i) {
        s.flow().setStep(steps[i]);
        page.settle();
        EXPECT_EQ(page.findAll(QStringLiteral("startStone")).size(), i + 1);
        EXPECT_NEAR(find("startCairn")->height(), heights[i], 0.6);
        page.shootBoth(QStringLiteral("start-cairn-%1").arg(i + 1));
    }
}

}  // namespace
}  // namespace qiro::test
