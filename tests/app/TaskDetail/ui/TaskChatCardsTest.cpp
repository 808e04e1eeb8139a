// The task chat's pieces under Kiv's replies in the window: the used receipt
// under an answer (what Kiv read and used, turning to "Changed since" when
// the owner edits; the reads line instead while Kiv has the task and the
// answer kept no receipt), and the proposal card of a proposed description
// (applied with its Undo, declined from the keyboard, a long one scrolling
// inside its panel).

#include "app/support/OwnerSaid.h"
#include "app/TaskDetail/ui/PaneWindow.h"

#include "Qiro/Model/TaskChatWiring.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskDetail/TaskContext.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Model/TaskResult.h"

#include <QAccessible>
#include <QFont>

namespace qiro {
namespace {

using test::PaneWindowTest;
using Action = AppCommandRegistry::Action;

class TaskChatCardsTest : public PaneWindowTest {
protected:
    void SetUp() override {
        PaneWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        home = rig.addProject(QStringLiteral("Home"));
        rig.store->setBrief(QStringLiteral("Quiet work before nine."), home);
        rig.store->setAboutMe(QStringLiteral("I live in Lyon with two cats."));
        task = rig.addTask(QStringLiteral("Fix the tap"), [&](TaskItem& t) {
            t.setProjectID(home);
            t.setDescription(QStringLiteral("The plumber can come in the evening."));
        });
    }
    void TearDown() override {
        PaneWindowTest::TearDown();
        QLocale::setDefault(QLocale::system());
    }
    void openTask() {
        rig.model->sidePane()->openTaskInPane(task);
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* d = find(QStringLiteral("taskDetail"));
            return d && d->property("taskID").toString() == id(task);
        }));
        settle();
    }
    TaskResult answer(const QString& body) const {
        return TaskResult(TaskResult::Kind::summary, QString(), body, std::nullopt, std::nullopt, rig.clock,
                          std::nullopt, std::nullopt);
    }
    QUuid keep(const TaskResult& result) {
        rig.store->addComment(result.body, task, std::nullopt, Comment::Author::agent, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, result);
        return rig.store->comments(task).last().id;
    }
    QQuickItem* entry(const QUuid& comment) const {
        return find(QStringLiteral("recordEntry_") + comment.toString(QUuid::WithoutBraces).toUpper());
    }
    QQuickItem* in(QQuickItem* root, const char* name) const {
        return root ? test::findVisibleItem(root, QString::fromLatin1(name)) : nullptr;
    }
    static QString accessible(QQuickItem* item, QAccessible::Text which) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(which) : QString();
    }
    QString description() const { return rig.task(task).description(); }
    QString lastBody() const { return rig.store->comments(task).last().body; }
    // Kiv's reply proposing `words` as the description; the reply's id.
    QUuid propose(const QString& words) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations = {TalkOperation(Action::taskDescription, TalkOperation::Scope::open, {}, words)};
        runTaskChatTools(taskChatInputs(*rig.model), intent,
                         test::ownerSaid(*rig.model, QStringLiteral("rewrite the description"), task), task);
        return rig.store->comments(task).last().id;
    }

    QUuid home;
    QUuid task;
};

// MARK: Used receipt

TEST_F(TaskChatCardsTest, TheUsedReceiptOpensOntoWhatKivReadAndSeesEdits) {
    const TaskItem item = rig.task(task);
    TaskResult used = answer(QStringLiteral("Turn the valve under the sink first."));
    used.used = ContextReceipt(compileTaskContext(rig.model->store(), item), ContextReceipt::Route::openRouter, home, task,
                               std::nullopt, rig.clock);
    used.used->searches = 2;
    const QUuid comment = keep(used);
    open(1200, 900);
    openTask();
    QQuickItem* button = nullptr;
    ASSERT_TRUE(waitFor([&] { return (button = in(entry(comment), "usedReceiptButton")) != nullptr; }));
    EXPECT_EQ(accessible(button, QAccessible::Name),
              QStringLiteral("Used the description, Home brief, About me and web search"));
    EXPECT_EQ(accessible(button, QAccessible::Description), QStringLiteral("Closed"));
    EXPECT_EQ(in(entry(comment), "usedReceiptContent"), nullptr) << "closed at first";
    shoot(QStringLiteral("taskchat-used-closed"));

    click(button);
    EXPECT_EQ(accessible(button, QAccessible::Description), QStringLiteral("Open"));
    QQuickItem* content = nullptr;
    ASSERT_TRUE(waitFor([&] { return (content = in(entry(comment), "usedReceiptContent")) != nullptr; }));
    EXPECT_EQ(in(content, "usedReadLine")->property("text").toString(),
              QStringLiteral("May 9, 6:13\u202FAM \u00B7 Your OpenRouter key"));
    EXPECT_EQ(in(content, "usedSearchLine")->property("text").toString(),
              QStringLiteral("Public web search \u00B7 2 searches"));
    QQuickItem* about = in(content, "usedLayer_about");
    QQuickItem* brief = in(content, "usedLayer_brief");
    QQuickItem* notes = in(content, "usedLayer_notes");
    ASSERT_TRUE(about && brief && notes);
    EXPECT_LT(about->y(), brief->y());
    EXPECT_LT(brief->y(), notes->y());
    EXPECT_EQ(in(notes, "usedLayerTitle")->property("text").toString(), QStringLiteral("This task's description"));
    EXPECT_EQ(in(notes, "usedOpen_notes"), nullptr) << "the description has no Open";
    EXPECT_EQ(in(notes, "usedChangedNote"), nullptr);
    shoot(QStringLiteral("taskchat-used-open"));

    // The owner edits the description: the row says so, at once.
    rig.store->update(task, [](TaskItem& t) { t.setDescription(QStringLiteral("The plumber comes at noon.")); });
    ASSERT_TRUE(waitFor([&] { return in(entry(comment), "usedChangedNote") != nullptr; }));
    notes = in(entry(comment), "usedLayer_notes");
    EXPECT_NE(in(notes, "usedCurrentWords"), nullptr);
    EXPECT_EQ(in(notes, "usedLayerText")->property("text").toString(), QStringLiteral("The plumber comes at noon."));
    EXPECT_EQ(in(in(entry(comment), "usedLayer_brief"), "usedChangedNote"), nullptr) << "the brief is as read";
    shoot(QStringLiteral("taskchat-used-changed"));

    // Open on the brief, from the keyboard, opens its pane.
    QQuickItem* openBrief = in(entry(comment), "usedOpen_brief");
    ASSERT_NE(openBrief, nullptr);
    EXPECT_EQ(accessible(openBrief, QAccessible::Name), QStringLiteral("Open Home brief"));
    openBrief->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return rig.model->briefs()->briefOpen() == std::optional<QUuid>(home); }));
}

TEST_F(TaskChatCardsTest, TheUsedReceiptClosesFromTheKeyboardAndFallsBackToTheReadsLine) {
    TaskResult used = answer(QStringLiteral("Turn the valve first."));
    used.used = ContextReceipt(compileTaskContext(rig.model->store(), rig.task(task)), ContextReceipt::Route::localModel,
                               home, task, std::nullopt, rig.clock);
    const QUuid withReceipt = keep(used);
    const QUuid plain = keep(answer(QStringLiteral("Then open the tap slowly.")));
    open(1200, 900);
    openTask();
    QQuickItem* button = nullptr;
    ASSERT_TRUE(waitFor([&] { return (button = in(entry(withReceipt), "usedReceiptButton")) != nullptr; }));
    EXPECT_EQ(in(entry(plain), "usedReceipt"), nullptr) << "an answer without a receipt: nothing while it is yours";
    button->forceActiveFocus();
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return in(entry(withReceipt), "usedReceiptContent") != nullptr; }));
    EXPECT_EQ(in(in(entry(withReceipt), "usedReceiptContent"), "usedReadLine")->property("text").toString(),
              QStringLiteral("May 9, 6:13\u202FAM \u00B7 On this computer"));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return in(entry(withReceipt), "usedReceiptContent") == nullptr; }));

    // With Kiv, the receipt-less answer shows the task's reads line, closed.
    rig.model->rows()->handoffState().setDraft(task, HandoffDraft(QString(), QString(), 0));
    QQuickItem* reads = nullptr;
    ASSERT_TRUE(waitFor([&] { return (reads = in(in(entry(plain), "usedReadsLine"), "readsLineButton")) != nullptr; }));
    EXPECT_EQ(accessible(reads, QAccessible::Name), QStringLiteral("Reads Description and Home brief and About me"));
    EXPECT_EQ(accessible(reads, QAccessible::Description), QStringLiteral("Closed"));
    shoot(QStringLiteral("taskchat-used-reads"));
}

// MARK: Proposal card

TEST_F(TaskChatCardsTest, AProposedDescriptionIsAppliedFromItsCardWithItsUndo) {
    const QUuid reply = propose(QStringLiteral("The plumber comes on Tuesday at noon."));
    open(1200, 900);
    openTask();
    QQuickItem* card = nullptr;
    ASSERT_TRUE(waitFor([&] { return (card = in(entry(reply), "instructionProposalCard")) != nullptr; }));
    EXPECT_EQ(in(entry(reply), "recordConfirm"), nullptr) << "the card asks in place of Confirm";
    EXPECT_EQ(accessible(card, QAccessible::Name), QStringLiteral("Kiv's change to the description"));
    QQuickItem* old = in(card, "proposalOld");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->property("text").toString(), QStringLiteral("The plumber can come in the evening."));
    EXPECT_TRUE(old->property("font").value<QFont>().strikeOut());
    EXPECT_EQ(in(card, "proposalNew")->property("text").toString(), QStringLiteral("The plumber comes on Tuesday at noon."));
    EXPECT_EQ(in(card, "proposalAdded"), nullptr);
    QQuickItem* panel = in(card, "proposalPanel");
    EXPECT_LT(panel->height(), 150) << "a short proposal: only as tall as its words";
    QQuickItem* add = in(card, "proposalAdd");
    EXPECT_EQ(accessible(add, QAccessible::Name), QStringLiteral("Change"));
    shoot(QStringLiteral("taskchat-proposal"));

    click(add);
    ASSERT_TRUE(waitFor([&] { return description() == QStringLiteral("The plumber comes on Tuesday at noon."); }));
    EXPECT_EQ(lastBody(), QStringLiteral("Updated the description."));
    ASSERT_TRUE(waitFor([&] { return in(entry(reply), "instructionProposalCard") == nullptr; })) << "used up";
    QQuickItem* undo = nullptr;
    ASSERT_TRUE(waitFor([&] { return (undo = find(QStringLiteral("recordUndo"))) && undo->isEnabled(); }));
    click(undo);
    ASSERT_TRUE(waitFor([&] { return description() == QStringLiteral("The plumber can come in the evening."); }));
    EXPECT_EQ(lastBody(), QStringLiteral("Undone."));
}

TEST_F(TaskChatCardsTest, ALongProposalScrollsInItsPanelAndNoDeclinesFromTheKeyboard) {
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("Step %1: check the washer and the seat.").arg(i);
    const QString longText = QStringLiteral("The plumber can come in the evening.\n") + lines.join(u'\n');
    const QUuid reply = propose(longText);
    open(1200, 900);
    openTask();
    QQuickItem* card = nullptr;
    ASSERT_TRUE(waitFor([&] { return (card = in(entry(reply), "instructionProposalCard")) != nullptr; }));
    QQuickItem* add = in(card, "proposalAdd");
    EXPECT_EQ(accessible(add, QAccessible::Name), QStringLiteral("Add")) << "the old words followed by more";
    QQuickItem* added = in(card, "proposalAdded");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->property("text").toString().startsWith(QStringLiteral("Step 1:")));
    EXPECT_EQ(in(card, "proposalOld"), nullptr) << "an addition shows only the added words";
    QQuickItem* panel = in(card, "proposalPanel");
    EXPECT_DOUBLE_EQ(panel->height(), 150.0);
    QQuickItem* scroller = in(card, "proposalScroller");
    EXPECT_GT(scroller->property("contentHeight").toReal(), 150.0);
    EXPECT_TRUE(scroller->property("interactive").toBool());
    shoot(QStringLiteral("taskchat-proposal-long"));

    QQuickItem* no = in(card, "proposalNo");
    no->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return no->hasActiveFocus(); }));
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return lastBody() == QStringLiteral("Not changed."); }));
    EXPECT_EQ(description(), QStringLiteral("The plumber can come in the evening."));
    ASSERT_TRUE(waitFor([&] { return in(entry(reply), "instructionProposalCard") == nullptr; }));
}

}  // namespace
}  // namespace qiro
