// Pointer gestures, menus, keys, the grid's own Undo, drops and naming, on a
// grid without a window (no input components: naming is driven through the
// draft the grid would make, here set by hand through finishEditing's path).

#include "GridRig.h"

#include "Qiro/DayPlanner/DayBlockDragText.h"
#include "Qiro/DayPlanner/DayPlanner.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Rules/DayPlacement.h"

#include <QAccessible>

namespace qiro::test {
namespace {

using namespace DayGridGeometry;

// The y of a minute plus a little, inside its quarter hour.
double inside(int minute) {
    return y(minute) + 2;
}

TEST_F(GridTest, ClicksAndDrawsGiveTheDrawnSpans) {
    placeholder(735, 780, QStringLiteral("Busy"));  // 12:15-13:00
    show({DayEvent(QStringLiteral("Standup"), {840, 870})});
    struct Case {
        double from, to;
        DaySpan drawn;
    };
    const Case cases[] = {
        {y(545), y(545), {540, 570}},   // a click at 09:05
        {y(1070), y(1070), {1065, 1080}},  // 17:50 clamps
        {y(600), y(540), {540, 615}},   // 10:00 dragged up to 09:00
        {y(600), y(660), {600, 660}},   // down to 11:00
        {y(720), y(760), {720, 735}},   // down past the block stops at 12:15
        {y(720) + 2, y(720) + 2, {720, 735}},  // a click cut short by the next block
    };
    for (const Case& c : cases) {
        grid.press({200, c.from}, Qt::NoModifier);
        ASSERT_EQ(grid.interaction()->gesture, DayGridView::Gesture::draw);
        grid.dragTo({200, c.to});
        grid.release({200, c.to});
        ASSERT_TRUE(grid.editingBlock()) << c.from;
        EXPECT_EQ(grid.editingBlock()->span, c.drawn) << c.from << " to " << c.to;
        EXPECT_TRUE(grid.editingTask());
        grid.finishEditing(true);
    }
    grid.press({200, y(545)}, Qt::ShiftModifier);
    grid.release({200, y(545)});
    EXPECT_FALSE(grid.editingTask()) << "Shift draws a placeholder";
    grid.finishEditing(true);
    // Inside an event (not a block) a press draws nothing.
    grid.press({200, inside(850)}, Qt::NoModifier);
    ASSERT_EQ(grid.interaction()->gesture, DayGridView::Gesture::draw);
    grid.release({200, inside(850)});
    EXPECT_FALSE(grid.editingBlock());
}

TEST_F(GridTest, ResizeStopsAtTheNextBlockAndAtFifteenMinutes) {
    const DayBlock block = placeholder(540, 600);
    placeholder(630, 660, QStringLiteral("Next"));  // 10:30
    show();
    grid.press({200, y(600) - 3}, Qt::NoModifier);
    ASSERT_EQ(grid.interaction()->gesture, DayGridView::Gesture::resize);
    grid.dragTo({200, y(700)});
    EXPECT_EQ(grid.preview()->span, (DaySpan{540, 630}));
    EXPECT_TRUE(grid.resizeStopped());
    grid.dragTo({200, y(500)});
    EXPECT_EQ(grid.preview()->span, (DaySpan{540, 555}));
    grid.dragTo({200, y(570) - 3});
    EXPECT_FALSE(grid.resizeStopped());
    grid.release({200, y(570) - 3});
    EXPECT_EQ(rig.store->dayBlocks(today).first().span, (DaySpan{540, 570}));
    EXPECT_EQ(grid.resizeUndo()->span, block.span);
    show();
    grid.gridUndo();
    EXPECT_EQ(rig.store->dayBlocks(today).first().span, block.span);
    EXPECT_FALSE(grid.resizeUndo());
}

TEST_F(GridTest, APlaceholderMovesToTheNearestFreeSlotAndAClickRenamesIt) {
    const DayBlock moving = placeholder(540, 570);
    placeholder(600, 660, QStringLiteral("Busy"));
    show();
    grid.press({200, inside(540)}, Qt::NoModifier);
    grid.dragTo({200, inside(540) + y(615) - y(540)});  // onto 10:15: 09:30 and 11:00 are equally near
    ASSERT_TRUE(grid.preview());
    EXPECT_EQ(grid.preview()->span, (DaySpan{570, 600})) << "the earlier of two equally near slots";
    grid.release({200, inside(615)});
    EXPECT_TRUE(rig.store->dayBlocks(today).contains(DayBlock(moving.id, today, {570, 600}, moving.kind)));
    show();
    grid.press({200, inside(570)}, Qt::NoModifier);
    grid.release({200, inside(570)});
    ASSERT_TRUE(grid.editingBlock());
    EXPECT_EQ(grid.editingBlock()->id, moving.id);
    EXPECT_FALSE(grid.editingTask());
}

TEST_F(GridTest, TheCrossRemovesAHoveredPlaceholderAndTheStripBringsItBack) {
    const DayBlock block = placeholder(540, 600);
    show();
    const QRectF r = blockRect(block.span, 400);
    grid.press({r.right() - 10, r.top() + 5}, Qt::NoModifier);
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 1) << "not hovered: no ×";
    grid.release({r.right() - 10, r.top() + 5});
    grid.finishEditing(true);
    grid.hoverTo({r.right() - 10, r.top() + 5});
    grid.press({r.right() - 10, r.top() + 5}, Qt::NoModifier);
    EXPECT_TRUE(rig.store->dayBlocks(today).isEmpty());
    EXPECT_EQ(grid.removed(), block);
    show();
    grid.press({390, r.top() + 10}, Qt::NoModifier);
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 1);
    EXPECT_FALSE(grid.removed());
}

TEST_F(GridTest, ATaskBlockLeavesAsADrag) {
    const DayBlock block = taskBlock(540, 600);
    show();
    grid.press({200, inside(540)}, Qt::NoModifier);
    grid.dragTo({200, inside(540) + 4});
    EXPECT_TRUE(grid.dragging());
    EXPECT_EQ(rig.model->dayPlanner()->draggedDayBlock(), block);
    EXPECT_EQ(rig.model->dayPlanner()->draggedDayBlockText(), DayBlockDragText::forBlock(block.id));
    EXPECT_EQ(rig.model->dayPlanner()->draggedDayBlockText().size(), 46);
    grid.release({200, inside(540) + 4});
    EXPECT_FALSE(grid.dragging());
    EXPECT_FALSE(rig.model->dayPlanner()->draggedDayBlock());
}

TEST_F(GridTest, MenusOfEmptyTimeBlocksAndTheInput) {
    const DayBlock ghost = placeholder(600, 660);
    const DayBlock task = taskBlock(720, 780);
    show({DayEvent(QStringLiteral("Standup"), {840, 870})});
    const auto titles = [](const QList<DayGridView::MenuItem>& items) {
        QStringList out;
        for (const auto& item : items)
            out << item.title + (item.enabled ? QString() : QStringLiteral(" (off)"));
        return out;
    };
    const QString hint = QStringLiteral("Shift-drag to draw a placeholder (off)");
    EXPECT_EQ(titles(grid.menuAt({200, y(545)})),
              (QStringList{"New task here", "New placeholder here", " (off)", hint}));
    EXPECT_EQ(titles(grid.menuAt({200, inside(600)})), (QStringList{"Make it a task", " (off)", hint}));
    EXPECT_EQ(grid.selected(), ghost.id);
    EXPECT_EQ(titles(grid.menuAt({200, y(780) + 1})), (QStringList{"Make it a placeholder", " (off)", hint}))
        << "a click just below a block's edge is in its resize zone";
    // The empty-time menu over an event does nothing.
    QList<DayGridView::MenuItem> overEvent = grid.menuAt({200, inside(840)});
    overEvent.first().action();
    EXPECT_FALSE(grid.editingBlock());
    // "New task here" at 09:05 opens a task input on 09:00-09:30.
    grid.menuAt({200, y(545)}).first().action();
    ASSERT_TRUE(grid.editingBlock());
    EXPECT_EQ(grid.editingBlock()->span, (DaySpan{540, 570}));
    Q_UNUSED(task);
}

TEST_F(GridTest, KeysMoveTheCursorSelectAndConvert) {
    const DayBlock ghost = placeholder(540, 600);
    show();
    grid.key(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(grid.keyboardMinute(), 480);
    for (int i = 0; i < 12; ++i)
        grid.key(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(grid.keyboardMinute(), 660);
    EXPECT_FALSE(grid.selected());
    for (int i = 0; i < 5; ++i)
        grid.key(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(grid.keyboardMinute(), 585);
    EXPECT_EQ(grid.selected(), ghost.id);
    for (int i = 0; i < 40; ++i)
        grid.key(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(grid.keyboardMinute(), 1065);
    EXPECT_FALSE(grid.key(Qt::Key_P, Qt::ControlModifier)) << "nothing selected: the key goes on";
    EXPECT_FALSE(grid.key(Qt::Key_A, Qt::NoModifier));
}

TEST_F(GridTest, GridUndoRestoresTheRemovedPlaceholderThenTheResizeThenTheApplication) {
    const DayBlock a = placeholder(540, 570, QStringLiteral("A"));
    const DayBlock b = placeholder(600, 630, QStringLiteral("B"));
    show();
    grid.removePlaceholder(a);
    grid.removePlaceholder(b);
    show();
    grid.key(Qt::Key_Z, Qt::ControlModifier);
    const QList<DayBlock> back = rig.store->dayBlocks(today);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().id, b.id) << "only the last removal comes back";
    // Nothing of its own left: the application's Undo.
    rig.model->undoToasts()->undoableEdit(QStringLiteral("Remove"), std::nullopt, [&] { rig.store->removeBlock(b.id); });
    grid.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 1);
    // Ctrl+Shift+Z is the application's Redo.
    grid.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(rig.store->dayBlocks(today).isEmpty());
}

TEST_F(GridTest, DeleteRemovesTheTargetedPlaceholderOnly) {
    const DayBlock ghost = placeholder(540, 570);
    const DayBlock task = taskBlock(600, 630);
    show();
    grid.press({200, inside(600)}, Qt::NoModifier);
    grid.release({200, inside(600)});
    grid.key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 2) << "a task block stays";
    grid.press({20, 400}, Qt::NoModifier);  // the gutter: no gesture, no selection change
    grid.release({20, 400});
    grid.menuAt({200, inside(540)});  // selects the placeholder
    grid.key(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 1);
    EXPECT_EQ(grid.removed(), ghost);
    Q_UNUSED(task);
}

TEST_F(GridTest, DropTargetsForBothTextsAndTheLanding) {
    const DayBlock hour = taskBlock(540, 600);
    const QUuid loose = rig.addTask(QStringLiteral("Loose"));
    placeholder(720, 780, QStringLiteral("Lunch"));
    show({DayEvent(QStringLiteral("Standup"), {660, 690})});
    const QString rowText = loose.toString(QUuid::WithoutBraces).toUpper();
    // A task without a block: 30 minutes at the nearest free half hour.
    auto target = grid.dropTarget(rowText, {200, y(662)});
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->dragged);
    EXPECT_EQ(target->span, (DaySpan{630, 660}));
    // The grid's own block keeps its length.
    target = grid.dropTarget(DayBlockDragText::forBlock(hour.id), {200, y(900)});
    ASSERT_TRUE(target);
    EXPECT_EQ(target->span, (DaySpan{900, 960}));
    // Refused: a placeholder's id, an unknown block, a prefix with nothing, junk.
    const DayBlock lunch = rig.store->dayBlocks(today).last();
    EXPECT_FALSE(grid.dropTarget(DayBlockDragText::forBlock(lunch.id), {200, y(900)}));
    EXPECT_FALSE(grid.dropTarget(DayBlockDragText::forBlock(QUuid::createUuid()), {200, y(900)}));
    EXPECT_FALSE(grid.dropTarget(QStringLiteral("day-block:"), {200, y(900)}));
    EXPECT_FALSE(grid.dropTarget(QStringLiteral("hello"), {200, y(900)}));
    EXPECT_FALSE(grid.dropTarget(QUuid::createUuid().toString(QUuid::WithoutBraces), {200, y(900)}));

    EXPECT_TRUE(grid.dragMoved(rowText, {200, y(662)}));
    EXPECT_EQ(grid.landing(), (DaySpan{630, 660}));
    EXPECT_TRUE(grid.dropped(rowText, {200, y(662)}));
    EXPECT_FALSE(grid.landing());
    bool placed = false;
    for (const DayBlock& b : rig.store->dayBlocks(today))
        placed = placed || (b.taskID() == loose && b.span == DaySpan{630, 660});
    EXPECT_TRUE(placed);
}

TEST(DayBlockDragText, ParsesBothFormsAndNothingElse) {
    const QUuid id = QUuid::createUuid();
    const QString upper = id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(DayBlockDragText::forBlock(id), QStringLiteral("day-block:") + upper);
    auto parsed = DayBlockDragText::parse(QStringLiteral("day-block:") + upper);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, DayBlockDragText::Parsed::Kind::block);
    EXPECT_EQ(parsed->id, id);
    parsed = DayBlockDragText::parse(upper.toLower());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, DayBlockDragText::Parsed::Kind::task);
    for (const QString& bad : {QStringLiteral(""), QStringLiteral("day-block:"), QStringLiteral("day-block:xyz"),
                               QStringLiteral("{") + upper + QStringLiteral("}"), upper + QStringLiteral(" ")})
        EXPECT_FALSE(DayBlockDragText::parse(bad)) << bad.toStdString();
}

TEST_F(GridTest, ConvertingATaskBlockIsOneUndoStep) {
    const DayBlock block = taskBlock(540, 600);
    show();
    grid.convertBlock(block);
    const DayBlock now = rig.store->dayBlocks(today).first();
    EXPECT_EQ(now.id, block.id);
    EXPECT_EQ(now.ghostText(), QStringLiteral("Write report"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Make placeholder"));
    rig.model->undoToasts()->undo();
    EXPECT_EQ(rig.store->dayBlocks(today).first(), block);
}

TEST_F(GridTest, AccessibleNamesOfBlocksAndEvents) {
    const DayBlock task = taskBlock(540, 630);
    placeholder(660, 690, QStringLiteral("Gym"));
    show({DayEvent(QStringLiteral("Standup"), {840, 870})});
    const QList<DayGridView::BlockAccessible> items = grid.blockAccessibles();
    ASSERT_EQ(items.size(), 3);
    // A calendar event is named with its time and has nothing to do on it.
    EXPECT_EQ(items.at(2).name, QStringLiteral("Standup, ") + grid.spanText(840, 870) + QStringLiteral(", calendar event"));
    EXPECT_FALSE(items.at(2).block.has_value());
    EXPECT_TRUE(items.at(2).actions.isEmpty());
    EXPECT_GT(items.at(2).rect.top(), items.at(1).rect.bottom()) << "2:00 PM sits below 11:30 AM";
    EXPECT_EQ(items.at(0).name, QStringLiteral("Write report, ") + grid.spanText(540, 630) + QStringLiteral(", task"));
    EXPECT_EQ(items.at(0).actions, (QStringList{"Make it a placeholder", "Open"}));
    EXPECT_EQ(items.at(1).name, QStringLiteral("Gym, ") + grid.spanText(660, 690) + QStringLiteral(", placeholder"));
    // Read as a screen reader reads the tree: the count, every child, then
    // every child's name. Each child is still there when its name is asked.
    if (QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&grid)) {
        ASSERT_EQ(tree->childCount(), 3);
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < 3; ++i)
            children << tree->child(i);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(children.at(i), nullptr);
            EXPECT_TRUE(children.at(i)->isValid());
            EXPECT_EQ(children.at(i), tree->child(i)) << "child " << i << " keeps its place while the grid is unchanged";
            EXPECT_EQ(children.at(i)->text(QAccessible::Name), items.at(i).name);
        }
    } else {
        ADD_FAILURE() << "the grid has no accessible interface";
    }
    rig.store->update(*task.taskID(), [](TaskItem&) {});
    const QList<DayGridView::MenuItem> actions = grid.keyboardCursorActions();
    EXPECT_EQ(actions.at(0).title, QStringLiteral("New task at ") + grid.timeText(480));
    EXPECT_EQ(actions.at(1).title, QStringLiteral("New placeholder at ") + grid.timeText(480));
}

}  // namespace
}  // namespace qiro::test
