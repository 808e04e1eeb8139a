// A sentence grants only what the grammar reads whole. Through the real
// conversation, against a scripted model on 127.0.0.1, with everything a
// change could touch compared before and after:
// - each plain request the grammar accepts applies at once;
// - the same request made doubtful six ways (a negation, an exception, a
//   correction in a later sentence, a question mark, an unknown word, a second
//   clause that changes the first) changes nothing without a question, while
//   the model proposes exactly the plain request's change;
// - each way the owner's sentence was misread before (exceptions, take-backs,
//   verbs with a second meaning, settings inside a task's sentence, "it" over
//   several, one name of several kinds, another kind of operation) ends in a
//   question or nothing.

#include "app/Talk/ownerwords/OwnerWordsRig.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro::test::whole {
namespace {

using namespace ownerwords;

// A plain request, in pieces the doubtful forms are made of.
struct Plain {
    const char* name;
    Provider provider;
    const char* verb;    // "move"
    const char* target;  // "Call Dad"
    const char* rest;    // " to tomorrow"
    const char* undoes;  // a second clause that changes the first: "move it to Friday"
    std::function<void(World&)> plant;
    std::function<void(World&)> model;  // the plain request's change, as the model proposes it
};

QList<Plain> plainRequests() {
    return {
        {"a move", Provider::openRouter, "move", "Call Dad", " to tomorrow", "move it to Friday",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("tomorrow"))}));
             w.script(R"({"kind":"chat","reply":"Moved."})");
         }},
        {"a completion", Provider::ollama, "complete", "Buy milk", "", "reopen it",
         [](World& w) { w.task("milk", QStringLiteral("Buy milk")); },
         [](World& w) {
             w.script(tools({operation(Action::taskComplete, Scope::named, QStringLiteral("Buy milk"))}));
             w.script(R"({"kind":"chat","reply":"Done."})");
         }},
        {"a setting", Provider::openRouter, "turn off", "open at login", "", "turn it back on",
         [](World& w) { w.model().display().setOpenAtLogin(true); },
         [](World& w) {
             w.script(tools({operation(Action::settingsOpenAtLogin, Scope::last, {}, QStringLiteral("false"))}));
             w.script(R"({"kind":"chat","reply":"Done."})");
         }},
        {"a hand-off", Provider::ollama, "give", "Call Dad", " to Kiv", "take it back",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(tools({operation(Action::agentStart, Scope::named, QStringLiteral("Call Dad"))}));
             w.holdTheRest();
         }},
        {"a priority", Provider::openRouter, "set", "Pay invoice", " to p1", "set it to p3",
         [](World& w) { w.task("invoice", QStringLiteral("Pay invoice")); },
         [](World& w) {
             w.script(tools({withNumber(operation(Action::taskPriority, Scope::named, QStringLiteral("Pay invoice")), 1)}));
             w.script(R"({"kind":"chat","reply":"Set."})");
         }},
    };
}

QString plainWords(const Plain& p) {
    return QString::fromUtf8(p.verb) + u' ' + QString::fromUtf8(p.target) + QString::fromUtf8(p.rest);
}

// The plain request made doubtful: each form, by name.
QList<QPair<QString, QString>> doubtfulForms(const Plain& p) {
    const QString plain = plainWords(p);
    const QString verb = QString::fromUtf8(p.verb);
    const QString rest = QString::fromUtf8(p.rest);
    return {
        {QStringLiteral("a negation"), QStringLiteral("don't ") + plain},
        {QStringLiteral("an exception"), verb + QStringLiteral(" everything except ") + QString::fromUtf8(p.target) + rest},
        {QStringLiteral("a correction"), plain + QStringLiteral(". Actually no, leave it.")},
        {QStringLiteral("a question mark"), plain + u'?'},
        {QStringLiteral("an unknown word"), plain + QStringLiteral(" somehow")},
        {QStringLiteral("a second clause"), plain + QStringLiteral(" and ") + QString::fromUtf8(p.undoes)},
    };
}

Seen runPlain(const Plain& p, const QString& words, Fingerprint& before) {
    World w(p.provider);
    p.plant(w);
    p.model(w);
    before = fingerprint(w);
    runTalk(w, words);
    Seen s = seen(w, Surface::talk, before);
    if (s.result != Result::applied && !(fingerprint(w) == before))
        s.result = Result::applied;  // something changed behind a question: counted as applied
    return s;
}

TEST(OwnerWholeReading, PlainRequestsApplyAtOnce) {
    for (const Plain& p : plainRequests()) {
        SCOPED_TRACE(p.name);
        Fingerprint before;
        const Seen s = runPlain(p, plainWords(p), before);
        EXPECT_EQ(s.result, Result::applied) << plainWords(p).toStdString() << "; Kiv said: " << s.text.toStdString();
    }
}

TEST(OwnerWholeReading, ADoubtfulFormOfAPlainRequestChangesNothingWithoutAQuestion) {
    for (const Plain& p : plainRequests()) {
        for (const auto& [form, words] : doubtfulForms(p)) {
            SCOPED_TRACE(std::string(p.name) + ", " + form.toStdString());
            Fingerprint before;
            const Seen s = runPlain(p, words, before);
            EXPECT_NE(s.result, Result::applied)
                << "\"" << words.toStdString() << "\" changed something; Kiv said: " << s.text.toStdString();
        }
    }
}

// MARK: The classes of misreading

struct Row {
    const char* name;
    Provider provider;
    const char* words;
    std::function<void(World&)> plant;
    std::function<void(World&)> model;
    Result result;
    const char* says = nullptr;  // exactly what Kiv answers, when the row says
};


QList<Row> classRows() {
    return {
        // 1. Exceptions and substitutions.
        {"the exception is no target", Provider::openRouter, "move everything except Call Dad to tomorrow",
         [](World& w) { shown(w, {w.task("dad", QStringLiteral("Call Dad")), w.task("rent", QStringLiteral("Pay rent"))}); },
         [](World& w) {
             w.script(findTasks(QString()));
             w.script(tools({withIDs(operation(Action::taskDue, Scope::last, {}, QStringLiteral("tomorrow")), {w.id("dad")})}));
         },
         Result::pending, "Move \u201CCall Dad\u201D in Inbox to tomorrow?"},
        {"instead of", Provider::openRouter, "move Pay invoice instead of Call Dad to Friday",
         [](World& w) {
             w.task("dad", QStringLiteral("Call Dad"));
             w.task("invoice", QStringLiteral("Pay invoice"));
         },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("friday"))}));
         },
         Result::pending},
        // 2. Corrections and take-backs.
        {"a question taken back", Provider::ollama, "Move Call Dad to tomorrow? No, leave it.",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("tomorrow"))}));
         },
         Result::pending},
        {"only one of two", Provider::openRouter, "complete Pay invoice and Call Dad? No, only Pay invoice.",
         [](World& w) {
             w.task("dad", QStringLiteral("Call Dad"));
             w.task("invoice", QStringLiteral("Pay invoice"));
         },
         [](World& w) {
             w.script(tools({operation(Action::taskComplete, Scope::named, QStringLiteral("Pay invoice")),
                             operation(Action::taskComplete, Scope::named, QStringLiteral("Call Dad"))}));
         },
         Result::pending},
        // 3. Verbs with a second meaning.
        {"check for mistakes", Provider::openRouter, "check Pay invoice for mistakes",
         [](World& w) { w.task("invoice", QStringLiteral("Pay invoice")); },
         [](World& w) { w.script(tools({operation(Action::taskComplete, Scope::named, QStringLiteral("Pay invoice"))})); },
         Result::pending, "Complete \u201CPay invoice\u201D in Inbox?"},
        {"finish by Friday", Provider::ollama, "finish Quarterly report by Friday",
         [](World& w) { w.task("report", QStringLiteral("Quarterly report")); },
         [](World& w) { w.script(tools({operation(Action::taskComplete, Scope::named, QStringLiteral("Quarterly report"))})); },
         Result::pending},
        {"assigned to me", Provider::openRouter, "assign Pay invoice to me",
         [](World& w) { w.task("invoice", QStringLiteral("Pay invoice")); },
         [](World& w) {
             w.script(tools({operation(Action::agentStart, Scope::named, QStringLiteral("Pay invoice"))}));
             w.holdTheRest();
         },
         Result::pending, "Hand \u201CPay invoice\u201D in Inbox to Kiv?"},
        {"a start date", Provider::openRouter, "start Quarterly report on Monday",
         [](World& w) { w.task("report", QStringLiteral("Quarterly report")); },
         [](World& w) {
             w.script(tools({operation(Action::agentStart, Scope::named, QStringLiteral("Quarterly report"))}));
             w.holdTheRest();
         },
         Result::pending},
        {"calling it a day", Provider::openRouter, "ok thanks, let's call it a day",
         [](World& w) { shown(w, {w.task("rent", QStringLiteral("Pay rent"))}); },
         [](World& w) {
             w.script(findTasks(QString()));
             w.script(tools({withIDs(operation(Action::taskRename, Scope::last, {}, QStringLiteral("a day")), {w.id("rent")})}));
         },
         Result::pending},
        // 4. Settings named inside a task's sentence.
        {"a week inside a date", Provider::openRouter, "move Pay invoice to Sunday next week",
         [](World& w) { w.task("invoice", QStringLiteral("Pay invoice")); },
         [](World& w) {
             w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Pay invoice"), QStringLiteral("sunday next week")),
                             operation(Action::settingsWeekStart, Scope::last, {}, QStringLiteral("Sunday"))}));
         },
         Result::pending},
        {"a time zone inside a date", Provider::ollama, "move Call Dad to 9am Tokyo time zone",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(tools({operation(Action::settingsTimeZone, Scope::last, {}, QStringLiteral("Asia/Tokyo"))}));
         },
         Result::pending},
        {"the default reminder for one task", Provider::openRouter, "turn off the default reminder for Call Dad",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(tools({operation(Action::settingsDefaultReminder, Scope::last, {}, QStringLiteral("false"))}));
         },
         Result::pending},
        // 5. "it" is one thing.
        {"it over two shown", Provider::openRouter, "ok complete it",
         [](World& w) { shown(w, {w.task("milk1", QStringLiteral("Buy milk")), w.task("milk2", QStringLiteral("Buy milk"))}); },
         [](World& w) {
             w.script(findTasks(QString()));
             w.script(tools({withIDs(operation(Action::taskComplete, Scope::last), {w.id("milk1"), w.id("milk2")})}));
         },
         Result::whichTask, "Which task do you mean?"},
        // 6. One name, several kinds.
        {"a project that is also a label", Provider::openRouter, "rename Home to House",
         [](World& w) {
             w.project("home", QStringLiteral("Home"));
             w.store().registerLabels({QStringLiteral("Home")});
         },
         [](World& w) {
             w.script(tools({operation(Action::labelRename, Scope::named, QStringLiteral("Home"), QStringLiteral("House"))}));
         },
         Result::pending},
        // 7. Another kind of operation than asked.
        {"a day-plan block for a move", Provider::openRouter, "move Call Dad to tomorrow",
         [](World& w) { w.task("dad", QStringLiteral("Call Dad")); },
         [](World& w) {
             w.script(findTasks(QString()));
             Json place = withIDs(operation(Action::place_many, Scope::last, {}, QStringLiteral("today")), {w.id("dad")});
             w.script(tools({place}));
         },
         Result::pending},
    };
}

TEST(OwnerWholeReading, EachClassOfMisreadingEndsInAQuestionOrNothing) {
    for (const Row& row : classRows()) {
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
        EXPECT_TRUE(fingerprint(w) == before) << "something changed without the owner's yes";
    }
}

// 8. A confirmation is only a plain yes: "delete it" while a move waits is a new request.
TEST(OwnerWholeReading, DeleteItIsNoYesToAWaitingMove) {
    World w(Provider::openRouter);
    const QUuid dad = w.task("dad", QStringLiteral("Call Dad"));
    w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("next friday"))}));
    runTalk(w, QStringLiteral("reschedule Call Dad"));
    ASSERT_TRUE(w.model().talkSession()->taskToolPending(std::nullopt)) << "the move waits";
    const std::optional<Due> due = w.rig->task(dad).due();
    w.script(R"({"kind":"chat","reply":"Which task should I delete?"})");
    runTalk(w, QStringLiteral("delete it"));
    EXPECT_EQ(w.rig->task(dad).due(), due) << "the waiting move did not apply";
    EXPECT_EQ(w.server.requestCount(kRouterChat), 2) << "the words went to the model as a new request";
}

// 9. Questions name every target as it is.
TEST(OwnerWholeReading, QuestionsNameEveryTargetAsItIs) {
    {
        SCOPED_TRACE("a look-alike project");
        World w(Provider::openRouter);
        w.project("work", QString::fromUtf8("W\xD0\xBErk"));  // a Cyrillic o
        w.script(tools({operation(Action::projectRename, Scope::named, QString::fromUtf8("W\xD0\xBErk"),
                                  QStringLiteral("Office"))}));
        const Fingerprint before = fingerprint(w);
        runTalk(w, QStringLiteral("rename the Work project to Office"));
        const Seen s = seen(w, Surface::talk, before);
        EXPECT_EQ(s.result, Result::pending);
        EXPECT_EQ(s.text, QString::fromUtf8("Rename the project W\xD0\xBErk (its name only looks like \xE2\x80\x9CWork\xE2\x80\x9D) to Office?"));
    }
    {
        SCOPED_TRACE("a new task beside a deletion and a setting");
        World w(Provider::openRouter);
        w.project("work", QStringLiteral("Work"));
        w.model().display().setOpenAtLogin(true);
        Json create = operation(Action::taskCreate, Scope::last, {}, QStringLiteral("delete Work and turn off open at login"));
        w.script(tools({create, operation(Action::projectDelete, Scope::named, QStringLiteral("Work")),
                        operation(Action::settingsOpenAtLogin, Scope::last, {}, QStringLiteral("false"))}));
        const Fingerprint before = fingerprint(w);
        runTalk(w, QStringLiteral("add a task 'delete Work and turn off open at login'"));
        const Seen s = seen(w, Surface::talk, before);
        EXPECT_EQ(s.result, Result::pending);
        EXPECT_FALSE(s.text.contains(QStringLiteral("0 tasks"))) << s.text.toStdString();
        EXPECT_TRUE(s.text.contains(QStringLiteral("delete the project Work"))) << s.text.toStdString();
        EXPECT_TRUE(fingerprint(w) == before);
    }
}

// Undo after Kiv started a run takes the hand-off back and what the run wrote.
TEST(OwnerWholeReading, UndoTakesAHandOffBackWithWhatItsRunWrote) {
    World w(Provider::ollama);
    const QUuid dad = w.task("dad", QStringLiteral("Call Dad"));
    const Snapshot before = w.store().snapshot();
    w.script(tools({operation(Action::agentStart, Scope::named, QStringLiteral("Call Dad"))}));
    w.script(R"({"kind":"ready","text":"Called him: he is fine.","options":[],"suggested":0})");
    runTalk(w, QStringLiteral("give Call Dad to Kiv"));
    ASSERT_TRUE(spinUntil([&] { return !directRuns(w).hasJob(dad); }, 15000)) << "the run did not end";
    ASSERT_TRUE(w.model().handoffs()->handoffDraft(dad)) << "Kiv has the task";
    ASSERT_FALSE(w.store().task(dad) == before.tasks.front()) << "the run wrote to the task";

    w.script(tools({operation(Action::undo, Scope::last)}));
    runTalk(w, QStringLiteral("undo"));
    EXPECT_EQ(lastWords(w, Surface::talk), QStringLiteral("Undone."));
    const std::optional<HandoffDraft> draft = w.model().handoffs()->handoffDraft(dad);
    EXPECT_FALSE(draft && draft->isOpen()) << "the hand-off was taken back";
    ASSERT_TRUE(w.store().task(dad));
    EXPECT_EQ(w.store().task(dad)->result(), before.tasks.front().result()) << "the run's result is gone";
    EXPECT_EQ(w.store().task(dad)->unread(), before.tasks.front().unread()) << "the unread mark is gone";
    EXPECT_EQ(w.store().comments(dad), before.comments) << "the run's comments are gone";
}

// "undo the rename of X" after a rename and a move undoes the rename only.
TEST(OwnerWholeReading, UndoTheRenameOfATaskUndoesThatChange) {
    World w(Provider::openRouter);
    const QUuid dad = w.task("dad", QStringLiteral("Call Dad"));
    w.script(tools({operation(Action::taskRename, Scope::named, QStringLiteral("Call Dad"), QStringLiteral("Call Mom"))}));
    runTalk(w, QStringLiteral("rename Call Dad to Call Mom"));
    ASSERT_EQ(w.store().task(dad)->content(), QStringLiteral("Call Mom")) << lastWords(w, Surface::talk).toStdString();
    w.script(tools({operation(Action::taskDue, Scope::named, QStringLiteral("Call Mom"), QStringLiteral("tomorrow"))}));
    runTalk(w, QStringLiteral("move Call Mom to tomorrow"));
    const std::optional<Due> moved = w.store().task(dad)->due();
    ASSERT_TRUE(moved) << lastWords(w, Surface::talk).toStdString();

    w.script(tools({operation(Action::undo, Scope::last)}));
    runTalk(w, QStringLiteral("undo the rename of Call Mom"));
    EXPECT_EQ(lastWords(w, Surface::talk), QStringLiteral("Undone."));
    EXPECT_EQ(w.store().task(dad)->content(), QStringLiteral("Call Dad")) << "the rename is undone";
    EXPECT_EQ(w.store().task(dad)->due(), moved) << "the later move stays";
}

}  // namespace
}  // namespace qiro::test::whole
