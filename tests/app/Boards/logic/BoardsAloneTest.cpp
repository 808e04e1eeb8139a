// The boards object on its own: a store in memory, the real selection and
// undo, and the page (what it shows, which tasks have a hand-off draft) stood
// in for by small fakes, without the application model.

#include "app/support/CompletionReach.h"
#include "app/support/FieldsNavigator.h"
#include "app/support/UndoOverSelection.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qiro {
namespace {

// Hand-off drafts for the tasks of `ids` alone.
struct DraftSet final : CompletionHandoffs {
    QSet<QUuid> ids;
    std::optional<AgentHandoff> draftFlow(const QUuid& taskID) const override {
        return ids.contains(taskID) ? std::optional(AgentHandoff()) : std::nullopt;
    }
};

class BoardsAlone : public test::StoreAlone, public ::testing::Test {
public:
    BoardsAlone() : StoreAlone(QStringLiteral("/boards/store.json")) {
        garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage, std::nullopt).id;
        a = store->addSection(garden, QStringLiteral("A"))->id;
        old = store->addSection(garden, QStringLiteral("Old"))->id;
        b = store->addSection(garden, QStringLiteral("B"))->id;
        c = store->addSection(garden, QStringLiteral("C"))->id;
        store->setSectionArchived(old, true);
    }
    ~BoardsAlone() {
        boards.reset();
        undo.reset();
        selection.reset();
        saving.reset();
    }

    // The project's unarchived sections by name, in order.
    QStringList order() const {
        QStringList names;
        for (const ProjectSection& s : store->sections(garden, false))
            names << s.name;
        return names;
    }
    // A, B, C again, with no Undo step left over.
    void resetOrder() {
        store->reorderSection(a, 0);
        store->reorderSection(b, 1);
        store->reorderSection(c, 2);
        undo->undoManager()->removeAllActions();
    }
    QUuid taskIn(const QUuid& section, const QString& title) {
        const QUuid id = addTask(title);
        store->moveTasksToProject({id}, garden);
        EXPECT_TRUE(store->moveTaskToSection(id, section, 0));
        return id;
    }

    // What the page list and the drafts stand for.
    QSet<QUuid> shownOnPage;
    DraftSet drafts;

    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    // The page the selection reads: no order, no task open.
    Destination shownPage = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> shownOrder;
    test::FieldsNavigator navigator{shownPage, shownOrder};
    std::unique_ptr<Selection> selection = std::make_unique<Selection>(*store, navigator, nullptr);
    std::unique_ptr<UndoToasts> undo = test::undoOverSelection(*store, scheduler, *saving, *selection);
    test::ShowsByRule page{[this](const QUuid& id) { return shownOnPage.contains(id); }};
    std::unique_ptr<Boards> boards = std::make_unique<Boards>(*store, *undo, *selection, drafts, page, nullptr);

    QUuid garden, a, old, b, c;
};

TEST_F(BoardsAlone, SectionMovesAreOneStepOrNone) {
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList order;  // A, B, C when refused
        bool stepped;
    };
    const auto by = [this](const QUuid& id, int delta) { return [=, this] { boards->moveSectionBy(idText(id), delta); }; };
    const auto drop = [this](const QUuid& dragged, const QUuid& target) {
        return [=, this] {
            boards->beginSectionDrag(idText(dragged));
            boards->dropSectionOnto(idText(target));
        };
    };
    const QStringList unchanged{"A", "B", "C"};
    const QList<Case> cases{
        {"the first up", by(a, -1), unchanged, false},
        {"the last down", by(c, 1), unchanged, false},
        {"the middle up", by(b, -1), {"B", "A", "C"}, true},
        {"the first down, over the archived one", by(a, 1), {"B", "A", "C"}, true},
        {"the middle down", by(b, 1), {"A", "C", "B"}, true},
        {"an archived section", by(old, -1), unchanged, false},
        {"the placeholder", by(garden, 1), unchanged, false},
        {"an unknown id", by(QUuid::createUuid(), 1), unchanged, false},
        {"dropped onto itself", drop(a, a), unchanged, false},
        {"dropped onto a later one", drop(a, c), {"B", "C", "A"}, true},
        {"dropped onto an earlier one", drop(c, a), {"C", "A", "B"}, true},
        {"an archived one dropped", drop(old, b), unchanged, false},
        {"the placeholder dropped", drop(garden, b), unchanged, false},
        {"dropped onto the placeholder", drop(b, garden), unchanged, false},
        {"dropped onto an archived one", drop(b, old), unchanged, false},
    };
    for (const Case& k : cases) {
        resetOrder();
        k.act();
        EXPECT_EQ(order(), k.order) << k.name;
        UndoManager& manager = *undo->undoManager();
        EXPECT_EQ(manager.undoCount(), k.stepped ? 1 : 0) << k.name;
        if (!k.stepped)
            continue;
        EXPECT_EQ(manager.undoActionName(), QStringLiteral("Move section")) << k.name;
        manager.undo();
        EXPECT_EQ(order(), unchanged) << k.name << ": Undo puts it back";
    }
}

TEST_F(BoardsAlone, MenuMovesFollowTheEdges) {
    struct Case {
        QUuid section;
        bool up;
        bool down;
    };
    for (const Case& k : QList<Case>{{a, false, true}, {b, true, true}, {c, true, false}, {old, false, false}, {garden, false, false}}) {
        EXPECT_EQ(boards->canMoveSection(idText(k.section), -1), k.up) << idText(k.section).toStdString();
        EXPECT_EQ(boards->canMoveSection(idText(k.section), 1), k.down) << idText(k.section).toStdString();
    }
}

TEST_F(BoardsAlone, HeaderEditsAreNamedStepsAndDeletionLeavesTheSelection) {
    const QUuid seed = taskIn(b, QStringLiteral("Sow beans"));
    const QUuid kept = taskIn(c, QStringLiteral("Rake"));
    selection->setSelectedTasks({seed, kept});
    UndoManager& manager = *undo->undoManager();

    boards->renameSection(idText(b), QStringLiteral("Beds"));
    EXPECT_EQ(manager.undoActionName(), QStringLiteral("Rename section"));
    EXPECT_THAT(order(), testing::ElementsAre("A", "Beds", "C"));

    boards->deleteSection(idText(b), true);
    EXPECT_EQ(manager.undoActionName(), QStringLiteral("Delete section"));
    EXPECT_EQ(manager.undoCount(), 2);
    EXPECT_THAT(order(), testing::ElementsAre("A", "C"));
    EXPECT_FALSE(store->task(seed)) << "deleted with its tasks";
    EXPECT_EQ(selection->selectedTasks(), QSet<QUuid>{kept}) << "the deleted task leaves the selection";
    ASSERT_TRUE(undo->undoToast());
    EXPECT_TRUE(undo->undoToast()->text.contains(QStringLiteral("Beds"))) << undo->undoToast()->text.toStdString();

    boards->deleteSection(QUuid::createUuid(), true);
    EXPECT_EQ(manager.undoCount(), 2) << "an unknown section leaves no step";

    // The chevron writes at once and leaves no step.
    boards->toggleSectionCollapsed(idText(c));
    EXPECT_TRUE(store->sections(garden, false).last().isCollapsed());
    EXPECT_EQ(manager.undoCount(), 2);
}

TEST_F(BoardsAlone, MovingTheLandingFlipsTwoMarks) {
    BoardLandingMark* first = boards->landingMark(a, 0);
    BoardLandingMark* second = boards->landingMark(a, 1);
    BoardLandingMark* elsewhere = boards->landingMark(b, 0);
    EXPECT_EQ(boards->landingMark(idText(a), 1), second) << "one mark per position, by id text too";
    EXPECT_EQ(boards->landingMark(QStringLiteral("not an id"), 0), nullptr);
    QSignalSpy firstSpy(first, &BoardLandingMark::openChanged);
    QSignalSpy secondSpy(second, &BoardLandingMark::openChanged);
    QSignalSpy elsewhereSpy(elsewhere, &BoardLandingMark::openChanged);
    QSignalSpy landingSpy(boards.get(), &Boards::boardLandingChanged);
    const auto open = [&] { return QList<bool>{first->open(), second->open(), elsewhere->open()}; };

    const QUuid card = addTask(QStringLiteral("Water"));
    boards->setDraggedBoardTask(card);
    boards->setBoardLanding(BoardLanding{a, 0});
    EXPECT_EQ(open(), (QList<bool>{true, false, false}));
    boards->setBoardLanding(BoardLanding{a, 0});
    EXPECT_EQ(landingSpy.count(), 1) << "the same landing notifies nothing";

    boards->setBoardLanding(BoardLanding{a, 1});
    EXPECT_EQ(open(), (QList<bool>{false, true, false}));
    EXPECT_EQ(firstSpy.count(), 2);
    EXPECT_EQ(secondSpy.count(), 1);
    EXPECT_EQ(elsewhereSpy.count(), 0) << "a mark the landing never reached stays quiet";
    EXPECT_EQ(landingSpy.count(), 2);

    boards->setBoardLanding(BoardLanding{c, 4});
    EXPECT_TRUE(boards->landingMark(c, 4)->open()) << "a mark made at the landing starts open";
    EXPECT_FALSE(second->open());

    QSignalSpy dragSpy(boards.get(), &Boards::draggedBoardTaskChanged);
    boards->setDraggedBoardTask(std::nullopt);
    EXPECT_FALSE(boards->boardLanding()) << "the drag's end ends its landing";
    EXPECT_FALSE(boards->landingMark(c, 4)->open());
    EXPECT_EQ(boards->property("draggedBoardTask").toString(), QString());
    boards->setDraggedBoardTask(std::nullopt);
    EXPECT_EQ(dragSpy.count(), 1);
    boards->setProperty("draggedBoardTask", idText(card));
    EXPECT_EQ(boards->draggedBoardTask(), card) << "rows set the drag through the property";
}

TEST_F(BoardsAlone, CardSubtasksAreThoseThePageShows) {
    const QUuid parent = addTask(QStringLiteral("Plant"));
    const QUuid one = addTask(QStringLiteral("Dig"), parent);
    const QUuid two = addTask(QStringLiteral("Sow"), parent);
    const QUuid three = addTask(QStringLiteral("Water"), parent);
    shownOnPage = {parent, one, three};
    EXPECT_EQ(boards->boardCardSubtasks(idText(parent)), (QStringList{idText(one), idText(three)}));
    shownOnPage << two;
    EXPECT_EQ(boards->boardCardSubtasks(idText(parent)), (QStringList{idText(one), idText(two), idText(three)}));

    drafts.ids = {parent};
    EXPECT_TRUE(boards->boardCardSubtasks(idText(parent)).isEmpty()) << "a hand-off draft keeps them closed";
    drafts.ids.clear();
    store->update(parent, [](TaskItem& t) { t.setIsCollapsed(true); });
    EXPECT_TRUE(boards->boardCardSubtasks(idText(parent)).isEmpty()) << "collapsed";
    EXPECT_TRUE(boards->boardCardSubtasks(idText(QUuid::createUuid())).isEmpty());
}

}  // namespace
}  // namespace qiro
