// The row's hand-off state: who has to act, the state line, work-stage
// phrases and pacing, the needs-you cache and saving a chosen answer.

#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/HandoffState/RowHandoffRules.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "app/support/ModelRig.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Foundation/Instant.h"

#include <gtest/gtest.h>
#include <QVariant>

namespace qiro {
namespace {

using test::ModelRig;
using Stage = HandoffDraft::WorkStage;
using Outcome = AgentHandoff::Outcome;

HandoffDraft draftWith(AgentHandoff::State state, bool paused = false) {
    HandoffDraft d(QString(), QString(), 0);
    d.flow = AgentHandoff(std::move(state));
    d.isPaused = paused;
    d.token = QUuid::createUuid();
    return d;
}

AgentHandoff::Finished finished(Outcome outcome) {
    return AgentHandoff::Finished{std::move(outcome)};
}

AgentHandoff::Question question(QString text) {
    AgentHandoff::Question q;
    q.text = std::move(text);
    q.options = {QStringLiteral("yes"), QStringLiteral("no")};
    return q;
}

class RowHandoffState : public ::testing::Test {
protected:
    ModelRig rig{test::ownHandoffStateOptions()};
    AppModel& model = *rig.model;
    HandoffState& state = model.rows()->handoffState();
};

TEST_F(RowHandoffState, WhoHasToAct) {
    const QUuid archivedProject = rig.addProject(QStringLiteral("Old"));
    struct Case {
        const char* name;
        std::function<void(TaskItem&)> edit;
        std::optional<HandoffDraft> draft;
        std::optional<SampleRowState> sample;
        bool archived;
        bool expected;
    };
    SampleRowState prep;
    prep.kind = SampleRowState::Kind::prep;
    SampleRowState queuedWithQuestion;
    queuedWithQuestion.question = QStringLiteral("Which one?");
    SampleRowState working;
    working.kind = SampleRowState::Kind::working;
    const auto unread = [](TaskItem& t) { t.setUnread(true); };
    const auto approval = [](TaskItem& t) { t.setStatus(TaskStatus::needsApproval); };
    const auto none = [](TaskItem&) {};
    const auto openQuestion = [](TaskItem& t) {
        AgentQuestion q;
        q.prompt = QStringLiteral("?");
        t.setQuestion(q);
    };
    const Case cases[] = {
        {"plain", none, std::nullopt, std::nullopt, false, false},
        {"unread", unread, std::nullopt, std::nullopt, false, true},
        {"unread in an archived project", unread, std::nullopt, std::nullopt, true, false},
        {"draft ready", none, draftWith(finished(Outcome::ready(QStringLiteral("Send"), {}))), std::nullopt, false,
         true},
        {"draft working", none, draftWith(AgentHandoff::Working{}), std::nullopt, false, false},
        {"draft yours beats needsApproval", approval, draftWith(finished(Outcome::yours(QStringLiteral("r")))),
         std::nullopt, false, false},
        {"sample prep", none, std::nullopt, prep, false, true},
        {"sample question", none, std::nullopt, queuedWithQuestion, false, true},
        {"sample working", none, std::nullopt, working, false, false},
        {"needs approval", approval, std::nullopt, std::nullopt, false, true},
        {"open question", openQuestion, std::nullopt, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        const QUuid id = rig.addTask(QString::fromLatin1(c.name), c.edit);
        if (c.archived)
            rig.store->update(id, [&](TaskItem& t) { t.setProjectID(archivedProject); });
        state.setDraft(id, c.draft);
        state.setSampleRow(id, c.sample);
        if (c.archived)
            rig.store->setProjectArchived(archivedProject, true);
        EXPECT_EQ(model.rows()->taskNeedsYou(rig.task(id)), c.expected) << c.name;
        if (c.archived)
            rig.store->setProjectArchived(archivedProject, false);
    }
    const QUuid done = rig.addTask(QStringLiteral("done unread"), unread);
    rig.store->complete(done);
    EXPECT_FALSE(model.rows()->taskNeedsYou(rig.task(done)));
}

TEST_F(RowHandoffState, StatusWords) {
    struct Case {
        const char* name;
        QString title;
        std::function<void(TaskItem&)> edit;
        std::optional<HandoffDraft> draft;
        std::optional<SampleRowState> sample;
        std::optional<QString> expected;
    };
    SampleRowState workingEmpty;
    workingEmpty.kind = SampleRowState::Kind::working;
    SampleRowState workingNote = workingEmpty;
    workingNote.note = QStringLiteral("Reading mail");
    SampleRowState doneRow;
    doneRow.kind = SampleRowState::Kind::done;
    doneRow.note = QStringLiteral("x");
    SampleRowState asked = doneRow;
    asked.question = QStringLiteral("Which day?");
    HandoffDraft paused = draftWith(finished(Outcome::done()), true);
    HandoffDraft looking = draftWith(AgentHandoff::Working{});
    looking.workStage = Stage::looking;
    const auto none = [](TaskItem&) {};
    const auto stopped = [](TaskItem& t) {
        TaskResult r;
        r.handoffStopped = true;
        t.setResult(r);
    };
    const auto blocked = [](TaskItem& t) { t.setStatus(TaskStatus::blocked); };
    const auto approval = [](TaskItem& t) { t.setStatus(TaskStatus::needsApproval); };
    const auto working = [](TaskItem& t) { t.setStatus(TaskStatus::working); };
    const Case cases[] = {
        {"sample working without note", "t", none, std::nullopt, workingEmpty, QStringLiteral("On it")},
        {"sample working with note", "t", none, std::nullopt, workingNote, QStringLiteral("Reading mail")},
        {"sample done", "t", none, std::nullopt, doneRow, QStringLiteral("Done by Kiv")},
        {"sample question whatever its kind", "t", none, std::nullopt, asked, QStringLiteral("Which day?")},
        {"stopped", "t", stopped, std::nullopt, std::nullopt, QStringLiteral("Back with you")},
        {"paused and finished", "t", none, paused, std::nullopt, QStringLiteral("Paused · interrupted")},
        {"ready to send", "t", none, draftWith(finished(Outcome::ready(QStringLiteral("Resend it"), {}))),
         std::nullopt, QStringLiteral("Ready to send · your tap")},
        {"draft ready", "t", none, draftWith(finished(Outcome::ready(QStringLiteral("Book"), {}))), std::nullopt,
         QStringLiteral("Draft ready")},
        {"question", "t", none, draftWith(finished(Outcome::question(question(QStringLiteral("Red or blue?"))))),
         std::nullopt, QStringLiteral("Red or blue?")},
        {"yours", "t", none, draftWith(finished(Outcome::yours(QStringLiteral("needs a login")))), std::nullopt,
         QStringLiteral("Back with you · needs a login")},
        {"suggest", "t", none, draftWith(finished(Outcome::suggest({QStringLiteral("a")}))), std::nullopt,
         QStringLiteral("Plan ready")},
        {"taken back", "t", none, draftWith(AgentHandoff::TakenBack{}), std::nullopt, QStringLiteral("Back with you")},
        {"working draft looking at prices", "compare prices", none, looking, std::nullopt,
         QStringLiteral("Checking prices")},
        {"working without draft", "t", working, std::nullopt, std::nullopt, QStringLiteral("On it")},
        {"blocked", "t", blocked, std::nullopt, std::nullopt, QStringLiteral("Stuck · open for details")},
        {"needs approval without question", "t", approval, std::nullopt, std::nullopt, QStringLiteral("Needs you")},
        {"plain", "t", none, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const QUuid id = rig.addTask(c.title, c.edit);
        state.setDraft(id, c.draft);
        state.setSampleRow(id, c.sample);
        EXPECT_EQ(model.rows()->statusWords(rig.task(id)), c.expected) << c.name;
    }
}

TEST(WorkStagePhrase, ByStageAndTitleWords) {
    struct Case {
        Stage stage;
        const char* title;
        const char* phrase;
    } cases[] = {
        {Stage::starting, "anything", "On it"},
        {Stage::looking, "Compare PRICES", "Checking prices"},
        {Stage::looking, "lower the cost", "Checking prices"},
        {Stage::looking, "compare hotels", "Comparing options"},
        {Stage::looking, "see the options", "Comparing options"},
        {Stage::looking, "find a plumber", "Looking it up"},
        {Stage::making, "sitemap of the old pages", "Mapping the old pages"},
        {Stage::making, "new landing page", "Drafting the new copy"},
        {Stage::making, "copy for the flyer", "Drafting the new copy"},
        {Stage::making, "letter", "Writing it up"},
        {Stage::checking, "x", "Checking it over"},
    };
    for (const Case& c : cases) {
        const TaskItem task(QUuid::createUuid(), QString::fromLatin1(c.title), QString(), Priority::p4,
                            QUuid::createUuid(), std::nullopt, {}, std::nullopt, Instant{0}, 0, 0);
        EXPECT_EQ(workStagePhrase(c.stage, task), QString::fromLatin1(c.phrase)) << c.title;
    }
}

TEST_F(RowHandoffState, StagesStayThreeSecondsAndANewerRequestWins) {
    const QUuid id = rig.addTask(QStringLiteral("write it"));
    HandoffDraft draft = draftWith(AgentHandoff::Working{});
    draft.workStageChangedAt = rig.scheduler->now();
    state.setDraft(id, draft);
    rig.advance(1);
    state.scheduleDirectRunStage(Stage::looking, id);
    EXPECT_EQ(state.draft(id)->workStage, Stage::starting) << "held until 3 s after the last change";
    rig.advance(1);
    state.scheduleDirectRunStage(Stage::making, id);
    rig.advance(0.99);
    EXPECT_EQ(state.draft(id)->workStage, Stage::starting);
    rig.advance(0.02);
    EXPECT_EQ(state.draft(id)->workStage, Stage::making) << "the older request is dropped";
    // A new run drops a request of the old one.
    rig.advance(1);
    state.scheduleDirectRunStage(Stage::checking, id);
    HandoffDraft next = *state.draft(id);
    next.token = QUuid::createUuid();  // a new run starts from its current stage
    next.requestedWorkStage = next.workStage;
    state.setDraft(id, next);
    rig.advance(5);
    EXPECT_EQ(state.draft(id)->workStage, Stage::making);
    // Long after a change, a request applies at once.
    state.scheduleDirectRunStage(Stage::checking, id);
    EXPECT_EQ(state.draft(id)->workStage, Stage::checking);
}

TEST_F(RowHandoffState, NeedsYouListIsCachedAndNeverStaleAfterDraftChanges) {
    const QUuid id = rig.addTask(QStringLiteral("t"));
    EXPECT_TRUE(model.rows()->needsYouTasks().isEmpty());
    const int misses = state.needsYouMisses();
    model.rows()->needsYouTasks();
    EXPECT_EQ(state.needsYouMisses(), misses) << "a hit";
    // Adding a draft changes neither the store nor (before the fix) the agent counter.
    state.setDraft(id, draftWith(finished(Outcome::suggest({QStringLiteral("a")}))));
    ASSERT_EQ(model.rows()->needsYouTasks().size(), 1);
    EXPECT_EQ(model.rows()->needsYouTasks().first().id(), id);
    state.setDraft(id, std::nullopt);
    EXPECT_TRUE(model.rows()->needsYouTasks().isEmpty()) << "a removed draft";
    SampleRowState ready;
    ready.kind = SampleRowState::Kind::ready;
    state.setSampleRow(id, ready);
    EXPECT_EQ(model.rows()->needsYouTasks().size(), 1) << "a sample row";
    state.setSampleRow(id, std::nullopt);
    state.setDraft(id, draftWith(AgentHandoff::Working{}));
    const quint64 agents = model.rows()->agentRevision();
    state.setAsleep(id, true);
    EXPECT_GT(model.rows()->agentRevision(), agents) << "sleep entries raise the counter too";
}

TEST_F(RowHandoffState, SavingAChosenAnswer) {
    const QUuid asked = rig.addTask(QStringLiteral("asked"), [](TaskItem& t) {
        AgentQuestion q;
        q.prompt = QStringLiteral("Which?");
        q.options = {QStringLiteral("A"), QStringLiteral("B")};
        t.setQuestion(q);
    });
    state.answerWithChoice(asked, QStringLiteral("C"));
    EXPECT_FALSE(rig.task(asked).question()->answer) << "not an offered answer";
    state.answerWithChoice(asked, QStringLiteral("B"));
    EXPECT_EQ(rig.task(asked).question()->answer, QStringLiteral("B"));
    ASSERT_EQ(rig.store->comments(asked).size(), 1);
    EXPECT_EQ(rig.store->comments(asked).first().body, QStringLiteral("You chose: B"));

    const QUuid sample = rig.addTask(QStringLiteral("sample"));
    SampleRowState row;
    row.kind = SampleRowState::Kind::needsYou;
    row.question = QStringLiteral("?");
    state.setSampleRow(sample, row);
    state.answerWithChoice(sample, QStringLiteral("anything"));
    EXPECT_EQ(state.sampleRows().value(sample).kind, SampleRowState::Kind::queued);
    EXPECT_FALSE(state.sampleRows().value(sample).question);
    EXPECT_EQ(state.sampleRows().value(sample).note, QStringLiteral("Sample choice saved: anything"));
}

TEST_F(RowHandoffState, OneTakeBackRuleForBoxMenuAndTip) {
    const QUuid id = rig.addTask(QStringLiteral("t"));
    struct Case {
        const char* name;
        std::optional<HandoffDraft> draft;
        bool done;
        bool takesBack;
    } cases[] = {
        {"no draft", std::nullopt, false, false},
        {"working draft", draftWith(AgentHandoff::Working{}), false, true},
        {"question", draftWith(finished(Outcome::question(question(QStringLiteral("?"))))), false, true},
        {"finished yours (a face, but closed)", draftWith(finished(Outcome::yours(QStringLiteral("r")))), false,
         false},
        {"taken back", draftWith(AgentHandoff::TakenBack{}), false, false},
        {"working but done", draftWith(AgentHandoff::Working{}), true, false},
    };
    for (const Case& c : cases) {
        state.setDraft(id, c.draft);
        EXPECT_EQ(model.taskActions()->takesBackFromKiv(id, c.done), c.takesBack) << c.name;
        QStringList actions;
        for (const QVariant& entry : model.taskActions()->taskMenu(id.toString(QUuid::WithoutBraces)))
            actions << entry.toMap().value(QStringLiteral("action")).toString();
        if (!c.done) {
            EXPECT_EQ(actions.contains(QStringLiteral("takeBack")), c.takesBack) << c.name;
        }
    }
}

}  // namespace
}  // namespace qiro
