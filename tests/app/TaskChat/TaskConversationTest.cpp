// The task conversation's operations over a real store and model: opening and
// closing the pane, moving the selection, the face and hand-off state a task
// shows, whether it is plainly the owner's, and the run's status and spend lines.

#include "app/support/ModelRig.h"

#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskChat/TaskConversation.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Foundation/Instant.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <QUrl>

namespace qiro {
namespace {

using test::ModelRig;

HandoffDraft draftWith(AgentHandoff flow, bool paused = false) {
    HandoffDraft draft(QString(), QString(), 0);
    draft.flow = std::move(flow);
    draft.isPaused = paused;
    return draft;
}

AgentHandoff finished(AgentHandoff::Outcome outcome) {
    return AgentHandoff(AgentHandoff::Finished{std::move(outcome)});
}

DirectRun run(DirectRun::Mode mode, DirectRun::State state) {
    DirectRun r(QUuid::createUuid(), QUuid(), mode, std::nullopt);
    r.state = state;
    return r;
}

TaskResult resultWith(QString body, std::optional<AgentHandoff::Outcome> outcome = std::nullopt) {
    return TaskResult(TaskResult::Kind::summary, QString(), std::move(body), std::nullopt, std::nullopt,
                      Instant{800'000'000}, std::move(outcome), std::nullopt);
}

class TaskConversationTest : public ::testing::Test {
protected:
    ModelRig rig{test::ownHandoffStateOptions(test::listPageOptions())};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    HandoffState& handoffs = model.rows()->handoffState();
    QList<QUuid> ids;

    void SetUp() override {
        for (const char* title : {"One", "Two", "Three", "Four"})
            ids << rig.addTask(QString::fromLatin1(title));
        model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        ASSERT_EQ(model.pageTaskOrder(), ids);
    }
};

// MARK: Pane and selection

TEST_F(TaskConversationTest, OpeningFollowsTheSheetAndClosingTouchesOnlyWhatIsOpen) {
    model.capture()->makeCapturePalette();
    CommandPaletteModel* palette = model.capture()->palette();
    ASSERT_NE(palette, nullptr);
    // The bar shown with its sheet collapsed: opened, not revealed, no focus request.
    model.capture()->openPalette();
    model.talk()->setExpanded(false);
    qint64 before = palette->focusRequest();
    model.sidePane()->openTaskInPane(ids.at(2));
    EXPECT_EQ(model.sidePane()->openTask(), ids.at(2));
    EXPECT_EQ(model.taskChatSession().conversationTask(), ids.at(2));
    EXPECT_EQ(palette->focusRequest(), before);

    // Sheet expanded over the page: revealed (selected) and the bar's focus asked back once.
    model.talk()->setExpanded(true);
    before = palette->focusRequest();
    model.sidePane()->openTaskInPane(ids.at(1));
    EXPECT_EQ(model.sidePane()->openTask(), ids.at(1));
    EXPECT_EQ(model.selection()->selectedTask(), ids.at(1)) << "revealed on the page";
    EXPECT_EQ(palette->focusRequest(), before + 1) << "exactly one request";
    before = palette->focusRequest();

    // A task the store does not hold changes nothing.
    model.sidePane()->openTaskInPane(QUuid::createUuid());
    EXPECT_EQ(model.sidePane()->openTask(), ids.at(1));
    EXPECT_EQ(palette->focusRequest(), before);

    model.sidePane()->closePane();
    EXPECT_FALSE(model.sidePane()->openTask());
    QSignalSpy openSpy(model.sidePane(), &SidePane::openTaskChanged);
    QSignalSpy briefSpy(model.briefs(), &Briefs::briefOpenChanged);
    model.sidePane()->closePane();
    EXPECT_EQ(openSpy.count(), 0);
    EXPECT_EQ(briefSpy.count(), 0);
}

TEST_F(TaskConversationTest, MovingTheSelectionKeepsAClosedPaneClosedAndAnOpenOneFollowing) {
    model.selection()->setSelectedTasks({ids.at(0), ids.at(2)});
    EXPECT_EQ(model.sidePane()->moveSelection(-1), ids.at(3)) << "nothing selected: up takes the last";
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty());
    EXPECT_FALSE(model.sidePane()->openTask()) << "a closed pane stays closed";
    EXPECT_EQ(model.sidePane()->moveSelection(5), ids.at(3)) << "past the end stays";

    model.sidePane()->openTaskInPane(ids.at(3));
    EXPECT_EQ(model.sidePane()->moveSelection(-2), ids.at(1));
    EXPECT_EQ(model.sidePane()->openTask(), ids.at(1));
    EXPECT_EQ(model.taskChatSession().conversationTask(), ids.at(1));
}

TEST(TaskConversationPage, ATargetTheStoreNoLongerHoldsIsSelectedButNotOpened) {
    ModelRig rig;  // its page lists exactly `order`
    const QUuid a = rig.addTask(QStringLiteral("A"));
    const QUuid b = rig.addTask(QStringLiteral("B"));
    rig.page->order = {a, b};
    rig.model->sidePane()->openTaskInPane(b);
    rig.model->selection()->setSelectedTask(b);
    rig.store->deleteTasks(a);
    EXPECT_EQ(rig.model->sidePane()->moveSelection(-1), a);
    EXPECT_EQ(rig.model->selection()->selectedTask(), a);
    EXPECT_EQ(rig.model->sidePane()->openTask(), b) << "the pane stays on what it shows";
}

// MARK: Faces

TEST_F(TaskConversationTest, RowStateTable) {
    using F = RobotFace;
    using Face = std::optional<RobotFace>;
    const auto openRouter = [](DirectRun::State s) { return run(DirectRun::Mode::openRouter, s); };
    struct Case {
        const char* name;
        std::function<void(TaskItem&)> edit;
        std::optional<HandoffDraft> draft;
        bool asleep;
        std::optional<SampleRowState::Kind> sample;
        Face expected;
    };
    const auto none = [](TaskItem&) {};
    const QList<Case> cases{
        {"nothing", none, {}, false, {}, std::nullopt},
        {"draft ready", none, draftWith(finished(AgentHandoff::Outcome::ready("Send", "x"))), false, {}, F::look},
        {"draft question", none, draftWith(finished(AgentHandoff::Outcome::question({"Which?", {"a"}, 0}))), false, {}, F::look},
        {"draft yours", none, draftWith(finished(AgentHandoff::Outcome::yours("why"))), false, {}, std::nullopt},
        {"draft done, task open", none, draftWith(finished(AgentHandoff::Outcome::done())), false, {}, F::done},
        {"draft taken back", none, draftWith(AgentHandoff(AgentHandoff::TakenBack{})), false, {}, std::nullopt},
        {"working paused", none, draftWith(AgentHandoff(), true), false, {}, F::waiting},
        {"working asleep beats a working run", [&](TaskItem& t) { t.setDirectRun(openRouter(DirectRun::State::working)); },
         draftWith(AgentHandoff()), true, {}, F::waiting},
        {"working without a run", none, draftWith(AgentHandoff()), false, {}, F::working},
        {"working on the local model", [](TaskItem& t) { t.setDirectRun(run(DirectRun::Mode::localModel, DirectRun::State::working)); },
         draftWith(AgentHandoff()), false, {}, F::working},
        {"working, own key looking", [&](TaskItem& t) { t.setDirectRun(openRouter(DirectRun::State::working)); },
         draftWith(AgentHandoff()), false, {}, F::look},
        {"working, own key paused run", [&](TaskItem& t) { t.setDirectRun(openRouter(DirectRun::State::paused)); },
         draftWith(AgentHandoff()), false, {}, F::working},
        {"stopped hand-off before status working", [](TaskItem& t) {
             TaskResult r = resultWith("x", AgentHandoff::Outcome::done());
             r.handoffStopped = true;
             t.setResult(r);
             t.setStatus(TaskStatus::working);
         }, {}, false, {}, std::nullopt},
        {"unread before a result", [](TaskItem& t) { t.setUnread(true); t.setResult(resultWith("x")); }, {}, false, {}, std::nullopt},
        {"result with a hand-off outcome", [](TaskItem& t) { t.setResult(resultWith("x", AgentHandoff::Outcome::done())); }, {}, false, {}, std::nullopt},
        {"plain result", [](TaskItem& t) { t.setResult(resultWith("x")); }, {}, false, {}, F::look},
        {"status working", [](TaskItem& t) { t.setStatus(TaskStatus::working); }, {}, false, {}, F::working},
        {"sample queued", none, {}, false, SampleRowState::Kind::queued, F::working},
        {"sample stuck", none, {}, false, SampleRowState::Kind::stuck, F::look},
        {"sample done", none, {}, false, SampleRowState::Kind::done, F::done},
        {"sample waiting", none, {}, false, SampleRowState::Kind::waiting, F::waiting},
    };
    for (const Case& c : cases) {
        const QUuid id = rig.addTask(QString::fromUtf8(c.name), c.edit);
        if (c.draft)
            handoffs.setDraft(id, *c.draft);
        if (c.asleep)
            handoffs.setAsleep(id, true);
        if (c.sample) {
            SampleRowState row;
            row.kind = *c.sample;
            handoffs.setSampleRow(id, row);
        }
        const TaskItem task = rig.task(id);
        EXPECT_EQ(model.rows()->rowState(task), c.expected) << c.name;
        // A row shows a hand-off that finished "done" only while the task is done.
        const bool finishedDone = c.draft && c.draft->flow.outcome() &&
                                  c.draft->flow.outcome()->as<AgentHandoff::Outcome::Done>() && !task.isCompleted();
        EXPECT_EQ(model.rows()->rowInput(task, {}, false, {}, false, false, false).face,
                  finishedDone ? std::nullopt : c.expected)
            << c.name << " (row)";
        // A face, a sample row or a working status means the task is not plainly the owner's.
        const bool yours = !c.expected && !c.sample && task.status() != TaskStatus::working &&
                           !(c.draft && c.draft->isOpen());
        EXPECT_EQ(model.taskDetail()->isYours(task), yours) << c.name;
    }
}

TEST_F(TaskConversationTest, ShownResultAndNeverHandedOff) {
    EXPECT_TRUE(model.taskDetail()->hasNeverHandedOff());
    EXPECT_FALSE(model.handoffs()->shownResult(ids.at(0)));

    const QUuid stopped = rig.addTask(QStringLiteral("Stopped"), [](TaskItem& t) {
        TaskResult r = resultWith("x", AgentHandoff::Outcome::done());
        r.handoffStopped = true;
        t.setResult(r);
    });
    EXPECT_EQ(model.handoffs()->shownResult(stopped), AgentHandoff(AgentHandoff::TakenBack{}));
    EXPECT_FALSE(model.taskDetail()->hasNeverHandedOff()) << "a result with a hand-off outcome";
    store.deleteTasks(stopped);
    EXPECT_TRUE(model.taskDetail()->hasNeverHandedOff());

    handoffs.setDraft(ids.at(1), draftWith(AgentHandoff()));
    EXPECT_EQ(model.handoffs()->shownResult(ids.at(1)), AgentHandoff());
    EXPECT_FALSE(model.taskDetail()->hasNeverHandedOff());
    handoffs.setDraft(ids.at(1), std::nullopt);

    StartProgress progress;
    progress.gave = true;
    model.onboarding()->setStartProgress(progress);
    EXPECT_FALSE(model.taskDetail()->hasNeverHandedOff()) << "a task given at the start";
}

// MARK: Lines

TEST_F(TaskConversationTest, SpendLines) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> spent, held, limit, searches;
        DirectRun::Mode mode;
        DirectRun::State state;
        const char* limitLine;
        const char* handBack;
        const char* detail;  // nullptr: no line
    };
    using M = DirectRun::Mode;
    using S = DirectRun::State;
    const QList<Case> cases{
        {"at the limit", 500'000, 0, std::nullopt, std::nullopt, M::openRouter, S::stopped,
         "I've used this task's $0.50 limit.", "Back with you · Used this task's $0.50 limit", "$0.50 of this task's $0.50"},
        {"past it", 510'000, {}, 500'000, 3, M::openRouter, S::finished,
         "I've used this task's $0.50 limit.", "Back with you · Used this task's $0.50 limit", "3 searches · $0.51 of this task's $0.50"},
        {"close", 120'000, {}, 2'000'000, 1, M::openRouter, S::waiting,
         "Close to this task's $2.00 limit: $0.12 spent.", "Back with you · Close to this task's $2.00 limit: $0.12 spent",
         "1 search · $0.12 of this task's $2.00"},
        {"held 1", 120'000, 1, {}, 0, M::openRouter, S::stopped,
         "Close to this task's $0.50 limit: $0.12 spent, under $0.01 set aside in case earlier tries are billed.",
         "Back with you · Close to this task's $0.50 limit: $0.12 spent, under $0.01 set aside in case earlier tries are billed",
         "0 searches · $0.12 spent · under $0.01 set aside in case the last try is billed"},
        {"hardly spent, much held", 3'000, 490'000, {}, {}, M::openRouter, S::finished,
         "Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in case earlier tries are billed.",
         "Back with you · Close to this task's $0.50 limit: under $0.01 spent, $0.49 set aside in case earlier tries are billed",
         "under $0.01 spent · $0.49 set aside in case the last try is billed"},
        {"working has no detail", 120'000, {}, {}, {}, M::openRouter, S::working,
         "Close to this task's $0.50 limit: $0.12 spent.", "Back with you · Close to this task's $0.50 limit: $0.12 spent",
         nullptr},
        {"paused has no detail", 120'000, {}, {}, {}, M::openRouter, S::paused,
         "Close to this task's $0.50 limit: $0.12 spent.", "Back with you · Close to this task's $0.50 limit: $0.12 spent",
         nullptr},
        {"local model has no detail", 120'000, {}, {}, {}, M::localModel, S::finished,
         "Close to this task's $0.50 limit: $0.12 spent.", "Back with you · Close to this task's $0.50 limit: $0.12 spent",
         nullptr},
        {"nothing spent yet", {}, {}, {}, {}, M::openRouter, S::finished, "Close to this task's $0.50 limit: $0.00 spent.",
         "Back with you · Close to this task's $0.50 limit: $0.00 spent", nullptr},
    };
    for (const Case& c : cases) {
        const QUuid id = rig.addTask(QString::fromUtf8(c.name), [&](TaskItem& t) {
            DirectRun r = run(c.mode, c.state);
            r.spentMicros = c.spent;
            r.heldMicros = c.held;
            r.limitMicros = c.limit;
            r.searches = c.searches;
            t.setDirectRun(r);
        });
        const TaskItem task = rig.task(id);
        EXPECT_EQ(spendLimitLine(task), QString::fromUtf8(c.limitLine)) << c.name;
        EXPECT_EQ(handBackSpendLine(task), QString::fromUtf8(c.handBack)) << c.name;
        EXPECT_EQ(spendDetailLine(model.rows()->handoffState(), task), c.detail ? std::optional(QString::fromUtf8(c.detail)) : std::nullopt) << c.name;
    }
    EXPECT_EQ(spendLimitLine(rig.task(ids.at(0))), QStringLiteral("Close to this task's $0.50 limit: $0.00 spent."))
        << "no run";
    // A working hand-off hides the detail line.
    const QUuid working = rig.addTask(QStringLiteral("w"), [](TaskItem& t) {
        DirectRun r = run(M::openRouter, S::finished);
        r.spentMicros = 10'000;
        t.setDirectRun(r);
    });
    EXPECT_TRUE(spendDetailLine(model.rows()->handoffState(), rig.task(working)));
    handoffs.setDraft(working, draftWith(AgentHandoff()));
    EXPECT_FALSE(spendDetailLine(model.rows()->handoffState(), rig.task(working)));
    // The decimal point is not the locale's.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(dollarText(1'234'567), QStringLiteral("$1.23"));
    QLocale::setDefault(QLocale(QLocale::English));
}

TEST_F(TaskConversationTest, WorkingStatusLines) {
    const Instant now = store.now();
    struct Case {
        const char* name;
        std::optional<DirectRun::Mode> mode;
        DirectRun::State state;
        std::optional<std::int64_t> searches;
        double startedAgo;  // < -1e9: no start
        const char* expected;
    };
    using M = DirectRun::Mode;
    using S = DirectRun::State;
    const QList<Case> cases{
        {"looking, no searches", M::openRouter, S::working, std::nullopt, 65, "Looking it up · 1:05"},
        {"looking, zero searches", M::openRouter, S::working, 0, 65.9, "Looking it up · 1:05"},
        {"looking, one search", M::openRouter, S::working, 1, 65, "Looking it up · 1 search · 1:05"},
        {"looking, three", M::openRouter, S::working, 3, 7, "Looking it up · 3 searches · 0:07"},
        {"local model", M::localModel, S::working, 2, 65, "Working · 1:05"},
        {"paused run keeps its time", M::openRouter, S::paused, 2, 760, "Working · 12:40"},
        {"no hour carry", M::openRouter, S::stopped, {}, 4500, "Working · 75:00"},
        {"start in the future", M::openRouter, S::stopped, {}, -30, "Working · 0:00"},
        {"no start", M::openRouter, S::working, {}, -2e9, "Looking it up"},
        {"no run", std::nullopt, S::working, {}, 0, "Working"},
    };
    for (const Case& c : cases) {
        const QUuid id = rig.addTask(QString::fromUtf8(c.name), [&](TaskItem& t) {
            if (!c.mode)
                return;
            DirectRun r = run(*c.mode, c.state);
            r.searches = c.searches;
            if (c.startedAgo > -1e9)
                r.startedAt = Instant{now.secondsSince2001 - c.startedAgo};
            t.setDirectRun(r);
        });
        EXPECT_EQ(model.taskDetail()->workingStatusLine(rig.task(id), now), QString::fromUtf8(c.expected)) << c.name;
    }
}

// MARK: The record

TEST_F(TaskConversationTest, RecordReadings) {
    const QUuid id = ids.at(0);
    EXPECT_FALSE(taskHasRecord(*model.taskDetail(), rig.task(id)));
    store.update(id, [](TaskItem& t) { t.setDirectRun(run(DirectRun::Mode::openRouter, DirectRun::State::finished)); });
    EXPECT_FALSE(taskHasRecord(*model.taskDetail(), rig.task(id))) << "a finished run alone";
    handoffs.setDraft(id, draftWith(AgentHandoff(), true));
    EXPECT_TRUE(taskHasRecord(*model.taskDetail(), rig.task(id))) << "a paused hand-off";
    handoffs.setDraft(id, draftWith(AgentHandoff(), false));
    EXPECT_FALSE(taskHasRecord(*model.taskDetail(), rig.task(id))) << "a hand-off at work";
    AgentHandoff asking;
    ASSERT_TRUE(asking.finish(AgentHandoff::Outcome::question({QStringLiteral("Aisle or window?"),
                                                                {QStringLiteral("Aisle"), QStringLiteral("Window")}, 1})));
    handoffs.setDraft(id, draftWith(asking, false));
    EXPECT_TRUE(taskHasRecord(*model.taskDetail(), rig.task(id))) << "a question waits for its answer";
    handoffs.setDraft(id, std::nullopt);
    store.complete(id);
    EXPECT_TRUE(taskHasRecord(*model.taskDetail(), rig.task(id))) << "completed";

    const QUuid t = rig.addTask(QStringLiteral("Result"), [](TaskItem& task) {
        task.setResult(resultWith(QStringLiteral("The answer"), AgentHandoff::Outcome::ready("Send", "It reads well")));
    });
    const TaskItem task = rig.task(t);
    const auto agent = [&](QString body, std::optional<TaskResult> receipt = std::nullopt) {
        return Comment(QUuid::createUuid(), t, std::move(body), Comment::Author::agent, Instant{1}, std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(receipt));
    };
    EXPECT_TRUE(recordReceiptResult(agent(QStringLiteral("The answer")), task)) << "the task's result by equal body";
    EXPECT_FALSE(recordReceiptResult(agent(QStringLiteral("The answer!")), task)) << "one character off";
    Comment user = agent(QStringLiteral("The answer"));
    user.author = Comment::Author::user;
    EXPECT_FALSE(recordReceiptResult(user, task));
    TaskResult failed = resultWith(QStringLiteral("The answer"));
    failed.handoffFailure = OpenRouterFailure::credits;
    EXPECT_FALSE(recordReceiptResult(agent(QStringLiteral("The answer"), failed), task)) << "a failure";
    const TaskResult asked = resultWith(QStringLiteral("The answer"), AgentHandoff::Outcome::question({"Which?", {"a"}, 0}));
    EXPECT_FALSE(recordReceiptResult(agent(QStringLiteral("The answer"), asked), task)) << "a question";
    EXPECT_FALSE(recordReceiptResult(agent(QStringLiteral("I've used this task's $0.50 limit."),
                                           resultWith(QStringLiteral("I've used this task's $0.50 limit."))), task))
        << "a limit stop";
    EXPECT_EQ(resultBodyWithDetail(*task.result()), QStringLiteral("The answer\n\nIt reads well"));
    EXPECT_EQ(resultBodyWithDetail(resultWith("See [the site](https://a.example) now",
                                              AgentHandoff::Outcome::ready("Send", "See the site now"))),
              QStringLiteral("See [the site](https://a.example) now"))
        << "equal once links are cleaned";
    EXPECT_EQ(resultBodyWithDetail(resultWith("Body and detail", AgentHandoff::Outcome::ready("Send", "detail"))),
              QStringLiteral("Body and detail"));

    Comment drafted = agent(QStringLiteral("Dear Anna"));
    drafted.draft = QStringLiteral("Dear Anna\n");
    EXPECT_FALSE(recordEntryText(drafted)) << "the body is its draft";
    drafted.draft = QStringLiteral("Dear Ann");
    EXPECT_EQ(recordEntryText(drafted), QStringLiteral("Dear Anna"));

    struct Site {
        const char* url;
        const char* name;
    };
    for (const Site& s : {Site{"https://www.example.com/a", "example.com"}, Site{"https://wwwexample.com", "wwwexample.com"},
                          Site{"https://news.www.example.com", "news.www.example.com"}, Site{"mailto:a@b.c", ""}})
        EXPECT_EQ(sourceSiteName(QUrl(QString::fromLatin1(s.url))), QString::fromLatin1(s.name)) << s.url;
}

}  // namespace
}  // namespace qiro
