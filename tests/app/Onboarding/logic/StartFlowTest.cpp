// The start flow's step rules, doors, Escape and the start page's keys.

#include "app/Onboarding/logic/StartRig.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Handoffs/Handoffs.h"

#include "Qiro/AccountMenu/AccountMenu.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/RouterConnection/RouterConnection.h"
#include "Qiro/WindowState/WindowState.h"

#include <QKeyEvent>

namespace qiro::test {
namespace {

using Kind = Destination::Kind;
using Step = StartFlow::Step;

TEST(StartFlowSteps, ANewFlowStartsWithItsDefaults) {
    StartFlow flow(Step::doors);
    EXPECT_EQ(flow.step(), Step::doors);
    EXPECT_EQ(flow.doorChoice(), StartDoor::openRouter);
    EXPECT_TRUE(flow.connectionsOpen());
    EXPECT_EQ(flow.keyState(), StartFlow::KeyState{});
    EXPECT_EQ(flow.signIn(), StartFlow::SignIn::idle);
    EXPECT_EQ(flow.localChoice(), 0);
    EXPECT_EQ(flow.local(), LocalState::looking());
    EXPECT_FALSE(flow.showsKeyFallback());
}

TEST(StartFlowSteps, TheHeaderReadsTheStepNumberAndTitle) {
    StartFlow flow(Step::key);
    EXPECT_EQ(flow.property("headerLabel").toString(), QStringLiteral("Step 2 of 3. Paste your key"));
    flow.setStep(Step::done);
    EXPECT_EQ(flow.property("headerLabel").toString(), QStringLiteral("Step 3 of 3. Kiv is on it"));
    flow.setStep(Step::task);
    EXPECT_EQ(flow.property("headerLabel").toString(), QStringLiteral("Step 1 of 3. Add a task"));
}

TEST(StartFlowSteps, TheFirstTaskMovesOnAndASecondKeepsTheFirst) {
    StartRig s;
    s.launch();
    ASSERT_TRUE(s.model().onboarding()->addStartTask(QStringLiteral("Call Dad sunday 6pm")));
    const std::optional<TaskItem> first = s.model().onboarding()->startTask();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->content(), QStringLiteral("Call Dad"));
    EXPECT_TRUE(first->due().has_value());
    EXPECT_EQ(s.flow().step(), Step::doors) << "no connection yet";
    EXPECT_EQ(s.model().onboarding()->startProgress()->task, first->id());

    s.model().onboarding()->addStartTask(QStringLiteral("Buy milk"));
    EXPECT_EQ(s.model().onboarding()->startTask()->id(), first->id()) << "the first is neither completed nor pending";
    s.store().complete(first->id());
    ASSERT_TRUE(s.model().onboarding()->addStartTask(QStringLiteral("Water plants")));
    EXPECT_EQ(s.model().onboarding()->startTask()->content(), QStringLiteral("Water plants"));

    EXPECT_FALSE(s.model().onboarding()->addStartTask(QStringLiteral("tomorrow p1"))) << "only field words: nothing added";
}

TEST(StartFlowSteps, ATaskAddedFromTheCapturePanelOnTheStartPageIsTheStartTask) {
    StartRig s;
    s.launch();
    ASSERT_EQ(s.model().onboarding()->startTask(), std::nullopt);
    CapturePalette& capture = *s.model().capture();
    capture.presentCapturePanel();
    capture.palette()->setText(QStringLiteral("Call Dad"));
    const std::optional<TaskItem> added = capture.addFromPalette(true);
    ASSERT_TRUE(added);
    EXPECT_EQ(s.model().onboarding()->startPickedTask(), added->id());
    EXPECT_EQ(s.model().onboarding()->startProgress()->task, added->id());
    EXPECT_NE(s.flow().step(), Step::task) << "the flow moves past its task step";
}

TEST(StartFlowSteps, ATaskAddedOnAnotherPageChangesNothing) {
    StartRig s;
    s.launch();
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    const TaskItem task = s.rig->task(s.rig->addTask(QStringLiteral("t")));
    s.model().onboarding()->startTaskAdded(task);
    EXPECT_EQ(s.model().onboarding()->startPickedTask(), std::nullopt);
    EXPECT_EQ(s.model().onboarding()->startProgress()->task, std::nullopt);
}

TEST(StartFlowSteps, AHandOffGoesToGiveThenDoneUnlessThePageIsLeft) {
    for (const bool reduced : {false, true}) {
        StartRig s;
        s.launch();
        s.connectLocal();
        s.model().onboarding()->addStartTask(QStringLiteral("Call Dad"));
        EXPECT_EQ(s.flow().step(), Step::give);
        const QUuid id = s.model().onboarding()->startTask()->id();
        s.model().handoffs()->handOffTask(id, reduced, false, nullptr);
        EXPECT_EQ(s.flow().step(), Step::give);
        EXPECT_TRUE(s.model().onboarding()->startProgress()->hasGiven());
        EXPECT_EQ(s.model().onboarding()->startProgress()->task, id);
        s.rig->advance(reduced ? 0.49 : 1.39);
        EXPECT_EQ(s.flow().step(), Step::give);
        s.rig->advance(0.02);
        EXPECT_EQ(s.flow().step(), Step::done) << reduced;
    }
    StartRig s;
    s.launch();
    s.connectLocal();
    s.model().onboarding()->addStartTask(QStringLiteral("Call Dad"));
    s.model().handoffs()->handOffTask(s.model().onboarding()->startTask()->id(), false, false, nullptr);
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    s.rig->advance(2);
    EXPECT_EQ(s.flow().step(), Step::give);
    EXPECT_TRUE(s.model().onboarding()->startProgress()->isFinished()) << "all three stones were solid";
}

TEST(StartFlowSteps, AHoldWithoutAConnectionOpensTheDoors) {
    StartRig s;
    s.launch();
    s.model().onboarding()->addStartTask(QStringLiteral("Call Dad"));
    s.flow().setStep(Step::give);
    s.model().handoffs()->handOffTask(s.model().onboarding()->startTask()->id(), false, false, nullptr);
    EXPECT_EQ(s.flow().step(), Step::doors);
    EXPECT_EQ(s.model().handoffs()->pendingConnectionTask(), s.model().onboarding()->startTask()->id());

    // Choosing a local model hands the waiting task off and moves on.
    s.model().onboarding()->useStartLocalModel(QStringLiteral("llama3.2:latest"));
    EXPECT_EQ(s.model().handoffs()->pendingConnectionTask(), std::nullopt);
    EXPECT_EQ(s.model().preferences()->localModelName(), QStringLiteral("llama3.2:latest"));
    EXPECT_TRUE(s.model().routerConnection()->openRouterConnected());
    EXPECT_TRUE(s.model().handoffs()->handoffDraft(s.model().onboarding()->startTask()->id()).has_value());
    EXPECT_EQ(s.flow().step(), Step::give);
}

TEST(StartFlowSteps, ReselectingTheStartPageStopsJobsClearsTheLineAndResetsTheStep) {
    StartRig s;
    s.launch();
    s.flow().setStep(Step::doors);
    s.model().onboarding()->chooseStartDoor(StartDoor::claude);
    EXPECT_EQ(s.flow().doorLine(), QStringLiteral("Kiv can't use Claude yet."));
    s.model().page()->setDestination(Destination::fixed(Kind::start));
    EXPECT_EQ(s.flow().doorLine(), std::nullopt);
    EXPECT_EQ(s.flow().step(), Step::task);
}

TEST(StartFlowSteps, AFirstProjectIsMadeOnceFromANonBlankName) {
    StartRig s;
    s.launch();
    s.model().onboarding()->nameFirstProject(QStringLiteral("   "));
    EXPECT_TRUE(s.store().userProjects().isEmpty());
    s.model().onboarding()->nameFirstProject(QStringLiteral("  Errands \n"));
    ASSERT_EQ(s.store().userProjects().size(), 1);
    EXPECT_EQ(s.store().userProjects()[0].color, ProjectColor::slate);
    EXPECT_EQ(s.flow().madeProject(), QStringLiteral("Errands"));
}

// MARK: Doors and Escape

TEST(StartDoors, OnlyTwoDoorsConnect) {
    EXPECT_EQ(startdoor::names(startdoor::mainDoors()),
              QStringList({"ChatGPT", "Claude", "Gemini", "Grok", "OpenRouter", "Free Local Model"}));
    EXPECT_EQ(startdoor::names(startdoor::connectionDoors()),
              QStringList({"Gmail", "Google Calendar", "Google Drive", "Slack"}));
    EXPECT_EQ(startdoor::fromName(QStringLiteral("Free Local Model")), StartDoor::local);
    EXPECT_EQ(startdoor::fromName(QStringLiteral("gmail")), std::nullopt);

    StartRig s;
    s.launch();
    s.flow().setStep(Step::doors);
    for (StartDoor door : startdoor::kAll) {
        if (door == StartDoor::openRouter || door == StartDoor::local)
            continue;
        s.model().onboarding()->chooseStartDoor(door);
        EXPECT_EQ(s.flow().doorLine(), QStringLiteral("Kiv can't use %1 yet.").arg(startdoor::name(door)));
        EXPECT_EQ(s.flow().doorChoice(), door);
        EXPECT_EQ(s.flow().step(), Step::doors);
    }
}

struct EscapeCase {
    const char* name;
    Step step;
    bool connected;
    bool hasTask;
    std::optional<Step> stepAfter;  // none: the page goes to Inbox
};

TEST(StartDoors, EscapeByStep) {
    const EscapeCase cases[] = {
        {"key", Step::key, false, true, Step::doors},
        {"local", Step::local, false, true, Step::doors},
        {"task with a connection", Step::task, true, false, std::nullopt},
        {"task without", Step::task, false, false, Step::doors},
        {"doors with a task", Step::doors, false, true, Step::give},
        {"doors without", Step::doors, false, false, std::nullopt},
        {"give", Step::give, true, true, std::nullopt},
        {"done", Step::done, true, true, std::nullopt},
    };
    for (const EscapeCase& c : cases) {
        StartRig s;
        s.launch();
        if (c.hasTask)
            s.model().onboarding()->addStartTask(QStringLiteral("Call Dad"));
        if (c.connected)
            s.connectLocal();
        s.flow().setStep(c.step);
        s.model().onboarding()->escapeStartStep();
        if (c.stepAfter) {
            EXPECT_EQ(s.model().page()->destination().kind(), Kind::start) << c.name;
            EXPECT_EQ(s.flow().step(), *c.stepAfter) << c.name;
        } else {
            EXPECT_EQ(s.model().page()->destination().kind(), Kind::inbox) << c.name;
        }
    }
}

// MARK: Keys

QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers);
}

TEST(StartKeys, ArrowsMoveOverTheDoorsOnScreenWithoutWrapping) {
    StartRig s;
    s.launch();
    s.flow().setStep(Step::doors);
    AppModel& m = s.model();
    const struct {
        bool open;
        StartDoor from;
        int key;
        StartDoor to;
    } moves[] = {
        {true, StartDoor::openRouter, Qt::Key_Right, StartDoor::local},
        {true, StartDoor::openRouter, Qt::Key_Down, StartDoor::gmail},
        {true, StartDoor::claude, Qt::Key_Up, StartDoor::claude},       // off the top
        {true, StartDoor::chatGPT, Qt::Key_Left, StartDoor::chatGPT},   // off the start
        {true, StartDoor::drive, Qt::Key_Down, StartDoor::drive},       // off the bottom
        {false, StartDoor::openRouter, Qt::Key_Down, StartDoor::openRouter},
        {false, StartDoor::gmail, Qt::Key_Right, StartDoor::claude},    // not on screen: from the first
        {true, StartDoor::local, Qt::Key_Up, StartDoor::grok},
    };
    for (const auto& move : moves) {
        s.flow().setConnectionsOpen(move.open);
        s.flow().setDoorChoice(move.from);
        QKeyEvent key = press(move.key);
        EXPECT_TRUE(m.onboarding()->handleStartKey(nullptr, key));
        EXPECT_EQ(s.flow().doorChoice(), move.to) << startdoor::name(move.from).toStdString() << " " << move.key;
    }
}

TEST(StartKeys, ReturnChoosesTheDoorOrTheKeyFallbackButNotWithAModifier) {
    StartRig s;
    s.launch();
    s.flow().setStep(Step::doors);
    s.flow().setDoorChoice(StartDoor::grok);
    QKeyEvent shifted = press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(s.model().onboarding()->handleStartKey(nullptr, shifted));
    EXPECT_EQ(s.flow().doorLine(), std::nullopt);
    QKeyEvent enter = press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(s.model().onboarding()->handleStartKey(nullptr, enter));
    EXPECT_EQ(s.flow().doorLine(), QStringLiteral("Kiv can't use Grok yet."));

    s.flow().setDoorChoice(StartDoor::openRouter);
    s.flow().setSignIn(StartFlow::SignIn::ended);
    QKeyEvent ret = press(Qt::Key_Return);
    EXPECT_TRUE(s.model().onboarding()->handleStartKey(nullptr, ret));
    EXPECT_EQ(s.flow().step(), Step::key) << "Use a key instead";
}

TEST(StartKeys, LocalListWrapsAndReturnUsesTheChoice) {
    StartRig s;
    s.launch();
    s.flow().setStep(Step::local);
    QKeyEvent down = press(Qt::Key_Down), up = press(Qt::Key_Up), ret = press(Qt::Key_Return);
    EXPECT_FALSE(s.model().onboarding()->handleStartKey(nullptr, down)) << "no models";
    s.flow().setLocal(LocalState::ready({{QStringLiteral("a:1"), 1}, {QStringLiteral("b:2"), 2}}));
    EXPECT_TRUE(s.model().onboarding()->handleStartKey(nullptr, up));
    EXPECT_EQ(s.flow().localChoice(), 1);
    EXPECT_TRUE(s.model().onboarding()->handleStartKey(nullptr, down));
    EXPECT_EQ(s.flow().localChoice(), 0);
    EXPECT_TRUE(s.model().onboarding()->handleStartKey(nullptr, ret));
    EXPECT_EQ(s.model().preferences()->localModelName(), QStringLiteral("a:1"));
}

TEST(StartKeys, TheGatesLeaveKeysToTheWindow) {
    const struct {
        const char* name;
        std::function<void(StartRig&)> close;
    } gates[] = {
        {"another page", [](StartRig& s) { s.model().page()->setDestination(Destination::fixed(Kind::inbox)); }},
        {"open task", [](StartRig& s) { s.model().sidePane()->setOpenTask(s.rig->addTask(QStringLiteral("t"))); }},
        {"filters", [](StartRig& s) { s.model().page()->setFiltersPresented(true); }},
        {"pressed box", [](StartRig& s) { s.model().completion()->beginPress(s.rig->addTask(QStringLiteral("t"))); }},
        {"account menu", [](StartRig& s) { s.model().accountMenu()->setAccountMenuPresented(true); }},
    };
    for (const auto& gate : gates) {
        StartRig s;
        s.launch();
        s.flow().setStep(Step::key);
        gate.close(s);
        QKeyEvent escape = press(Qt::Key_Escape);
        EXPECT_FALSE(s.model().onboarding()->handleStartKey(nullptr, escape)) << gate.name;
        EXPECT_EQ(s.flow().step(), Step::key) << gate.name;
    }
    StartRig s;
    s.launch();
    for (Step step : {Step::task, Step::key, Step::give}) {
        s.flow().setStep(step);
        QKeyEvent ret = press(Qt::Key_Return), left = press(Qt::Key_Left);
        EXPECT_FALSE(s.model().onboarding()->handleStartKey(nullptr, ret));
        EXPECT_FALSE(s.model().onboarding()->handleStartKey(nullptr, left));
    }
}

TEST(StartKeys, TheFilterIsInstalledOnceAndRemoved) {
    StartRig s;
    s.launch();
    s.flow().setStep(Step::key);
    QWindow window;
    s.model().windowState()->setMainWindow(&window);
    s.model().onboarding()->installStartKeyMonitor();
    s.model().onboarding()->installStartKeyMonitor();
    QKeyEvent escape = press(Qt::Key_Escape);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_EQ(s.flow().step(), Step::doors);
    s.model().onboarding()->removeStartKeyMonitor();
    EXPECT_FALSE(s.model().onboarding()->startKeyMonitorInstalled());
    s.flow().setStep(Step::key);
    QKeyEvent again = press(Qt::Key_Escape);
    QCoreApplication::sendEvent(&window, &again);
    EXPECT_EQ(s.flow().step(), Step::key);
    s.model().windowState()->setMainWindow(nullptr);
}

}  // namespace
}  // namespace qiro::test
