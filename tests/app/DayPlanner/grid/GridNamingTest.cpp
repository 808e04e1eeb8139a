// Naming a new block in the inline input (a stand-in component takes the
// draft) and its commits: the task, the placeholder, the occupied time.

#include "GridRig.h"

#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToast.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace qiro::test {
namespace {

using namespace DayGridGeometry;

class NamingTest : public GridTest {
protected:
    NamingTest() {
        editor.setData("import QtQuick\nItem { property var draft; property bool asTask; property real fontSize; property var grid }",
                       QUrl(QStringLiteral("qrc:/test/Editor.qml")));
        grid.setProperty("editorComponent", QVariant::fromValue(&editor));
    }
    void name(const QString& text) {
        ASSERT_TRUE(grid.taskDraft());
        grid.taskDraft()->setText(text);
        grid.finishEditing(false);
    }
    QString toast() const { return rig.model->undoToasts()->undoToast() ? rig.model->undoToasts()->undoToast()->text : QString(); }

    QQmlEngine engine;
    QQmlComponent editor{&engine};
};

TEST_F(NamingTest, ADrawnBlockNamedBecomesATaskDueAtItsStart) {
    show();
    grid.press({200, y(545)}, Qt::NoModifier);
    grid.release({200, y(545)});
    ASSERT_TRUE(grid.editor());
    EXPECT_EQ(grid.editor()->property("fontSize").toDouble(), 14);
    EXPECT_EQ(grid.editor()->position(), QPointF(96, y(540) + 1 + 7));
    name(QStringLiteral("Write report"));
    const QList<DayBlock> blocks = rig.store->dayBlocks(today);
    ASSERT_EQ(blocks.size(), 1);
    ASSERT_TRUE(blocks.first().taskID());
    const TaskItem task = rig.task(*blocks.first().taskID());
    EXPECT_EQ(task.content(), QStringLiteral("Write report"));
    ASSERT_TRUE(task.due());
    EXPECT_TRUE(task.due()->hasTime);
    EXPECT_EQ(task.due()->date, today.adding(540 * 60.0));
    EXPECT_EQ(blocks.first().span, (DaySpan{540, 570}));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add task"));
    EXPECT_EQ(toast(), QStringLiteral("Task added to your day"));
    rig.model->undoToasts()->undo();
    EXPECT_TRUE(rig.store->dayBlocks(today).isEmpty());
    EXPECT_FALSE(rig.exists(task.id()));
}

TEST_F(NamingTest, PlaceholdersTakeTheTrimmedLabelAndBlankNamesNothing) {
    show();
    grid.press({200, y(545)}, Qt::ShiftModifier);
    grid.release({200, y(545)});
    name(QStringLiteral("   "));
    EXPECT_TRUE(rig.store->dayBlocks(today).isEmpty());
    grid.beginNewBlock(545, true);
    EXPECT_EQ(grid.editingBlock()->span, (DaySpan{540, 570}));
    name(QStringLiteral("  Lunch tomorrow p1 "));
    ASSERT_EQ(rig.store->dayBlocks(today).size(), 1);
    EXPECT_EQ(rig.store->dayBlocks(today).first().ghostText(), QStringLiteral("Lunch tomorrow p1"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Save placeholder"));
    EXPECT_EQ(toast(), QStringLiteral("Placeholder saved"));
}

TEST_F(NamingTest, TimeTakenMeanwhileShowsTheOccupiedToast) {
    show();
    grid.beginNewBlock(540, false);
    // Something else takes the time before the owner presses Return.
    placeholder(540, 570, QStringLiteral("Sneaky"));
    show();
    const int undoSteps = rig.model->undoToasts()->undoManager()->undoCount();
    name(QStringLiteral("Write report"));
    EXPECT_EQ(toast(), QStringLiteral("That time is now occupied. Draw another block."));
    EXPECT_EQ(rig.model->undoToasts()->undoManager()->undoCount(), undoSteps);
    EXPECT_EQ(rig.store->snapshot().tasks.size(), 0);
}

TEST_F(NamingTest, ConvertingAPlaceholderNamesATaskUnderItsID) {
    const DayBlock ghost = placeholder(540, 600, QStringLiteral("Call Sam"));
    show();
    grid.convertBlock(ghost);
    ASSERT_TRUE(grid.taskDraft());
    EXPECT_EQ(grid.taskDraft()->text(), QStringLiteral("Call Sam"));
    EXPECT_EQ(grid.taskDraft()->literal(), (QList<TextRange>{{0, 8}})) << "the whole label stays word for word";
    grid.finishEditing(false);
    const DayBlock now = rig.store->dayBlocks(today).first();
    EXPECT_EQ(now.id, ghost.id);
    EXPECT_TRUE(now.kind.isTask());
}

// A name longer than a typed line holds (imported whole, or a placeholder
// made from such a task) is drawn in a bounded part and never edited: no
// input lays it out, and nothing commits a cut copy over it.
TEST_F(NamingTest, AMegabyteNameIsDrawnInABoundedPartAndNotEdited) {
    const QString label = QStringLiteral("Read the long brief ").repeated(1 << 16);
    const DayBlock ghost = placeholder(540, 600, label);
    taskBlock(660, 720, label);
    show();
    qsizetype longest = 0;
    for (const Drawn& text : drawn().of(Drawn::Kind::text))
        longest = std::max(longest, text.text.size());
    EXPECT_GT(longest, 1000) << "the names are drawn";
    EXPECT_LE(longest, 2'100);

    grid.convertBlock(ghost);
    EXPECT_FALSE(grid.taskDraft());
    EXPECT_FALSE(grid.editor());
    ASSERT_EQ(rig.store->dayBlocks(today).size(), 2);
    EXPECT_EQ(rig.store->dayBlocks(today).first().ghostText(), label) << "kept whole";
}

TEST_F(NamingTest, TheInputMenuSwitchesKindKeepingTheText) {
    show();
    grid.beginNewBlock(600, false);
    grid.taskDraft()->setText(QStringLiteral("Half typed"));
    QList<DayGridView::MenuItem> menu = grid.menuAt({200, 300});
    EXPECT_EQ(menu.first().title, QStringLiteral("Make it a placeholder"));
    menu.first().action();
    EXPECT_FALSE(grid.editingTask());
    EXPECT_EQ(grid.taskDraft()->text(), QStringLiteral("Half typed"));
    EXPECT_EQ(grid.menuAt({200, 300}).first().title, QStringLiteral("Make it a task"));
}

TEST_F(NamingTest, APressCommitsTheOpenInputFirst) {
    show();
    grid.beginNewBlock(600, true);
    grid.taskDraft()->setText(QStringLiteral("Focus"));
    grid.press({200, y(800)}, Qt::NoModifier);
    EXPECT_FALSE(grid.editor());
    EXPECT_EQ(rig.store->dayBlocks(today).size(), 1);
}

}  // namespace
}  // namespace qiro::test
