// The agent loop through whole conversation turns with a scripted step
// function: step counts, notes, the request's tool results, the six-step and
// size limits, and every kind of failure before anything, after a read and
// after a change.

#include "app/support/OwnerSaid.h"
#include "app/support/doubles/LeastTalkToolCalls.h"
#include "app/TalkAgentLoop/TalkRig.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "QiroCore/Assistant/TalkAgentSteps.h"
#include "QiroCore/Assistant/TalkTurnSpend.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkTools.h"
#include "support/DiskHold.h"

#include <QTimer>

namespace qiro::test {
namespace {

namespace Steps = TalkAgentSteps;
using Action = AppCommandRegistry::Action;

const QString kNotUnderstood = QStringLiteral("I couldn't understand that reply. Your words are back in the box.");

Json requestOf(const ScriptedSteps::Call& call) {
    return parseJson(call.input.toStdString());
}

struct SequenceRow {
    const char* name;
    QString words;
    std::function<void(ScriptedSteps&)> script;
    int steps;
    QList<int> notedCalls;  // calls (from 0) that carried a note
    QString reply;          // the last assistant message, "" for none
    QString failure;        // the failure line, "" for none
    int actions = 0;        // single-step answers handed to the action runner
};

TEST(AgentLoop, ScriptedSequences) {
    const QString words = QStringLiteral("tidy up my tasks");
    const SequenceRow rows[] = {
        {"a first chat reply is a single-step answer", words, [](ScriptedSteps& s) { s.reply(chatReply("Hi")); }, 1,
         {}, QStringLiteral("Answered."), {}, 1},
        {"read then chat", words,
         [](ScriptedSteps& s) {
             s.reply(findTasksReply());
             s.reply(chatReply("You have two tasks."));
         },
         2, {}, QStringLiteral("You have two tasks."), {}},
        {"an undecodable reply is retried once with the note", words,
         [](ScriptedSteps& s) {
             s.reply("not json");
             s.reply(chatReply("Hi"));
         },
         2, {1}, QStringLiteral("Answered."), {}, 1},
        {"two undecodable replies reach the caller", words,
         [](ScriptedSteps& s) {
             s.reply("not json");
             s.reply("{");
         },
         2, {1}, {}, kNotUnderstood},
        {"a malformed provider reply is retried like a decoding failure", words,
         [](ScriptedSteps& s) {
             s.fail(OpenRouterError(OpenRouterFailure::malformed));
             s.reply(chatReply("Hi"));
         },
         2, {1}, QStringLiteral("Answered."), {}, 1},
        {"an authentication failure is not retried", words,
         [](ScriptedSteps& s) { s.fail(OpenRouterError(OpenRouterFailure::authentication)); }, 1, {}, {},
         QStringLiteral("OpenRouter didn't accept your key. Reconnect it in Settings. Your words are back in the box.")},
        {"six reads end at the limit", words,
         [](ScriptedSteps& s) {
             for (int i = 0; i < 6; ++i)
                 s.reply(findTasksReply());
         },
         6, {}, Steps::sixStepLimitText(), {}},
        {"an undecodable sixth reply is not retried", words,
         [](ScriptedSteps& s) {
             for (int i = 0; i < 5; ++i)
                 s.reply(findTasksReply());
             s.reply("not json");
             s.reply(chatReply("never asked"));
         },
         6, {}, Steps::stepFailedText(), {}},
        {"a query after a read without a question lists the tasks", words,
         [](ScriptedSteps& s) {
             s.reply(findTasksReply());
             s.reply(R"({"kind":"query","status":"any"})");
         },
         2, {}, QStringLiteral("Here are 2 matching tasks."), {}},
        {"an undecodable reply after the live-results prompt is not retried", QStringLiteral("what should I do next"),
         [](ScriptedSteps& s) {
             s.reply(chatReply("whatever"));  // corrected into the first read
             s.reply(R"({"kind":"query","status":"any"})");
             s.reply("not json");
             s.reply(chatReply("never asked"));
         },
         3, {2}, Steps::stepFailedText(), {}},
    };
    for (const SequenceRow& row : rows) {
        SCOPED_TRACE(row.name);
        TalkRig t;
        t.rig->addTask(QStringLiteral("Write report"));
        t.rig->addTask(QStringLiteral("Call Anna"));
        row.script(*t.steps);
        t.send(row.words);
        EXPECT_EQ(t.steps->calls.size(), row.steps);
        for (int i = 0; i < t.steps->calls.size(); ++i)
            EXPECT_EQ(t.steps->calls[i].note.has_value(), row.notedCalls.contains(i)) << "call " << i;
        if (row.notedCalls.contains(1) && row.name == std::string("an undecodable reply is retried once with the note")) {
            EXPECT_TRUE(t.steps->calls[1].note->startsWith(QStringLiteral("Previous reply could not be parsed: ")));
            EXPECT_EQ(t.steps->calls[1].input, t.steps->calls[0].input) << "the same base request";
        }
        const QList<TalkMessage> replies = t.replies();
        EXPECT_EQ(replies.isEmpty() ? QString() : replies.last().text, row.reply);
        EXPECT_EQ(t.talk().failure().value_or(QString()), row.failure);
        EXPECT_EQ(t.tools->actions.size(), row.actions);
        EXPECT_FALSE(t.talk().reading());
    }
}

TEST(AgentLoop, OnlyTheLastSixToolResultsAreSentWithTheStepsRemaining) {
    TalkRig t;
    t.rig->addTask(QStringLiteral("Write report"));
    // A weekly review reads three lists per read step.
    for (int i = 0; i < 3; ++i)
        t.steps->reply(findTasksReply());
    t.steps->reply(chatReply("Done."));
    t.send(QStringLiteral("Start my weekly review"));
    ASSERT_EQ(t.steps->calls.size(), 4);
    EXPECT_FALSE(requestOf(t.steps->calls[0]).contains("toolResults"));
    EXPECT_EQ(requestOf(t.steps->calls[1])["stepsRemaining"], 5);
    EXPECT_EQ(requestOf(t.steps->calls[1])["toolResults"].size(), 3u);
    EXPECT_EQ(requestOf(t.steps->calls[3])["toolResults"].size(), 6u);
    EXPECT_EQ(requestOf(t.steps->calls[3])["stepsRemaining"], 3);
}

TEST(AgentLoop, ARequestOfExactly120000BytesIsSentAndOneMoreIsNot) {
    for (const int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        TalkRig t;
        int padding = 0;
        t.tools->readOverride = [&](const TalkIntent&) {
            Json payload = Json::object();
            payload["p"] = std::string(static_cast<std::size_t>(padding), 'x');
            return std::optional<TalkReadTools::ReadResult>({payload, {}});
        };
        t.steps->reply(findTasksReply());
        t.steps->reply(chatReply("Fits."));
        // Size the payload from the first request: the second is it plus the result.
        t.steps->entries.front() = [&]() -> QByteArray {
            const Json base = requestOf(t.steps->calls[0]);
            Json probe = Json::object();
            probe["p"] = "";
            const qsizetype empty = Steps::stepRequest(base, {probe}, 1).toUtf8().size();
            padding = static_cast<int>(Steps::kMaxRequestBytes - empty) + extra;
            return findTasksReply();
        };
        t.send(QStringLiteral("tidy up"));
        EXPECT_EQ(t.steps->calls.size(), extra ? 1 : 2);
        if (!extra) {
            EXPECT_EQ(t.steps->calls[1].input.toUtf8().size(), Steps::kMaxRequestBytes);
        }
        EXPECT_EQ(t.replies().last().text, extra ? Steps::tooLargeText() : QStringLiteral("Fits."));
    }
}

enum class Phase { beforeAnything, afterRead, afterChange };

struct FailureKind {
    const char* name;
    // Scripts the failing step after the phase's own steps (`changesBefore`
    // changes and one read when the phase is not "before anything").
    std::function<void(TalkRig&, const QList<QUuid>& ids, int changesBefore)> failing;
    QString beforeAnything;  // the failure line; "" for nothing shown
    QString afterWork;       // the reply after a read or a change
    bool needsWork = false;  // only possible once something was read
};

TEST(AgentLoop, EveryFailureEndsWithOneOutcomeWithinSixSteps) {
    const QString notSent = QStringLiteral("Not sent. Your words are back in the box.");
    const QString tool = QStringLiteral("That task can't be changed.");
    using Ids = const QList<QUuid>&;
    const FailureKind kinds[] = {
        {"parse", [](TalkRig& t, Ids, int) { t.steps->reply("x"); t.steps->reply("y"); }, kNotUnderstood,
         Steps::stepFailedText()},
        {"malformed",
         [](TalkRig& t, Ids, int) {
             t.steps->fail(OpenRouterError(OpenRouterFailure::malformed));
             t.steps->fail(OpenRouterError(OpenRouterFailure::malformed));
         },
         kNotUnderstood, Steps::stepFailedText()},
        {"authentication", [](TalkRig& t, Ids, int) { t.steps->fail(OpenRouterError(OpenRouterFailure::authentication)); },
         QStringLiteral("OpenRouter didn't accept your key. Reconnect it in Settings. Your words are back in the box."),
         Steps::stepFailedText()},
        {"credits", [](TalkRig& t, Ids, int) { t.steps->fail(OpenRouterError(OpenRouterFailure::credits)); },
         QStringLiteral("OpenRouter is out of credit."), Steps::stepFailedText()},
        {"time-out", [](TalkRig& t, Ids, int) { t.steps->fail(OpenRouterError(OpenRouterFailure::timeout)); }, notSent,
         Steps::stepFailedText()},
        {"cancellation", [](TalkRig& t, Ids, int) { t.steps->cancel(); }, QString(), Steps::stepFailedText()},
        {"spend refusal", [](TalkRig& t, Ids, int) { t.steps->fail(TalkToolFailure(TalkTurnSpend::limitText())); },
         notSent, TalkTurnSpend::limitText()},
        {"size guard",
         [](TalkRig& t, Ids, int) {
             auto reads = std::make_shared<int>(0);
             t.tools->readOverride = [reads](const TalkIntent&) -> std::optional<TalkReadTools::ReadResult> {
                 if ((*reads)++ == 0)
                     return std::nullopt;
                 Json payload = Json::object();
                 payload["p"] = std::string(130'000, 'x');
                 return TalkReadTools::ReadResult{payload, {}};
             };
             t.steps->reply(findTasksReply());
         },
         QString(), Steps::tooLargeText(), true},
        {"dispatcher failure",
         [tool](TalkRig& t, Ids ids, int changesBefore) {
             t.tools->failApply = [&t, tool, changesBefore] {
                 if (t.tools->applied.size() > changesBefore)
                     talkToolFailure(tool);
             };
             t.steps->reply(changeReply({ids[1]}, Action::taskDue));
         },
         QString(), tool, true},
    };
    for (const FailureKind& kind : kinds) {
        for (const Phase phase : {Phase::beforeAnything, Phase::afterRead, Phase::afterChange}) {
            if (kind.needsWork && phase == Phase::beforeAnything)
                continue;
            SCOPED_TRACE(std::string(kind.name) + " / phase " + std::to_string(static_cast<int>(phase)));
            TalkRig t;
            const QList<QUuid> ids{t.rig->addTask(QStringLiteral("Write report")),
                                   t.rig->addTask(QStringLiteral("Call Anna"))};
            if (phase != Phase::beforeAnything)
                t.steps->reply(findTasksReply());
            if (phase == Phase::afterChange)
                t.steps->reply(changeReply({ids[0]}));
            kind.failing(t, ids, phase == Phase::afterChange ? 1 : 0);
            t.send(QStringLiteral("tidy up my tasks"));
            EXPECT_LE(t.steps->calls.size(), Steps::kMaxSteps);
            EXPECT_FALSE(t.talk().reading());
            const QList<TalkMessage>& messages = t.talk().archive().messages;
            ASSERT_FALSE(messages.isEmpty());
            if (phase == Phase::beforeAnything) {
                EXPECT_TRUE(messages.last().owner) << "no reply: " << messages.last().text.toStdString();
                EXPECT_EQ(t.talk().failure().value_or(QString()), kind.beforeAnything);
            } else {
                ASSERT_EQ(messages.size(), 2) << "the words and exactly one reply";
                EXPECT_FALSE(t.talk().failure());
                EXPECT_TRUE(messages.last().text.endsWith(kind.afterWork)) << messages.last().text.toStdString();
            }
            if (phase == Phase::afterChange) {
                EXPECT_EQ(t.rig->task(ids[0]).priority(), Priority::p1) << "the applied change stays";
                EXPECT_TRUE(messages.last().effect) << "with its Undo";
            }
        }
    }
}

TEST(AgentLoop, ChangeGuardsStopBeforeTheDispatcher) {
    struct Row {
        const char* name;
        std::function<void(TalkRig&, const QList<QUuid>&)> script;
        QString reply;
        int applied;
    };
    const Row rows[] = {
        {"a task never read",
         [](TalkRig& t, const QList<QUuid>& ids) {
             t.tools->readOverride = [ids](const TalkIntent&) {
                 return std::optional<TalkReadTools::ReadResult>({Json::object(), {ids[0]}});
             };
             t.steps->reply(findTasksReply());
             t.steps->reply(changeReply({ids[1]}));
         },
         Steps::staleTasksText(), 0},
        {"a task edited after the read",
         [](TalkRig& t, const QList<QUuid>& ids) {
             t.steps->reply(findTasksReply());
             t.steps->entries.push_back([&t, ids] {
                 t.store().update(ids[0], [](TaskItem& task) { task.setContent(QStringLiteral("Edited")); });
                 return changeReply({ids[0]});
             });
         },
         Steps::staleTasksText(), 0},
        {"a truncated read and words about all of them",
         [](TalkRig& t, const QList<QUuid>& ids) {
             t.tools->readOverride = [ids](const TalkIntent&) {
                 Json payload = Json::object();
                 payload["truncated"] = true;
                 return std::optional<TalkReadTools::ReadResult>({payload, ids});
             };
             t.steps->reply(findTasksReply());
             t.steps->reply(changeReply(ids));
         },
         Steps::truncatedText(), 0},
        {"a fourth task in the turn",
         [](TalkRig& t, const QList<QUuid>& ids) {
             t.steps->reply(findTasksReply());
             t.steps->reply(changeReply({ids[0], ids[1]}));
             t.steps->reply(changeReply({ids[2], ids[3]}, Action::taskDue));
         },
         Steps::earlierChangesText(), 1},
        {"the same change again",
         [](TalkRig& t, const QList<QUuid>& ids) {
             t.steps->reply(findTasksReply());
             t.steps->reply(changeReply({ids[0], ids[1]}));
             t.steps->reply(changeReply({ids[0], ids[1]}));
         },
         Steps::repeatedChangeText(), 1},
        {"an edit_many of a project action",
         [](TalkRig& t, const QList<QUuid>& ids) {
             TalkOperation op(Action::edit_many, TalkOperation::Scope::last, QStringLiteral("projectRename"), {});
             op.ids = QList<QUuid>{ids[0]};
             Json j = Json::object();
             j["kind"] = "tools";
             j["operations"] = Json::array({op.toJson()});
             t.steps->reply(findTasksReply());
             t.steps->reply(intentJson(j));
         },
         Steps::typedChangeText(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TalkRig t;
        QList<QUuid> ids;
        for (const char* title : {"Alpha", "Bravo", "Charlie", "Delta"})
            ids.append(t.rig->addTask(QString::fromUtf8(title)));
        row.script(t, ids);
        t.send(QStringLiteral("complete all of them"));
        EXPECT_EQ(t.tools->applied.size(), row.applied);
        EXPECT_TRUE(t.replies().last().text.endsWith(row.reply)) << t.replies().last().text.toStdString();
    }
}

// With the application's own dispatcher: a change step's reply waits for its
// write while the window goes on and the next step waits for the reply; a
// failed write says so; a stop while the write is awaited ends the turn with
// one reply that keeps the change's Undo.
TEST(AgentLoop, AChangeStepWaitsForItsWriteWithoutHoldingTheWindow) {
    enum class Then { written, failed, stopped };
    for (const Then then : {Then::written, Then::failed, Then::stopped}) {
        SCOPED_TRACE(static_cast<int>(then));
        TalkRig t([](ModelRig::Options& options) { options.talk.tools = nullptr; });
        const QUuid alpha = t.rig->addTask(QStringLiteral("Alpha"));
        t.rig->settle();
        t.steps->reply(findTasksReply());
        t.steps->reply(changeReply({alpha}));
        t.steps->reply(chatReply(QStringLiteral("Done.")));
        if (then == Then::failed)
            t.rig->disk->failNextSaves(1);
        EXPECT_TRUE(returnsWhileDiskHeld(*t.rig->disk, [&] {
            t.model().talkSession()->setCommandBarText(QStringLiteral("set Alpha to priority 1"));
            t.model().talkSession()->sendTalk();
            EXPECT_TRUE(spinUntil([&] { return t.rig->task(alpha).priority() == Priority::p1; }, 10000));
            bool turned = false;
            QTimer::singleShot(0, [&] { turned = true; });
            EXPECT_TRUE(spinUntil([&] { return turned; }, 10000)) << "the event loop turns while the write is held";
            EXPECT_TRUE(t.talk().reading()) << "the turn waits for the write";
            EXPECT_EQ(t.steps->calls.size(), 2) << "no step before the change's reply";
            if (then == Then::stopped)
                t.talk().cancelTurn();
        })) << "the step waited for the disk";
        t.rig->disk->releaseSaves();
        t.finish();
        const QList<TalkMessage>& messages = t.talk().archive().messages;
        ASSERT_EQ(messages.size(), 2) << "the words and exactly one reply";
        EXPECT_TRUE(messages.last().effect) << "with the change's Undo";
        EXPECT_EQ(t.rig->task(alpha).priority(), Priority::p1);
        const QString text = messages.last().text;
        EXPECT_EQ(text.contains(QString::fromUtf16(TalkTools::kNotSaved)), then == Then::failed) << text.toStdString();
        if (then == Then::stopped) {
            EXPECT_EQ(t.steps->calls.size(), 2) << "no step after the stop";
            EXPECT_TRUE(text.endsWith(Steps::stepFailedText())) << text.toStdString();
        } else {
            EXPECT_EQ(t.steps->calls.size(), 3);
            EXPECT_TRUE(text.endsWith(QStringLiteral("Done."))) << text.toStdString();
        }
    }
}

// While a conversation reply waits for its write Kiv shows busy, until the
// reply is in; a model turn sent meanwhile waits behind it, so the replies
// keep the order of the owner's words.
TEST(AgentLoop, AModelTurnSentWhileAReplyWaitsForItsWriteComesAfterIt) {
    TalkRig t([](ModelRig::Options& options) { options.talk.tools = nullptr; });
    t.rig->addTask(QStringLiteral("Alpha"));
    t.rig->settle();
    t.steps->reply(chatReply(QStringLiteral("Hello.")));
    TalkOperation p1(Action::taskPriority, TalkOperation::Scope::named, QStringLiteral("Alpha"), QString());
    p1.number = 1;
    TalkIntent local;
    local.kind = TalkIntent::Kind::tools;
    local.origin = TalkIntent::Origin::modelReply;
    local.operations = {p1};

    t.rig->disk->holdSaves();
    talkDispatcher(t.model())
        ->applyToolCalls(local, ownerSaid(t.model(), QStringLiteral("make alpha p1")), false, std::nullopt, false,
                         nullptr, std::nullopt);
    EXPECT_TRUE(t.talk().replyWaiting()) << "Kiv shows busy while the reply waits";
    t.model().talkSession()->setCommandBarText(QStringLiteral("how does my day look"));
    t.model().talkSession()->sendTalk();
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    EXPECT_TRUE(spinUntil([&] { return turned; }, 10000));
    EXPECT_TRUE(t.steps->calls.isEmpty()) << "the model turn waits behind the reply";
    EXPECT_TRUE(t.talk().replyWaiting());

    t.rig->disk->releaseSaves();
    EXPECT_TRUE(spinUntil([&] { return !t.talk().replyWaiting(); }, 10000)) << "the mark ends with the reply";
    t.finish();
    const QList<TalkMessage> replies = t.replies();
    ASSERT_EQ(replies.size(), 2);
    EXPECT_TRUE(replies[0].effect) << "the waiting reply first";
    EXPECT_EQ(replies[1].text, QStringLiteral("Hello."));
    EXPECT_EQ(t.steps->calls.size(), 1);
}

TEST(AgentLoop, TheDispatcherSeesModelIntentsAndTheReadTasksAsResolved) {
    TalkRig t;
    const QUuid a = t.rig->addTask(QStringLiteral("Alpha"));
    const QUuid b = t.rig->addTask(QStringLiteral("Bravo"));
    t.steps->reply(findTasksReply());
    t.steps->reply(changeReply({a}));
    t.steps->reply(changeReply({a, b}, Action::taskDue));  // a again, after the refresh
    t.steps->reply(chatReply("All set."));
    t.send(QStringLiteral("make them urgent"));
    ASSERT_EQ(t.tools->applied.size(), 2);
    EXPECT_EQ(t.tools->applied[0].intent.origin, TalkIntent::Origin::modelReply);
    EXPECT_EQ(t.tools->applied[0].resolvedDuring, (QSet<QUuid>{a, b}));
    EXPECT_TRUE(t.talk().resolvedToolIDs.isEmpty());
    // One message, one Undo for both steps; the texts joined with the reply.
    const TalkMessage last = t.replies().last();
    EXPECT_EQ(last.text, QStringLiteral("Changed 1. Changed 2. All set."));
    EXPECT_EQ(last.tasks, (QList<QUuid>{a, b}));
    ASSERT_TRUE(last.effect);
    EXPECT_EQ(last.effect->delta.before.tasks.size(), 2);
    EXPECT_EQ(t.talk().archive().lastResult, (QList<QUuid>{a, b}));
    EXPECT_EQ(t.steps->calls.size(), 4);
}

TEST(AgentLoop, AModelConfirmAfterAPendingDeleteChangesNothing) {
    TalkRig t;
    const QUuid a = t.rig->addTask(QStringLiteral("Alpha"));
    TalkPending pending;
    pending.ids = {a};
    pending.intent.operations = {TalkOperation(Action::taskDelete, TalkOperation::Scope::last, {}, {})};
    t.model().talkSession()->setTaskToolPending(pending, std::nullopt);
    TalkOperation confirm(Action::confirm, TalkOperation::Scope::last, {}, {});
    Json j = Json::object();
    j["kind"] = "tools";
    j["operations"] = Json::array({confirm.toJson()});
    t.steps->reply(intentJson(j));
    t.send(QStringLiteral("tell me something"));
    ASSERT_EQ(t.tools->actions.size(), 1);
    EXPECT_EQ(t.tools->actions[0].origin, TalkIntent::Origin::modelReply) << "the runner knows who asked";
    EXPECT_TRUE(t.rig->exists(a));
    ASSERT_TRUE(t.talk().archive().pending());
    EXPECT_EQ(t.talk().archive().pending()->id, pending.id);
}

// The least runner opens pages through the entity tools' page opener: by any
// name the opener knows, the settings pane, and its sentence for an unknown name.
TEST(LeastToolCalls, PagesOpenThroughTheEntityToolsOpener) {
    ModelRig rig;
    AppModel& model = *rig.model;
    const QUuid project = rig.addProject(QStringLiteral("Garden"));
    LeastTalkToolCalls tools;
    const auto open = [&](const QString& target) {
        TalkIntent intent;
        intent.kind = TalkIntent::Kind::tools;
        intent.operations = {TalkOperation(Action::viewOpen, TalkOperation::Scope::last, target, {})};
        tools.runActionIntent(talkReach(model).loop, intent, ownerSaid(model, QStringLiteral("open ") + target));
        return model.talk()->archive().messages.last().text;
    };
    EXPECT_EQ(open(QStringLiteral("garden")), QStringLiteral("Opened Garden."));
    EXPECT_EQ(model.page()->destination(), Destination::project(project));
    const QString opened = open(QStringLiteral("kiv"));
    EXPECT_EQ(opened, QStringLiteral("Opened %1.").arg(model.page()->pageTitle()));
    EXPECT_EQ(model.page()->destination(), Destination::savedFilter(SavedFilter::kivWork().id));
    EXPECT_EQ(open(QStringLiteral("settings")), QStringLiteral("Opened Settings."));
    EXPECT_EQ(model.sidePane()->slashPane(), SlashPane::settings);
    EXPECT_EQ(model.talkSession()->commandBarText(), QStringLiteral("/settings")) << "the palette shows the settings pane";
    const Destination here = model.page()->destination();
    const QString unknown = open(QStringLiteral("nowhere at all"));
    EXPECT_FALSE(unknown.startsWith(QStringLiteral("Opened"))) << unknown.toStdString();
    EXPECT_EQ(model.page()->destination(), here);
}

}  // namespace
}  // namespace qiro::test
