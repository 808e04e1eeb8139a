// The composer's keys and per-task text, its height at two text scales, the
// pane focus request; the record's entries, Confirm/Cancel and Undo; the
// suggested subtasks and the ownership line.

#include "app/TaskDetail/ui/PaneWindow.h"

#include <cmath>
#include <functional>

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/TaskDetail/TaskDetail.h"

#include <QWheelEvent>

namespace qiro {
namespace {

using test::PaneWindowTest;
using test::findItem;

class ComposerAndRecordTest : public PaneWindowTest {
protected:
    QQuickItem* composer() const { return find(QStringLiteral("taskComposer")); }
    QQuickItem* field() const { return find(QStringLiteral("composerField")); }
    void openTask(const QUuid& task) {
        rig.model->sidePane()->openTaskInPane(task);
        ASSERT_TRUE(waitFor([&] {
            return detailShown(task) && field();
        }));
    }
    void focusComposer() {
        field()->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return field()->hasActiveFocus(); }));
    }
    QList<Comment> comments(const QUuid& task) const { return rig.store->comments(task); }
};

TEST_F(ComposerAndRecordTest, TheComposerKeepsTextPerTaskAndSendsTrimmedText) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    const QUuid b = rig.addTask(QStringLiteral("Call the plumber"));
    open();
    openTask(a);
    EXPECT_EQ(find(QStringLiteral("composerEsc"))->property("text").toString(), QStringLiteral("Esc"));
    focusComposer();
    type(QStringLiteral("hello"));
    EXPECT_NE(find(QStringLiteral("composerReturnGlyph")), nullptr) << "the hint turns into the return glyph";
    openTask(b);
    EXPECT_EQ(field()->property("text").toString(), QString());
    openTask(a);
    EXPECT_EQ(field()->property("text").toString(), QStringLiteral("hello"));
    focusComposer();
    key(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("there "));
    key(Qt::Key_Enter);
    ASSERT_EQ(comments(a).size(), 1);
    EXPECT_EQ(comments(a)[0].body, QStringLiteral("hello\nthere"));
    EXPECT_EQ(comments(a)[0].author, Comment::Author::user);
    EXPECT_EQ(field()->property("text").toString(), QString());
    EXPECT_EQ(rig.model->taskDetail()->composerWords(id(a)), QString());

    type(QStringLiteral("   "));
    key(Qt::Key_Return);
    EXPECT_EQ(comments(a).size(), 1) << "a blank box sends nothing";
    EXPECT_EQ(field()->property("text").toString(), QStringLiteral("   ")) << "the spaces stay";
    shoot(QStringLiteral("pane-composer"));
    key(Qt::Key_Escape);
    EXPECT_EQ(rig.model->sidePane()->property("openTask").toString(), QString());
}

TEST_F(ComposerAndRecordTest, TheFieldGrowsBetweenItsBoundsAtEachTextScale) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    open();
    for (double scale : {1.0, 1.2}) {
        tokens(*engine)->setTextScale(scale);
        openTask(a);
        settle();
        QQuickItem* flick = field()->parentItem()->parentItem();
        EXPECT_NEAR(flick->height(), 20 * scale, 0.01) << scale;
        field()->setProperty("text", QString(QStringLiteral("line\n")).repeated(20));
        settle();
        EXPECT_NEAR(flick->height(), 110 * scale, 0.01) << scale;
        field()->setProperty("text", QString());
        settle();
    }
    tokens(*engine)->setTextScale(1.0);
}

TEST_F(ComposerAndRecordTest, APaneFocusRequestSkipsATitleBeingTyped) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    open();
    openTask(a);
    EXPECT_FALSE(field()->hasActiveFocus()) << "a new composer does not take the cursor";
    QQuickItem* title = findItem(find(QStringLiteral("detailTitle")), QStringLiteral("singleLineEdit"));
    title->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return title->hasActiveFocus(); }));
    rig.model->requests()->setPaneFocus();
    settle();
    EXPECT_TRUE(title->hasActiveFocus());
    find(QStringLiteral("descriptionField"))->forceActiveFocus();
    settle();
    rig.model->requests()->setPaneFocus();
    settle();
    EXPECT_FALSE(field()->hasActiveFocus()) << "nor the description";
    // The owner leaves the description.
    find(QStringLiteral("descriptionField"))->setFocus(false);
    settle();
    rig.model->requests()->setPaneFocus();
    ASSERT_TRUE(waitFor([&] { return field()->hasActiveFocus(); }))
        << (window->activeFocusItem() ? window->activeFocusItem()->metaObject()->className() : "none") << " "
        << (window->activeFocusItem() ? window->activeFocusItem()->objectName().toStdString() : "");
}

TEST_F(ComposerAndRecordTest, ConfirmShowsOnlyUnderTheNamedCommentAndUndoFollowsItsEffect) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    rig.store->addComment(QStringLiteral("Move it to Friday?"), a, std::nullopt, Comment::Author::agent);
    rig.store->addComment(QStringLiteral("Yes **please**"), a, std::nullopt, Comment::Author::user);
    const QList<Comment> list = comments(a);
    const QUuid first = list[0].id;
    const QUuid second = list[1].id;
    open();
    openTask(a);
    EXPECT_NE(find(QStringLiteral("recordHeading")), nullptr);
    EXPECT_EQ(find(QStringLiteral("recordConfirm")), nullptr) << "no waiting change";
    rig.model->taskDetail()->setRecordCommentID(a, second);
    settle();
    QQuickItem* confirm = find(QStringLiteral("recordConfirm"));
    ASSERT_NE(confirm, nullptr);
    QQuickItem* holder = confirm;
    while (holder && !holder->objectName().startsWith(QStringLiteral("recordEntry_")))
        holder = holder->parentItem();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->objectName(), QStringLiteral("recordEntry_") + id(second));

    // The owner's confirm reaches the task's tools, which find nothing waiting.
    click(find(QStringLiteral("recordConfirmButton")));
    EXPECT_EQ(comments(a).last().body, QString::fromUtf16(TalkTools::kNothingToConfirm));

    bool undoable = false;
    int undone = 0;
    rig.model->taskDetail()->setTaskChatUndo(first, TaskDetail::TaskChatUndo{[&] { return undoable; }, [&] { ++undone; }});
    settle();
    QQuickItem* undo = find(QStringLiteral("recordUndo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled()) << "disabled while its effect cannot be undone";
    undoable = true;
    rig.model->taskDetail()->setTaskChatUndo(first, TaskDetail::TaskChatUndo{[&] { return undoable; }, [&] { ++undone; }});
    settle();
    click(find(QStringLiteral("recordUndo")));
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(comments(a).last().body, QStringLiteral("Undone."));
    EXPECT_EQ(find(QStringLiteral("recordUndo")), nullptr);
    shoot(QStringLiteral("pane-record"));
}

// A long record opens at its end and makes only the entries in view; a body
// becomes selectable text once the pointer is over it.
TEST_F(ComposerAndRecordTest, ALongRecordOpensAtItsEndWithOnlyTheEntriesInView) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    QList<QUuid> subtasks;
    for (int i = 0; i < 50; ++i)
        subtasks << rig.addTask(QStringLiteral("Step %1").arg(i), a);
    for (int i = 0; i < 200; ++i)
        rig.store->addComment(i % 3 ? QStringLiteral("Note %1 about the trip").arg(i)
                                    : QStringLiteral("Note %1 with **bold** words").arg(i),
                              a, std::nullopt, i % 2 ? Comment::Author::agent : Comment::Author::user);
    open();
    openTask(a);
    QQuickItem* lower = find(QStringLiteral("detailLower"));
    ASSERT_NE(lower, nullptr);
    int made = 0;
    std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        if (item->objectName().startsWith(QStringLiteral("recordEntry_")))
            ++made;
        for (QQuickItem* child : item->childItems())
            count(child);
    };
    count(lower);
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 60) << "only the entries in view (and the list's cache) are made";
    QQuickItem* last = nullptr;
    QRectF shown;
    // The view starts at the end and settles there as the entries take their heights.
    ASSERT_TRUE(waitFor([&] {
        last = find(QStringLiteral("recordEntry_") + id(comments(a).last().id));
        if (!last)
            return false;
        shown = last->mapRectToItem(lower, QRectF(0, 0, last->width(), last->height()));
        return shown.top() > 0 && shown.bottom() <= lower->height();
    })) << shown.top() << " " << shown.bottom() << " in " << lower->height();
    shoot(QStringLiteral("pane-long-record"));

    QQuickItem* body = findItem(last, QStringLiteral("recordBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(findItem(last, QStringLiteral("recordBodyEditor")), nullptr) << "no editor until the pointer comes";
    QTest::mouseMove(window.get(), body->mapToScene(QPointF(4, body->height() / 2)).toPoint());
    ASSERT_TRUE(waitFor([&] { return findItem(last, QStringLiteral("recordBodyEditor")) != nullptr; }));
    QQuickItem* editor = findItem(last, QStringLiteral("recordBodyEditor"));
    EXPECT_EQ(editor->property("text").toString(), comments(a).last().body);
    EXPECT_TRUE(editor->property("selectByMouse").toBool());
    EXPECT_NEAR(editor->height(), body->height(), 1) << "the entry does not jump when the editor takes over";

    // At the top the subtasks in view are made, in order, one row apart.
    EXPECT_EQ(find(QStringLiteral("subtaskRow_") + id(subtasks[0])), nullptr) << "out of view, not made";
    lower->setProperty("contentY", lower->property("originY").toDouble());
    QQuickItem* first = nullptr;
    QQuickItem* second = nullptr;
    ASSERT_TRUE(waitFor([&] {
        first = find(QStringLiteral("subtaskRow_") + id(subtasks[0]));
        second = find(QStringLiteral("subtaskRow_") + id(subtasks[1]));
        return first && second;
    }));
    EXPECT_DOUBLE_EQ(second->mapToScene(QPointF()).y() - first->mapToScene(QPointF()).y(), first->height());
    EXPECT_EQ(find(QStringLiteral("subtaskRow_") + id(subtasks[49])), nullptr) << "the last rows are out of view";
    EXPECT_GT(first->mapToScene(QPointF()).y(), lower->mapToScene(QPointF()).y());
    shoot(QStringLiteral("pane-long-record-top"));
}

// A lower area taller than the pane starts at its end and stays there as it
// grows, with a record or without one (an empty list puts itself back at its
// start whenever it lays out).
TEST_F(ComposerAndRecordTest, TheLowerAreaOpensAndStaysAtItsEndWithOrWithoutComments) {
    for (const int commentCount : {0, 1, 3}) {
        SCOPED_TRACE(commentCount);
        const QUuid a = rig.addTask(QStringLiteral("Plan the trip %1").arg(commentCount));
        for (int i = 0; i < 40; ++i)
            rig.addTask(QStringLiteral("Step %1").arg(i), a);
        for (int i = 0; i < commentCount; ++i)
            rig.store->addComment(QStringLiteral("Note %1").arg(i), a, std::nullopt, Comment::Author::user);
        if (!window)
            open();
        openTask(a);
        QQuickItem* lower = nullptr;
        const auto atEnd = [&] {
            lower = find(QStringLiteral("detailLower"));
            if (!lower || lower->property("contentHeight").toDouble() <= lower->height())
                return false;
            const double end = lower->property("originY").toDouble() + lower->property("contentHeight").toDouble() +
                               lower->property("bottomMargin").toDouble() - lower->height();
            return std::abs(lower->property("contentY").toDouble() - end) < 0.5;
        };
        const auto where = [&] {
            return lower ? QStringLiteral("contentY %1, originY %2, contentHeight %3, height %4")
                               .arg(lower->property("contentY").toDouble())
                               .arg(lower->property("originY").toDouble())
                               .arg(lower->property("contentHeight").toDouble())
                               .arg(lower->height())
                               .toStdString()
                         : std::string("no lower area");
        };
        ASSERT_TRUE(waitFor(atEnd)) << where();
        // Settled, it is still there.
        settle();
        QTest::qWait(50);
        settle();
        EXPECT_TRUE(atEnd()) << where();
        QQuickItem* field = find(QStringLiteral("addSubtaskField"));
        ASSERT_NE(field, nullptr);
        const QRectF shown = field->mapRectToItem(lower, QRectF(0, 0, field->width(), field->height()));
        EXPECT_GE(shown.top(), 0);
        EXPECT_LE(shown.bottom(), lower->height()) << "the add field at the end is in view";

        // New subtasks make it taller: it follows its end.
        rig.addTask(QStringLiteral("One more step"), a);
        rig.addTask(QStringLiteral("And another"), a);
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* header = find(QStringLiteral("subtaskHeader"));
            return header && header->property("text").toString() == QStringLiteral("Subtasks  0/42");
        }));
        settle();
        QTest::qWait(50);
        settle();
        EXPECT_TRUE(atEnd()) << where();
        if (commentCount == 0)
            shoot(QStringLiteral("pane-subtasks-no-record"));

        // The owner scrolls up with the wheel: the view stays where they put
        // it, also when the list lays itself out again.
        const QPointF inside = lower->mapToScene(QPointF(lower->width() / 2, lower->height() / 2));
        for (int notch = 0; notch < 3; ++notch) {
            QWheelEvent wheel(inside, window->mapToGlobal(inside.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window.get(), &wheel);
            settle();
        }
        ASSERT_TRUE(waitFor([&] { return !lower->property("moving").toBool(); }));
        const double scrolled = lower->property("contentY").toDouble();
        EXPECT_FALSE(atEnd()) << "the wheel scrolled up: " << where();
        rig.store->update(a, [](TaskItem& t) { t.setDescription(QStringLiteral("Pack light")); });
        settle();
        QTest::qWait(50);
        settle();
        EXPECT_NEAR(lower->property("contentY").toDouble(), scrolled, 0.5) << where();
        rig.model->sidePane()->closePane();
        settle();
    }
}

TEST_F(ComposerAndRecordTest, SuggestedSubtasksAreAcceptedAllTogether) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    auto& handoffs = rig.model->rows()->handoffState();
    HandoffDraft draft(QString(), QString(), 0);
    draft.flow = AgentHandoff(AgentHandoff::Finished{
        AgentHandoff::Outcome::suggest({QStringLiteral("Book hotel"), QStringLiteral("Pack"), QStringLiteral("Go")})});
    handoffs.setDraft(a, draft);
    open();
    openTask(a);
    QQuickItem* accept = find(QStringLiteral("acceptSuggestions"));
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->property("title").toString(), QStringLiteral("Add 3 subtasks"));
    shoot(QStringLiteral("pane-suggestions"));
    // The lower area settles at its bottom before the click lands.
    settle();
    QTest::qWait(50);
    settle();
    click(find(QStringLiteral("acceptSuggestions")));
    EXPECT_EQ(rig.store->children(a).size(), 3);
    EXPECT_EQ(comments(a).last().body, QStringLiteral("Added 3 subtasks"));
    EXPECT_EQ(find(QStringLiteral("acceptSuggestions")), nullptr);
}

TEST_F(ComposerAndRecordTest, TheHintShowsBeforeTheFirstHandOffAndTheWorkingLineTicks) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    open();
    openTask(a);
    EXPECT_NE(find(QStringLiteral("ownershipHint")), nullptr);
    HandoffDraft draft(QString(), QString(), 0);
    draft.workStage = HandoffDraft::WorkStage::looking;
    rig.model->rows()->handoffState().setDraft(a, draft);
    settle();
    EXPECT_EQ(find(QStringLiteral("ownershipHint")), nullptr);
    QQuickItem* words = nullptr;
    ASSERT_TRUE(waitFor([&] { return (words = find(QStringLiteral("workingWords"))) != nullptr; }));
    EXPECT_EQ(words->property("text").toString(), QStringLiteral("Working")) << "no run: the plain word";
    draft.isPaused = true;
    rig.model->rows()->handoffState().setDraft(a, draft);
    settle();
    EXPECT_EQ(find(QStringLiteral("workingWords")), nullptr) << "a paused hand-off shows no working line";
}

}  // namespace
}  // namespace qiro
