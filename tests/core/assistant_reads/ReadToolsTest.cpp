// The read tools' results: the row form (against a fixed text), the query
// echo, spend totals over all selected tasks, the limit and the byte budget,
// the lists, and the view filter tool's reading of an operation.

#include "support/TalkStoreFixture.h"

#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkReadTools.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Assistant/TalkViewFilter.h"

namespace qiro::talktest {
namespace {

using namespace TalkReadTools;
using Read = AppCommandRegistry::Read;

class ReadTools : public TalkStore {
protected:
    QUuid home, bills, pay, run, working, archivedTask;
    void SetUp() override {
        home = addProject(QStringLiteral("Home"));
        const QUuid old = addProject(QStringLiteral("Old"), std::nullopt, true);
        bills = addSection(home, QStringLiteral("Bills"));
        pay = addTask(QStringLiteral("Pay rent"), home);
        TaskItem& p = task(pay);
        p.setId(QUuid(QStringLiteral("{11111111-2222-4333-8444-555555555555}")));
        pay = p.id();
        p.setSectionID(bills);
        p.setLabels({QStringLiteral("money")});
        p.setPriority(Priority::p2);
        p.setDue(Due(at(2025, 3, 15, 9, 0), true, QStringLiteral("tomorrow 9am"), false));
        p.setCreatedAt(at(2025, 3, 1, 8, 0));
        run = addTask(QStringLiteral("Research flights"));
        DirectRun direct(QUuid::createUuid(), run, DirectRun::Mode::openRouter, std::nullopt);
        direct.state = DirectRun::State::paused;
        direct.spentMicros = 1200;
        direct.heldMicros = 300;
        direct.partialText = QString(4100, u'a') + QStringLiteral("END");
        task(run).setDirectRun(direct);
        working = addTask(QStringLiteral("Draft summary"));
        task(working).setStatus(TaskStatus::needsApproval);
        archivedTask = addTask(QStringLiteral("Archived"), old);
        doc.labels = {QStringLiteral("money")};
        open();
    }
    TalkIntent read(Read tool) {
        TalkIntent intent;
        intent.read = tool;
        intent.status = TalkIntent::Status::any;
        intent.limit = 100;
        return intent;
    }
};

TEST_F(ReadTools, RowFormIsFixed) {
    const Json row = taskReadRow(*store->task(pay), false, context());
    EXPECT_EQ(writeJson(row),
              R"({"id":"11111111-2222-4333-8444-555555555555","title":"Pay rent","project":"Home","projectID":")" +
                  uuidString(home).toStdString() +
                  R"(","section":"Bills","labels":["money"],"priority":2,"completed":false,"holder":"owner","due":"2025-03-15","dueTime":"2025-03-15T08:00:00Z","start":"","duration":30,"durationSet":false,"created":"2025-03-01T07:00:00Z","completedAt":""})");
    const Json detailed = taskReadRow(*store->task(run), true, context());
    EXPECT_EQ(detailed.size(), 26u);
    EXPECT_EQ(detailed["agentState"], "paused");
    EXPECT_EQ(detailed["spendKnown"], true);
    EXPECT_EQ(detailed["limitMicros"], 500000);
    const std::string progress = detailed["progress"].get<std::string>();
    EXPECT_EQ(progress.size(), 4000u);
    EXPECT_TRUE(QString::fromStdString(progress).endsWith(QStringLiteral("END")));  // the end is kept
    EXPECT_EQ(taskReadRow(*store->task(working), true, context())["agentState"], "needs_approval");
    EXPECT_TRUE(taskReadRow(*store->task(working), true, context())["question"].empty());
}

TEST_F(ReadTools, ListingEchoesTheQueryAndTotalsSpend) {
    TalkIntent intent = read(Read::find_tasks);
    intent.text = QStringLiteral("rent");
    const ReadResult found = runReadTool(intent, context());
    EXPECT_EQ(found.object["tool"], "find_tasks");
    EXPECT_EQ(found.object["query"]["text"], "rent");
    EXPECT_EQ(found.object["query"]["status"], "any");
    EXPECT_EQ(found.object["query"].size(), 9u);
    EXPECT_EQ(found.taskIDs, QList<QUuid>{pay});

    TalkIntent all = read(Read::find_tasks);
    all.limit = 1;
    const ReadResult one = runReadTool(all, context());
    EXPECT_EQ(one.object["total"], 3);
    EXPECT_EQ(one.object["truncated"], true);
    EXPECT_EQ(one.object["rows"].size(), 1u);
    EXPECT_EQ(one.object["spentMicros"], 1200);  // over every selected task, not the rows
    EXPECT_EQ(one.object["heldMicros"], 300);
    EXPECT_EQ(one.object["unknownSpendTasks"], 1);  // the task needing approval counts as Kiv's, without a run
}

TEST_F(ReadTools, ReadIdsAndAgentStatus) {
    TalkIntent get = read(Read::get_task);
    get.readIDs = {pay, archivedTask};
    const ReadResult got = runReadTool(get, context());
    EXPECT_EQ(got.object["total"], 1);  // the archived one is left out silently
    get.readIDs = {pay, QUuid::createUuid()};
    EXPECT_EQ(failureOf([&] { runReadTool(get, context()); }),
              QStringLiteral("That task no longer exists. Look it up again."));
    const ReadResult agents = runReadTool(read(Read::agent_status), context());
    EXPECT_EQ(agents.taskIDs, (QList<QUuid>{run, working}));
    EXPECT_EQ(failureOf([&] { runReadTool(TalkIntent(), context()); }), QStringLiteral("Choose a read tool."));
}

TEST_F(ReadTools, ByteBudgetCutsWhereARewriteWould) {
    TalkStore::TearDown();
    for (int i = 0; i < 120; ++i)
        addTask(QString(450, QChar(u'a' + i % 26)) + QString::number(i));
    open();
    const TalkIntent intent = read(Read::find_tasks);
    const ReadResult result = runReadTool(intent, context());
    const qsizetype kept = result.taskIDs.size();
    ASSERT_GT(kept, 0);
    EXPECT_LT(kept, 100);
    EXPECT_EQ(result.object["truncated"], true);
    // Writing the array again after each row gives the same cut.
    const QList<TaskItem> selected = TalkQueries::matchingTasks(intent, context());
    Json rewritten = Json::array();
    for (qsizetype i = 0; i < kept; ++i) {
        rewritten.push_back(taskReadRow(selected[i], false, context()));
        EXPECT_LE(writeJson(rewritten).size(), kRowBudgetBytes);
    }
    EXPECT_EQ(writeJson(rewritten), writeJson(result.object["rows"]));
    rewritten.push_back(taskReadRow(selected[kept], false, context()));
    EXPECT_GT(writeJson(rewritten).size(), kRowBudgetBytes);
}

TEST_F(ReadTools, Lists) {
    const ReadResult projects = runReadTool(read(Read::list_projects), context());
    EXPECT_EQ(projects.object["rows"].size(), 2u);  // Inbox and Home, not the archived one
    EXPECT_EQ(runReadTool(read(Read::list_labels), context()).object["rows"][0], "money");
    TalkToolContext ctx = context();
    SavedFilter soon;
    soon.id = QUuid::createUuid();
    soon.name = QStringLiteral("Soon");
    ctx.savedFilters = {soon};
    const Json filters = runReadTool(read(Read::list_filters), ctx).object["rows"];
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0]["name"], "Kiv");
    EXPECT_TRUE(filters[1]["options"].is_object());
    TalkIntent free = read(Read::free_time);
    free.date = QStringLiteral("2025-03-17");
    const ReadResult time = runReadTool(free, ctx);
    EXPECT_EQ(time.object["tool"], "free_time");
    EXPECT_TRUE(time.taskIDs.isEmpty());
}

class ViewFilter : public TalkStore {
protected:
    void SetUp() override {
        addProject(QStringLiteral("Home"));
        open();
    }
    static TalkOperation op(const QString& target, const QString& value = {}, const QStringList& values = {}) {
        TalkOperation o(AppCommandRegistry::Action::viewFilter, TalkOperation::Scope::last, target, value);
        o.values = values;
        return o;
    }
    TalkViewFilter::Change read(const TalkOperation& o, bool date = true, bool projects = true) {
        return TalkViewFilter::read(o, {date, projects}, *store);
    }
};

TEST_F(ViewFilter, WordsAndRefusals) {
    using namespace TalkViewFilter;
    EXPECT_EQ(std::get<Priorities>(read(op(QStringLiteral("Priority"), {}, {QStringLiteral("p1"), QStringLiteral("P3")}))).value,
              (QList<Priority>{Priority::p1, Priority::p3}));
    EXPECT_EQ(std::get<Priorities>(read(op(QStringLiteral("priorities"), QStringLiteral("2")))).value,
              QList<Priority>{Priority::p2});
    EXPECT_EQ(failureOf([&] { read(op(QStringLiteral("priority"), {}, {QStringLiteral("p1"), QStringLiteral("soon")})); }),
              QStringLiteral("Choose P1\u2013P4."));
    EXPECT_EQ(std::get<Date>(read(op(QStringLiteral("date")))).value, PageViewOptions::DateFilter::all);
    EXPECT_EQ(std::get<Date>(read(op(QStringLiteral("date"), QStringLiteral("Week")))).value, PageViewOptions::DateFilter::week);
    EXPECT_EQ(failureOf([&] { read(op(QStringLiteral("date"), QStringLiteral("tomorrow"))); }),
              QStringLiteral("Choose all, overdue, today, week or undated."));
    EXPECT_EQ(failureOf([&] { read(op(QStringLiteral("date"), QStringLiteral("tomorrow")), false); }),
              QStringLiteral("Open a task list or saved filter before filtering its dates."));
    EXPECT_EQ(std::get<Mark>(read(op(QStringLiteral("mark"), QStringLiteral("Needs you")))).value,
              PageViewOptions::Mark::needsYou);
    EXPECT_EQ(std::get<Who>(read(op(QStringLiteral("who"), QStringLiteral("KIV")))).value, PageViewOptions::Who::kiv);
    EXPECT_EQ(failureOf([&] { read(op(QStringLiteral("who"), {}, {QStringLiteral("mine")})); }),
              QStringLiteral("Choose all, mine, Kiv or Kiv's work."));
    EXPECT_TRUE(std::get<Labels>(read(op(QStringLiteral("labels")))).value.isEmpty());
    EXPECT_EQ(std::get<Labels>(read(op(QStringLiteral("Label"), QStringLiteral("Errands")))).value,
              QStringList{QStringLiteral("Errands")});
    EXPECT_EQ(std::get<Projects>(read(op(QStringLiteral("projects"), QStringLiteral("home")))).value.size(), 1);
    EXPECT_EQ(failureOf([&] { read(op(QStringLiteral("projects"), QStringLiteral("Home")), true, false); }),
              QStringLiteral("Open Today, Upcoming or a saved filter before filtering projects."));
    EXPECT_EQ(failureOf([&] { read(op(QStringLiteral("sort"), QStringLiteral("date"))); }),
              QStringLiteral("Which view filter: date, priorities, projects, labels, who or mark?"));
}

}  // namespace
}  // namespace qiro::talktest
