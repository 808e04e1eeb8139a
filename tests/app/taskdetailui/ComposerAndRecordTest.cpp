// The composer's keys and per-task text, its height at two text scales, the
// pane focus request; the record's entries, Confirm/Cancel and Undo; the
// suggested subtasks and the ownership line.

#include "app/taskdetailui/PaneWindow.h"

#include "Qiro/Rows/HandoffState.h"

namespace qiro {
namespace {

using test::PaneWindowTest;
using test::findItem;

class ComposerAndRecordTest : public PaneWindowTest {
protected:
    QQuickItem* composer() const { return find(QStringLiteral("taskComposer")); }
    QQuickItem* field() const { return find(QStringLiteral("composerField")); }
    void openTask(const QUuid& task) {
        rig.model->openTaskInPane(task);
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* d = find(QStringLiteral("taskDetail"));
            return d && d->property("taskID").toString() == id(task) && field();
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
    EXPECT_EQ(rig.model->composerWords(id(a)), QString());

    type(QStringLiteral("   "));
    key(Qt::Key_Return);
    EXPECT_EQ(comments(a).size(), 1) << "a blank box sends nothing";
    EXPECT_EQ(field()->property("text").toString(), QStringLiteral("   ")) << "the spaces stay";
    shoot(QStringLiteral("pane-composer"));
    key(Qt::Key_Escape);
    EXPECT_EQ(rig.model->property("openTask").toString(), QString());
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
    rig.model->setPaneFocus();
    settle();
    EXPECT_TRUE(title->hasActiveFocus());
    find(QStringLiteral("descriptionField"))->forceActiveFocus();
    settle();
    rig.model->setPaneFocus();
    settle();
    EXPECT_FALSE(field()->hasActiveFocus()) << "nor the description";
    // The owner leaves the description.
    find(QStringLiteral("descriptionField"))->setFocus(false);
    settle();
    rig.model->setPaneFocus();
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
    rig.model->setRecordCommentID(a, second);
    settle();
    QQuickItem* confirm = find(QStringLiteral("recordConfirm"));
    ASSERT_NE(confirm, nullptr);
    QQuickItem* holder = confirm;
    while (holder && !holder->objectName().startsWith(QStringLiteral("recordEntry_")))
        holder = holder->parentItem();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->objectName(), QStringLiteral("recordEntry_") + id(second));

    QString answered;
    QObject::connect(rig.model.get(), &AppModel::taskToolAnswered,
                     [&](const QString& word, const QUuid&) { answered = word; });
    click(find(QStringLiteral("recordConfirmButton")));
    EXPECT_EQ(answered, QStringLiteral("confirm"));

    bool undoable = false;
    int undone = 0;
    rig.model->setTaskChatUndo(first, AppModel::TaskChatUndo{[&] { return undoable; }, [&] { ++undone; }});
    settle();
    QQuickItem* undo = find(QStringLiteral("recordUndo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled()) << "disabled while its effect cannot be undone";
    undoable = true;
    rig.model->setTaskChatUndo(first, AppModel::TaskChatUndo{[&] { return undoable; }, [&] { ++undone; }});
    settle();
    click(find(QStringLiteral("recordUndo")));
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(comments(a).last().body, QStringLiteral("Undone."));
    EXPECT_EQ(find(QStringLiteral("recordUndo")), nullptr);
    shoot(QStringLiteral("pane-record"));
}

TEST_F(ComposerAndRecordTest, SuggestedSubtasksAreAcceptedAllTogether) {
    const QUuid a = rig.addTask(QStringLiteral("Plan the trip"));
    auto& handoffs = rig.model->handoffState();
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
    rig.model->handoffState().setDraft(a, draft);
    settle();
    EXPECT_EQ(find(QStringLiteral("ownershipHint")), nullptr);
    QQuickItem* words = nullptr;
    ASSERT_TRUE(waitFor([&] { return (words = find(QStringLiteral("workingWords"))) != nullptr; }));
    EXPECT_EQ(words->property("text").toString(), QStringLiteral("Working")) << "no run: the plain word";
    draft.isPaused = true;
    rig.model->handoffState().setDraft(a, draft);
    settle();
    EXPECT_EQ(find(QStringLiteral("workingWords")), nullptr) << "a paused hand-off shows no working line";
}

}  // namespace
}  // namespace qiro
