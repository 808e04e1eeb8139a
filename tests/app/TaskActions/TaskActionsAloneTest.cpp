// The task actions on their own: a store in memory, the real selection, undo,
// completion, deletion, field edits, view requests, page, page edits and
// hand-off drafts, with what they ask of the pane and hand-offs recorded from
// their signals, without the application model.

#include "app/support/UndoOverSelection.h"
#include "app/support/ModelRig.h"
#include "app/support/RowFakes.h"
#include "app/support/FieldsNavigator.h"
#include "app/support/CompletionReach.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Snapshot.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <QUrl>
#include <QVariant>

namespace qiro {
namespace {

class ActionsAlone : public test::StoreAlone {
public:
    ActionsAlone() : StoreAlone(QStringLiteral("/actions/store.json")) {
        store->setCompletionJournal(std::make_shared<test::RecordingJournal>());
        first = addTask(QStringLiteral("Water the plants"));
        second = addTask(QStringLiteral("Pay rent"));
        sub = addTask(QStringLiteral("Find the letter"), second);
        garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage, std::nullopt).id;
        beds = store->addSection(garden, QStringLiteral("Beds"))->id;
        shed = store->addSection(garden, QStringLiteral("Shed"))->id;
        store->setSectionArchived(shed, true);
        order = {first, second, sub};
        completionReach.page.setDestination(page);
    }
    ~ActionsAlone() {
        actions.reset();
        edits.reset();
        boards.reset();
        requests.reset();
        fieldEdits.reset();
        deletion.reset();
        completion.reset();
        undo.reset();
        selection.reset();
        saving.reset();
    }

    TaskItem task(const QUuid& id) const { return *store->task(id); }
    UndoManager& undoManager() { return *undo->undoManager(); }

    // The page the navigator shows, and what the actions asked of the pane and hand-offs.
    Destination page = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> order;
    std::optional<QUuid> open;
    QList<QUuid> shownInPane;
    QList<QUuid> handedOff;
    QList<QUuid> takenBack;

    // The page on screen, as the navigator and the page both see it.
    void show(const Destination& shown) {
        page = shown;
        completionReach.page.setDestination(shown);
    }
    // The options in effect on the page.
    void setOptions(const std::function<void(PageViewOptions&)>& edit) { completionReach.page.updatePageOptions(edit); }
    void showSavedFilter() {
        const std::optional<SavedFilter> filter =
            completionReach.page.addSavedFilter(QStringLiteral("Errands"), PageViewOptions{});
        ASSERT_TRUE(filter.has_value());
        completionReach.page.setDestination(Destination::savedFilter(filter->id));
    }
    HandoffState& handoffState() { return completionReach.drafts; }

    test::FieldsNavigator navigator{page, order, open};
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<Selection> selection =
        std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<UndoToasts> undo = test::undoOverSelection(*store, scheduler, *saving, *selection);
    test::FakeHandoffs handoffs;
    test::CompletionReach completionReach{*store, scheduler, [this](const QUuid& id) { return order.contains(id); }};
    std::unique_ptr<Completion> completion = makeCompletion();
    std::unique_ptr<TaskDeletion> deletion = std::make_unique<TaskDeletion>(
        *store, *selection, *undo, [] {}, nullptr);
    std::unique_ptr<FieldEdits> fieldEdits = std::make_unique<FieldEdits>(
        *store, *undo, *selection, navigator, nullptr);
    std::unique_ptr<ViewRequests> requests = std::make_unique<ViewRequests>(scheduler, nullptr);
    CurrentPageTasks noPage;
    std::unique_ptr<Boards> boards = std::make_unique<Boards>(*store, *undo, *selection, handoffs,
                                                              noPage, nullptr);
    std::unique_ptr<PageEdits> edits =
        std::make_unique<PageEdits>(*store, *undo, *selection, *boards, navigator, nullptr);
    std::shared_ptr<test::FakeClipboard> clipboard = std::make_shared<test::FakeClipboard>();
    std::shared_ptr<test::FakeLinkOpener> links = std::make_shared<test::FakeLinkOpener>();
    std::unique_ptr<TaskActions> actions = makeActions();

    QUuid first, second, sub;
    QUuid garden, beds, shed;

private:
    std::unique_ptr<Completion> makeCompletion() {
        return std::make_unique<Completion>(*store, scheduler, *undo, handoffs, completionReach.drafts, *selection,
                                            completionReach.onPage(), nullptr);
    }
    std::unique_ptr<TaskActions> makeActions() {
        auto made = std::make_unique<TaskActions>(
            *store,
            TaskActions::Features{*undo, *selection, *completion, *deletion, *fieldEdits, *requests, navigator,
                                  completionReach.page, *edits, completionReach.drafts},
            clipboard, links, nullptr);
        // As the root joins them: the pane opens the task, the hand-offs act.
        QObject::connect(made.get(), &TaskActions::openInPaneRequested, [this](const QUuid& id) {
            open = id;
            shownInPane << id;
        });
        QObject::connect(made.get(), &TaskActions::handOffRequested, [this](const QUuid& id) { handedOff << id; });
        QObject::connect(made.get(), &TaskActions::takeBackRequested, [this](const QUuid& id) { takenBack << id; });
        return made;
    }
};

enum class On { first, second, sub };

QUuid taskOn(const ActionsAlone& rig, On on) {
    switch (on) {
        case On::first:
            return rig.first;
        case On::second:
            return rig.second;
        case On::sub:
            return rig.sub;
    }
    return {};
}

// A case's name as a test name: letters and digits, the rest underscores.
std::string caseName(const char* name) {
    std::string out(name);
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return out;
}

// MARK: Menu actions that change the store

struct EditCase {
    const char* name;
    const char* action;  // "<garden>", "<beds>", "<shed>" and "<unknown>" stand for those ids
    On on;
    const char* step;  // the one Undo step's name; "" for a refused action
    std::function<bool(const ActionsAlone&, const TaskItem& after)> stored;
};

class MenuEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(MenuEditTest, StoresTheChangeAsOneNamedStepThatUndoes) {
    const EditCase& t = GetParam();
    ActionsAlone rig;
    rig.store->update(rig.second,
                      [&](TaskItem& task) { task.setDue(Due(rig.clock, false, QStringLiteral("today"), false)); });
    const QUuid id = taskOn(rig, t.on);
    QString action = QString::fromLatin1(t.action);
    action.replace(QStringLiteral("<garden>"), idText(rig.garden))
        .replace(QStringLiteral("<beds>"), idText(rig.beds))
        .replace(QStringLiteral("<shed>"), idText(rig.shed))
        .replace(QStringLiteral("<unknown>"), idText(QUuid::createUuid()));
    const Snapshot before = rig.store->snapshot();
    const quint64 revision = rig.store->revision();
    const int steps = rig.undoManager().undoCount();

    rig.actions->runTaskMenuAction(idText(id), action);

    if (QString::fromLatin1(t.step).isEmpty()) {
        EXPECT_EQ(rig.store->revision(), revision) << "a refused action changes nothing";
        EXPECT_EQ(rig.undoManager().undoCount(), steps) << "and registers no step";
        return;
    }
    EXPECT_TRUE(t.stored(rig, rig.task(id))) << "the stored value";
    EXPECT_EQ(rig.undoManager().undoCount(), steps + 1);
    EXPECT_EQ(rig.undoManager().undoActionName(), QString::fromLatin1(t.step));
    rig.undo->undo();
    EXPECT_EQ(rig.store->snapshot().tasks, before.tasks) << "one Undo brings every task back";
}

const EditCase kEditCases[] = {
    {"schedule tomorrow", "schedule:tomorrow", On::first, "Schedule task",
     [](const ActionsAlone& rig, const TaskItem& after) {
         const CivilCalendar& calendar = rig.store->calendar();
         return after.due() && calendar.daysBetween(calendar.startOfDay(rig.clock), after.due()->date) == 1;
     }},
    {"schedule words that name no date", "schedule:whenever", On::first, "", {}},
    {"no date", "noDate", On::second, "Remove date",
     [](const ActionsAlone&, const TaskItem& after) { return !after.due(); }},
    {"priority 2", "priority:2", On::first, "Set priority",
     [](const ActionsAlone&, const TaskItem& after) { return after.priority() == Priority::p2; }},
    {"priority 5 is no priority", "priority:5", On::first, "", {}},
    {"priority 0 is no priority", "priority:0", On::first, "", {}},
    {"priority in words", "priority:high", On::first, "", {}},
    {"move to a project", "move:<garden>:", On::first, "Move task",
     [](const ActionsAlone& rig, const TaskItem& after) {
         return after.projectID() == rig.garden && !after.sectionID();
     }},
    {"move to a section", "move:<garden>:<beds>", On::first, "Move task",
     [](const ActionsAlone& rig, const TaskItem& after) {
         return after.projectID() == rig.garden && after.sectionID() == rig.beds;
     }},
    {"move a subtask away from its parent", "move:<garden>:", On::sub, "Move task",
     [](const ActionsAlone& rig, const TaskItem& after) {
         return after.projectID() == rig.garden && !after.parentID();
     }},
    {"move to an archived section", "move:<garden>:<shed>", On::first, "", {}},
    {"move to an unknown project", "move:<unknown>:", On::first, "", {}},
    {"duplicate", "duplicate", On::first, "Duplicate task",
     [](const ActionsAlone& rig, const TaskItem&) {
         int copies = 0;
         for (const TaskItem& task : rig.store->snapshot().tasks)
             copies += task.content() == QStringLiteral("Water the plants");
         return copies == 2;
     }},
    {"indent under the task above", "indent", On::second, "Indent task",
     [](const ActionsAlone& rig, const TaskItem& after) { return after.parentID() == rig.first; }},
    {"indent the topmost task", "indent", On::first, "", {}},
    {"outdent a subtask", "outdent", On::sub, "Outdent task",
     [](const ActionsAlone&, const TaskItem& after) { return !after.parentID(); }},
    {"outdent a top-level task", "outdent", On::first, "", {}},
    {"an action the menu never offers", "frobnicate", On::first, "", {}},
};

INSTANTIATE_TEST_SUITE_P(TaskActionsAlone, MenuEditTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return caseName(info.param.name); });

// MARK: Menu actions that reach the rest

struct ReachCase {
    const char* name;
    const char* action;
    std::function<bool(const ActionsAlone&, const QUuid& id)> reached;
};

class MenuReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(MenuReachTest, ReachesItsFeatureWithoutAStep) {
    const ReachCase& t = GetParam();
    ActionsAlone rig;
    const QUuid id = rig.second;
    const quint64 revision = rig.store->revision();
    rig.actions->runTaskMenuAction(idText(id), QString::fromLatin1(t.action));
    EXPECT_TRUE(t.reached(rig, id));
    EXPECT_EQ(rig.store->revision(), revision);
    EXPECT_EQ(rig.undoManager().undoCount(), 0);
}

const ReachCase kReachCases[] = {
    {"open", "open", [](const ActionsAlone& rig, const QUuid& id) { return rig.open == id; }},
    {"select", "select",
     [](const ActionsAlone& rig, const QUuid& id) { return rig.selection->selectedTasks().contains(id); }},
    {"copy the link", "copyLink",
     [](const ActionsAlone& rig, const QUuid& id) {
         return rig.clipboard->links == QList<QUrl>{QUrl(QStringLiteral("kiv://task/") + idText(id))};
     }},
    {"labels open the label editor in the pane", "labels",
     [](const ActionsAlone& rig, const QUuid& id) {
         const auto& request = rig.fieldEdits->fieldEditRequest();
         return rig.shownInPane == QList<QUuid>{id} && request && request->taskID == id &&
                request->kindName() == QStringLiteral("label");
     }},
    {"add subtask asks the open task for a line", "addSubtask",
     [](const ActionsAlone& rig, const QUuid& id) {
         return rig.shownInPane == QList<QUuid>{id} && rig.selection->subtaskEditRequest() == id;
     }},
    {"edit the title in place", "editTitle",
     [](const ActionsAlone& rig, const QUuid& id) {
         return rig.selection->selectedTask() == id && rig.selection->editingTask() == id;
     }},
    {"give to Kiv", "handOff",
     [](const ActionsAlone& rig, const QUuid& id) {
         return rig.handedOff == QList<QUuid>{id} && rig.takenBack.isEmpty();
     }},
    {"take back from Kiv", "takeBack",
     [](const ActionsAlone& rig, const QUuid& id) {
         return rig.takenBack == QList<QUuid>{id} && rig.handedOff.isEmpty();
     }},
};

INSTANTIATE_TEST_SUITE_P(TaskActionsAlone, MenuReachTest, ::testing::ValuesIn(kReachCases),
                         [](const auto& info) { return caseName(info.param.name); });

TEST(TaskActionsAlone, DeleteAsksTheWindowAndDeletesNothing) {
    ActionsAlone rig;
    QSignalSpy asked(rig.actions.get(), &TaskActions::deleteConfirmationRequested);
    rig.actions->runTaskMenuAction(idText(rig.second), QStringLiteral("delete"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), idText(rig.second));
    EXPECT_EQ(asked.at(0).at(1).toString(), QStringLiteral("Delete \u201CPay rent\u201D?"));
    EXPECT_EQ(asked.at(0).at(2).toString(), rig.deletion->deletionDetail(rig.second));
    EXPECT_TRUE(rig.store->task(rig.second));
    rig.actions->runTaskMenuAction(idText(QUuid::createUuid()), QStringLiteral("delete"));
    EXPECT_EQ(asked.size(), 1) << "a task the store lacks is not asked about";
}

TEST(TaskActionsAlone, TheMenuOffersTakeBackOnlyForAnOpenDraft) {
    ActionsAlone rig;
    const auto offers = [&](const char* action) {
        for (const QVariant& entry : rig.actions->taskMenu(idText(rig.first)))
            if (entry.toMap().value(QStringLiteral("action")).toString() == QLatin1String(action)) return true;
        return false;
    };
    EXPECT_TRUE(offers("handOff"));
    EXPECT_FALSE(offers("takeBack"));
    rig.handoffState().setDraft(rig.first, HandoffDraft(QString(), QString(), 0));  // working
    EXPECT_TRUE(offers("takeBack"));
    EXPECT_FALSE(offers("handOff"));
    rig.handoffState().modifyDraft(rig.first,
                                   [](HandoffDraft& d) { d.flow = AgentHandoff(AgentHandoff::TakenBack{}); });
    EXPECT_TRUE(offers("handOff")) << "a draft taken back is closed";
    EXPECT_FALSE(offers("takeBack"));
    rig.handoffState().setDraft(rig.first, HandoffDraft(QString(), QString(), 0));
    EXPECT_FALSE(rig.actions->takesBackFromKiv(rig.first, true)) << "a done task is never taken back";
}

// MARK: Links

struct LinkCase {
    const char* name;
    const char* url;  // "<id>" stands for the task's upper-case id
    bool handled;
    bool opensTask;
    bool leaves;  // through the desktop
};

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, OnlyTaskLinksOpenHereAndOnlyWebAndMailLeave) {
    const LinkCase& t = GetParam();
    ActionsAlone rig;
    const QUuid garden = rig.addTask(QStringLiteral("Plant the bulbs"));
    rig.store->update(garden, [&](TaskItem& task) { task.setProjectID(rig.garden); });
    QString url = QString::fromLatin1(t.url);
    url.replace(QStringLiteral("<id>"), idText(garden));
    url.replace(QStringLiteral("<lower>"), idText(garden).toLower());
    url.replace(QStringLiteral("<unknown>"), idText(QUuid::createUuid()));

    EXPECT_EQ(rig.actions->openLink(url), t.handled);

    EXPECT_EQ(rig.open == garden, t.opensTask);
    EXPECT_EQ(rig.page == Destination::project(rig.garden), t.opensTask) << "the task's project is shown";
    EXPECT_EQ(rig.requests->taskReveal() && rig.requests->taskReveal()->id == garden, t.opensTask);
    EXPECT_EQ(rig.links->opened.size(), t.leaves ? 1 : 0);
}

const LinkCase kLinkCases[] = {
    {"a task link", "kiv://task/<id>", true, true, false},
    {"a lower-case id", "kiv://task/<lower>", true, true, false},
    {"another host", "kiv://project/<id>", false, false, false},
    {"the scheme in capitals", "KIV://task/<id>", false, false, false},
    {"not an id", "kiv://task/hello", false, false, false},
    {"a task the store lacks", "kiv://task/<unknown>", false, false, false},
    {"https", "https://example.org/<id>", true, false, true},
    {"mailto", "mailto:someone@example.org", true, false, true},
    {"a file", "file:///etc/passwd", false, false, false},
    {"javascript", "javascript:alert(1)", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(TaskActionsAlone, LinkTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return caseName(info.param.name); });

// MARK: The page's reorder rule

struct ReorderCase {
    const char* name;
    std::function<void(ActionsAlone&)> page;
    bool rowsReorderable;
    bool reorders;  // the keys' move down of the first task
};

class ReorderTest : public ::testing::TestWithParam<ReorderCase> {};

TEST_P(ReorderTest, FollowsThePageRule) {
    const ReorderCase& t = GetParam();
    ActionsAlone rig;
    t.page(rig);
    EXPECT_EQ(rig.actions->rowsReorderable(), t.rowsReorderable);
    const quint64 revision = rig.store->revision();
    EXPECT_EQ(rig.actions->reorderTask(rig.first, 1), t.reorders);
    EXPECT_EQ(rig.store->revision() != revision, t.reorders);
    if (t.reorders) {
        // Today orders by the day's order and leaves the order among siblings alone.
        const bool today = rig.page.kind() == Destination::Kind::today;
        const auto moved = [&](const QUuid& id) { return today ? rig.task(id).dayOrder() : rig.task(id).childOrder(); };
        const auto kept = [&](const QUuid& id) { return today ? rig.task(id).childOrder() : rig.task(id).dayOrder(); };
        EXPECT_GT(moved(rig.first), moved(rig.second));
        EXPECT_LT(kept(rig.first), kept(rig.second));
        EXPECT_EQ(rig.undoManager().undoActionName(), QStringLiteral("Reorder task"));
    }
}

const ReorderCase kReorderCases[] = {
    {"the Inbox in manual order", [](ActionsAlone&) {}, true, true},
    {"a saved filter", [](ActionsAlone& rig) { rig.showSavedFilter(); }, false, false},
    {"the start page", [](ActionsAlone& rig) { rig.show(Destination::fixed(Destination::Kind::start)); }, false,
     false},
    {"a priority filter", [](ActionsAlone& rig) { rig.setOptions([](PageViewOptions& o) { o.priorities = {Priority::p1}; }); }, false, false},
    // A sort and a grouping count as filters too.
    {"sorted by name", [](ActionsAlone& rig) { rig.setOptions([](PageViewOptions& o) { o.sort = PageViewOptions::Sort::name; }); }, false, false},
    {"grouped by label", [](ActionsAlone& rig) { rig.setOptions([](PageViewOptions& o) { o.grouping = PageViewOptions::Grouping::label; }); }, false,
     false},
    {"only the owner's tasks", [](ActionsAlone& rig) { rig.setOptions([](PageViewOptions& o) { o.who = PageViewOptions::Who::mine; }); }, false, false},
    // Descending never reverses the manual order, so it leaves the rows movable.
    {"descending in manual order", [](ActionsAlone& rig) { rig.setOptions([](PageViewOptions& o) { o.descending = true; }); }, true, true},
    {"Today moves the day order", [](ActionsAlone& rig) { rig.show(Destination::fixed(Destination::Kind::today)); },
     true, true},
};

INSTANTIATE_TEST_SUITE_P(TaskActionsAlone, ReorderTest, ::testing::ValuesIn(kReorderCases),
                         [](const auto& info) { return caseName(info.param.name); });

}  // namespace
}  // namespace qiro
