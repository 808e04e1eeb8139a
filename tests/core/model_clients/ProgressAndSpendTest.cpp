// The account menu's two figures: the day's progress and a month's direct-run
// spend, in the store calendar (Berlin, so day and month edges are not UTC's).

#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <limits>

using namespace qiro;

namespace {

const QString kZone = QStringLiteral("Europe/Berlin");
const QString kFile = QStringLiteral("/data/Qiro/store.json");

Instant at(int year, int month, int day, int hour = 0, int minute = 0) {
    return CivilCalendar(kZone).instant(CivilDate{year, month, day}, hour, minute);
}

class ProgressFixture : public ::testing::Test {
protected:
    ProgressFixture() {
        doc.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false)};
    }
    void TearDown() override {
        store.reset();
        storeWriterQueue().sync();
        QCoreApplication::processEvents();
    }

    TaskItem& add(const QString& title, std::optional<Due> due) {
        doc.tasks.append(TaskItem(QUuid::createUuid(), title, QString(), Priority::p4, Project::inboxID(),
                                  std::nullopt, {}, std::move(due), at(2026, 1, 1),
                                  static_cast<double>(doc.tasks.size() + 1), 0));
        return doc.tasks.last();
    }
    // Completes the task at `when` and keeps the completion record.
    void complete(TaskItem& task, Instant when) {
        task.setCompletedAt(when);
        doc.completions.append(CompletionRecord{QUuid::createUuid(), task.id(), task.content(), task.projectID(), when});
    }
    void completeMissing(Instant when) {
        doc.completions.append(
            CompletionRecord{QUuid::createUuid(), QUuid::createUuid(), QStringLiteral("gone"), Project::inboxID(), when});
    }
    void run(TaskItem& task, std::optional<Instant> startedAt, std::optional<std::int64_t> spent) {
        DirectRun r(QUuid::createUuid(), task.id(), DirectRun::Mode::openRouter, std::nullopt);
        r.startedAt = startedAt;
        r.spentMicros = spent;
        task.setDirectRun(r);
    }
    Store& open(Instant now) {
        disk->put(kFile, doc);
        store = std::make_unique<Store>(kFile, CivilCalendar(kZone), std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [now] { return now; });
        return *store;
    }

    Snapshot doc;
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
};

Due dueOn(Instant date, bool recurring = false) {
    return Due(date, false, recurring ? QStringLiteral("every day") : QStringLiteral("someday"), recurring);
}

TEST_F(ProgressFixture, DoneCountsTodaysCompletionsOfTasksDueByTodaysEnd) {
    const Instant now = at(2026, 3, 10, 15, 0);
    complete(add(QStringLiteral("due yesterday, done today"), dueOn(at(2026, 3, 9))), at(2026, 3, 10, 9, 0));
    complete(add(QStringLiteral("due today, done just after midnight"), dueOn(at(2026, 3, 10))), at(2026, 3, 10, 0, 0));
    complete(add(QStringLiteral("repeating, next one far away"), dueOn(at(2026, 5, 1), true)), at(2026, 3, 10, 10, 0));
    complete(add(QStringLiteral("due tomorrow, done early"), dueOn(at(2026, 3, 11))), at(2026, 3, 10, 11, 0));
    complete(add(QStringLiteral("no due date"), std::nullopt), at(2026, 3, 10, 12, 0));
    complete(add(QStringLiteral("done yesterday"), dueOn(at(2026, 3, 9))), at(2026, 3, 9, 23, 59));
    completeMissing(at(2026, 3, 10, 13, 0));
    add(QStringLiteral("open, overdue"), dueOn(at(2026, 3, 8)));
    add(QStringLiteral("open, due today"), dueOn(at(2026, 3, 10)));
    add(QStringLiteral("open, due tomorrow"), dueOn(at(2026, 3, 11)));

    Store& s = open(now);
    ASSERT_EQ(s.todayCount(), 2);
    EXPECT_EQ(s.todayProgress(), (Store::DayProgress{3, 5}));
}

TEST_F(ProgressFixture, NoCompletionsTodayGivesZeroOutOfTodayCount) {
    add(QStringLiteral("open, due today"), dueOn(at(2026, 3, 10)));
    complete(add(QStringLiteral("done last week"), dueOn(at(2026, 3, 3))), at(2026, 3, 3, 9, 0));
    EXPECT_EQ(open(at(2026, 3, 10, 8, 0)).todayProgress(), (Store::DayProgress{0, 1}));
}

TEST_F(ProgressFixture, MonthSpendTakesRunsStartedInTheStoreCalendarMonth) {
    run(add(QStringLiteral("a"), std::nullopt), at(2026, 3, 1, 0, 0), 1'200);
    run(add(QStringLiteral("b"), std::nullopt), at(2026, 3, 31, 23, 59), 800);
    run(add(QStringLiteral("last day of February, 23:59 Berlin"), std::nullopt), at(2026, 2, 28, 23, 59), 50'000);
    run(add(QStringLiteral("first of April"), std::nullopt), at(2026, 4, 1, 0, 0), 70'000);
    run(add(QStringLiteral("no amount"), std::nullopt), at(2026, 3, 5), std::nullopt);
    run(add(QStringLiteral("negative amount"), std::nullopt), at(2026, 3, 5), -5'000);
    run(add(QStringLiteral("never started"), std::nullopt), std::nullopt, 9'000);

    Store& s = open(at(2026, 3, 10, 12, 0));
    EXPECT_EQ(s.monthRunSpend(at(2026, 3, 15)), 2'000);
    EXPECT_EQ(s.monthRunSpend(at(2026, 2, 1)), 50'000);
    EXPECT_EQ(s.monthRunSpend(at(2026, 4, 30, 23, 0)), 70'000);
    EXPECT_EQ(s.monthRunSpend(at(2025, 3, 15)), 0);
}

TEST_F(ProgressFixture, MonthSpendStopsAtTheLargestValueInsteadOfOverflowing) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max() - 10;
    run(add(QStringLiteral("a"), std::nullopt), at(2026, 3, 2), big);
    run(add(QStringLiteral("b"), std::nullopt), at(2026, 3, 3), 11);
    run(add(QStringLiteral("c"), std::nullopt), at(2026, 3, 4), 5);
    EXPECT_EQ(open(at(2026, 3, 10)).monthRunSpend(at(2026, 3, 10)), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
