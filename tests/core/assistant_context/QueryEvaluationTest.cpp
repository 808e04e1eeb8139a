// Answering an intent's task question from the store, the strict day parser
// and the selection of a previous result.

#include "AssistantStoreSupport.h"

#include "QiroCore/Assistant/TalkIntent.h"

#include <functional>

namespace qiro::assistanttest {
namespace {

class QueryEvaluation : public AssistantStore {
protected:
    QStringList run(const std::function<void(TalkIntent&)>& filters, const QSet<QUuid>& owner = {},
                    const QSet<QUuid>& agent = {}, const QSet<QUuid>& ready = {}) {
        TalkIntent intent;
        filters(intent);
        return titles(intent.matchingTasks(*store, owner, agent, ready));
    }
};

TEST_F(QueryEvaluation, DueFilters) {
    const QUuid home = addProject("Home");
    task(addTask("yesterday", home)).setDue(dueOn(at(2025, 3, 13)));
    task(addTask("an hour ago", home)).setDue(dueOn(at(2025, 3, 14, 9, 0), true));
    task(addTask("today untimed", home)).setDue(dueOn(at(2025, 3, 14)));
    task(addTask("tonight", home)).setDue(dueOn(at(2025, 3, 14, 23, 59), true));
    task(addTask("tomorrow early", home)).setDue(dueOn(at(2025, 3, 15, 0, 0), true));
    task(addTask("tomorrow late", home)).setDue(dueOn(at(2025, 3, 15, 23, 59), true));
    task(addTask("day after", home)).setDue(dueOn(at(2025, 3, 16)));
    task(addTask("in three weeks", home)).setDue(dueOn(at(2025, 4, 4)));
    addTask("undated", home);
    open();

    using F = TalkIntent::DateFilter;
    EXPECT_EQ(run([](TalkIntent& i) { i.due = F::today; }),
              (QStringList{"yesterday", "today untimed", "an hour ago", "tonight"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.due = F::todayOnly; }),
              (QStringList{"today untimed", "an hour ago", "tonight"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.due = F::overdue; }), (QStringList{"yesterday", "an hour ago"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.due = F::upcoming; }),
              (QStringList{"tomorrow early", "tomorrow late", "day after", "in three weeks"}));
    EXPECT_EQ(run([](TalkIntent& i) {
                  i.due = F::range;
                  i.from = i.to = QStringLiteral("2025-03-15");
              }),
              (QStringList{"tomorrow early", "tomorrow late"}));
    EXPECT_EQ(run([](TalkIntent& i) {
                  i.due = F::range;
                  i.from = QStringLiteral("2025-03-15");
                  i.to = QStringLiteral("2025-3-16");
              }),
              QStringList{});
    EXPECT_EQ(run([](TalkIntent& i) { i.due = F::undated; }), QStringList{"undated"});
    EXPECT_EQ(run([](TalkIntent&) {}).size(), 9);
    EXPECT_EQ(run([](TalkIntent& i) { i.limit = 1; }).size(), 9);  // the limit is the caller's
}

TEST_F(QueryEvaluation, RangeOverTheShortDayOfTheClockChange) {
    const QUuid home = addProject("Home");
    task(addTask("late on the short day", home)).setDue(dueOn(at(2025, 3, 30, 23, 30), true));
    task(addTask("next midnight", home)).setDue(dueOn(at(2025, 3, 31, 0, 0), true));
    task(addTask("before", home)).setDue(dueOn(at(2025, 3, 29, 23, 59), true));
    open();
    EXPECT_EQ(run([](TalkIntent& i) {
                  i.due = TalkIntent::DateFilter::range;
                  i.from = i.to = QStringLiteral("2025-03-30");
              }),
              QStringList{"late on the short day"});
}

TEST_F(QueryEvaluation, CompletionRange) {
    const QUuid home = addProject("Home");
    task(addTask("done at noon", home)).setCompletedAt(at(2025, 3, 12, 12, 0));
    task(addTask("done at midnight", home)).setCompletedAt(at(2025, 3, 13, 0, 0));
    task(addTask("open", home));
    open();
    const auto range = [](const char* from, const char* to, TalkIntent::Status status) {
        return [=](TalkIntent& i) {
            i.completedFrom = QString::fromLatin1(from);
            i.completedTo = QString::fromLatin1(to);
            i.status = status;
        };
    };
    using S = TalkIntent::Status;
    EXPECT_EQ(run(range("2025-03-12", "2025-03-12", S::done)), QStringList{"done at noon"});
    EXPECT_EQ(run(range("2025-03-12", "2025-03-13", S::done)), (QStringList{"done at noon", "done at midnight"}));
    EXPECT_EQ(run(range("2025-03-12", "2025-03-12", S::open)), QStringList{});
    EXPECT_EQ(run(range("2025-03-12", "", S::done)), QStringList{});
    EXPECT_EQ(run(range("2025-03-13", "2025-03-12", S::done)), QStringList{});
    EXPECT_EQ(run([](TalkIntent& i) { i.status = S::done; }), (QStringList{"done at noon", "done at midnight"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.status = S::any; }).size(), 3);
}

TEST_F(QueryEvaluation, ProjectsSectionsParentsAndLabels) {
    const QUuid work = addProject("Work");
    const QUuid client = addProject("Client", work);
    const QUuid oldClient = addProject("Old client", work, true);
    const QUuid attic = addProject("Attic", std::nullopt, true);
    project(Project::inboxID()).archived = true;
    const QUuid planning = addSection(work, "Planning");
    addSection(client, "planning");
    const QUuid draft = addTask("Draft Q4 roadmap", work);
    task(draft).setSectionID(planning);
    const QUuid outline = addTask("Outline", work, draft);
    addTask("Detail", work, outline);
    task(addTask("Call client", client)).setLabels({"Errand"});
    task(addTask("Old thing", oldClient)).setLabels({"\u00E9rrand"});
    addTask("Attic box", attic);
    addTask("Inbox note", Project::inboxID());
    open();

    EXPECT_EQ(run([](TalkIntent&) {}),
              (QStringList{"Draft Q4 roadmap", "Outline", "Detail", "Call client", "Inbox note"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.project = QStringLiteral("work"); }),
              (QStringList{"Draft Q4 roadmap", "Outline", "Detail", "Call client"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.project = QStringLiteral("Attic"); }), QStringList{});
    EXPECT_EQ(run([](TalkIntent& i) { i.project = QStringLiteral("Nowhere"); }), QStringList{});
    EXPECT_EQ(run([](TalkIntent& i) { i.project = QStringLiteral("Inbox"); }), QStringList{"Inbox note"});
    EXPECT_EQ(run([](TalkIntent& i) { i.section = QStringLiteral("PLANNING"); }), QStringList{"Draft Q4 roadmap"});
    EXPECT_EQ(run([](TalkIntent& i) {
                  i.project = QStringLiteral("Client");
                  i.section = QStringLiteral("Planning");
              }),
              QStringList{});
    EXPECT_EQ(run([](TalkIntent& i) { i.parent = QStringLiteral("Draft Q4 roadmap"); }),
              (QStringList{"Outline", "Detail"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.parent = QStringLiteral("No such task"); }), QStringList{});
    EXPECT_EQ(run([](TalkIntent& i) { i.label = QStringLiteral("errand"); }), QStringList{"Call client"});
    EXPECT_EQ(run([](TalkIntent& i) {
                  i.label = QStringLiteral("errand");
                  i.status = TalkIntent::Status::any;
              }),
              QStringList{"Call client"});  // the archived project's task stays out
}

TEST_F(QueryEvaluation, TextPriorityAndReminders) {
    const QUuid travel = addProject("Travel");
    const QUuid lisbon = addSection(travel, "Lisbon trip");
    const QUuid flights = addTask("Book flights", travel);
    task(flights).setSectionID(lisbon);
    task(flights).setPriority(Priority::p2);
    const QUuid bills = addTask("Pay bills", travel);
    task(bills).setDescription("Electricity and gas");
    const QUuid remind = addTask("Remind me", travel);
    addTask("Past reminder", travel);
    doc.reminders.append(Reminder(QUuid::createUuid(), remind, Reminder::Kind::absolute(at(2025, 3, 20, 9, 0))));
    doc.reminders.append(
        Reminder(QUuid::createUuid(), doc.tasks.back().id(), Reminder::Kind::absolute(at(2025, 3, 1, 9, 0))));
    open();

    EXPECT_EQ(run([](TalkIntent& i) { i.text = QStringLiteral("about Lisbon"); }), QStringList{"Book flights"});
    EXPECT_EQ(run([](TalkIntent& i) { i.text = QStringLiteral("flight"); }), QStringList{"Book flights"});
    EXPECT_EQ(run([](TalkIntent& i) { i.text = QStringLiteral("bill electric"); }), QStringList{"Pay bills"});
    EXPECT_EQ(run([](TalkIntent& i) { i.text = QStringLiteral("travel tasks"); }).size(), 4);
    EXPECT_EQ(run([](TalkIntent& i) { i.text = QStringLiteral("?!"); }), QStringList{});
    EXPECT_EQ(run([](TalkIntent& i) { i.priority = 2; }), QStringList{"Book flights"});
    EXPECT_EQ(run([](TalkIntent& i) { i.hasReminder = true; }), QStringList{"Remind me"});
}

TEST_F(QueryEvaluation, HolderAndStatus) {
    const QUuid home = addProject("Home");
    const QUuid mine = addTask("mine", home);
    const QUuid unread = addTask("unread", home);
    task(unread).setUnread(true);
    const QUuid blocked = addTask("blocked", home);
    task(blocked).setStatus(TaskStatus::blocked);
    const QUuid working = addTask("working", home);
    task(working).setStatus(TaskStatus::working);
    const QUuid delegated = addTask("delegated", home);
    const QUuid reviewed = addTask("ready for review", home);
    const QUuid attention = addTask("attention", home);
    open();
    const QSet<QUuid> owner{attention};
    const QSet<QUuid> agent{delegated};
    const QSet<QUuid> ready{reviewed};
    using S = TalkIntent::Status;
    const auto status = [&](S s) { return run([=](TalkIntent& i) { i.status = s; }, owner, agent, ready); };
    EXPECT_EQ(status(S::needsYou), (QStringList{"unread", "blocked", "attention"}));
    EXPECT_EQ(status(S::withAgent), (QStringList{"working", "delegated"}));
    EXPECT_EQ(status(S::waiting), (QStringList{"mine", "ready for review"}));
    EXPECT_EQ(status(S::ready), QStringList{"ready for review"});
    EXPECT_EQ(run([](TalkIntent& i) { i.holder = TalkIntent::Holder::kiv; }, owner, agent, ready),
              (QStringList{"working", "delegated"}));
    EXPECT_EQ(run([](TalkIntent& i) { i.holder = TalkIntent::Holder::owner; }, owner, agent, ready).size(), 5);
    (void)mine;
}

TEST_F(QueryEvaluation, ResultOrder) {
    const QUuid home = addProject("Home");
    const Instant day = at(2025, 3, 20);
    const QUuid a = addTask("p3 early order", home);
    task(a).setDue(dueOn(day));
    task(a).setPriority(Priority::p3);
    const QUuid b = addTask("p1", home);
    task(b).setDue(dueOn(day));
    task(b).setPriority(Priority::p1);
    const QUuid c = addTask("earlier day", home);
    task(c).setDue(dueOn(at(2025, 3, 19)));
    addTask("undated", home);
    // Two tasks alike in due, priority and order: by their id text.
    const QUuid low = QUuid(QStringLiteral("00000000-0000-4000-8000-00000000000a"));
    const QUuid high = QUuid(QStringLiteral("F0000000-0000-4000-8000-000000000000"));
    for (const QUuid& id : {high, low}) {
        TaskItem t(id, id == low ? "tie low" : "tie high", {}, Priority::p3, home, std::nullopt, {}, dueOn(day), {}, 0,
                   0);
        doc.tasks.append(t);
    }
    task(a).setChildOrder(-1);
    open();
    EXPECT_EQ(run([](TalkIntent&) {}),
              (QStringList{"earlier day", "p1", "p3 early order", "tie low", "tie high", "undated"}));
}

TEST(TalkIntentDays, ParseDay) {
    const CivilCalendar cal = calendar();
    struct Row {
        const char* text;
        bool ok;
    };
    const Row rows[] = {
        {"2024-02-29", true},  {"2025-02-29", false}, {"2025-2-05", false},
        {"0000-01-01", false}, {"9999-12-31", true},  {"2025-13-01", false},
        {"2025-00-10", false}, {"2025-01-32", false}, {"2025-03-30", true},
        {"2025-03-3a", false}, {"2025/03/03", false}, {"2025-03-03-", false},
        {"+025-03-03", true},  {"-025-03-03", false}, {"2025-\u0661\u0662-01", false},
        {"", false},
    };
    for (const Row& r : rows) {
        const auto day = TalkIntent::parseDay(QString::fromUtf8(r.text), cal);
        EXPECT_EQ(day.has_value(), r.ok) << r.text;
    }
    EXPECT_EQ(TalkIntent::parseDay(QStringLiteral("2025-03-30"), cal), at(2025, 3, 30));
    EXPECT_EQ(TalkIntent::dayText(at(2025, 3, 30, 23, 59), cal), QStringLiteral("2025-03-30"));
    EXPECT_EQ(TalkIntent::dayText(CivilDate{987, 1, 2}), QStringLiteral("0987-01-02"));
}

TEST(TalkIntentSelection, SelectedIDs) {
    const QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    const auto select = [&](TalkIntent::Selection s, std::int64_t index, std::optional<QList<QUuid>> previous) {
        TalkIntent i;
        i.selection = s;
        i.index = index;
        return i.selectedIDs(previous);
    };
    using S = TalkIntent::Selection;
    EXPECT_EQ(select(S::all, 0, ids), ids);
    EXPECT_EQ(select(S::first, 0, ids), QList<QUuid>{ids[0]});
    EXPECT_EQ(select(S::last, 0, ids), QList<QUuid>{ids[2]});
    EXPECT_EQ(select(S::index, 2, ids), QList<QUuid>{ids[1]});
    EXPECT_EQ(select(S::first, 0, QList<QUuid>{}), QList<QUuid>{});
    EXPECT_EQ(select(S::last, 0, QList<QUuid>{}), QList<QUuid>{});
    for (std::int64_t bad : {0, -1, 4}) {
        try {
            select(S::index, bad, ids);
            ADD_FAILURE() << bad;
        } catch (const TalkIntent::Failure& f) {
            EXPECT_EQ(f.which(), TalkIntent::Failure::Case::missingReference);
        }
    }
    EXPECT_THROW(select(S::all, 0, std::nullopt), TalkIntent::Failure);
}

}  // namespace
}  // namespace qiro::assistanttest
