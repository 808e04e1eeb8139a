// The task detail on its own: a store in memory, the real completion, undo,
// conversation state, task chat session and hand-off state, and small fakes of
// the roles it reads (the task chat's roads over the whole model, the row
// faces, the hand-offs' follow-ups, the owner's hand-off history), without the
// application model.

#include "app/support/FieldsNavigator.h"
#include "app/support/ModelRig.h"
#include "app/support/CompletionReach.h"
#include "app/support/StoreAlone.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Handoffs/HandoffRuns.h"
#include "Qiro/Roles/HandoffFollowUps.h"
#include "Qiro/Roles/HandoffHistory.h"
#include "Qiro/Roles/RowFaces.h"
#include "Qiro/Roles/TaskChatRoads.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Saving/SaveRetry.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/TaskDetail/TaskDetail.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/HandoffState/HandoffDraft.h"

#include <gtest/gtest.h>

#include <memory>
#include <QHash>
#include <QSet>

namespace qiro {
namespace {

// Hand-off runs that count the edit passes sent to them.
class EditRuns final : public HandoffRuns {
public:
    QList<std::optional<QUuid>> edits;
    void sendHandoffEdits(const std::optional<QUuid>& exempt) override { edits << exempt; }
};

// The task chat's roads as the tests need them: the owner's words read by the
// store's names alone, nothing waiting, the roads counted, no effect restored.
class CountedRoads final : public TaskChatRoads {
public:
    int exchanges = 0;
    int tools = 0;
    int passed = 0;
    OwnerRequest readOwnerWords(const QString& words, const QUuid& taskID) const override {
        OwnerRequestContext context(store);
        context.pointing.ownTask = taskID;
        return OwnerRequestGrammar::read(words, context);
    }
    std::optional<TalkPending> waitingChange(const QUuid&) const override { return std::nullopt; }
    QCoro::Task<> runTools(TalkIntent, const OwnerRequest&, const QUuid&) override {
        ++tools;
        co_return;
    }
    void startExchange(const OwnerRequest&, const QUuid&, bool) override { ++exchanges; }
    void passToHandoff(const QString&, const QUuid&) override { ++passed; }
    bool canRestoreEffect(const TalkEffect&) const override { return false; }
    bool restoreEffect(const TalkEffect&) override { return false; }
    explicit CountedRoads(const Store& s) : store(s) {}

private:
    const Store& store;
};

// The faces the rows show, by task.
class FacesAsSet final : public RowFaces {
public:
    QHash<QUuid, RobotFace> faces;
    std::optional<RobotFace> rowFace(const TaskItem& task) const override {
        return faces.contains(task.id()) ? std::optional(faces.value(task.id())) : std::nullopt;
    }
};

// The hand-offs' follow-ups: the learned lines that wait, the follow-ups asked for.
class FollowUpsAsked final : public HandoffFollowUps {
public:
    QSet<QUuid> learnedLines;
    QList<QUuid> followUps;
    bool proposesLearnedLine(const QUuid& taskID) const override { return learnedLines.contains(taskID); }
    void performHandoffFollowUp(const QUuid& taskID) override { followUps << taskID; }
    std::optional<QString> lookedLine(const QUuid&) const override { return std::nullopt; }
};

class HistoryAsSet final : public HandoffHistory {
public:
    bool before = false;
    bool handedOffBefore() const override { return before; }
};

QString text(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class TaskDetailAlone : public ::testing::Test, public test::StoreAlone {
public:
    TaskDetailAlone() : StoreAlone(QStringLiteral("/taskdetail/alone.json")) { handoffState.setCompletions(*completion); }
    ~TaskDetailAlone() {
        detail.reset();
        chat.reset();
        completion.reset();
        selection.reset();
        undo.reset();
        saving.reset();
        talk.reset();
    }

    EditRuns runs;
    CountedRoads roads{*store};
    FacesAsSet faces;
    FollowUpsAsked handoffFollowUps;
    HistoryAsSet history;
    test::FakeHandoffs handoffs;
    std::unique_ptr<TalkState> talk = std::make_unique<TalkState>(clock, nullptr);
    std::unique_ptr<SaveRetry> saving = std::make_unique<SaveRetry>(*store, scheduler, nullptr);
    std::unique_ptr<UndoToasts> undo =
        std::make_unique<UndoToasts>(*store, scheduler, *saving, nullptr);
    // The selection completion reads, over a page with no order and no task open.
    Destination shownPage = Destination::fixed(Destination::Kind::inbox);
    QList<QUuid> shownOrder;
    test::FieldsNavigator navigator{shownPage, shownOrder};
    std::unique_ptr<Selection> selection = std::make_unique<Selection>(*store, navigator, nullptr);
    test::CompletionReach completionReach{*store, scheduler};
    std::unique_ptr<Completion> completion =
        std::make_unique<Completion>(*store, scheduler, *undo, handoffs, completionReach.drafts, *selection,
                                     completionReach.onPage(), nullptr);
    std::unique_ptr<TaskChatSession> chat = std::make_unique<TaskChatSession>(nullptr);
    HandoffState handoffState{*store, scheduler};
    std::unique_ptr<TaskDetail> detail = make();

    QStringList childTitles(const QUuid& id) const {
        QStringList titles;
        for (const TaskItem& child : store->children(id))
            titles << child.content();
        return titles;
    }

private:
    std::unique_ptr<TaskDetail> make() {
        return std::make_unique<TaskDetail>(*store,
                                            TaskDetail::Features{runs, *completion, *undo, *talk, *chat, handoffState,
                                                                 roads, faces, handoffFollowUps, history},
                                            nullptr);
    }
};

// A working draft, as a hand-off starts one.
HandoffDraft working() {
    return HandoffDraft(QStringLiteral("before"), QStringLiteral("after"), 0);
}

HandoffDraft finishedWith(const AgentHandoff::Outcome& outcome) {
    HandoffDraft draft = working();
    draft.flow = AgentHandoff(AgentHandoff::Finished{outcome});
    return draft;
}

// The composer keeps each task's unsent words apart; empty words and text
// that is no id keep nothing.
TEST_F(TaskDetailAlone, TheComposerKeepsEachTasksWordsApart) {
    const QUuid a = addTask(QStringLiteral("Call the plumber"));
    const QUuid b = addTask(QStringLiteral("Pack for the trip"));
    struct Write {
        QString task;
        QString words;
    };
    const Write writes[] = {
        {text(a), QStringLiteral("ask about Friday")},
        {text(b), QStringLiteral("socks")},
        {QStringLiteral("not an id"), QStringLiteral("lost")},
        {text(b), QStringLiteral("socks and a towel")},
        {text(a), QString()},
    };
    for (const Write& w : writes)
        detail->setComposerWords(w.task, w.words);
    EXPECT_EQ(detail->composerWords(text(a)), QString()) << "emptied";
    EXPECT_EQ(detail->composerWords(text(b)), QStringLiteral("socks and a towel")) << "the last words win";
    EXPECT_EQ(detail->composerWords(QStringLiteral("not an id")), QString());
    EXPECT_EQ(detail->composerWords(b.toString(QUuid::WithoutBraces)), QStringLiteral("socks and a towel"))
        << "lower-case id text reads the same task";
}

// Return in an empty composer: a suggestion kept in the result after its
// draft went adds its subtasks; otherwise the task's follow-up runs, except on
// a finished task or text that is no id.
TEST_F(TaskDetailAlone, ThePrimaryActionAddsKeptSuggestionsElseRunsTheFollowUp) {
    struct Case {
        const char* name;
        bool suggestion;    // the result keeps a suggestion of two subtasks
        bool draft;         // a hand-off draft still exists
        bool learnedLine;   // a learned line waits for the owner
        bool completed;
        bool followUp;      // expected: the follow-up ran
        int subtasks;       // expected: subtasks added
    };
    const Case cases[] = {
        {"plain task", false, false, false, false, true, 0},
        {"kept suggestion", true, false, false, false, false, 2},
        {"suggestion with its draft", true, true, false, false, true, 0},
        {"suggestion under a learned line", true, false, true, false, true, 0},
        {"completed", true, false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        handoffFollowUps.followUps.clear();
        const QUuid id = addTask(QString::fromUtf8(c.name));
        if (c.suggestion)
            store->update(id, [](TaskItem& t) {
                TaskResult result;
                result.handoff = AgentHandoff::Outcome::suggest({QStringLiteral("Measure"), QStringLiteral("Order")});
                t.setResult(result);
            });
        if (c.draft)
            handoffState.setDraft(id, working());
        if (c.learnedLine)
            handoffFollowUps.learnedLines.insert(id);
        if (c.completed)
            store->complete(id);
        detail->takePrimaryAction(text(id));
        EXPECT_EQ(handoffFollowUps.followUps, c.followUp ? QList<QUuid>{id} : QList<QUuid>{}) << c.name;
        EXPECT_EQ(childTitles(id).size(), c.subtasks) << c.name;
    }
    handoffFollowUps.followUps.clear();
    detail->takePrimaryAction(QStringLiteral("not an id"));
    EXPECT_TRUE(handoffFollowUps.followUps.isEmpty());
}

// The ownership line's rule, read from the hand-off state and the row face.
TEST_F(TaskDetailAlone, ATaskIsPlainlyYoursOnlyWithoutKivAnywhereNearIt) {
    struct Case {
        const char* name;
        std::function<void(const QUuid&)> make;
        bool yours;
    };
    const Case cases[] = {
        {"open", [](const QUuid&) {}, true},
        {"completed", [this](const QUuid& id) { store->complete(id); }, false},
        {"a sample row", [this](const QUuid& id) { handoffState.setSampleRow(id, SampleRowState{}); }, false},
        {"an open draft", [this](const QUuid& id) { handoffState.setDraft(id, working()); }, false},
        {"a finished draft that is yours",
         [this](const QUuid& id) { handoffState.setDraft(id, finishedWith(AgentHandoff::Outcome::yours(QStringLiteral("x")))); },
         true},
        {"working", [this](const QUuid& id) { store->update(id, [](TaskItem& t) { t.setStatus(TaskStatus::working); }); },
         false},
        {"a face on its row", [this](const QUuid& id) { faces.faces.insert(id, RobotFace::look); }, false},
    };
    for (const Case& c : cases) {
        const QUuid id = addTask(QString::fromUtf8(c.name));
        c.make(id);
        EXPECT_EQ(detail->isPlainlyYours(text(id)), c.yours) << c.name;
    }
    EXPECT_FALSE(detail->isPlainlyYours(QStringLiteral("not an id")));
}

// The owner's message is kept as their comment and goes down one road: the
// task tools for an edit, the model for a question, and while a hand-off is
// open, a plain note to the hand-off; a plain note otherwise stays a comment.
TEST_F(TaskDetailAlone, EachMessageIsKeptAndTakesItsRoad) {
    struct Case {
        const char* name;
        const char* words;
        bool handoffOpen;
        int tools, exchanges, passed;
    };
    const Case cases[] = {
        {"an edit", "call it Fence day", false, 1, 0, 0},
        {"a question", "What should I bring?", false, 0, 1, 0},
        {"a plain note", "called the plumber, waiting", false, 0, 0, 0},
        {"an edit while handed off", "call it Fence day", true, 1, 0, 0},
        {"a question while handed off", "What should I bring?", true, 0, 1, 0},
        {"a note while handed off", "called the plumber, waiting", true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        roads.tools = roads.exchanges = roads.passed = 0;
        const QUuid id = addTask(QString::fromUtf8(c.name));
        if (c.handoffOpen)
            handoffState.setDraft(id, working());
        detail->sendTaskChat(QString::fromUtf8(c.words), text(id));
        EXPECT_EQ(roads.tools, c.tools) << c.name;
        EXPECT_EQ(roads.exchanges, c.exchanges) << c.name;
        EXPECT_EQ(roads.passed, c.passed) << c.name;
        const QList<Comment> comments = store->comments(id);
        ASSERT_EQ(comments.size(), 1) << c.name;
        EXPECT_EQ(comments.first().body, QString::fromUtf8(c.words)) << c.name;
        EXPECT_EQ(comments.first().author, Comment::Author::user) << c.name;
    }
}

// Each hand-off edit pass reaches the runs with the task it leaves alone.
TEST_F(TaskDetailAlone, HandoffEditsAreCountedAndSent) {
    const QUuid a = addTask(QStringLiteral("Write the letter"));
    detail->sendHandoffEdit(a);
    detail->sendHandoffEditFor(QString());
    EXPECT_EQ(detail->handoffEditPasses(), 2);
    EXPECT_EQ(runs.edits, (QList<std::optional<QUuid>>{a, std::nullopt}));
}

// An answer's Undo entry: disabled while it cannot undo; undoing runs it once,
// posts "Undone." on the task and drops the entry.
TEST_F(TaskDetailAlone, AnAnswersUndoRunsOnceAndSaysSo) {
    const QUuid a = addTask(QStringLiteral("Book the table"));
    int changes = 0;
    QObject::connect(detail.get(), &TaskDetail::taskChatChanged, [&] { ++changes; });
    const QUuid reply = detail->recordTaskChatChange(QStringLiteral("Moved it to Friday."), a, std::nullopt, false, {},
                                                     false);
    bool undoable = false;
    int undone = 0;
    detail->setTaskChatUndo(reply, TaskDetail::TaskChatUndo{[&] { return undoable; }, [&] { ++undone; }});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(detail->hasTaskChatUndo(reply));
    EXPECT_FALSE(detail->canUndoTaskChatChange(reply));
    detail->undoTaskChatChange(text(reply));
    EXPECT_EQ(undone, 0) << "refused while it cannot undo";
    undoable = true;
    detail->undoTaskChatChange(text(reply));
    detail->undoTaskChatChange(text(reply));
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(detail->hasTaskChatUndo(reply));
    const QList<Comment> comments = store->comments(a);
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments.last().body, QStringLiteral("Undone."));
    EXPECT_EQ(comments.last().author, Comment::Author::agent);
}

}  // namespace
}  // namespace qiro
