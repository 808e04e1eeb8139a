// The undo manager on its own: groups, names, the two stacks, registrations
// made while undoing and redoing, the limit, and its notices.

#include "Qiro/UndoToasts/UndoManager.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <vector>

namespace qiro {
namespace {

using ::testing::ElementsAre;

// A counter whose steps undo and redo each other, the way registrations
// of the application do: undoing an increment registers an increment.
class Counter {
public:
    explicit Counter(UndoManager& manager) : m_manager(manager) {}

    void add(int amount, const QString& name) {
        m_manager.beginUndoGrouping();
        change(amount);
        m_manager.setActionName(name);
        m_manager.endUndoGrouping();
    }
    void change(int amount) {
        value += amount;
        log.push_back(amount);
        m_manager.registerUndo([this, amount] { change(-amount); });
    }

    int value = 0;
    std::vector<int> log;

private:
    UndoManager& m_manager;
};

TEST(UndoManager, UndoAndRedoAlternateUnderTheSameName) {
    UndoManager manager;
    Counter counter(manager);
    counter.add(5, QStringLiteral("Add five"));
    EXPECT_EQ(manager.undoMenuTitle(), QStringLiteral("Undo Add five"));
    EXPECT_FALSE(manager.canRedo());

    manager.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.redoMenuTitle(), QStringLiteral("Redo Add five")) << "the inverse keeps the name";

    manager.redo();
    EXPECT_EQ(counter.value, 5);
    EXPECT_EQ(manager.undoMenuTitle(), QStringLiteral("Undo Add five"));
    manager.undo();
    manager.redo();
    manager.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_THAT(counter.log, ElementsAre(5, -5, 5, -5, 5, -5));
}

TEST(UndoManager, ANewRegistrationClearsTheRedoStackButOnesMadeWhileUndoingOrRedoingDoNot) {
    UndoManager manager;
    Counter counter(manager);
    counter.add(1, QStringLiteral("One"));
    counter.add(2, QStringLiteral("Two"));
    manager.undo();  // registers onto the redo stack
    EXPECT_EQ(manager.redoCount(), 1);
    EXPECT_EQ(manager.undoCount(), 1);
    manager.redo();  // registers onto the undo stack, keeps nothing else
    EXPECT_EQ(manager.undoCount(), 2);
    manager.undo();
    counter.add(10, QStringLiteral("Ten"));
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.undoActionName(), QStringLiteral("Ten"));
}

TEST(UndoManager, NestedGroupsAndSeveralActionsMakeOneStepUndoneNewestFirst) {
    UndoManager manager;
    std::vector<QString> ran;
    manager.beginUndoGrouping();
    manager.registerUndo([&] { ran.push_back(QStringLiteral("first")); });
    manager.beginUndoGrouping();
    manager.registerUndo([&] { ran.push_back(QStringLiteral("second")); });
    manager.endUndoGrouping();
    manager.setActionName(QStringLiteral("Both"));
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoCount(), 1);
    manager.undo();
    EXPECT_THAT(ran, ElementsAre(QStringLiteral("second"), QStringLiteral("first")));
}

TEST(UndoManager, AStepThatRegistersNothingWhenUndoneCannotBeRedone) {
    UndoManager manager;
    manager.beginUndoGrouping();
    manager.registerUndo([] {});  // a refused undo: no inverse
    manager.setActionName(QStringLiteral("Refused"));
    manager.endUndoGrouping();
    manager.undo();
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST(UndoManager, AnEmptyGroupIsNoStepButStillNoticed) {
    UndoManager manager;
    QSignalSpy closed(&manager, &UndoManager::didCloseUndoGroup);
    manager.beginUndoGrouping();
    manager.endUndoGrouping();
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(closed.count(), 1);
}

TEST(UndoManager, KeepsAtMostOneHundredStepsDroppingTheOldest) {
    UndoManager manager;
    Counter counter(manager);
    for (int i = 1; i <= 101; ++i)
        counter.add(i, QStringLiteral("Add %1").arg(i));
    EXPECT_EQ(manager.undoCount(), UndoManager::kDefaultLevels);
    while (manager.canUndo())
        manager.undo();
    EXPECT_EQ(counter.value, 1) << "the first step fell off and stays done";
    EXPECT_EQ(manager.redoCount(), 100);
    manager.setLevelsOfUndo(3);
    EXPECT_EQ(manager.redoCount(), 3);
}

TEST(UndoManager, UndoClosesAnOpenTopLevelGroupFirst) {
    UndoManager manager;
    Counter counter(manager);
    manager.beginUndoGrouping();
    counter.change(4);
    manager.setActionName(QStringLiteral("Open"));
    EXPECT_TRUE(manager.canUndo());
    EXPECT_EQ(manager.undoActionName(), QStringLiteral("Open"));
    manager.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_EQ(manager.groupingLevel(), 0);
}

TEST(UndoManager, RegistrationOutsideAGroupGetsAGroupOfItsOwn) {
    UndoManager manager;
    Counter counter(manager);
    counter.change(3);
    manager.setActionName(QStringLiteral("Loose"));
    EXPECT_EQ(manager.undoCount(), 1);
    EXPECT_EQ(manager.undoActionName(), QStringLiteral("Loose"));
}

TEST(UndoManager, NoticesAndModesDuringAStep) {
    UndoManager manager;
    QSignalSpy undone(&manager, &UndoManager::didUndo);
    QSignalSpy redone(&manager, &UndoManager::didRedo);
    bool sawUndoing = false;
    bool sawRedoing = false;
    std::function<void()> flip;
    flip = [&] {
        sawUndoing = sawUndoing || manager.isUndoing();
        sawRedoing = sawRedoing || manager.isRedoing();
        manager.registerUndo(flip);
    };
    manager.beginUndoGrouping();
    manager.registerUndo(flip);
    manager.endUndoGrouping();
    manager.undo();
    manager.redo();
    EXPECT_TRUE(sawUndoing);
    EXPECT_TRUE(sawRedoing);
    EXPECT_EQ(undone.count(), 1);
    EXPECT_EQ(redone.count(), 1);
    EXPECT_FALSE(manager.isUndoing());
    EXPECT_FALSE(manager.isRedoing());
}

TEST(UndoManager, MenuTitlesWithoutAStepOrAName) {
    UndoManager manager;
    EXPECT_EQ(manager.undoMenuTitle(), QStringLiteral("Undo"));
    EXPECT_EQ(manager.redoMenuTitle(), QStringLiteral("Redo"));
    manager.undo();  // nothing to undo: nothing happens
    manager.redo();
    EXPECT_FALSE(manager.canUndo());
}

}  // namespace
}  // namespace qiro
