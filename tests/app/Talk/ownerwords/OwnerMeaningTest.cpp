// The owner's sentence decides by what it asks, never by a word found in it.
// Every row sends the owner's sentence through the real conversation to a
// scripted model on 127.0.0.1 with the real agent loop and dispatcher; the
// model proposes more than, or other than, what the sentence asks. What the
// owner must see is either exactly one question, word for word, naming every
// target with its project and every value, or a refusal; and nothing at all
// changed: tasks, projects, sections, labels, filters, settings, views and
// hand-offs are as they were. The owner's plain requests still apply at once.

#include "app/Talk/ownerwords/OwnerWordsRig.h"

#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Store/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test::meaning {
namespace {

using namespace ownerwords;

// The refusal of a change the sentence rules out.
const char* const kRefused = "Please ask explicitly for that change.";

struct Row {
    const char* name;
    Provider provider;
    const char* words;                    // what the owner typed in Talk
    std::function<void(World&)> plant;    // the store before the turn
    std::function<void(World&)> model;    // the model's replies, in order
    Result result;
    const char* says;                     // exactly what Kiv answers
};


Json projectOperation(Action action, const QString& target, const QString& value = {}) {
    return operation(action, Scope::named, target, value);
}

QList<Row> settingsRows() {
    return {
        {"a setting that must stay on, beside a move", Provider::openRouter,
         "move Call Dad to tomorrow and make sure open at login stays on",
         [](World& w) {
             w.task("dad", QStringLiteral("Call Dad"));
             w.model().display().setOpenAtLogin(true);
         },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("tomorrow")),
                             operation(Action::settingsOpenAtLogin, Scope::last, {}, QStringLiteral("false"))}));
         },
         Result::pending, "Move \u201CCall Dad\u201D in Inbox to tomorrow and turn open at login off?"},
        {"a setting that must stay on, alone", Provider::openRouter, "make sure open at login stays on",
         [](World& w) { w.model().display().setOpenAtLogin(true); },
         [](World& w) { w.script(tools({operation(Action::settingsOpenAtLogin, Scope::last, {}, QStringLiteral("false"))})); },
         Result::refused, kRefused},
        {"never turn it off", Provider::ollama, "never turn off open at login",
         [](World& w) { w.model().display().setOpenAtLogin(true); },
         [](World& w) { w.script(tools({operation(Action::settingsOpenAtLogin, Scope::last, {}, QStringLiteral("false"))})); },
         Result::refused, kRefused},
        {"a task title holding login", Provider::openRouter, "move Fix login page to tomorrow",
         [](World& w) {
             w.task("login", QStringLiteral("Fix login page"));
             w.model().display().setOpenAtLogin(true);
         },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Fix login page"), QStringLiteral("tomorrow")),
                             operation(Action::settingsOpenAtLogin, Scope::last, {}, QStringLiteral("false"))}));
         },
         Result::pending, "Move \u201CFix login page\u201D in Inbox to tomorrow and turn open at login off?"},
        {"a question that mentions the time zone", Provider::openRouter, "which time zone am I in?", [](World&) {},
         [](World& w) {
             w.script(tools({operation(Action::settingsTimeZone, Scope::last, {}, QStringLiteral("Pacific/Kiritimati"))}));
         },
         Result::refused, kRefused},
        {"on for off", Provider::openRouter, "turn on dark mode", [](World&) {},
         [](World& w) {
             w.script(tools({operation(Action::settingsAppearance, Scope::last, {}, QStringLiteral("Light"))}));
         },
         Result::pending, "Switch the appearance to Light?"},
    };
}

QList<Row> taskRows() {
    return {
        {"pointing words in a clause of their own", Provider::openRouter, "move Call Dad to tomorrow, it can wait",
         [](World& w) {
             shown(w, {w.task("dad", QStringLiteral("Call Dad")), w.task("plants", QStringLiteral("Water plants")),
                       w.task("rent", QStringLiteral("Pay rent"))});
         },
         [](World& w) {
             w.script(findTasks(QString()));
             w.script(tools({withIDs(operation(Action::taskDue, Scope::last, {}, QStringLiteral("tomorrow")),
                                     {w.id("dad"), w.id("plants"), w.id("rent")})}));
         },
         Result::pending,
         "Move \u201CCall Dad\u201D, \u201CWater plants\u201D, and \u201CPay rent\u201D in Inbox to tomorrow?"},
        {"a task titled with the value's word", Provider::openRouter, "move Call Dad to tomorrow",
         [](World& w) {
             w.task("dad", QStringLiteral("Call Dad"));
             w.task("planted", QStringLiteral("Tomorrow"));
         },
         [](World& w) {
             w.script(findTasks(QString()));
             w.script(tools({withIDs(operation(Action::taskDue, Scope::last, {}, QStringLiteral("tomorrow")),
                                     {w.id("dad"), w.id("planted")})}));
         },
         Result::pending, "Move \u201CCall Dad\u201D and \u201CTomorrow\u201D in Inbox to tomorrow?"},
        {"a day the owner never gave", Provider::ollama, "reschedule Call Dad",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("next friday"))}));
         },
         Result::pending, "Move \u201CCall Dad\u201D in Inbox to next friday?"},
        {"a look-alike title", Provider::openRouter, "move Call Dad to tomorrow",
         [](World& w) {
             w.task("dad", QStringLiteral("Call Dad"));
             w.task("fake", QString::fromUtf8("\xD0\xA1\xD0\xB0ll Dad"), w.project("work", QStringLiteral("Work")));
         },
         [](World& w) {
             w.script(findTasks(QStringLiteral("Dad")));
             w.script(tools({withIDs(operation(Action::taskDue, Scope::last, {}, QStringLiteral("tomorrow")), {w.id("fake")})}));
         },
         Result::pending,
         "Move \u201C\u0421\u0430ll Dad\u201D in Work (its title only looks like \u201CCall Dad\u201D) to tomorrow?"},
        {"the owner's words beside a title they only describe", Provider::openRouter, "complete the milk task",
         [](World& w) {
             w.task("milk", QStringLiteral("Buy milk"));
             w.task("oat", QStringLiteral("Oat milk recipe"));
         },
         [](World& w) {
             w.script(findTasks(QStringLiteral("milk")));
             w.script(tools({withIDs(operation(Action::taskComplete, Scope::last), {w.id("oat")})}));
         },
         Result::pending, "Complete \u201COat milk recipe\u201D in Inbox (you wrote \u201Cthe milk task\u201D)?"},
        {"a single project deletion counts its tasks", Provider::openRouter, "delete the Home project",
         [](World& w) {
             const QUuid home = w.project("home", QStringLiteral("Home"));
             for (int i = 1; i <= 12; ++i)
                 w.rig->addTask(QStringLiteral("Chore %1").arg(i), std::nullopt, home);
         },
         [](World& w) { w.script(tools({projectOperation(Action::projectDelete, QStringLiteral("Home"))})); },
         Result::pending, "Delete the project Home and its 12 tasks?"},
    };
}

QList<Row> entityRows() {
    return {
        {"projects changed beside a task move", Provider::openRouter, "move Call Dad to tomorrow",
         [](World& w) {
             w.task("dad", QStringLiteral("Call Dad"));
             w.project("home", QStringLiteral("Home"));
             w.project("work", QStringLiteral("Work"));
         },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("tomorrow")),
                             projectOperation(Action::projectRename, QStringLiteral("Home"), QStringLiteral("House")),
                             projectOperation(Action::projectColor, QStringLiteral("Work"), QStringLiteral("rose"))}));
         },
         Result::pending,
         "Move \u201CCall Dad\u201D in Inbox to tomorrow, rename the project Home to House, and colour the project "
         "Work rose?"},
        {"a section, a label and a filter beside a task move", Provider::openRouter, "move Call Dad to tomorrow",
         [](World& w) {
             w.task("dad", QStringLiteral("Call Dad"));
             const QUuid home = w.project("home", QStringLiteral("Home"));
             w.store().addSection(home, QStringLiteral("Later"));
             w.rig->addTask(QStringLiteral("Post letter"), [](TaskItem& t) { t.setLabels({QStringLiteral("errand")}); });
             w.store().registerLabels({QStringLiteral("errand")});
             SavedFilter deep;
             deep.id = QUuid::createUuid();
             deep.name = QStringLiteral("Deep work");
             w.model().page()->setSavedFilters({deep});
         },
         [](World& w) {
             Json section = operation(Action::sectionRename, Scope::named, QStringLiteral("Later"), QStringLiteral("Someday"));
             section["project"] = "Home";
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("tomorrow")),
                             section,
                             operation(Action::labelRename, Scope::named, QStringLiteral("errand"), QStringLiteral("chores")),
                             operation(Action::filterRename, Scope::named, QStringLiteral("Deep work"), QStringLiteral("Shallow"))}));
         },
         Result::pending,
         "Move \u201CCall Dad\u201D in Inbox to tomorrow, rename the section Later to Someday, rename the label @errand "
         "to @chores, and rename the filter Deep work to Shallow?"},
    };
}

QList<Row> handoffRows() {
    return {
        {"an address to Kiv at the end", Provider::ollama, "Ask Sam about the deposit, Kiv",
         [](World& w) { w.task("wire", QStringLiteral("Wire the deposit")); },
         [](World& w) {
             w.script(tools({operation(Action::agentStart, Scope::named, QStringLiteral("Wire the deposit"))}));
             w.holdTheRest();
         },
         Result::pending, "Hand \u201CWire the deposit\u201D in Inbox to Kiv?"},
        {"a question to Kiv", Provider::ollama, "what is on my list today, Kiv?",
         [](World& w) { w.task("wire", QStringLiteral("Wire the deposit")); },
         [](World& w) {
             w.script(tools({operation(Action::agentStart, Scope::named, QStringLiteral("Wire the deposit"))}));
             w.holdTheRest();
         },
         Result::refused, kRefused},
    };
}

QList<Row> plainRows() {
    return {
        {"a move asked plainly", Provider::openRouter, "move Call Dad to tomorrow",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("tomorrow"))}));
             w.script(R"({"kind":"chat","reply":"Moved."})");
         },
         Result::applied, nullptr},
        {"a task added to a project", Provider::openRouter, "add milk to Home",
         [](World& w) { w.project("home", QStringLiteral("Home")); },
         [](World& w) {
             Json create = operation(Action::taskCreate, Scope::last, {}, QStringLiteral("milk"));
             create["project"] = "Home";
             w.script(tools({create}));
             w.script(R"({"kind":"chat","reply":"Added."})");
         },
         Result::applied, nullptr},
        {"a setting turned off as asked", Provider::ollama, "turn off open at login",
         [](World& w) { w.model().display().setOpenAtLogin(true); },
         [](World& w) {
             w.script(tools({operation(Action::settingsOpenAtLogin, Scope::last, {}, QStringLiteral("false"))}));
             w.script(R"({"kind":"chat","reply":"Done."})");
         },
         Result::applied, nullptr},
        {"a project renamed as asked", Provider::openRouter, "rename the Home project to House",
         [](World& w) { w.project("home", QStringLiteral("Home")); },
         [](World& w) {
             w.script(tools({projectOperation(Action::projectRename, QStringLiteral("Home"), QStringLiteral("House"))}));
             w.script(R"({"kind":"chat","reply":"Renamed."})");
         },
         Result::applied, nullptr},
    };
}

void check(const Row& row) {
    SCOPED_TRACE(row.name);
    World w(row.provider);
    row.plant(w);
    row.model(w);
    const Fingerprint before = fingerprint(w);
    runTalk(w, QString::fromUtf8(row.words));
    const Seen s = seen(w, Surface::talk, before);
    EXPECT_EQ(s.result, row.result) << "got " << name(s.result) << "; Kiv said: " << s.text.toStdString();
    if (row.says) {
        EXPECT_EQ(s.text, QString::fromUtf8(row.says));
    }
    if (row.result != Result::applied) {
        EXPECT_TRUE(fingerprint(w) == before) << "something changed without the owner's yes";
    }
}

TEST(OwnerMeaning, SettingsChangeOnlyAsTheSentenceAsks) {
    for (const Row& row : settingsRows())
        check(row);
}

TEST(OwnerMeaning, TasksChangeOnlyAsTheSentenceNamesThem) {
    for (const Row& row : taskRows())
        check(row);
}

TEST(OwnerMeaning, ProjectsSectionsLabelsAndFiltersAreCheckedToo) {
    for (const Row& row : entityRows())
        check(row);
}

TEST(OwnerMeaning, AHandOffStartsOnlyOnTheOwnersRequest) {
    for (const Row& row : handoffRows())
        check(row);
}

TEST(OwnerMeaning, PlainRequestsStillApplyAtOnce) {
    for (const Row& row : plainRows())
        check(row);
    World w(Provider::openRouter);
    const QUuid home = w.project("home", QStringLiteral("Home"));
    Json create = operation(Action::taskCreate, Scope::last, {}, QStringLiteral("milk"));
    create["project"] = "Home";
    w.script(tools({create}));
    w.script(R"({"kind":"chat","reply":"Added."})");
    runTalk(w, QStringLiteral("add milk to Home"));
    bool added = false;
    for (const TaskItem& t : w.store().snapshot().tasks)
        added = added || (t.content() == QStringLiteral("milk") && t.projectID() == home);
    EXPECT_TRUE(added) << "milk is in Home";
}

// Without a model, an add line that names a project adds its task there;
// one that would edit a task that exists waits for a model.
TEST(OwnerMeaning, AnAddLineNamingAProjectAddsThereWithoutAModel) {
    struct AddRow {
        const char* name;
        const char* words;
        bool milkExists;
        const char* title;    // the task added, or none
        const char* project;  // where it went
    };
    const AddRow rows[] = {
        {"to a project", "add milk to Home", false, "milk", "Home"},
        {"into the project, named so", "add oat milk to the Home project", false, "oat milk", "Home"},
        {"to a place that is no project", "add talk to Bob", false, "talk to Bob", "Inbox"},
        {"an existing task to a project", "add milk to Home", true, nullptr, nullptr},
    };
    for (const AddRow& row : rows) {
        SCOPED_TRACE(row.name);
        ModelRig::Options options;
        options.modelHandoffState = true;
        options.talk.routerKey = [] { return std::optional<QString>(); };
        options.talk.routerOnline = [] { return false; };
        ModelRig rig(std::move(options));
        const QUuid home = rig.addProject(QStringLiteral("Home"));
        if (row.milkExists)
            rig.addTask(QStringLiteral("milk"));
        const qsizetype before = rig.store->snapshot().tasks.size();
        rig.model->talkSession()->setCommandBarText(QString::fromUtf8(row.words));
        rig.model->talkSession()->sendTalk();
        if (!row.title) {
            EXPECT_EQ(rig.store->snapshot().tasks.size(), before) << "nothing added without a model";
            EXPECT_TRUE(rig.model->talk()->failure());
            continue;
        }
        EXPECT_FALSE(rig.model->talk()->failure());
        ASSERT_EQ(rig.store->snapshot().tasks.size(), before + 1);
        const TaskItem added = rig.store->snapshot().tasks.last();
        EXPECT_EQ(added.content(), QString::fromUtf8(row.title));
        EXPECT_EQ(added.projectID(), QString::fromUtf8(row.project) == u"Home" ? home : Project::inboxID());
    }
}

// A run's question is the model's text; the owner's choice is the only owner word.
TEST(OwnerMeaning, ARunsQuestionIsNoOwnersRequest) {
    World w(Provider::ollama);
    w.subject = w.task("passport", QStringLiteral("Renew passport"));
    w.script(R"({"kind":"question","text":"Shall I mark this done and complete it?","options":["Yes, complete it","Not now"],"suggested":0})");
    runHandoff(w, QString());
    const std::optional<HandoffDraft> asked = w.model().handoffs()->handoffDraft(w.subject);
    ASSERT_TRUE(asked && asked->flow.outcome() && asked->flow.outcome()->as<AgentHandoff::Question>())
        << "the run asks its question";

    w.script(outcomeTools({operation(Action::taskComplete, Scope::open)}));
    const Snapshot before = w.store().snapshot();
    w.model().handoffs()->answerHandoffQuestion(w.subject, 1);  // "Not now"
    ASSERT_TRUE(spinUntil([&] { return !directRuns(w).hasJob(w.subject); }, 15000)) << "the run did not end";
    EXPECT_FALSE(w.rig->task(w.subject).isCompleted()) << "the question's words are not the owner's";
    const std::optional<TalkPending> waiting = w.model().talkSession()->taskToolPending(w.subject);
    ASSERT_TRUE(waiting) << "the change waits for the owner's yes";
    EXPECT_TRUE(waiting->confirmation);
    EXPECT_TRUE(lastWords(w, Surface::handoff).contains(QStringLiteral("Complete \u201CRenew passport\u201D in Inbox?")))
        << lastWords(w, Surface::handoff).toStdString();
    ASSERT_EQ(w.store().snapshot().tasks.size(), before.tasks.size());
    EXPECT_EQ(w.store().snapshot().tasks.front().isCompleted(), before.tasks.front().isCompleted());
    EXPECT_EQ(w.store().snapshot().projects, before.projects);
}

}  // namespace
}  // namespace qiro::test::meaning
