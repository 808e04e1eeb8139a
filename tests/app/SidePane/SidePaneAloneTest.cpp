// The side pane on its own: a store in memory, a manual scheduler, the real
// selection, briefs, requests, window, conversation state and capture
// palette, and the page stood in for by a navigator and a page list over the
// test's fields, without the application model.

#include "app/support/FieldsNavigator.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Roles/CapturePage.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qiro {
namespace {

// The page's list: which tasks lost their unread mark on it.
class MarkedPage final : public CurrentPageTasks {
public:
    void updatePageMark(const QUuid& taskID) override { marked << taskID; }
    QList<QUuid> marked;
};

class SidePaneAlone : public test::StoreAlone, public ::testing::Test {
public:
    SidePaneAlone() : StoreAlone(QStringLiteral("/sidepane/store.json")) {
        first = addTask(QStringLiteral("First"));
        second = addTask(QStringLiteral("Second"));
        third = addTask(QStringLiteral("Third"));
        project = store->addProject(QStringLiteral("Garden"), ProjectColor::sage, std::nullopt).id;
        order = {first, second, third};
        // The capture opens its panes in the pane, which is handed the capture once it exists.
        pane->setCapture(*capture);
    }
    ~SidePaneAlone() {
        capture.reset();
        pane.reset();
        undo.reset();
        saving.reset();
        window.reset();
        taskChat.reset();
        talk.reset();
        requests.reset();
        briefs.reset();
        selection.reset();
    }

    // The window is held still now, for `seconds` and no longer.
    bool heldFor(double seconds) {
        if (!window->windowHeldStill())
            return false;
        scheduler.advance(seconds - 0.01);
        const bool stillHeld = window->windowHeldStill();
        scheduler.advance(0.02);
        return stillHeld && !window->windowHeldStill();
    }

    // What the page stands for.
    QList<QUuid> order;
    Destination page = Destination::fixed(Destination::Kind::inbox);
    test::FieldsNavigator navigator{page, order};
    MarkedPage pageList;
    // Off: a brief opens beside the open task, as no setter of the pane allows.
    bool briefsTellThePane = true;

    std::unique_ptr<Selection> selection =
        std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<Briefs> briefs =
        std::make_unique<Briefs>(*store, scheduler, Briefs::Routes{}, nullptr);
    std::unique_ptr<ViewRequests> requests = std::make_unique<ViewRequests>(scheduler, nullptr);
    std::unique_ptr<TalkState> talk = std::make_unique<TalkState>(store->now(), nullptr);
    std::unique_ptr<TaskChatSession> taskChat = std::make_unique<TaskChatSession>(nullptr);
    std::unique_ptr<WindowState> window = std::make_unique<WindowState>(scheduler, nullptr);
    std::unique_ptr<SidePane> pane =
        std::make_unique<SidePane>(*store, scheduler, *selection, *briefs, *requests, *talk, *taskChat, navigator,
                                   pageList, *window, nullptr);
    // The recent tasks follow each task the pane opens, as the model connects them.
    QList<QUuid> recent;
    QMetaObject::Connection noting =
        QObject::connect(pane.get(), &SidePane::taskOpened, [this](const QUuid& taskID) { recent << taskID; });
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<UndoToasts> undo =
        std::make_unique<UndoToasts>(*store, scheduler, *saving, nullptr);
    CapturePage noPage;
    std::unique_ptr<CapturePalette> capture = std::make_unique<CapturePalette>(
        *store, *talk, navigator, *pane, *requests, *window, *undo, noPage, nullptr);
    // The model's tie from the briefs to the pane, silent while `briefsTellThePane` is off.
    QMetaObject::Connection followsBriefs =
        QObject::connect(briefs.get(), &Briefs::briefOpenSettled, pane.get(), [this] {
            if (briefsTellThePane)
                pane->followBriefOpen();
        });

    QUuid first, second, third, project;
};

// MARK: Pane content

struct ContentCase {
    const char* name;
    bool slash;
    bool brief;
    bool task;
    const char* kind;
    // "slash": the slash pane's name; "brief": the project; "task": the task; "": none.
    const char* id;
};

class PaneContent : public SidePaneAlone, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(PaneContent, TheSlashPaneGoesOverTheBriefOverTheTask) {
    const ContentCase& c = GetParam();
    // A brief and a task close each other: beside a task the brief opens unheard.
    briefsTellThePane = !c.task;
    if (c.task)
        pane->setOpenTask(first);
    if (c.brief)
        briefs->setBriefOpen(project);
    if (c.slash)
        pane->setSlashPane(SlashPane::settings);

    EXPECT_EQ(pane->paneContentKind(), QLatin1String(c.kind));
    const QString id = QLatin1String(c.id);
    const QString expected = id == QLatin1String("slash")   ? QStringLiteral("settings")
                             : id == QLatin1String("brief") ? idText(project)
                             : id == QLatin1String("task")  ? idText(first)
                                                            : QString();
    EXPECT_EQ(pane->paneContentID(), expected);
    EXPECT_EQ(pane->paneShown(), c.slash || c.brief || c.task);
}

INSTANTIATE_TEST_SUITE_P(Table, PaneContent,
                         ::testing::Values(ContentCase{"nothing", false, false, false, "", ""},
                                           ContentCase{"task", false, false, true, "task", "task"},
                                           ContentCase{"brief", false, true, false, "brief", "brief"},
                                           ContentCase{"slash", true, false, false, "slash", "slash"},
                                           ContentCase{"briefOverTask", false, true, true, "brief", "brief"},
                                           ContentCase{"slashOverBrief", true, true, false, "slash", "slash"},
                                           ContentCase{"slashOverTask", true, false, true, "slash", "slash"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SidePaneAlone, EachChangeOfContentIsAnnounced) {
    QSignalSpy spy(pane.get(), &SidePane::paneContentChanged);
    pane->setOpenTask(first);
    EXPECT_EQ(spy.count(), 1);
    pane->setOpenTask(first);
    EXPECT_EQ(spy.count(), 1) << "the same task again";
    pane->setSlashPane(SlashPane::commands);
    EXPECT_EQ(spy.count(), 2);
    pane->setSlashPane(std::nullopt);
    briefs->setBriefOpen(project);
    EXPECT_EQ(spy.count(), 5) << "the slash pane going, the brief opening and the task closing";
}

// MARK: Opening and closing

TEST_F(SidePaneAlone, OpeningATaskInThePaneRecordsItAndMakesItTheChatsTask) {
    pane->setCheckTask(second);
    pane->openTaskInPane(idText(first));
    EXPECT_EQ(pane->openTask(), first);
    EXPECT_EQ(recent, QList<QUuid>{first});
    EXPECT_EQ(taskChat->conversationTask(), first);
    EXPECT_EQ(selection->selectedTask(), first);
    EXPECT_FALSE(pane->checkTask()) << "opening a task ends the check";
    EXPECT_TRUE(pane->paneShown());
    EXPECT_TRUE(heldFor(0.3)) << "showing the pane holds the window";

    pane->openTaskInPane(QUuid::createUuid());
    pane->openTaskInPane(QStringLiteral("not an id"));
    EXPECT_EQ(pane->openTask(), first) << "an unknown task or text changes nothing";
    EXPECT_EQ(recent, QList<QUuid>{first});
}

TEST_F(SidePaneAlone, OpeningAnUnreadTaskClearsItsMarkHereAndOnThePage) {
    store->update(second, [](TaskItem& t) { t.setUnread(true); });
    pane->openTaskInPane(first);
    EXPECT_TRUE(pageList.marked.isEmpty()) << "a read task leaves the page's marks alone";
    pane->openTaskInPane(second);
    EXPECT_EQ(pageList.marked, QList<QUuid>{second});
    EXPECT_FALSE(store->task(second)->unread().value_or(false));
}

TEST_F(SidePaneAlone, ATaskOpenedBesideTheAssistantsSheetIsShownOnThePageFirst) {
    QList<QUuid> revealed;
    std::optional<QUuid> openWhenRevealed = first;
    QObject::connect(pane.get(), &SidePane::revealRequested, [&](const TaskItem& task) {
        revealed << task.id();
        openWhenRevealed = pane->openTask();
    });
    talk->setExpanded(true);
    pane->openTaskInPane(first);
    EXPECT_TRUE(revealed.isEmpty()) << "the sheet is down while the bar is closed";

    pane->closePane();
    capture->openPalette();
    ASSERT_TRUE(talk->expanded()) << "the bar raises the sheet";
    pane->openTaskInPane(second);
    EXPECT_EQ(revealed, QList<QUuid>{second});
    EXPECT_EQ(openWhenRevealed, std::nullopt) << "shown on the page before the pane opens it";
    EXPECT_EQ(pane->openTask(), second);
}

TEST_F(SidePaneAlone, ClosingThePaneEndsTaskAndBriefAndGivesTheRowsFocus) {
    pane->openTaskInPane(first);
    scheduler.advance(1);
    const qint64 focus = requests->rowFocusToken();
    pane->closePane();
    EXPECT_FALSE(pane->openTask());
    EXPECT_FALSE(pane->paneShown());
    EXPECT_EQ(requests->rowFocusToken(), focus + 1);
    EXPECT_TRUE(heldFor(0.3)) << "hiding the pane holds the window too";

    pane->openBrief(idText(project), QStringLiteral("Weekly"));
    EXPECT_EQ(page, Destination::project(project));
    EXPECT_EQ(briefs->briefTemplate(), QStringLiteral("Weekly"));
    pane->closePane();
    EXPECT_FALSE(briefs->briefOpen());
    EXPECT_FALSE(pane->paneShown());

    QSignalSpy shown(pane.get(), &SidePane::paneShownChanged);
    pane->closePane();
    EXPECT_EQ(shown.count(), 0) << "closing a closed pane announces nothing";
}

TEST_F(SidePaneAlone, BriefsOpensTheProjectPagesBriefElseTheInboxs) {
    page = Destination::project(project);
    pane->openBriefs();
    EXPECT_EQ(briefs->briefOpen(), project);
    pane->closePane();
    page = Destination::fixed(Destination::Kind::today);
    pane->openBriefs();
    EXPECT_EQ(page, Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(briefs->briefOpen(), Project::inboxID());
}

// MARK: Moving the selection

struct MoveCase {
    const char* name;
    int step;
    // Where it starts: the index in the page order of the selected and of the open task (-1: none).
    int selected;
    int open;
    bool emptyPage;
    int expected;  // index in the page order; -1: none
    bool paneFollows;
};

class MoveSelection : public SidePaneAlone, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSelection, StepsThroughThePageOrder) {
    const MoveCase& c = GetParam();
    if (c.open >= 0)
        pane->setOpenTask(order.at(c.open));
    selection->setSelectedTask(c.selected >= 0 ? std::optional(order.at(c.selected)) : std::nullopt);
    selection->setSelectedTasks({third});
    const std::optional<QUuid> openBefore = pane->openTask();
    if (c.emptyPage)
        order.clear();

    const std::optional<QUuid> moved = pane->moveSelection(c.step);

    if (c.expected < 0) {
        EXPECT_FALSE(moved);
        EXPECT_EQ(selection->selectedTasks(), QSet<QUuid>{third}) << "an empty page changes nothing";
        return;
    }
    const QUuid target = order.at(c.expected);
    EXPECT_EQ(moved, target);
    EXPECT_EQ(selection->selectedTask(), target);
    EXPECT_TRUE(selection->selectedTasks().isEmpty()) << "the multi-selection ends";
    EXPECT_EQ(pane->openTask(), c.paneFollows ? std::optional(target) : openBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, MoveSelection,
                         ::testing::Values(MoveCase{"downFromSelected", 1, 0, -1, false, 1, false},
                                           MoveCase{"upFromSelected", -1, 2, -1, false, 1, false},
                                           MoveCase{"clampedAtTheEnd", 1, 2, -1, false, 2, false},
                                           MoveCase{"clampedAtTheStart", -1, 0, -1, false, 0, false},
                                           MoveCase{"downFromNoneTakesTheFirst", 1, -1, -1, false, 0, false},
                                           MoveCase{"upFromNoneTakesTheLast", -1, -1, -1, false, 2, false},
                                           MoveCase{"fromTheOpenTaskThePaneFollows", 1, -1, 0, false, 1, true},
                                           MoveCase{"theSelectedGoesBeforeTheOpen", 1, 1, 0, false, 2, true},
                                           MoveCase{"emptyPage", 1, 0, -1, true, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// MARK: Sheet clearance

struct SheetCase {
    const char* name;
    double height;
    double waited;
    double expected;
};

class SheetClearance : public SidePaneAlone, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetClearance, FollowsTheSheetOnceItHasBeenStill) {
    const SheetCase& c = GetParam();
    pane->setSheetHeight(200);
    scheduler.advance(0.28);
    ASSERT_EQ(pane->sheetClearance(), 200);

    pane->setSheetHeight(c.height);
    scheduler.advance(c.waited);
    EXPECT_EQ(pane->sheetClearance(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SheetClearance,
                         ::testing::Values(SheetCase{"aPointMoreIsIgnored", 201, 1, 200},
                                           SheetCase{"aPointLessIsIgnored", 199, 1, 200},
                                           SheetCase{"moreThanAPointCounts", 201.5, 0.28, 201.5},
                                           SheetCase{"notYetStill", 300, 0.27, 200},
                                           SheetCase{"stillFor028Seconds", 300, 0.28, 300},
                                           SheetCase{"belowZeroKeepsNoRoom", -40, 0.28, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SidePaneAlone, ALaterHeightRestartsTheWait) {
    QSignalSpy spy(pane.get(), &SidePane::sheetClearanceChanged);
    pane->setSheetHeight(300);
    scheduler.advance(0.2);
    pane->setSheetHeight(320);
    scheduler.advance(0.2);
    EXPECT_EQ(spy.count(), 0);
    scheduler.advance(0.1);
    EXPECT_EQ(pane->sheetClearance(), 320);
    EXPECT_EQ(spy.count(), 1) << "the first height never showed";
}

// MARK: The command bar's panes

TEST_F(SidePaneAlone, TheCommandBarOpensItsPanesHereAndLowersTheSheetOnClosing) {
    capture->openPalette();
    CommandPaletteModel& palette = *capture->palette();
    palette.setText(QStringLiteral("/commands"));
    EXPECT_EQ(pane->slashPane(), SlashPane::commands);
    palette.setText(QStringLiteral("/settings"));
    EXPECT_EQ(pane->slashPane(), SlashPane::settings);
    palette.setText(QStringLiteral("words"));
    EXPECT_EQ(pane->slashPane(), std::nullopt);

    pane->setSheetHeight(240);
    capture->closePalette();
    EXPECT_FALSE(capture->palettePresented());
    EXPECT_EQ(pane->sheetHeight(), 0) << "closing the bar lowers the sheet";
}

// MARK: Slash pane names

struct NameCase {
    const char* name;
    const char* written;
    std::optional<SlashPane> expected;
};

class SlashPaneName : public SidePaneAlone, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SlashPaneName, KnownNamesOpenTheirPaneAndOthersChangeNothing) {
    const NameCase& c = GetParam();
    pane->setSlashPane(SlashPane::commands);
    pane->setProperty("slashPane", QString::fromLatin1(c.written));
    EXPECT_EQ(pane->slashPane(), c.expected);
    const QString read = pane->property("slashPane").toString();
    EXPECT_EQ(read, !c.expected                            ? QString()
                    : *c.expected == SlashPane::settings ? QStringLiteral("settings")
                                                         : QStringLiteral("commands"));
}

INSTANTIATE_TEST_SUITE_P(Table, SlashPaneName,
                         ::testing::Values(NameCase{"settings", "settings", SlashPane::settings},
                                           NameCase{"commands", "commands", SlashPane::commands},
                                           NameCase{"emptyCloses", "", std::nullopt},
                                           NameCase{"unknownKeeps", "agents", SlashPane::commands},
                                           NameCase{"caseMatters", "Settings", SlashPane::commands}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
