// The task chat's words without a model: the local grammar's rules, the quick
// answers, the confirmations, the routing tests, and the context object, the
// payload and the task-chat text sent to a model.

#include "app/support/ModelRig.h"

#include "Qiro/TaskChat/TaskChat.h"
#include "Qiro/TaskChat/TaskChatContext.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChatGrammar.h"
#include "Qiro/TaskChat/TaskChatReplies.h"
#include "Qiro/TaskChat/TaskToolReferences.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/TaskDetail/TaskDetail.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace qiro {
namespace {

using test::ModelRig;
using Action = AppCommandRegistry::Action;
using Scope = TalkOperation::Scope;

class TaskChatWords : public ::testing::Test {
protected:
    ModelRig rig;
    Store& store = *rig.store;
    QUuid task = rig.addTask(QStringLiteral("Paint the fence"));
};

TEST_F(TaskChatWords, LocalGrammar) {
    rig.addProject(QStringLiteral("Work"));
    struct Case {
        const char* words;
        std::optional<Action> action;  // none: no local intent
        const char* payload = "";      // value, destination, number or values joined by "|"
        Scope scope = Scope::open;
    };
    const Case cases[] = {
        {"Please change this to priority 1, thanks!", Action::taskPriority, "1"},
        {"p3", Action::taskPriority, "3"},
        {"set the priority to p2", Action::taskPriority, "2"},
        {"make it priority 4?", std::nullopt},
        {"Hey Kiv, mark it as done", Action::taskComplete},
        {"uncheck it", Action::taskUncomplete},
        {"check this off", Action::taskComplete},
        {"mark this as not done", Action::taskUncomplete},
        {"clear the due date", Action::taskDue, ""},
        {"Move it to friday", Action::taskDue, "friday"},
        {"Move it to work", Action::taskProject, "Work"},
        {"Move it to nowhere", std::nullopt},
        {"Move it into Errands", std::nullopt},  // no such project: no later rule reads it either
        {"put it into work", Action::taskProject, "Work"},
        {"Rename to \u201CBuy milk\u201D", Action::taskRename, "Buy milk"},
        {"rename it to \"\"", std::nullopt},
        {"call it Fence day", Action::taskRename, "Fence day"},
        {"Add subtasks: eggs, milk and bread", Action::taskSubtask, "eggs|milk|bread"},
        {"add a subtask called eggs, milk", Action::taskSubtask, "eggs, milk"},
        {"add subtasks for each of these", std::nullopt},
        {"Start", Action::agentStart},
        {"hand it over", Action::agentStart},
        {"work on this", Action::agentStart},
        {"add the label urgent", Action::taskLabelsAdd, "urgent"},
        {"label them urgent", Action::taskLabelsAdd, "urgent", Scope::last},
        {"mark it done and move it to friday", std::nullopt},
        {"called the plumber, waiting", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<TalkIntent> intent = TaskChatGrammar::localIntent(QString::fromUtf8(c.words), store);
        if (!c.action) {
            EXPECT_FALSE(intent) << c.words << " read as "
                                 << (intent ? AppCommandRegistry::rawValue(intent->operations.front().action) : "");
            continue;
        }
        ASSERT_TRUE(intent) << c.words;
        EXPECT_EQ(intent->kind, TalkIntent::Kind::tools);
        ASSERT_EQ(intent->operations.size(), 1) << c.words;
        const TalkOperation& op = intent->operations.front();
        EXPECT_EQ(op.action, *c.action) << c.words;
        EXPECT_EQ(op.scope, c.scope) << c.words;
        QString payload = op.value;
        if (!op.destination.isEmpty())
            payload = op.destination;
        if (op.number)
            payload = QString::number(op.number);
        if (!op.values.isEmpty())
            payload = op.values.join(QLatin1Char('|'));
        EXPECT_EQ(payload, QString::fromUtf8(c.payload)) << c.words;
    }
    EXPECT_FALSE(TaskChatGrammar::localIntent(QStringLiteral("p1 ") + QString(200, u'x'), store)) << "over 200";
}

TEST_F(TaskChatWords, QuickAnswersAndRoutingTests) {
    EXPECT_FALSE(TaskChatReplies::quickAnswer(QStringLiteral("what's left"), task, store)) << "no subtasks";
    QList<QUuid> subtasks;
    for (const char* title : {"A", "B", "C", "D", "E", "F", "G", "H"})
        subtasks << rig.addTask(QString::fromLatin1(title), task);
    store.complete(subtasks.at(0));
    EXPECT_EQ(TaskChatReplies::quickAnswer(QStringLiteral("What\u2019s left?"), task, store),
              QStringLiteral("7 of 8 subtasks left: B, C, D, E, F, \u2026."));
    for (const QUuid& id : subtasks.mid(1))
        store.complete(id);
    EXPECT_EQ(TaskChatReplies::quickAnswer(QStringLiteral("anything left"), task, store),
              QStringLiteral("Nothing. All 8 subtasks are done."));
    const QUuid single = rig.addTask(QStringLiteral("One"));
    store.complete(rig.addTask(QStringLiteral("Only"), single));
    EXPECT_EQ(TaskChatReplies::quickAnswer(QStringLiteral("whats left"), single, store),
              QStringLiteral("Nothing. Its one subtask is done."));
    EXPECT_TRUE(TaskChatReplies::quickAnswer(QStringLiteral("When is it due?"), task, store));
    EXPECT_FALSE(TaskChatReplies::quickAnswer(QStringLiteral("when is it due tomorrow"), task, store));

    const auto owner = [&](const char* words) {
        OwnerRequestContext context(store);
        context.pointing.ownTask = task;
        return OwnerRequestGrammar::read(QString::fromUtf8(words), context);
    };
    for (const char* yes : {"undo", "Undo that!", "please undo", "undo the last change"})
        EXPECT_EQ(owner(yes).history, OwnerRequest::History::undo) << yes;
    for (const char* no : {"undo the due date", "redo"})
        EXPECT_NE(owner(no).history, OwnerRequest::History::undo) << no;
    for (const char* yes : {"is it late?", "why so slow", "Summarize", "what\u2019s next", "check it for typos"})
        EXPECT_TRUE(TaskChatReplies::needsModel(owner(yes))) << yes;
    EXPECT_FALSE(TaskChatReplies::needsModel(owner("called the plumber, waiting")));
    EXPECT_TRUE(TaskChatReplies::isTaskEditAction(Action::taskRename));
    EXPECT_FALSE(TaskChatReplies::isTaskEditAction(Action::taskUncomplete));
    EXPECT_FALSE(TaskChatReplies::isTaskEditAction(Action::agentStart));
}

TEST_F(TaskChatWords, Confirmations) {
    store.update(task, [](TaskItem& t) {
        t.setContent(QStringLiteral("New title"));
        t.setPriority(Priority::p2);
    });
    const auto op = [](Action action, QString value = {}, QStringList values = {}) {
        TalkOperation o(action, Scope::open, QString(), std::move(value));
        o.values = std::move(values);
        return o;
    };
    EXPECT_EQ(TaskChatReplies::confirmationText({op(Action::taskRename, "New title"), op(Action::taskPriority)}, task, store),
              QStringLiteral("Renamed to \u201CNew title\u201D. Changed to priority 2."));
    struct Case {
        TalkOperation operation;
        const char* sentence;
    };
    const Case cases[] = {
        {op(Action::taskCompleteForever), "Marked done."},
        {op(Action::agentStop), "Stopped. It's yours again."},
        {op(Action::taskDescription), "Cleared the notes."},
        {op(Action::taskDescription, "x"), "Updated the notes."},
        {op(Action::taskDue), "Took the date off."},
        {op(Action::taskProject), "Moved to Inbox."},
        {op(Action::taskLabelsAdd, " home "), "Added the label home."},
        {op(Action::taskLabelsRemove, "a", {"b", " "}), "Removed 2 labels."},
        {op(Action::taskSubtask, "", {"Eggs"}), "Added the subtask \u201CEggs\u201D."},
        {op(Action::taskStartDate), "Updated: start date."},
    };
    const TaskItem t = rig.task(task);
    for (const Case& c : cases)
        EXPECT_EQ(TaskChatReplies::confirmation(c.operation, t, store), QString::fromUtf8(c.sentence)) << c.sentence;
    EXPECT_EQ(TaskChatReplies::confirmationText({op(Action::taskDelete)}, QUuid::createUuid(), store),
              QStringLiteral("Done.")) << "the task is gone";
}

TEST_F(TaskChatWords, ReferencesNameSubtasksInTheOrderTheTextDoes) {
    const QUuid book = rig.addTask(QStringLiteral("Book flights"), task);
    const QUuid call = rig.addTask(QStringLiteral("Call Anna"), task);
    rig.addTask(QStringLiteral("Pack"), task);
    EXPECT_EQ(taskToolReferencesFor(QStringLiteral("First call anna, then BOOK FLIGHTS."), task, store),
              (QList<QUuid>{call, book}));
}

TEST_F(TaskChatWords, TheTaskChatTextAndTheContextObject) {
    const QByteArray text = taskChatText().toUtf8();
    EXPECT_EQ(text.size(), 2619);
    EXPECT_EQ(text.count('\n'), 6);
    EXPECT_EQ(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex(),
              QByteArray("83ceda70febcf57bca1a9cc4776274225f425fb4d71470dc3fa242d900541d77"));

    // Ten comments: the message (the last) is left out, eight before it are kept.
    for (int i = 0; i < 10; ++i)
        rig.addComment(task, i == 2 ? QString(1'500, u'x') : QStringLiteral("c%1").arg(i));
    for (int i = 0; i < 40; ++i)
        rig.addTask(QStringLiteral("s%1").arg(i), task);
    store.update(task, [](TaskItem& t) {
        t.setDescription(QString(2'500, u'n'));
        t.setProjectID(QUuid::createUuid());  // a project that is gone
    });
    const Json context = taskChatContextObject(QStringLiteral("c9"), rig.task(task), true, store, {});
    std::vector<std::string> keys;
    for (auto it = context.begin(); it != context.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "message", "history", "today", "timeZone", "currentTime",
                                              "hasLastResult", "projects", "labels", "task", "steering"}));
    ASSERT_EQ(context["history"].size(), 8u);
    EXPECT_EQ(context["history"][0]["text"], "c1");
    EXPECT_EQ(context["history"][1]["text"].get<std::string>().size(), 1000u) << "cut to 1,000 characters";
    EXPECT_EQ(context["history"][7]["text"], "c8");
    EXPECT_EQ(context["hasLastResult"], false);
    EXPECT_EQ(context["steering"], true);
    const Json& fields = context["task"];
    std::vector<std::string> taskKeys;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        taskKeys.push_back(it.key());
    EXPECT_EQ(taskKeys, (std::vector<std::string>{"title", "notes", "project", "section", "due", "priority", "labels",
                                                  "completed", "result", "research", "referencedSubtasks", "subtasks"}));
    EXPECT_EQ(fields["notes"].get<std::string>().size(), 2000u);
    EXPECT_EQ(fields["subtasks"].size(), 30u);
    EXPECT_EQ(fields["subtasks"][0]["title"], "s0");
    EXPECT_EQ(fields["section"], "");

    EXPECT_FALSE(taskChatPayload(QUuid::createUuid(), store, {}));
    const auto payload = taskChatPayload(task, store, {});
    ASSERT_TRUE(payload);
    EXPECT_TRUE(payload->first.startsWith(QStringLiteral("{\"completed\":false,\"due\":\"\",\"labels\":[]")));
    EXPECT_EQ(payload->second, taskChatText());
}

}  // namespace
}  // namespace qiro

namespace qiro {
namespace {

TEST(TaskToolReferences, ValidOnlyWhileTheirReplyIsTheLatest) {
    test::ModelRig rig;
    AppModel& model = *rig.model;
    const QUuid task = rig.addTask(QStringLiteral("Trip"));
    const QUuid other = rig.addTask(QStringLiteral("Elsewhere"));
    const QList<QUuid> subtasks{rig.addTask(QStringLiteral("Call Anna"), task), rig.addTask(QStringLiteral("Book"), task),
                                rig.addTask(QStringLiteral("Pack"), task)};
    model.taskDetail()->recordTaskChatChange(QStringLiteral("Three left."), task, std::nullopt, false, subtasks, false);
    EXPECT_EQ(referencedTaskIDs(model.store(), *model.talk(), task), subtasks);
    const TaskToolReference stored = model.talk()->archive().taskToolReferences->value(task);
    EXPECT_FALSE(stored.toJson().contains("appWide")) << "written only when true";

    // Notices after the reply leave it the latest (each comment a second later).
    rig.advance(1);
    model.taskDetail()->recordTaskChatChange(QStringLiteral("You're offline. Your words are saved here."), task, std::nullopt, true, {},
                               false);
    rig.advance(1);
    rig.store->addComment(QStringLiteral("I've used this task's $0.50 limit."), task, std::nullopt,
                          Comment::Author::agent);
    EXPECT_EQ(referencedTaskIDs(model.store(), *model.talk(), task), subtasks);

    // A subtask moved away drops out of a subtask reference.
    ASSERT_TRUE(rig.store->setParent(subtasks.at(1), other));
    EXPECT_EQ(referencedTaskIDs(model.store(), *model.talk(), task), (QList<QUuid>{subtasks.at(0), subtasks.at(2)}));

    // An app-wide reference keeps it.
    rig.advance(1);
    model.taskDetail()->recordTaskChatChange(QStringLiteral("Found these."), task, std::nullopt, false, subtasks, true);
    EXPECT_EQ(referencedTaskIDs(model.store(), *model.talk(), task), subtasks);

    // Any newer reply makes it stale; a reply that lists nothing removes it.
    rig.advance(1);
    rig.store->addComment(QStringLiteral("Something else."), task, std::nullopt, Comment::Author::agent);
    EXPECT_TRUE(referencedTaskIDs(model.store(), *model.talk(), task).isEmpty());
    rig.advance(1);
    model.taskDetail()->recordTaskChatChange(QStringLiteral("Nothing listed."), task, std::nullopt, false, {}, false);
    EXPECT_FALSE(model.talk()->archive().taskToolReferences) << "no key once the last reference is gone";
}

}  // namespace
}  // namespace qiro
