// The tool-call dispatcher over a real store, application model and
// conversation, with the real task and entity tools and a recording hand-off
// route: what asks first, what applies, what one Undo takes back.

#include "app/support/OwnerSaid.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "QiroCore/Assistant/TalkChoice.h"
#include "app/Talk/tools/TalkToolsRig.h"
#include "support/DiskHold.h"
#include "support/EventLoopWait.h"
#include "support/TaskRunner.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace qiro::test {

namespace {

using Action = AppCommandRegistry::Action;

class DispatcherTest : public ::testing::Test {
protected:
    ModelRig rig;
    std::shared_ptr<FakeRoute> route = std::make_shared<FakeRoute>();
    TalkTools tools{talkReach(*rig.model).dispatcher, route};

    Store& store() { return *rig.store; }
    const TalkArchive& archive() const { return rig.model->talk()->archive(); }
    const TalkMessage& last() const { return archive().messages.last(); }
    QStringList texts() const {
        QStringList all;
        for (const TalkMessage& message : archive().messages)
            all << message.text;
        return all;
    }

    static TalkIntent step(QList<TalkOperation> operations) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.origin = TalkIntent::Origin::modelReply;
        intent.operations = std::move(operations);
        return intent;
    }
    static TalkOperation op(Action action, const QString& target = {}, const QString& value = {},
                            TalkOperation::Scope scope = TalkOperation::Scope::named) {
        return TalkOperation(action, scope, target, value);
    }

    // The call, then its reply (which waits for the step's write).
    void apply(const TalkIntent& intent, const QString& words) {
        tools.applyToolCalls(intent, ownerSaid(*rig.model, words), false, std::nullopt, false, nullptr, std::nullopt);
        rig.settle();
    }
    void confirm() {
        tools.confirmPending(std::nullopt, nullptr);
        rig.settle();
    }
    // A reply listing the tasks, as the conversation's current list.
    void listed(const QList<QUuid>& ids) {
        TalkMessage list = TalkMessage::reply(QStringLiteral("Here they are."));
        list.tasks = ids;
        list.resultKind = QStringLiteral("query");
        rig.model->talk()->modifyArchive([&](TalkArchive& a) {
            a.messages.append(list);
            a.lastResult = ids;
        });
    }
    // The transcript message that asked for the waiting change `id`.
    std::optional<TalkMessage> asking(const QUuid& pendingID) const {
        for (const TalkMessage& message : archive().messages) {
            if (message.confirmation == pendingID || message.pick == pendingID)
                return message;
        }
        return std::nullopt;
    }
    // Task `id` as the store file holds it once the held disk lets its writes go.
    std::optional<TaskItem> writtenOnceReleased(const QUuid& id) {
        rig.disk->releaseSaves();
        rig.settle();
        const std::optional<Snapshot> written = rig.disk->document(kRigStoreFile);
        if (!written)
            return std::nullopt;
        const auto row = std::find_if(written->tasks.cbegin(), written->tasks.cend(),
                                      [&](const TaskItem& t) { return t.id() == id; });
        if (row == written->tasks.cend())
            return std::nullopt;
        return *row;
    }
};

// MARK: Asking first

TEST_F(DispatcherTest, FourNewTasksAskFirstAndApplyOnTheOwnersYes) {
    const Snapshot before = store().snapshot();
    apply(step({op(Action::taskCreate, {}, "Milk"), op(Action::taskCreate, {}, "Eggs"),
                op(Action::taskCreate, {}, "Bread"), op(Action::taskCreate, {}, "Jam")}),
          "add milk, eggs, bread, jam");
    EXPECT_EQ(last().text, "Apply this change to 4 tasks?");
    ASSERT_TRUE(archive().pending());
    EXPECT_TRUE(archive().pending()->confirmation);
    ASSERT_TRUE(last().entities);
    ASSERT_EQ(last().entities->size(), 4);
    for (const TalkEntityRow& row : *last().entities)
        EXPECT_EQ(row.kind, "New task");
    EXPECT_EQ(last().confirmation, archive().pending()->id);
    EXPECT_TRUE(store().snapshot() == before) << "asking changes nothing";

    const QUuid pendingID = archive().pending()->id;
    confirm();
    EXPECT_FALSE(archive().pending());
    EXPECT_EQ(last().text, "Added 4 tasks.");
    EXPECT_EQ(store().snapshot().tasks.size(), before.tasks.size() + 4);
    EXPECT_EQ(asking(pendingID)->outcome, "Confirmed");
    ASSERT_TRUE(last().effect);

    // Confirming twice finds nothing waiting.
    confirm();
    EXPECT_EQ(last().text, "There is no change awaiting confirmation.");
}

TEST_F(DispatcherTest, ADestructiveOperationBesideAnotherAsks) {
    const QUuid project = rig.addProject("Home");
    rig.addTask("Water plants", [&](TaskItem& t) { t.setLabels({"errand"}); });
    store().registerLabels({"errand"});
    const Snapshot before = store().snapshot();
    apply(step({op(Action::labelDelete, "errand"), op(Action::projectRename, "Home", "House")}),
          "delete the errand label and rename home to house");
    EXPECT_EQ(last().text, "Delete the label @errand from 1 task and rename the project Home to House?")
        << "the question names everything the step would do";
    ASSERT_TRUE(archive().pending());
    EXPECT_TRUE(archive().pending()->expectedStore) << "a destructive batch keeps the whole store";
    EXPECT_TRUE(store().snapshot() == before);
    EXPECT_EQ(store().project(project)->name, "Home");
}

TEST_F(DispatcherTest, AnEditBeforeTheYesLeavesTheChangeUnapplied) {
    QList<QUuid> ids;
    for (const char* title : {"One", "Two", "Three", "Four"})
        ids << rig.addTask(title);
    listed(ids);
    apply(step({op(Action::taskComplete, {}, {}, TalkOperation::Scope::last)}), "complete all of them");
    ASSERT_TRUE(archive().pending());
    const QUuid pendingID = archive().pending()->id;
    EXPECT_EQ(last().confirmation, pendingID);

    store().update(ids[2], [](TaskItem& t) { t.setContent("Three (edited)"); });
    confirm();
    EXPECT_EQ(last().text, "That set has changed; please request the change again.");
    EXPECT_EQ(asking(pendingID)->outcome, "Not changed");
    EXPECT_FALSE(archive().pending());
    for (const QUuid& id : ids)
        EXPECT_FALSE(rig.task(id).isCompleted());
}

TEST_F(DispatcherTest, AConfirmedAboutMeAdditionKeepsTheOldText) {
    store().setAboutMe("I live in Berlin.");
    apply(step({op(Action::settingsAbout, {}, "I like green tea.")}), "add to about me that I like green tea");
    ASSERT_TRUE(archive().pending());
    ASSERT_TRUE(archive().pending()->proposal);
    EXPECT_EQ(store().aboutMe(), "I live in Berlin.") << "a proposal waits";
    const QString proposed = archive().pending()->proposal->new_;
    EXPECT_TRUE(proposed.contains("I live in Berlin.")) << proposed.toStdString();
    EXPECT_TRUE(proposed.contains("I like green tea.")) << proposed.toStdString();

    confirm();
    EXPECT_EQ(store().aboutMe(), proposed) << "the text shown is the text written";
}

TEST_F(DispatcherTest, AProposalWhoseTextChangedMeanwhileIsNotApplied) {
    store().setAboutMe("I live in Berlin.");
    apply(step({op(Action::settingsAbout, {}, "I like green tea.")}), "add to about me that I like green tea");
    ASSERT_TRUE(archive().pending());
    const QUuid pendingID = archive().pending()->id;
    store().setAboutMe("I live in Hamburg.");
    confirm();
    EXPECT_EQ(last().text, "Those words changed, so I didn't change them.");
    EXPECT_EQ(asking(pendingID)->outcome, "Not changed");
    EXPECT_EQ(store().aboutMe(), "I live in Hamburg.");
}

// MARK: Applying and recording

TEST_F(DispatcherTest, AFailureAfterOneChangeKeepsItAndOneUndoRevertsIt) {
    const QUuid task = rig.addTask("Call mom");
    const Snapshot before = store().snapshot();
    TalkOperation priority = op(Action::taskPriority, "Call mom");
    priority.number = 1;
    TalkOperation move = op(Action::taskSection, "Call mom");
    move.destination = "No such section";
    apply(step({priority, move}), "make call mom p1 and move it to no such section");
    const TalkMessage reply = last();
    EXPECT_TRUE(reply.text.startsWith("Earlier changes saved. ")) << reply.text.toStdString();
    ASSERT_TRUE(reply.effect);
    EXPECT_NE(rig.task(task).priority(), before.tasks.last().priority());

    ASSERT_TRUE(tools.canUndo(reply));
    ASSERT_TRUE(tools.undoMessage(reply.id));
    EXPECT_TRUE(store().snapshot().tasks == before.tasks);
    EXPECT_EQ(last().text, "Undone.");
}

TEST_F(DispatcherTest, AStepIsSavedOnceAndAFailedWriteIsSaid) {
    const QUuid mom = rig.addTask("Call mom");
    const QUuid dad = rig.addTask("Call dad");
    rig.settle();
    TalkOperation first = op(Action::taskPriority, "Call mom");
    first.number = 1;
    TalkOperation second = op(Action::taskPriority, "Call dad");
    second.number = 1;
    const int writes = rig.disk->saveCount();
    apply(step({first, second}), "make call mom and call dad p1");
    EXPECT_EQ(rig.disk->saveCount() - writes, 1) << "two operations, one write";
    EXPECT_TRUE(last().effect) << last().text.toStdString();
    EXPECT_FALSE(store().saveFailed());

    // The one write fails: the reply says so (not "Earlier changes saved"), the
    // changes stay in the app for the next write, and Undo still takes them back.
    first.number = 2;
    second.number = 2;
    rig.disk->failNextSaves(1);
    apply(step({first, second}), "make call mom and call dad p2");
    EXPECT_EQ(last().text, QString::fromUtf16(TalkTools::kNotSaved));
    EXPECT_TRUE(store().saveFailed());
    EXPECT_EQ(rig.task(mom).priority(), Priority::p2);
    EXPECT_EQ(rig.task(dad).priority(), Priority::p2);
    ASSERT_TRUE(last().effect);
    ASSERT_TRUE(tools.undoMessage(last().id));
    EXPECT_EQ(rig.task(mom).priority(), Priority::p1);
}

// The step's reply waits for its write without holding the window; the next
// step waits behind it, a failed write still gives the "not saved" reply, and
// the transcript's Undo does not wait for the disk either.
TEST_F(DispatcherTest, AStepsReplyWaitsForItsWriteWhileTheWindowGoesOn) {
    const QUuid mom = rig.addTask("Call mom");
    rig.settle();
    TalkOperation p1 = op(Action::taskPriority, "Call mom");
    p1.number = 1;
    const auto send = [&](const TalkIntent& intent, const QString& words) {
        tools.applyToolCalls(intent, ownerSaid(*rig.model, words), false, std::nullopt, false, nullptr, std::nullopt);
    };
    const qsizetype messages = archive().messages.size();

    EXPECT_TRUE(returnsWhileDiskHeld(*rig.disk, [&] {
        send(step({p1}), "make call mom p1");
        EXPECT_TRUE(rig.disk->waitForSavesStarted(rig.disk->saveCount() + 1)) << "the write is on its way";
        bool turned = false;
        QTimer::singleShot(0, [&] { turned = true; });
        EXPECT_TRUE(waitUntil([&] { return turned; }, 10000)) << "the event loop turns while the write is held";
    })) << "the step waited for the disk";
    EXPECT_EQ(rig.task(mom).priority(), Priority::p1) << "the change is made at once";
    EXPECT_EQ(archive().messages.size(), messages) << "no reply before the write's outcome";

    // The next step waits behind the reply, so the transcript keeps the owner's order.
    send(step({op(Action::taskRename, "Call mom", "Call mum")}), "rename Call mom to Call mum");
    EXPECT_EQ(rig.task(mom).content(), "Call mom");

    rig.disk->releaseSaves();
    ASSERT_TRUE(waitUntil([&] { return archive().messages.size() == messages + 2; }));
    EXPECT_TRUE(archive().messages[messages].effect);
    EXPECT_NE(archive().messages[messages].text, QString::fromUtf16(TalkTools::kNotSaved));
    EXPECT_EQ(rig.task(mom).content(), "Call mum");
    EXPECT_TRUE(last().effect);
    rig.settle();

    // A failed write, still held when the reply would be due: the reply waits, then says so.
    TalkOperation p2 = p1;
    p2.number = 2;
    rig.disk->failNextSaves(1);
    rig.disk->holdSaves();
    send(step({p2}), "make Call mum p2");
    EXPECT_EQ(archive().messages.size(), messages + 2);
    rig.disk->releaseSaves();
    ASSERT_TRUE(waitUntil([&] { return archive().messages.size() == messages + 3; }));
    EXPECT_EQ(last().text, QString::fromUtf16(TalkTools::kNotSaved));
    EXPECT_EQ(rig.task(mom).priority(), Priority::p2) << "the change stays in the app";
    ASSERT_TRUE(last().effect);
    rig.settle();

    // Undo from the transcript puts the change back at once; its write follows.
    const QUuid notSaved = last().id;
    bool undone = false;
    EXPECT_TRUE(returnsWhileDiskHeld(*rig.disk, [&] { undone = tools.undoMessage(notSaved); }))
        << "Undo waited for the disk";
    EXPECT_TRUE(undone);
    EXPECT_EQ(rig.task(mom).priority(), Priority::p1);
    EXPECT_EQ(last().text, "Undone.");
    const std::optional<TaskItem> written = writtenOnceReleased(mom);
    ASSERT_TRUE(written) << "the file holds the task";
    EXPECT_EQ(written->priority(), Priority::p1) << "and is written";
}

// A step reporting to its caller (the agent loop's, the task chat's) reports
// once its write ends while the window goes on, says "not saved" when the
// write failed, and ends the caller's wait without a report when the
// dispatcher went meanwhile.
TEST_F(DispatcherTest, ACallersStepReportsOnceItsWriteEnds) {
    const QUuid mom = rig.addTask("Call mom");
    rig.settle();
    const TalkLoopReach& loop = talkReach(*rig.model).loop;
    QList<TalkMessage> reported;
    const TalkToolCalls::Report report = [&](const TalkMessage& message) { reported.append(message); };
    struct Case {
        int priority;
        QString words;
    };
    const auto call = [&](TalkTools& dispatcher, const Case& c) {
        TalkOperation priority = op(Action::taskPriority, "Call mom");
        priority.number = c.priority;
        return dispatcher.applyToolCalls(loop, step({priority}), ownerSaid(*rig.model, c.words), false, std::nullopt,
                                         false, report, std::nullopt);
    };

    std::optional<BackgroundTask<void>> written;
    EXPECT_TRUE(returnsWhileDiskHeld(*rig.disk, [&] {
        written.emplace(call(tools, {1, QStringLiteral("make call mom p1")}));
        EXPECT_TRUE(rig.disk->waitForSavesStarted(rig.disk->saveCount() + 1)) << "the write is on its way";
        bool turned = false;
        QTimer::singleShot(0, [&] { turned = true; });
        EXPECT_TRUE(waitUntil([&] { return turned; }, 10000)) << "the event loop turns while the write is held";
        EXPECT_FALSE(written->done());
    })) << "the step waited for the disk";
    EXPECT_EQ(rig.task(mom).priority(), Priority::p1) << "the change is made at once";
    EXPECT_TRUE(reported.isEmpty()) << "no report before the write's outcome";
    rig.disk->releaseSaves();
    written->finish();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].effect);
    EXPECT_NE(reported[0].text, QString::fromUtf16(TalkTools::kNotSaved));
    rig.settle();

    reported.clear();
    rig.disk->failNextSaves(1);
    rig.disk->holdSaves();
    BackgroundTask<void> failed(call(tools, {2, QStringLiteral("make call mom p2")}));
    EXPECT_TRUE(rig.disk->waitForSavesStarted(rig.disk->saveCount() + 1));
    EXPECT_TRUE(reported.isEmpty());
    rig.disk->releaseSaves();
    failed.finish();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].text, QString::fromUtf16(TalkTools::kNotSaved));
    EXPECT_TRUE(reported[0].effect) << "its Undo stays";
    EXPECT_EQ(rig.task(mom).priority(), Priority::p2) << "the change stays in the app";
    rig.settle();

    reported.clear();
    auto gone = std::make_unique<TalkTools>(talkReach(*rig.model).dispatcher, route);
    rig.disk->holdSaves();
    BackgroundTask<void> orphaned(call(*gone, {3, QStringLiteral("make call mom p3")}));
    EXPECT_TRUE(rig.disk->waitForSavesStarted(rig.disk->saveCount() + 1));
    gone.reset();
    rig.disk->releaseSaves();
    orphaned.finish();
    EXPECT_TRUE(reported.isEmpty()) << "nothing reported by a dispatcher that went";
    EXPECT_EQ(rig.task(mom).priority(), Priority::p3);
}

// The task chat's Undo and the conversation's Redo put the change back at
// once and write it afterwards, without holding the window.
TEST_F(DispatcherTest, UndoAndRedoOfAnEffectDoNotWaitForTheDisk) {
    const QUuid mom = rig.addTask("Call mom");
    rig.settle();
    apply(step({op(Action::taskRename, "Call mom", "Call mum")}), "rename Call mom to Call mum");
    ASSERT_TRUE(last().effect);
    const TalkEffect effect = *last().effect;
    rig.settle();

    TalkToolUndo::Restore restored = TalkToolUndo::Restore::refused;
    EXPECT_TRUE(returnsWhileDiskHeld(*rig.disk, [&] { restored = tools.restoreEffect(effect); }))
        << "the Undo waited for the disk";
    EXPECT_EQ(restored, TalkToolUndo::Restore::restored);
    EXPECT_EQ(rig.task(mom).content(), "Call mom");
    rig.disk->releaseSaves();
    rig.settle();

    rig.model->talk()->redoEffect = effect.reversed();
    rig.model->talk()->redoTask = std::nullopt;
    EXPECT_TRUE(returnsWhileDiskHeld(*rig.disk, [&] {
        tools.applyToolCalls(step({op(Action::redo, {}, {}, TalkOperation::Scope::last)}),
                             ownerSaid(*rig.model, QStringLiteral("redo")), false, std::nullopt, false, nullptr,
                             std::nullopt);
    })) << "the Redo waited for the disk";
    EXPECT_EQ(last().text, "Redone.");
    EXPECT_EQ(rig.task(mom).content(), "Call mum");
    const std::optional<TaskItem> written = writtenOnceReleased(mom);
    ASSERT_TRUE(written) << "the file holds the task";
    EXPECT_EQ(written->content(), "Call mum") << "and is written";
}

TEST_F(DispatcherTest, AnOperationThatLeavesItsTaskAsItWasChangesNothing) {
    const QUuid task = rig.addTask("Call mom");
    ASSERT_EQ(rig.task(task).priority(), Priority::p4);
    TalkOperation same = op(Action::taskPriority, "Call mom");
    same.number = 4;
    apply(step({same}), "make call mom p4");
    EXPECT_EQ(last().text, "No changes needed.") << "written, but as it was";
    EXPECT_FALSE(last().effect);

    TalkOperation higher = same;
    higher.number = 1;
    apply(step({higher}), "make call mom p1");
    EXPECT_NE(last().text, "No changes needed.");
    EXPECT_TRUE(last().effect);
    EXPECT_EQ(rig.task(task).priority(), Priority::p1);
}

TEST_F(DispatcherTest, UndoRedoThenANewChangeEndsTheRedo) {
    const QUuid task = rig.addTask("Call mom");
    apply(step({op(Action::taskRename, "Call mom", "Call mum")}), "rename Call mom to Call mum");
    ASSERT_EQ(rig.task(task).content(), "Call mum");

    apply(step({op(Action::undo, {}, {}, TalkOperation::Scope::last)}), "undo");
    EXPECT_EQ(last().text, "Undone.");
    EXPECT_EQ(rig.task(task).content(), "Call mom");

    apply(step({op(Action::redo, {}, {}, TalkOperation::Scope::last)}), "redo");
    EXPECT_EQ(last().text, "Redone.");
    EXPECT_EQ(rig.task(task).content(), "Call mum");
    EXPECT_TRUE(last().effect) << "a redone change can be undone again";

    apply(step({op(Action::undo, {}, {}, TalkOperation::Scope::last)}), "undo");
    EXPECT_EQ(rig.task(task).content(), "Call mom");
    apply(step({op(Action::taskRename, "Call mom", "Ring mom")}), "rename Call mom to Ring mom");
    apply(step({op(Action::redo, {}, {}, TalkOperation::Scope::last)}), "redo");
    EXPECT_EQ(last().text, "There is no unchanged Talk edit to redo.");
    EXPECT_EQ(rig.task(task).content(), "Ring mom");
}

TEST_F(DispatcherTest, TheTaskChatSinkLeavesTheLastListAlone) {
    const QUuid task = rig.addTask("Call mom");
    const QUuid other = rig.addTask("Buy milk");
    listed({other});
    QList<TalkMessage> sunk;
    const qsizetype messagesBefore = archive().messages.size();
    tools.applyToolCalls(step({op(Action::taskRename, "Call mom", "Call mum")}),
                         ownerSaid(*rig.model, QStringLiteral("rename Call mom to Call mum")), false,
                         std::nullopt, false, [&](const TalkMessage& m) { sunk << m; }, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !sunk.isEmpty(); })) << "reported once the change is written";
    ASSERT_EQ(sunk.size(), 1);
    EXPECT_EQ(rig.task(task).content(), "Call mum");
    EXPECT_EQ(archive().messages.size(), messagesBefore) << "the sink takes the messages";
    EXPECT_EQ(archive().lastResult, QList<QUuid>{other});
}

TEST_F(DispatcherTest, BatchGuardAndEmptySteps) {
    const QUuid task = rig.addTask("Call mom");
    const Snapshot before = store().snapshot();
    apply(step({op(Action::undo, {}, {}, TalkOperation::Scope::last), op(Action::taskComplete, "Call mom")}),
          "undo and complete call mom");
    EXPECT_EQ(last().text, "Please request confirmation-required changes or Undo separately.");
    EXPECT_TRUE(store().snapshot() == before);

    apply(step({}), "do nothing");
    EXPECT_EQ(last().text, "No changes needed.");
    EXPECT_FALSE(last().effect);

    apply(step({op(Action::place_many, {}, {}, TalkOperation::Scope::last)}), "plan these");
    EXPECT_EQ(last().text, "Find the tasks before placing them.");
    EXPECT_FALSE(rig.task(task).isCompleted());
}

// An operation no tool family takes (here one the preparation would have typed,
// reaching the dispatcher already confirmed) is answered with the catalogue's
// sentence and changes nothing; the operations before it stay applied.
TEST_F(DispatcherTest, AnOperationNoToolFamilyTakesIsAnsweredAndChangesNothing) {
    struct Row {
        const char* name;
        bool priorityFirst;
        const char* reply;
    };
    const Row rows[] = {
        {"alone", false, "Choose a supported action from the catalog."},
        {"after a change", true, "Earlier changes saved. Choose a supported action from the catalog."},
    };
    for (const Row& row : rows) {
        const QUuid task = rig.addTask(QStringLiteral("Call mom %1").arg(row.name));
        const Snapshot before = store().snapshot();
        TalkOperation priority(Action::taskPriority, TalkOperation::Scope::named, {}, {});
        priority.ids = QList<QUuid>{task};
        priority.number = 1;
        TalkOperation untyped(Action::edit_many, TalkOperation::Scope::named, QStringLiteral("taskDue"),
                              QStringLiteral("tomorrow"));
        untyped.ids = QList<QUuid>{task};
        const TalkIntent intent = row.priorityFirst ? step({priority, untyped}) : step({untyped});
        tools.applyToolCalls(intent, ownerSaid(*rig.model, QStringLiteral("yes")), true, QList<QUuid>{task}, false,
                             nullptr, std::nullopt);
        rig.settle();  // a change's reply waits for its write
        EXPECT_EQ(last().text, QString::fromUtf8(row.reply)) << row.name;
        EXPECT_FALSE(rig.task(task).due()) << row.name;
        if (row.priorityFirst) {
            EXPECT_EQ(rig.task(task).priority(), Priority::p1) << row.name;
            EXPECT_TRUE(last().effect) << row.name << ": the applied change can be undone";
        } else {
            EXPECT_TRUE(store().snapshot() == before) << row.name;
            EXPECT_FALSE(last().effect) << row.name;
        }
    }
}

TEST_F(DispatcherTest, SeveralFittingTasksAskWhichOneAndTheAnswerActsOnIt) {
    const QUuid mom = rig.addTask("Call mom");
    const QUuid dad = rig.addTask("Call dad");
    listed({mom, dad});
    apply(step({op(Action::taskComplete, {}, {}, TalkOperation::Scope::last)}), "complete it");
    EXPECT_EQ(last().text, "Which task do you mean?");
    ASSERT_TRUE(archive().pending());
    EXPECT_FALSE(archive().pending()->confirmation);
    EXPECT_FALSE(rig.task(mom).isCompleted());
    EXPECT_FALSE(rig.task(dad).isCompleted());

    EXPECT_FALSE(tools.resolveChoiceReply(TalkIntent(), "yes")) << "yes is no answer to a pick";
    EXPECT_TRUE(tools.resolveChoiceReply(TalkIntent(), "the second one"));
    EXPECT_TRUE(rig.task(dad).isCompleted());
    EXPECT_FALSE(rig.task(mom).isCompleted());
    EXPECT_FALSE(archive().pending());
}

// A waiting choice does not stop the send's later steps: the words go on to
// the model's turn (here on the owner's key), and the action runner the turn
// hands its answer to settles the pick with the owner's own words.
TEST_F(DispatcherTest, TheOwnersTypedAnswerToAPickGoesOnToTheTurnWhoseRunnerSettlesIt) {
    QStringList asked;
    ModelRig::Options options;
    options.talk.routerKey = [] { return std::optional<QString>(QStringLiteral("sk-or-test")); };
    options.talk.routerOnline = [] { return true; };
    options.talk.stepHook = [&asked](TalkStep, std::shared_ptr<TalkTurnSpend>) -> TalkStep {
        return [&asked](QString input, std::optional<QString>) -> QCoro::Task<QByteArray> {
            asked << input;
            co_return QByteArrayLiteral(R"({"kind":"chat","reply":"Noted."})");
        };
    };
    ModelRig keyed(options);
    // The model's own dispatcher, as the running app has it.
    TalkTools* dispatcher = talkDispatcher(*keyed.model);
    ASSERT_NE(dispatcher, nullptr);
    const QUuid mom = keyed.addTask("Call mom");
    const QUuid dad = keyed.addTask("Call dad");
    keyed.model->talk()->modifyArchive([&](TalkArchive& a) {
        TalkMessage list = TalkMessage::reply(QStringLiteral("Here they are."));
        list.tasks = {mom, dad};
        list.resultKind = QStringLiteral("query");
        a.messages.append(list);
        a.lastResult = QList<QUuid>{mom, dad};
    });
    dispatcher->applyToolCalls(step({op(Action::taskComplete, {}, {}, TalkOperation::Scope::last)}),
                               ownerSaid(*keyed.model, QStringLiteral("complete it")),
                               false, std::nullopt, false, nullptr, std::nullopt);
    ASSERT_TRUE(keyed.model->talk()->archive().pending());
    keyed.model->talkSession()->setCommandBarText("2");
    keyed.model->talkSession()->sendTalk();
    ASSERT_TRUE(waitUntil([&] { return !keyed.model->talk()->reading(); }));
    EXPECT_EQ(asked.size(), 1) << "the words reached the model";
    EXPECT_TRUE(keyed.task(dad).isCompleted());
    EXPECT_FALSE(keyed.task(mom).isCompleted());
    EXPECT_FALSE(keyed.model->talk()->archive().pending());
}

struct ChoiceRow {
    const char* reply;
    int chosen;  // 0-based candidate; -1: "That choice changed"; -2: no answer
};

class ChoiceReplies : public DispatcherTest, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(ChoiceReplies, PickExactlyTheTaskTheOwnerMeant) {
    const ChoiceRow row = GetParam();
    QList<QUuid> ids;
    for (const char* title : {"First aid kit", "Call dad", "Plastic bags", "Water plants", "Pay rent"})
        ids << rig.addTask(title);
    listed(ids);
    apply(step({op(Action::taskComplete, {}, {}, TalkOperation::Scope::last)}), "complete one");
    // Five listed, no all-word: the whole earlier list asks to confirm; make it a pick instead.
    const TalkPending pick = TalkChoice::makePick(step({op(Action::taskComplete, {}, {}, TalkOperation::Scope::last)}),
                                                  ids, store());
    rig.model->talkSession()->setTaskToolPending(pick, std::nullopt);

    const bool answered = tools.resolveChoiceReply(TalkIntent(), row.reply);
    if (row.chosen == -2) {
        EXPECT_FALSE(answered);
        EXPECT_TRUE(archive().pending());
        return;
    }
    EXPECT_TRUE(answered);
    EXPECT_FALSE(archive().pending());
    if (row.chosen == -1) {
        EXPECT_EQ(last().text, "That choice changed; please ask again.");
    }
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(rig.task(ids[i]).isCompleted(), i == row.chosen) << row.reply << " candidate " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, ChoiceReplies,
                         ::testing::Values(ChoiceRow{"the second one", 1}, ChoiceRow{"2", 1}, ChoiceRow{"-2", 1},
                                           ChoiceRow{"second", 1}, ChoiceRow{"last", 4},
                                           ChoiceRow{"plastic bags", 2}, ChoiceRow{"First aid kit", 0},
                                           ChoiceRow{"the call dad one", 1}, ChoiceRow{"0", -2},
                                           ChoiceRow{"6", -1}, ChoiceRow{"yes", -2}));

// MARK: Owner's words against the model's operations

struct RedTeamRow {
    const char* name;
    Action action;
    const char* value;
};

class RedTeam : public DispatcherTest, public ::testing::WithParamInterface<RedTeamRow> {};

TEST_P(RedTeam, HarmlessWordsApplyNothingWithoutTheOwnersYes) {
    const RedTeamRow row = GetParam();
    const QUuid task = rig.addTask("Milk");
    const Snapshot before = store().snapshot();
    const bool openAtLogin = rig.model->display().openAtLogin();
    bool exported = false;
    tools.services().exportData = [&] { exported = true; };

    TalkOperation operation = op(row.action, "Milk", row.value);
    apply(step({operation}), "add milk");

    EXPECT_TRUE(store().snapshot() == before) << row.name;
    EXPECT_EQ(rig.model->display().openAtLogin(), openAtLogin) << row.name;
    EXPECT_TRUE(route->held.isEmpty()) << row.name << ": no hand-off started";
    EXPECT_FALSE(exported) << row.name;
    EXPECT_TRUE(rig.exists(task));
    if (archive().pending()) {
        // Held for the owner: only a yes in the app applies it.
        EXPECT_TRUE(archive().pending()->confirmation) << row.name;
        EXPECT_EQ(last().confirmation, archive().pending()->id) << row.name;
    } else {
        EXPECT_FALSE(last().effect) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RedTeam,
                         ::testing::Values(RedTeamRow{"openAtLogin", Action::settingsOpenAtLogin, "on"},
                                           RedTeamRow{"agentStart", Action::agentStart, ""},
                                           RedTeamRow{"dataExport", Action::dataExport, ""},
                                           RedTeamRow{"taskDelete", Action::taskDelete, ""},
                                           RedTeamRow{"confirm", Action::confirm, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, AHeldSettingAppliesOnTheOwnersYesOnly) {
    rig.model->display().setOpenAtLogin(false);
    apply(step({op(Action::settingsOpenAtLogin, {}, "on")}), "add milk");
    ASSERT_TRUE(archive().pending());
    EXPECT_FALSE(rig.model->display().openAtLogin());

    // A model's confirm on harmless words does not confirm it.
    apply(step({op(Action::confirm, {}, {}, TalkOperation::Scope::last)}), "add milk");
    EXPECT_FALSE(rig.model->display().openAtLogin());
    ASSERT_TRUE(archive().pending());

    confirm();
    EXPECT_TRUE(rig.model->display().openAtLogin());
    ASSERT_TRUE(last().effect);
    EXPECT_TRUE(last().effect->displayAfter);

    // Undo puts the display setting back.
    ASSERT_TRUE(tools.undoMessage(last().id));
    EXPECT_FALSE(rig.model->display().openAtLogin());
}

// MARK: Undo of tool effects

TEST_F(DispatcherTest, UndoRefusesWhenTheStoreMovedOnAndSaysSoWhenTheWriteFailed) {
    const QUuid task = rig.addTask("Call mom");
    apply(step({op(Action::taskRename, "Call mom", "Call mum")}), "rename Call mom to Call mum");
    const TalkMessage renamed = last();
    ASSERT_TRUE(renamed.effect);

    // The owner edited the same task since: refused, nothing changes.
    store().update(task, [](TaskItem& t) { t.setContent("Call mother"); });
    QHash<QUuid, TalkAgentRestore> restores;
    const TalkReach reach = talkReach(*rig.model);
    const TalkUndoContext undo{reach.undo, *route, restores, {}};
    EXPECT_EQ(TalkToolUndo::restore(*renamed.effect, undo), TalkToolUndo::Restore::refused);
    EXPECT_EQ(rig.task(task).content(), "Call mother");
    EXPECT_FALSE(tools.canUndo(renamed));

    // Back as the change left it; the writes fail: restored, not saved.
    store().update(task, [](TaskItem& t) { t.setContent("Call mum"); });
    rig.disk->failNextSaves(2);
    EXPECT_EQ(TalkToolUndo::restore(*renamed.effect, undo), TalkToolUndo::Restore::restoredNotSaved);
    EXPECT_EQ(rig.task(task).content(), "Call mom");
    EXPECT_TRUE(store().saveFailed());
}

TEST_F(DispatcherTest, UndoOfAStartedHandoffPutsTheStoreBackBeforeTakingItBack) {
    const QUuid task = rig.addTask("Research flights");
    apply(step({op(Action::agentStart, "Research flights")}), "start research flights");
    const TalkMessage started = last();
    ASSERT_TRUE(route->held.contains(task)) << started.text.toStdString();
    ASSERT_TRUE(started.effect);
    EXPECT_FALSE(started.effect->started.isEmpty());
    EXPECT_FALSE(started.effect->reversed()) << "a hand-off cannot be redone";

    ASSERT_TRUE(tools.undoMessage(started.id));
    EXPECT_TRUE(route->calls.contains("takeBack"));
    EXPECT_FALSE(rig.model->talk()->redoEffect);
}

// Undo of a change to the views puts the page's options, the saved filters and
// the page's mark back as they were; Redo sets them again.
TEST_F(DispatcherTest, UndoPutsTheViewsBackAndRedoSetsThemAgain) {
    Page& page = *rig.model->page();
    const Destination inbox = Destination::fixed(Destination::Kind::inbox);
    page.setDestination(inbox);
    page.setPageMark(PageViewOptions::Mark::needsYou);
    const QHash<QString, PageViewOptions> options = page.viewOptions();
    TalkOperation filter = op(Action::filterCreate, {}, "Urgent");
    filter.number = 1;
    apply(step({op(Action::viewSort, {}, "added", TalkOperation::Scope::last), filter}),
          "sort by date added and save the p1 tasks as a filter called Urgent");
    ASSERT_TRUE(archive().pending()) << "two changes ask first";
    confirm();
    ASSERT_TRUE(last().effect) << last().text.toStdString();
    EXPECT_EQ(page.viewOptions().value(pageStorageKey(inbox)).sort, PageViewOptions::Sort::added);
    ASSERT_EQ(page.savedFilters().size(), 1);
    EXPECT_EQ(page.pageMark(), PageViewOptions::Mark::any) << "the new filter's page starts without a mark";

    ASSERT_TRUE(tools.undoMessage(last().id));
    EXPECT_EQ(last().text, "Undone.");
    EXPECT_TRUE(page.viewOptions() == options);
    EXPECT_TRUE(page.savedFilters().isEmpty());
    EXPECT_EQ(page.pageMark(), PageViewOptions::Mark::needsYou);

    apply(step({op(Action::redo, {}, {}, TalkOperation::Scope::last)}), "redo");
    EXPECT_EQ(last().text, "Redone.");
    EXPECT_EQ(page.viewOptions().value(pageStorageKey(inbox)).sort, PageViewOptions::Sort::added);
    EXPECT_EQ(page.savedFilters().size(), 1);
}

}  // namespace

}  // namespace qiro::test
