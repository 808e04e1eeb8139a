// The selection object on its own: a store in memory and a page order the
// test sets, without the model. Range selection over the page order,
// toggling, the per-row marks a change of the current task notifies, and the
// clean-up after tasks leave the store.

#include "app/support/FieldsNavigator.h"

#include "Qiro/Selection/RowMark.h"
#include "Qiro/Selection/Selection.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qiro {
namespace {

class SelectionAlone : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store = std::make_unique<Store>(
        QStringLiteral("/selection/store.json"), CivilCalendar(QStringLiteral("UTC")),
        std::make_shared<InMemoryOpener>(disk), nullptr, [] { return Instant(800'000'000); });
    // Rows 0 to 4 are the page; task 5 is stored but not on it.
    QList<QUuid> tasks;
    QList<QUuid> page;
    // The navigator over that order; the task open in the pane.
    Destination shown = Destination::fixed(Destination::Kind::inbox);
    std::optional<QUuid> open;
    test::FieldsNavigator navigator{shown, page, open};
    std::unique_ptr<Selection> selection;

    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            tasks << store->addTask(QStringLiteral("row %1").arg(i), store->inbox().id, std::nullopt, Priority::p4, {})
                         .id();
        page = tasks.mid(0, 5);
        selection = std::make_unique<Selection>(*store, navigator, nullptr);
    }
    QSet<QUuid> tasksAt(const std::vector<int>& positions) const {
        QSet<QUuid> out;
        for (int p : positions)
            out.insert(tasks.at(p));
        return out;
    }
    std::optional<QUuid> taskAt(std::optional<int> position) const {
        return position ? std::optional<QUuid>(tasks.at(*position)) : std::nullopt;
    }
};

// MARK: Range and toggle

enum class Act { range, extend, toggle };

struct SelectCase {
    const char* name;
    Act act;
    std::optional<int> anchor;    // selectionAnchor before
    std::optional<int> selected;  // selectedTask before
    std::vector<int> before;      // the multi-selection before
    int target;                   // the task clicked (5: not on the page)
    std::vector<int> after;
    std::optional<int> anchorAfter;
    std::optional<int> selectedAfter;
    int notified;  // selectedTasksChanged
};

class SelectTable : public SelectionAlone, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectTable, ActsOnThePageOrderFromTheAnchor) {
    const SelectCase& c = GetParam();
    selection->setSelectionAnchor(taskAt(c.anchor));
    selection->setSelectedTask(taskAt(c.selected));
    selection->setSelectedTasks(tasksAt(c.before));
    QSignalSpy notified(selection.get(), &Selection::selectedTasksChanged);
    switch (c.act) {
    case Act::range:
    case Act::extend:
        selection->selectRange(tasks.at(c.target), c.act == Act::extend);
        break;
    case Act::toggle:
        selection->toggleSelection(uuidString(tasks.at(c.target)));
        break;
    }
    EXPECT_EQ(selection->selectedTasks(), tasksAt(c.after));
    EXPECT_EQ(selection->selectionAnchor(), taskAt(c.anchorAfter));
    EXPECT_EQ(selection->selectedTask(), taskAt(c.selectedAfter));
    EXPECT_EQ(notified.count(), c.notified);
    EXPECT_EQ(selection->hasSelectedTasks(), !c.after.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectTable,
    ::testing::Values(
        SelectCase{"nothingBeforeSelectsTheOne", Act::range, {}, {}, {}, 2, {2}, 2, 2, 1},
        SelectCase{"fromTheSelectedTask", Act::range, {}, 1, {}, 3, {1, 2, 3}, 1, 3, 1},
        SelectCase{"upwardsFromTheAnchor", Act::range, 2, {}, {2}, 0, {0, 1, 2}, 2, 0, 1},
        SelectCase{"anchorOffThePage", Act::range, 5, {}, {4}, 1, {1}, 1, 1, 1},
        SelectCase{"anchorOffThePageExtending", Act::extend, 5, {}, {4}, 1, {1, 4}, 1, 1, 1},
        SelectCase{"extendKeepsTheEarlierSelection", Act::extend, 3, {}, {0}, 4, {0, 3, 4}, 3, 4, 1},
        SelectCase{"replaceDropsTheEarlierSelection", Act::range, 3, {}, {0}, 4, {3, 4}, 3, 4, 1},
        SelectCase{"theSameRangeAgainNotifiesNothing", Act::range, 1, 3, {1, 2, 3}, 3, {1, 2, 3}, 1, 3, 0},
        SelectCase{"aTaskNotOnThePageChangesNothing", Act::range, 1, 1, {1, 2}, 5, {1, 2}, 1, 1, 0},
        SelectCase{"extendingToATaskNotOnThePageChangesNothing", Act::extend, 1, 1, {1}, 5, {1}, 1, 1, 0},
        SelectCase{"toggleAddsAndAnchorsLeavingTheCurrentRow", Act::toggle, 0, 1, {0}, 2, {0, 2}, 2, 1, 1},
        SelectCase{"toggleTakesOut", Act::toggle, 0, {}, {0, 2}, 2, {0}, 2, {}, 1},
        SelectCase{"toggleTheLastOneEndsTheMultiSelection", Act::toggle, {}, {}, {3}, 3, {}, 3, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionAlone, TogglingTwiceRestoresTheSelectionAndMovesTheAnchor) {
    selection->setSelectedTasks(tasksAt({0}));
    selection->toggleSelection(tasks.at(2));
    EXPECT_EQ(selection->selectedTasks(), tasksAt({0, 2}));
    EXPECT_TRUE(selection->isSelected(uuidString(tasks.at(2))));
    selection->toggleSelection(tasks.at(2));
    EXPECT_EQ(selection->selectedTasks(), tasksAt({0}));
    EXPECT_FALSE(selection->isSelected(uuidString(tasks.at(2))));
    EXPECT_EQ(selection->selectionAnchor(), tasks.at(2));
    EXPECT_FALSE(selection->selectedTask()) << "the current row is left alone";
    selection->toggleSelection(QStringLiteral("not an id"));
    EXPECT_EQ(selection->selectedTasks(), tasksAt({0}));
}

// MARK: The gestures of clicks and keys

enum class Gesture { click, ctrlClick, shiftClick, ctrlShiftClick, shiftDown, shiftUp, down, up };

// Every gesture the rows and the list keys make, through the selection's own
// rules over the page order; rows 0 to 4 are the page, 5 is off it.
TEST_F(SelectionAlone, EachGestureFollowsOneRule) {
    struct Case {
        const char* name;
        Gesture gesture;
        std::optional<int> anchor, selected;
        std::vector<int> before;
        int target;                    // the row clicked
        std::optional<int> open;       // the task in the pane
        std::vector<int> after;
        std::optional<int> anchorAfter, selectedAfter;
        std::optional<int> landed;     // what a key returns
    };
    const Case cases[] = {
        {"a plain click drops the multi-selection and anchors", Gesture::click, 0, 0, {0, 1}, 3, {}, {}, 3, 3, {}},
        {"ctrl-click adds and anchors, the current row stays", Gesture::ctrlClick, 0, 0, {0}, 2, {}, {0, 2}, 2, 0, {}},
        {"ctrl-click takes out", Gesture::ctrlClick, 0, 0, {0, 2}, 2, {}, {0}, 2, 0, {}},
        {"shift-click selects from the anchor", Gesture::shiftClick, 1, 1, {4}, 3, {}, {1, 2, 3}, 1, 3, {}},
        {"ctrl+shift-click keeps the earlier selection", Gesture::ctrlShiftClick, 1, 1, {4}, 2, {}, {1, 2, 4}, 1, 2, {}},
        {"shift-click off the page changes nothing", Gesture::shiftClick, 1, 1, {1}, 5, {}, {1}, 1, 1, {}},
        {"shift+down from the current row", Gesture::shiftDown, 1, 1, {}, 0, {}, {1, 2}, 1, 2, 2},
        {"shift+up past the top stops there", Gesture::shiftUp, 0, 0, {}, 0, {}, {0}, 0, 0, 0},
        {"shift+down with nothing current starts at the top", Gesture::shiftDown, {}, {}, {}, 0, {}, {0}, 0, 0, 0},
        {"shift+up with nothing current starts at the bottom", Gesture::shiftUp, {}, {}, {}, 0, {}, {4}, 4, 4, 4},
        {"down moves the current row and drops the range", Gesture::down, 1, 1, {1, 2}, 0, {}, {}, 2, 2, 2},
        {"up past the top stays", Gesture::up, 0, 0, {}, 0, {}, {}, 0, 0, 0},
        {"down past the bottom stays", Gesture::down, 4, 4, {}, 0, {}, {}, 4, 4, 4},
        {"up with nothing current takes the last", Gesture::up, {}, {}, {}, 0, {}, {}, 4, 4, 4},
        {"down with nothing current goes on from the open task", Gesture::down, {}, {}, {}, 0, 2, {}, 3, 3, 3},
        {"down from a task off the page takes the first", Gesture::down, 5, 5, {}, 0, {}, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection->setSelectionAnchor(taskAt(c.anchor));
        selection->setSelectedTask(taskAt(c.selected));
        selection->setSelectedTasks(tasksAt(c.before));
        const QUuid target = tasks.at(c.target);
        std::optional<QUuid> landed;
        switch (c.gesture) {
        case Gesture::click:
            EXPECT_TRUE(selection->click(page, target, Qt::NoModifier, true));
            break;
        case Gesture::ctrlClick:
            EXPECT_FALSE(selection->click(page, target, Qt::ControlModifier, true));
            break;
        case Gesture::shiftClick:
            EXPECT_FALSE(selection->click(page, target, Qt::ShiftModifier, true));
            break;
        case Gesture::ctrlShiftClick:
            EXPECT_FALSE(selection->click(page, target, Qt::ShiftModifier | Qt::ControlModifier, true));
            break;
        case Gesture::shiftDown:
        case Gesture::shiftUp:
            landed = selection->extendSelection(page, c.gesture == Gesture::shiftDown ? 1 : -1);
            break;
        case Gesture::down:
        case Gesture::up:
            landed = selection->moveCurrent(page, c.gesture == Gesture::down ? 1 : -1, taskAt(c.open));
            break;
        }
        EXPECT_EQ(selection->selectedTasks(), tasksAt(c.after));
        EXPECT_EQ(selection->selectionAnchor(), taskAt(c.anchorAfter));
        EXPECT_EQ(selection->selectedTask(), taskAt(c.selectedAfter));
        EXPECT_EQ(landed, taskAt(c.landed));
    }
    // A plain click that is not to make the row current leaves the current row.
    selection->setSelectedTask(tasks.at(1));
    EXPECT_TRUE(selection->click(page, tasks.at(3), Qt::NoModifier, false));
    EXPECT_EQ(selection->selectedTask(), tasks.at(1));
    EXPECT_EQ(selection->selectionAnchor(), tasks.at(3));
    // An empty page: the keys land nowhere and change nothing.
    EXPECT_EQ(selection->moveCurrent({}, 1, std::nullopt), std::nullopt);
    EXPECT_EQ(selection->extendSelection({}, 1), std::nullopt);
    EXPECT_EQ(selection->selectedTask(), tasks.at(1));
}

TEST(SelectionSteps, StopAtTheEndsOrWrapRound) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    const QList<QUuid> abc{a, b, c};
    const struct {
        std::optional<QUuid> from;
        int step;
        bool wrap;
        std::optional<QUuid> to;
    } cases[] = {
        {a, 1, false, b}, {c, 1, false, c}, {a, -1, false, a}, {b, 5, false, c}, {b, -5, false, a},
        {std::nullopt, 1, false, a}, {std::nullopt, -1, false, c}, {QUuid::createUuid(), 2, false, a},
        {c, 1, true, a}, {a, -1, true, c}, {a, 4, true, b}, {std::nullopt, 1, true, a}, {std::nullopt, -1, true, c},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << "step " << t.step << (t.wrap ? " wrapping" : ""));
        EXPECT_EQ(Selection::stepAlong(abc, t.from, t.step, t.wrap), t.to);
    }
    EXPECT_EQ(Selection::stepAlong({}, a, 1, true), std::nullopt);
    EXPECT_EQ(Selection::stepAlong({}, a, 1, false), std::nullopt);
}

// MARK: Row marks

TEST_F(SelectionAlone, MovingTheSelectionNotifiesExactlyTwoMarks) {
    QList<RowMark*> marks;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QUuid& id : page) {
        marks << selection->rowMark(id);
        spies.push_back(std::make_unique<QSignalSpy>(marks.last(), &RowMark::currentChanged));
    }
    selection->setSelectedTask(page.at(1));
    for (auto& spy : spies)
        spy->clear();
    selection->setSelectedTask(page.at(3));
    int notified = 0;
    for (auto& spy : spies)
        notified += spy->count();
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(marks.at(1)->current());
    EXPECT_TRUE(marks.at(3)->current());
    selection->setSelectedTask(page.at(3));
    EXPECT_EQ(spies.at(3)->count(), 1) << "the same row again: nothing";
}

TEST_F(SelectionAlone, AMarkAskedForAfterTheSelectionIsOnAndTheSameObjectAfter) {
    selection->setSelectedTask(page.at(4));
    RowMark* mark = selection->rowMark(page.at(4));
    EXPECT_TRUE(mark->current());
    EXPECT_EQ(selection->rowMark(page.at(4)), mark);
    EXPECT_EQ(selection->rowMark(uuidString(page.at(4))), mark) << "the id as text finds the same mark";
    EXPECT_FALSE(selection->rowMark(page.at(0))->current());
    EXPECT_EQ(selection->rowMark(QStringLiteral("not an id")), nullptr);
    EXPECT_EQ(mark->parent(), selection.get()) << "the marks live as long as the selection";
}

// MARK: Tasks that leave the store

struct DropCase {
    const char* name;
    std::optional<int> selected;
    std::vector<int> before;
    std::vector<int> deleted;
    std::optional<int> selectedAfter;
    std::vector<int> after;
    int notified;  // selectedTasksChanged
};

class DropTable : public SelectionAlone, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTable, KeepsOnlyIdsTheStoreHolds) {
    const DropCase& c = GetParam();
    selection->setSelectedTask(taskAt(c.selected));
    selection->setSelectedTasks(tasksAt(c.before));
    // The pane shows a deleted task when one is deleted, else the task off the page.
    const QUuid opened = c.deleted.empty() ? tasks.at(5) : tasks.at(*c.deleted.begin());
    open = opened;
    for (int p : c.deleted)
        store->deleteTasks(tasks.at(p));
    QSignalSpy notified(selection.get(), &Selection::selectedTasksChanged);
    selection->dropMissingSelection();
    EXPECT_EQ(selection->selectedTask(), taskAt(c.selectedAfter));
    EXPECT_EQ(selection->selectedTasks(), tasksAt(c.after));
    EXPECT_EQ(notified.count(), c.notified);
    EXPECT_EQ(open, c.deleted.empty() ? std::optional(opened) : std::nullopt)
        << "the pane closes on a task the store lost and keeps one it holds";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DropTable,
    ::testing::Values(DropCase{"nothingGone", 1, {1, 2}, {}, 1, {1, 2}, 0},
                      DropCase{"anUnselectedTaskGone", 1, {1, 2}, {4}, 1, {1, 2}, 0},
                      DropCase{"theCurrentTaskGone", 1, {2}, {1}, {}, {2}, 0},
                      DropCase{"partOfTheMultiSelectionGone", 0, {1, 2, 3}, {1, 3}, 0, {2}, 1},
                      DropCase{"bothGone", 2, {2, 3}, {2, 3}, {}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionAlone, TheExistingSelectionIsInPageOrderWithoutGoneTasks) {
    selection->setSelectedTasks(tasksAt({4, 0, 2}));
    store->deleteTasks(tasks.at(2));
    EXPECT_EQ(selection->existingSelection(), (QList<QUuid>{tasks.at(0), tasks.at(4)}));
    EXPECT_EQ(selection->selectedTasks().size(), 3) << "gone ids stay selected until dropped";
    selection->clearSelection();
    EXPECT_TRUE(selection->existingSelection().isEmpty());
    EXPECT_FALSE(selection->hasSelectedTasks());
}

}  // namespace
}  // namespace qiro
