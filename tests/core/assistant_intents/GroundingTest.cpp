// Correcting a model's intent with the owner's own words.

#include "QiroCore/Assistant/TalkIntent.h"

#include <gtest/gtest.h>

#include <functional>

namespace qiro {
namespace {

CivilCalendar calendar() {
    return CivilCalendar(QStringLiteral("Europe/Berlin"), 2);  // weeks start on Monday
}

// Friday 14 March 2025, 09:00.
Instant friday() {
    return calendar().instant(CivilDate{2025, 3, 14}, 9, 0);
}

TalkIntent withKind(TalkIntent::Kind kind) {
    TalkIntent i;
    i.kind = kind;
    return i;
}

TalkIntent grounded(const TalkIntent& intent, const char* message, const QStringList& projects = {},
                    const QStringList& labels = {}) {
    return intent.grounded(QString::fromUtf8(message), friday(), calendar(), projects, labels);
}

TEST(Grounding, ToolsIntentsPassUnchanged) {
    TalkIntent tools = withKind(TalkIntent::Kind::tools);
    tools.label = QStringLiteral("x");
    EXPECT_EQ(grounded(tools, "Please show my @errand tasks due tomorrow p2"), tools);
}

TEST(Grounding, Cases) {
    const QStringList projects{QStringLiteral("Home"), QStringLiteral("Homework"), QStringLiteral("Garden"),
                               QStringLiteral("Home office"), QStringLiteral("Urgent")};
    struct Case {
        const char* name;
        TalkIntent intent;
        const char* message;
        std::function<void(const TalkIntent&)> check;
    };
    TalkIntent completeAction = withKind(TalkIntent::Kind::action);
    completeAction.action = TalkIntent::Action::complete;
    TalkIntent otherProject;
    otherProject.project = QStringLiteral("Work");
    TalkIntent openStatus;
    openStatus.status = TalkIntent::Status::open;
    TalkIntent overdue;
    overdue.due = TalkIntent::DateFilter::overdue;
    TalkIntent both;
    both.project = QStringLiteral("Urgent");
    both.label = QStringLiteral("Urgent");
    TalkIntent showOpen = withKind(TalkIntent::Kind::action);
    showOpen.action = TalkIntent::Action::open;
    TalkIntent dueDays;  // days given, filter left at any
    dueDays.from = QStringLiteral("2025-03-01");
    dueDays.to = QStringLiteral("2025-03-02");
    TalkIntent dueRange = dueDays;
    dueRange.due = TalkIntent::DateFilter::range;
    TalkIntent createIntent = withKind(TalkIntent::Kind::create);
    TalkIntent readyStatus;
    readyStatus.status = TalkIntent::Status::ready;

    const Case cases[] = {
        {"label mark beats a write action", completeAction, "Please show my @errand tasks",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::query);
             EXPECT_EQ(i.action, TalkIntent::Action::none);
             EXPECT_EQ(i.label, QStringLiteral("errand"));
         }},
        {"label word", TalkIntent(), "list label 'urgent-ish please",
         [](const TalkIntent& i) { EXPECT_EQ(i.label, QStringLiteral("urgent-ish")); }},
        {"show a project", otherProject, "Show me the Garden project",
         [](const TalkIntent& i) { EXPECT_EQ(i.project, QStringLiteral("Garden")); }},
        {"one whole-word project", TalkIntent(), "List Home tasks",
         [](const TalkIntent& i) { EXPECT_EQ(i.project, QStringLiteral("Home")); }},
        {"two projects named keep the model's", otherProject, "List home office tasks",
         [](const TalkIntent& i) { EXPECT_EQ(i.project, QStringLiteral("Work")); }},
        {"find text", TalkIntent(), "Find tasks mentioning Lisbon",
         [](const TalkIntent& i) { EXPECT_EQ(i.text, QStringLiteral("Lisbon")); }},
        {"generic find", TalkIntent(), "Find my open tasks",
         [](const TalkIntent& i) { EXPECT_TRUE(i.text.isEmpty()); }},
        {"generic find with a keyword", TalkIntent(), "Search for tasks named tasks",
         [](const TalkIntent& i) { EXPECT_EQ(i.text, QStringLiteral("tasks")); }},
        {"find ignores project names", TalkIntent(), "Find garden hose",
         [](const TalkIntent& i) {
             EXPECT_TRUE(i.project.isEmpty());
             EXPECT_EQ(i.text, QStringLiteral("garden hose"));
         }},
        {"what did I do last week", openStatus, "What did I do last week?",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.status, TalkIntent::Status::done);
             EXPECT_EQ(i.completedFrom, QStringLiteral("2025-03-03"));
             EXPECT_EQ(i.completedTo, QStringLiteral("2025-03-09"));
             EXPECT_EQ(i.due, TalkIntent::DateFilter::any);
             EXPECT_TRUE(i.from.isEmpty());
         }},
        {"finished this week", TalkIntent(), "What did I finish this week",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.completedFrom, QStringLiteral("2025-03-10"));
             EXPECT_EQ(i.completedTo, QStringLiteral("2025-03-16"));
         }},
        {"completed yesterday", TalkIntent(), "completed tasks yesterday",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.status, TalkIntent::Status::done);
             EXPECT_EQ(i.completedFrom, QStringLiteral("2025-03-13"));
             EXPECT_EQ(i.completedTo, QStringLiteral("2025-03-13"));
         }},
        {"due range becomes completion range", dueRange, "what did I complete",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.completedFrom, QStringLiteral("2025-03-01"));
             EXPECT_EQ(i.completedTo, QStringLiteral("2025-03-02"));
             EXPECT_EQ(i.due, TalkIntent::DateFilter::any);
             EXPECT_TRUE(i.to.isEmpty());
         }},
        {"what was due and done keeps due", dueRange, "which completed tasks were due",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.status, TalkIntent::Status::done);
             EXPECT_TRUE(i.completedFrom.isEmpty());
             EXPECT_EQ(i.due, TalkIntent::DateFilter::range);
         }},
        {"excluding", TalkIntent(), "Show completed tasks excluding work",
         [](const TalkIntent& i) { EXPECT_EQ(i.status, TalkIntent::Status::open); }},
        {"including", TalkIntent(), "show tasks including completed",
         [](const TalkIntent& i) { EXPECT_EQ(i.status, TalkIntent::Status::any); }},
        {"ready stays ready", readyStatus, "show done tasks",
         [](const TalkIntent& i) { EXPECT_EQ(i.status, TalkIntent::Status::ready); }},
        {"p2", TalkIntent(), "Show p2 tasks", [](const TalkIntent& i) { EXPECT_EQ(i.priority, 2); }},
        {"priority three", TalkIntent(), "show priority three", [](const TalkIntent& i) { EXPECT_EQ(i.priority, 3); }},
        {"two priorities", TalkIntent(), "Show p2 and p3 tasks", [](const TalkIntent& i) { EXPECT_EQ(i.priority, 0); }},
        {"vetoed priority", TalkIntent(), "show tasks except priority two",
         [](const TalkIntent& i) { EXPECT_EQ(i.priority, 0); }},
        {"due tomorrow", TalkIntent(), "What is due tomorrow?",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.due, TalkIntent::DateFilter::range);
             EXPECT_EQ(i.from, QStringLiteral("2025-03-15"));
             EXPECT_EQ(i.to, QStringLiteral("2025-03-15"));
         }},
        {"tomorrow or next week", TalkIntent(), "what is due tomorrow or next week",
         [](const TalkIntent& i) { EXPECT_EQ(i.due, TalkIntent::DateFilter::any); }},
        {"today's overdue", overdue, "Show today's overdue",
         [](const TalkIntent& i) { EXPECT_EQ(i.due, TalkIntent::DateFilter::overdue); }},
        {"only today", TalkIntent(), "show only today",
         [](const TalkIntent& i) { EXPECT_EQ(i.due, TalkIntent::DateFilter::todayOnly); }},
        {"due with both days", dueDays, "show what is due",
         [](const TalkIntent& i) { EXPECT_EQ(i.due, TalkIntent::DateFilter::range); }},
        {"tagged label over project", both, "Show labels tagged urgent",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.label, QStringLiteral("Urgent"));
             EXPECT_TRUE(i.project.isEmpty());
         }},
        {"untagged keeps both", both, "Show urgent things",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.label, QStringLiteral("Urgent"));
             EXPECT_EQ(i.project, QStringLiteral("Urgent"));
         }},
        {"open the second one", TalkIntent(), "Open the second one",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::action);
             EXPECT_EQ(i.action, TalkIntent::Action::open);
             EXPECT_EQ(i.scope, TalkIntent::Scope::last);
             EXPECT_EQ(i.selection, TalkIntent::Selection::index);
             EXPECT_EQ(i.index, 2);
         }},
        {"show the first one", showOpen, "show the first one",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::reference);
             EXPECT_EQ(i.selection, TalkIntent::Selection::first);
             EXPECT_EQ(i.index, 1);
             EXPECT_EQ(i.action, TalkIntent::Action::none);
         }},
        {"show 3", TalkIntent(), "Show 3",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.selection, TalkIntent::Selection::index);
             EXPECT_EQ(i.index, 3);
         }},
        {"open them", TalkIntent(), "open them",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.selection, TalkIntent::Selection::all);
             EXPECT_EQ(i.action, TalkIntent::Action::open);
         }},
        {"show me", TalkIntent(), "show me",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.kind, TalkIntent::Kind::reference);
             EXPECT_EQ(i.selection, TalkIntent::Selection::all);
         }},
        {"open the report task", TalkIntent(), "Open the report task",
         [](const TalkIntent& i) { EXPECT_EQ(i, TalkIntent()); }},
        {"fillers", TalkIntent(), "Kiv, could you show the last one",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.selection, TalkIntent::Selection::last);
             EXPECT_EQ(i.kind, TalkIntent::Kind::reference);
         }},
        {"create is left alone", createIntent, "show the first one",
         [](const TalkIntent& i) { EXPECT_EQ(i.kind, TalkIntent::Kind::create); }},
        {"a chat is no query", withKind(TalkIntent::Kind::chat), "Buy milk tomorrow p1",
         [](const TalkIntent& i) { EXPECT_EQ(i, withKind(TalkIntent::Kind::chat)); }},
        {"a query reads days and priorities whatever the lead word", TalkIntent(), "Buy milk tomorrow p1",
         [](const TalkIntent& i) {
             EXPECT_EQ(i.priority, 1);
             EXPECT_EQ(i.due, TalkIntent::DateFilter::range);
             EXPECT_TRUE(i.label.isEmpty());  // filters come from query-like messages only
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(grounded(c.intent, c.message, projects, {QStringLiteral("Urgent"), QStringLiteral("errand")}));
    }
}

TEST(Grounding, TaggedLabelTakenFromTheOwnersLabels) {
    TalkIntent intent;
    intent.project = QStringLiteral("\u00C9rrand");
    const TalkIntent out = grounded(intent, "show tasks tagged errand", {}, {QStringLiteral("errand")});
    EXPECT_EQ(out.label, QStringLiteral("errand"));
    EXPECT_TRUE(out.project.isEmpty());
}

TEST(Grounding, KeepsTheOrigin) {
    TalkIntent intent;
    intent.origin = TalkIntent::Origin::modelReply;
    EXPECT_EQ(grounded(intent, "show p1").origin, TalkIntent::Origin::modelReply);
}

}  // namespace
}  // namespace qiro
