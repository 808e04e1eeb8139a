// The row inputs on their own: a store in memory, the real selection,
// completion, page, landing requests and hand-off state, and hooks for
// interactivity, reordering and the connection wait, without the application
// model.

#include "app/support/FieldsNavigator.h"
#include "app/support/ModelRig.h"
#include "app/support/CompletionReach.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Roles/ConnectionWait.h"
#include "Qiro/WindowState/WindowState.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Rows/TaskRowInput.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <QSet>

namespace qiro {
namespace {

using Outcome = AgentHandoff::Outcome;

HandoffDraft aloneDraft(AgentHandoff::State state, bool paused = false) {
    HandoffDraft d(QString(), QString(), 0);
    d.flow = AgentHandoff(std::move(state));
    d.isPaused = paused;
    d.token = QUuid::createUuid();
    return d;
}

HandoffDraft readyDraft() {
    return aloneDraft(AgentHandoff::Finished{Outcome::ready(QStringLiteral("Send"), {})});
}

SampleRowState sampleOf(SampleRowState::Kind kind) {
    SampleRowState row;
    row.kind = kind;
    return row;
}

class RowsAlone : public test::StoreAlone, public ::testing::Test {
public:
    RowsAlone() : StoreAlone(QStringLiteral("/rows/alone.json")) {
        store->setCompletionJournal(std::make_shared<test::RecordingJournal>());
        // As the application model joins them.
        handoffState->setCompletions(*completion);
        QObject::connect(handoffState.get(), &HandoffState::agentStateChanged, rows.get(),
                         &RowInputs::raiseAgentRevision);
    }
    ~RowsAlone() {
        rows.reset();
        window.reset();
        handoffState.reset();
        requests.reset();
        page.reset();
        completion.reset();
        undo.reset();
        selection.reset();
        saving.reset();
    }

    TaskItem task(const QUuid& id) const { return *store->task(id); }
    TaskRowInput inputOf(const QUuid& id, bool boardCard = false) {
        return rows->rowInput(task(id), std::nullopt, false, RowOrderKey::childOrder, false, boardCard, false);
    }

    // What the hooks answer.
    // The task waiting for a connection, as the hand-offs would say.
    struct WaitingTask final : ConnectionWait {
        std::optional<QUuid> task;
        const std::optional<QUuid>& pendingConnectionTask() const override { return task; }
    } waiting;
    std::unique_ptr<WindowState> window = std::make_unique<WindowState>(scheduler, nullptr);
    // The first frame, then the short wait before the window takes input.
    void becomeInteractive() {
        window->noteFirstFrame();
        scheduler.advance(1);
    }

    test::FakeHandoffs completionHandoffs;
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    // The page the selection reads: no order, no task open.
    Destination shownPage = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> shownOrder;
    test::FieldsNavigator navigator{shownPage, shownOrder};
    std::unique_ptr<Selection> selection = std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<UndoToasts> undo =
        std::make_unique<UndoToasts>(*store, scheduler, *saving, nullptr);
    test::CompletionReach completionReach{*store, scheduler, [](const QUuid&) { return true; }};
    std::unique_ptr<Completion> completion =
        std::make_unique<Completion>(*store, scheduler, *undo, completionHandoffs, completionReach.drafts, *selection,
                                     completionReach.onPage(), nullptr);
    HandoffInputs noHandoffs;
    std::unique_ptr<Page> page = std::make_unique<Page>(*store, noHandoffs, *window, nullptr);
    std::unique_ptr<ViewRequests> requests =
        std::make_unique<ViewRequests>(scheduler, nullptr);
    std::unique_ptr<HandoffState> handoffState = std::make_unique<HandoffState>(*store, scheduler);
    std::unique_ptr<RowInputs> rows = std::make_unique<RowInputs>(
        *store, RowInputs::Features{*selection, *completion, *page, *requests, *window},
        RowInputs::Handoffs{*handoffState, *handoffState, *handoffState, waiting},
        nullptr);

private:
};

// MARK: What a row draws

struct RowExpect {
    bool done = false;
    bool selecting = false;
    bool marked = false;
    bool editing = false;
    bool attention = false;
    bool withOrlo = false;
    std::optional<RobotFace> face;
    CompletionAppearance appearance = CompletionAppearance::plain;
    bool reorderable = true;
    bool awaitingConnection = false;
};

TEST_F(RowsAlone, RowsTakeDragsOnlyOnceTheWindowIsInteractive) {
    page->setDestination(Destination::fixed(Destination::Kind::inbox));
    const QUuid id = addTask(QStringLiteral("Water the plants"));
    EXPECT_FALSE(inputOf(id).reorderable) << "before the first frame";
    window->noteFirstFrame();
    EXPECT_FALSE(inputOf(id).reorderable) << "the first frame alone";
    scheduler.advance(1);
    ASSERT_TRUE(window->isInteractive());
    EXPECT_TRUE(inputOf(id).reorderable);
}

TEST_F(RowsAlone, TheRowsMainFieldsFollowTheirInputs) {
    becomeInteractive();
    struct Case {
        const char* name;
        std::function<void(RowsAlone&, const QUuid& task, const QUuid& other)> arrange;
        std::function<void(RowExpect&)> expect;
    };
    using Face = RobotFace;
    using Look = CompletionAppearance;
    const Case cases[] = {
        {"plain", [](RowsAlone&, const QUuid&, const QUuid&) {}, [](RowExpect&) {}},
        {"marked in the selection",
         [](RowsAlone& f, const QUuid& id, const QUuid&) { f.selection->setSelectedTasks({id}); },
         [](RowExpect& e) { e.selecting = true; e.marked = true; e.reorderable = false; }},
        {"another task selected",
         [](RowsAlone& f, const QUuid&, const QUuid& other) { f.selection->setSelectedTasks({other}); },
         [](RowExpect& e) { e.selecting = true; e.reorderable = false; }},
        {"edited in place", [](RowsAlone& f, const QUuid& id, const QUuid&) { f.selection->setEditingTask(id); },
         [](RowExpect& e) { e.editing = true; }},
        {"completion pending", [](RowsAlone& f, const QUuid& id, const QUuid&) { f.completion->completeTask(id); },
         [](RowExpect& e) { e.done = true; }},
        {"working hand-off draft",
         [](RowsAlone& f, const QUuid& id, const QUuid&) {
             f.handoffState->setDraft(id, aloneDraft(AgentHandoff::Working{}));
         },
         [](RowExpect& e) { e.withOrlo = true; e.face = Face::working; }},
        {"paused hand-off draft",
         [](RowsAlone& f, const QUuid& id, const QUuid&) {
             f.handoffState->setDraft(id, aloneDraft(AgentHandoff::Working{}, true));
         },
         [](RowExpect& e) { e.withOrlo = true; e.face = Face::waiting; }},
        {"asleep hand-off draft",
         [](RowsAlone& f, const QUuid& id, const QUuid&) {
             f.handoffState->setDraft(id, aloneDraft(AgentHandoff::Working{}));
             f.handoffState->setAsleep(id, true);
         },
         [](RowExpect& e) { e.withOrlo = true; e.face = Face::waiting; }},
        {"hand-off ready for the owner",
         [](RowsAlone& f, const QUuid& id, const QUuid&) { f.handoffState->setDraft(id, readyDraft()); },
         [](RowExpect& e) { e.attention = true; e.withOrlo = true; e.face = Face::look; }},
        {"needs approval",
         [](RowsAlone& f, const QUuid& id, const QUuid&) {
             f.store->update(id, [](TaskItem& t) { t.setStatus(TaskStatus::needsApproval); });
         },
         [](RowExpect& e) { e.attention = true; e.face = Face::look; }},
        {"unread result", [](RowsAlone& f, const QUuid& id,
                             const QUuid&) { f.store->update(id, [](TaskItem& t) { t.setUnread(true); }); },
         [](RowExpect& e) { e.attention = true; }},
        {"sample row stuck",
         [](RowsAlone& f, const QUuid& id, const QUuid&) {
             f.handoffState->setSampleRow(id, sampleOf(SampleRowState::Kind::stuck));
         },
         [](RowExpect& e) { e.face = Face::look; e.appearance = Look::stuck; }},
        {"sample row done",
         [](RowsAlone& f, const QUuid& id, const QUuid&) {
             f.handoffState->setSampleRow(id, sampleOf(SampleRowState::Kind::done));
         },
         [](RowExpect& e) { e.done = true; e.face = Face::done; }},
        {"waiting for a connection",
         [](RowsAlone& f, const QUuid& id, const QUuid&) { f.waiting.task = id; },
         [](RowExpect& e) { e.awaitingConnection = true; }},
        {"a page with a filter on", [](RowsAlone& f, const QUuid&, const QUuid&) {
             f.page->updatePageOptions([](PageViewOptions& o) { o.priorities = {Priority::p1, Priority::p4}; });
         },
         [](RowExpect& e) { e.reorderable = false; }},
        {"the start page", [](RowsAlone& f, const QUuid&, const QUuid&) {
             f.page->setDestination(Destination::fixed(Destination::Kind::start));
         },
         [](RowExpect& e) { e.reorderable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection->setSelectedTasks({});
        selection->setEditingTask(std::nullopt);
        page->setDestination(Destination::fixed(Destination::Kind::inbox));
        page->updatePageOptions([](PageViewOptions& o) { o.reset(); });
        waiting.task.reset();
        const QUuid id = addTask(QString::fromLatin1(c.name));
        const QUuid other = addTask(QStringLiteral("other"));
        c.arrange(*this, id, other);
        const TaskRowInput in = inputOf(id);
        RowExpect e;
        c.expect(e);
        EXPECT_EQ(in.task.id(), id);
        EXPECT_EQ(in.done, e.done);
        EXPECT_EQ(in.selecting, e.selecting);
        EXPECT_EQ(in.marked, e.marked);
        EXPECT_EQ(in.editing, e.editing);
        EXPECT_EQ(in.attention, e.attention);
        EXPECT_EQ(in.withOrlo, e.withOrlo);
        EXPECT_EQ(in.face, e.face);
        EXPECT_EQ(in.appearance, e.appearance);
        EXPECT_EQ(in.reorderable, e.reorderable);
        EXPECT_EQ(in.awaitingConnection, e.awaitingConnection);
        EXPECT_EQ(rows->taskNeedsYou(task(id)), e.attention);
        EXPECT_EQ(rows->rowState(task(id)), e.face);
    }
}

TEST_F(RowsAlone, ABoardCardShowsItsOwnStateAndSubtasks) {
    const QUuid parent = addTask(QStringLiteral("Plan the trip"));
    const QUuid doneChild = addTask(QStringLiteral("Book flights"), parent);
    addTask(QStringLiteral("Book hotel"), parent);
    store->complete(doneChild);
    EXPECT_EQ(inputOf(parent, true).cardState, BoardCardState::yours);
    EXPECT_EQ(inputOf(parent, true).subtaskCount, QStringLiteral("1/2"));
    handoffState->setDraft(parent, aloneDraft(AgentHandoff::Working{}));
    EXPECT_EQ(inputOf(parent, true).cardState, BoardCardState::working);
    handoffState->setDraft(parent, readyDraft());
    EXPECT_EQ(inputOf(parent, true).cardState, BoardCardState::needsYou);
    EXPECT_EQ(inputOf(parent, true).note, rows->statusWords(task(parent)));
    completion->completeTask(parent);
    EXPECT_EQ(inputOf(parent, true).cardState, BoardCardState::done);
    EXPECT_EQ(inputOf(parent, true).face, RobotFace::checked);
    EXPECT_FALSE(inputOf(parent, false).note) << "a list row carries no status words";
}

TEST_F(RowsAlone, RowInputForReadsTheTaskByItsTextAndThePagesOrder) {
    const QUuid id = addTask(QStringLiteral("Water the plants"));
    const QString text = id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(rows->rowInputFor(text).task.id(), id);
    page->setDestination(Destination::fixed(Destination::Kind::inbox));
    EXPECT_EQ(rows->rowInputFor(text).orderKey, RowOrderKey::childOrder);
    EXPECT_EQ(rows->rowInputFor(text, true, QStringLiteral("Shown")).title, QStringLiteral("Shown"));
    EXPECT_FALSE(rows->rowInputFor(text).title) << "no title given: the task's own";
    page->setDestination(Destination::fixed(Destination::Kind::today));
    EXPECT_EQ(rows->rowInputFor(text).orderKey, RowOrderKey::dayOrder);
    EXPECT_TRUE(rows->rowInputFor(QStringLiteral("not an id")).task.id().isNull());
    EXPECT_TRUE(rows->rowInputFor(QUuid::createUuid().toString(QUuid::WithoutBraces)).task.id().isNull());
}

// MARK: The counters

TEST_F(RowsAlone, RowRevisionRisesWithEveryInputOfARow) {
    const QUuid id = addTask(QStringLiteral("Pay rent"));
    struct Case {
        const char* name;
        std::function<void(RowsAlone&)> change;
    };
    const Case cases[] = {
        {"a store change",
         [id](RowsAlone& f) { f.store->update(id, [](TaskItem& t) { t.setContent(QStringLiteral("Pay it")); }); }},
        {"the selection", [id](RowsAlone& f) { f.selection->setSelectedTasks({id}); }},
        {"editing in place", [id](RowsAlone& f) { f.selection->setEditingTask(id); }},
        {"a draft stored", [id](RowsAlone& f) { f.handoffState->setDraft(id, aloneDraft(AgentHandoff::Working{})); }},
        {"a draft changed in place",
         [id](RowsAlone& f) { f.handoffState->modifyDraft(id, [](HandoffDraft& d) { d.isPaused = true; }); }},
        {"a pending completion", [id](RowsAlone& f) { f.completion->completeTask(id); }},
        {"the page", [](RowsAlone& f) { f.page->setDestination(Destination::fixed(Destination::Kind::inbox)); }},
        {"a landing", [id](RowsAlone& f) { f.requests->showLandingTask(id); }},
        {"the model's own inputs", [](RowsAlone& f) { f.rows->bumpRowRevision(); }},
    };
    for (const Case& c : cases) {
        QSignalSpy spy(rows.get(), &RowInputs::rowRevisionChanged);
        const quint64 before = rows->rowRevision();
        c.change(*this);
        EXPECT_GT(rows->rowRevision(), before) << c.name;
        EXPECT_EQ(quint64(spy.count()), rows->rowRevision() - before) << c.name << ": one signal per rise";
    }
    QSignalSpy spy(rows.get(), &RowInputs::rowRevisionChanged);
    selection->setSelectedTasks({id});
    EXPECT_EQ(spy.count(), 0) << "the same selection again changes nothing";
}

TEST_F(RowsAlone, AgentRevisionRisesWhenHandOffStateComesOrGoes) {
    const QUuid id = addTask(QStringLiteral("Book a table"));
    struct Case {
        const char* name;
        std::function<void(RowsAlone&)> change;
        bool raises;
    };
    const Case cases[] = {
        {"a draft stored", [id](RowsAlone& f) { f.handoffState->setDraft(id, aloneDraft(AgentHandoff::Working{})); },
         true},
        {"a draft changed in place",
         [id](RowsAlone& f) { f.handoffState->modifyDraft(id, [](HandoffDraft& d) { d.isPaused = true; }); }, false},
        {"asleep", [id](RowsAlone& f) { f.handoffState->setAsleep(id, true); }, true},
        {"a sample row",
         [id](RowsAlone& f) { f.handoffState->setSampleRow(id, sampleOf(SampleRowState::Kind::ready)); }, true},
        {"a store change",
         [id](RowsAlone& f) { f.store->update(id, [](TaskItem& t) { t.setContent(QStringLiteral("Dinner")); }); },
         false},
        {"a draft removed", [id](RowsAlone& f) { f.handoffState->setDraft(id, std::nullopt); }, true},
    };
    for (const Case& c : cases) {
        QSignalSpy spy(rows.get(), &RowInputs::agentRevisionChanged);
        const quint64 before = rows->agentRevision();
        c.change(*this);
        EXPECT_EQ(rows->agentRevision(), before + (c.raises ? 1 : 0)) << c.name;
        EXPECT_EQ(spy.count(), c.raises ? 1 : 0) << c.name;
    }
}

// MARK: The hand-off sets

TEST_F(RowsAlone, TheHandOffSetsSortTasksByWhoHasToAct) {
    const QUuid working = addTask(QStringLiteral("working"));
    const QUuid ready = addTask(QStringLiteral("ready"));
    const QUuid yours = addTask(QStringLiteral("yours"));
    const QUuid takenBack = addTask(QStringLiteral("taken back"));
    const QUuid sleeping = addTask(QStringLiteral("sleeping"));
    const QUuid waitingSample = addTask(QStringLiteral("waiting sample"));
    const QUuid plain = addTask(QStringLiteral("plain"));
    handoffState->setDraft(working, aloneDraft(AgentHandoff::Working{}));
    handoffState->setDraft(ready, readyDraft());
    handoffState->setDraft(yours, aloneDraft(AgentHandoff::Finished{Outcome::yours(QStringLiteral("a login"))}));
    handoffState->setDraft(takenBack, aloneDraft(AgentHandoff::TakenBack{}));
    handoffState->setDraft(sleeping, aloneDraft(AgentHandoff::Working{}));
    handoffState->setAsleep(sleeping, true);
    handoffState->setSampleRow(waitingSample, sampleOf(SampleRowState::Kind::waiting));

    EXPECT_EQ(rows->agentTaskIDs(), (QSet<QUuid>{working, ready, sleeping, waitingSample}));
    EXPECT_EQ(rows->ownerTaskIDs(), (QSet<QUuid>{yours, takenBack}));
    EXPECT_EQ(rows->asleepTaskIDs(), (QSet<QUuid>{sleeping, waitingSample}));
    QSet<QUuid> needsYou;
    for (const TaskItem& t : rows->needsYouTasks())
        needsYou.insert(t.id());
    EXPECT_EQ(needsYou, QSet<QUuid>{ready});
    for (const QUuid& id : {working, ready, yours, takenBack, sleeping})
        EXPECT_TRUE(rows->hasHandoffDraft(id));
    EXPECT_FALSE(rows->hasHandoffDraft(waitingSample)) << "a sample row is no draft";
    EXPECT_FALSE(rows->hasHandoffDraft(plain));
    EXPECT_EQ(&rows->handoffState(), handoffState.get());

    completion->completeTask(ready);
    EXPECT_TRUE(rows->needsYouTasks().isEmpty()) << "a pending completion leaves the needs-you list";
}

}  // namespace
}  // namespace qiro
