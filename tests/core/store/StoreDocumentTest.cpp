// Whole-document operations (time zone, restore, day refresh), the observed
// replacement of the document, the clock and the due-date sort keys.

#include "StoreTestSupport.h"

#include <gtest/gtest.h>
#include <cmath>

namespace qiro {
namespace {

using namespace storetest;

// A delta that writes a fixed document back, or does not fit.
class FixedDelta final : public RestorableDelta {
public:
    FixedDelta(std::optional<Snapshot> result, QSet<QUuid> ids = {}) : m_result(std::move(result)), m_ids(std::move(ids)) {}
    std::optional<Snapshot> apply(const Snapshot&) const override { return m_result; }
    QSet<QUuid> taskIDs() const override { return m_ids; }

private:
    std::optional<Snapshot> m_result;
    QSet<QUuid> m_ids;
};

class StoreDocumentTest : public ::testing::Test {
protected:
    StoreRig rig;
    std::unique_ptr<Store> store;
    TaskItem untimed = dueTask(Project::inboxID(), QStringLiteral("Untimed"), at(2025, 3, 10), false);
    TaskItem timed = dueTask(Project::inboxID(), QStringLiteral("Timed"), at(2025, 3, 10, 23, 30), true);
    int changes = 0;
    int parserChanges = 0;

    void SetUp() override {
        Snapshot doc;
        doc.tasks = {untimed, timed};
        rig.disk->put(kFile, doc);
        store = rig.open();
        store->setOnChange([this] { ++changes; });
        QObject::connect(store.get(), &Store::dateParserChanged, [this] { ++parserChanges; });
    }
    void TearDown() override {
        store.reset();
        drain();
    }
    void expectIndexFresh() const {
        EXPECT_TRUE(store->index().sameLookups(StoreIndex::build(store->snapshot(), store->calendar())));
    }
};

TEST_F(StoreDocumentTest, SameTimeZoneChangesNothing) {
    const quint64 revision = store->revision();
    store->setTimeZone(kZone);
    EXPECT_EQ(store->revision(), revision);
    EXPECT_EQ(parserChanges, 0);
    EXPECT_FALSE(store->saveScheduled());
}

TEST_F(StoreDocumentTest, UnknownTimeZoneIsIgnored) {
    store->setTimeZone(QStringLiteral("Mars/Olympus_Mons"));
    EXPECT_EQ(store->calendar().timeZoneId(), kZone);
    EXPECT_EQ(parserChanges, 0);
}

TEST_F(StoreDocumentTest, NewTimeZoneReanchorsDaysRebuildsTheIndexAndSaves) {
    const QString tokyo = QStringLiteral("Asia/Tokyo");
    store->setTimeZone(tokyo);
    EXPECT_EQ(store->calendar().timeZoneId(), tokyo);
    EXPECT_EQ(parserChanges, 1);
    EXPECT_EQ(store->snapshot().tasks[0].due()->date, at(2025, 3, 10, 0, 0, tokyo)) << "the untimed due keeps its day";
    EXPECT_EQ(store->snapshot().tasks[1].due()->date, at(2025, 3, 10, 23, 30)) << "a timed due keeps its instant";
    // 23:30 in Berlin is 07:30 the next day in Tokyo.
    EXPECT_TRUE(store->index().dueOn(at(2025, 3, 11, 0, 0, tokyo)).contains(1));
    expectIndexFresh();
    EXPECT_TRUE(store->saveScheduled());
    EXPECT_EQ(changes, 1);
}

TEST_F(StoreDocumentTest, RestoreThatDoesNotFitChangesNothing) {
    const quint64 revision = store->revision();
    const Snapshot before = store->snapshot();
    EXPECT_FALSE(store->restore(FixedDelta(std::nullopt), QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(store->revision(), revision);
    EXPECT_EQ(store->snapshot(), before);
    EXPECT_EQ(store->calendar().timeZoneId(), kZone);
    EXPECT_EQ(rig.disk->saveCount(), 0);
}

TEST_F(StoreDocumentTest, RestorePutsTheDocumentBackAndSavesAtOnce) {
    Snapshot earlier = store->snapshot();
    earlier.tasks.removeLast();
    EXPECT_TRUE(store->restore(FixedDelta(earlier, {timed.id()}), std::nullopt));
    EXPECT_EQ(store->snapshot(), earlier);
    EXPECT_EQ(rig.disk->document(kFile), earlier) << "written before restore returned";
    expectIndexFresh();
    EXPECT_FALSE(store->task(timed.id()));
}

TEST_F(StoreDocumentTest, RestoreReportsItsOwnFailedWrite) {
    Snapshot earlier = store->snapshot();
    earlier.tasks.removeLast();
    rig.disk->failNextSaves(1);
    EXPECT_TRUE(store->restore(FixedDelta(earlier), std::nullopt)) << "the document was restored";
    EXPECT_EQ(store->snapshot(), earlier) << "the document stays restored in memory";
    EXPECT_TRUE(store->saveFailed());
}

TEST_F(StoreDocumentTest, RestoreAfterAnEarlierFailureReportsItsOwnSuccess) {
    rig.disk->failNextSaves(1);
    store->createLabel(QStringLiteral("x"));
    ASSERT_TRUE(spinUntil([&] { return store->saveFailed() && store->writesInFlight() == 0; }));
    EXPECT_TRUE(store->restore(FixedDelta(store->snapshot()), std::nullopt));
    EXPECT_FALSE(store->storageError());
}

TEST_F(StoreDocumentTest, RestoreOfAnEqualDocumentCountsWithoutAnnouncing) {
    int announcements = 0;
    QObject::connect(store.get(), &Store::snapshotChanged, [&] { ++announcements; });
    const quint64 revision = store->revision();
    EXPECT_TRUE(store->restore(FixedDelta(store->snapshot()), std::nullopt));
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(store->revision(), revision + 1);
    EXPECT_EQ(rig.disk->saveCount(), 1);
}

TEST_F(StoreDocumentTest, RestoreWithATimeZoneUsesItForDayKeys) {
    const QString tokyo = QStringLiteral("Asia/Tokyo");
    EXPECT_TRUE(store->restore(FixedDelta(store->snapshot()), tokyo));
    EXPECT_EQ(parserChanges, 1);
    EXPECT_TRUE(store->index().dueOn(at(2025, 3, 11, 0, 0, tokyo)).contains(1));
}

TEST_F(StoreDocumentTest, DayRefreshAnnouncesWithoutSaving) {
    int announcements = 0;
    QObject::connect(store.get(), &Store::snapshotChanged, [&] { ++announcements; });
    const quint64 revision = store->revision();
    store->refreshDay();
    EXPECT_EQ(store->revision(), revision + 1);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(store->saveScheduled());
}

TEST_F(StoreDocumentTest, UnknownTaskIdGivesNone) {
    EXPECT_FALSE(store->task(QUuid::createUuid()));
    EXPECT_EQ(store->task(untimed.id())->content(), QStringLiteral("Untimed"));
}

// The clock and overdue.
struct OverdueCase {
    const char* name;
    Instant due;
    bool hasTime;
    bool completed;
    Instant now;
    bool overdue;
};

class StoreOverdue : public ::testing::TestWithParam<OverdueCase> {};

TEST_P(StoreOverdue, FollowsThePinnedClockAndZone) {
    const OverdueCase& c = GetParam();
    StoreRig rig;
    rig.clockNow = c.now;
    auto store = rig.open(true);
    TaskItem t = dueTask(Project::inboxID(), QStringLiteral("t"), c.due, c.hasTime);
    if (c.completed)
        t.setCompletedAt(c.due);
    EXPECT_EQ(store->isOverdue(t), c.overdue);
    EXPECT_EQ(store->clock().now, c.now);
    EXPECT_EQ(store->clock().today, calendar().startOfDay(c.now));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOverdue,
    ::testing::Values(OverdueCase{"TimedOneMinuteLate", at(2025, 3, 14, 9), true, false, at(2025, 3, 14, 9, 1), true},
                      OverdueCase{"TimedOneMinuteEarly", at(2025, 3, 14, 9), true, false, at(2025, 3, 14, 8, 59), false},
                      OverdueCase{"DateOnlyLateInTheDay", at(2025, 3, 14), false, false, at(2025, 3, 14, 23, 59), false},
                      OverdueCase{"DateOnlyNextDay", at(2025, 3, 14), false, false, at(2025, 3, 15), true},
                      OverdueCase{"CompletedInThePast", at(2025, 3, 1), false, true, at(2025, 3, 14), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreClock, PinningTheClockAnnouncesIt) {
    StoreRig rig;
    auto store = rig.open(true);
    int told = 0;
    QObject::connect(store.get(), &Store::nowChanged, [&] { ++told; });
    store->setNow([] { return at(2030, 1, 1, 12); });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store->now(), at(2030, 1, 1, 12));
}

TEST(StoreSnapshotSetter, EqualDocumentCountsWithoutAnnouncing) {
    StoreRig rig;
    auto store = rig.open(true);
    int announcements = 0;
    QObject::connect(store.get(), &Store::snapshotChanged, [&] { ++announcements; });
    const quint64 revision = store->revision();
    store->setSnapshot(store->snapshot());
    EXPECT_EQ(store->revision(), revision + 1);
    EXPECT_EQ(announcements, 0);
}

// Sort keys.
TEST(DueKeyOrder, DatedBeforeUndatedThenPriorityThenOrder) {
    const QUuid p = Project::inboxID();
    TaskItem undatedP1 = task(p, "a");
    undatedP1.setPriority(Priority::p1);
    TaskItem undatedP4 = task(p, "b");
    TaskItem dated = dueTask(p, "c", at(2025, 3, 14));
    EXPECT_TRUE(dueKey(dated) < dueKey(undatedP1));
    EXPECT_TRUE(dueKey(undatedP1) < dueKey(undatedP4));
    TaskItem later = task(p, "d");
    later.setChildOrder(2);
    EXPECT_TRUE(dueKey(undatedP4) < dueKey(later));
    EXPECT_FALSE(dueKey(later) < dueKey(undatedP4));
}

TEST(DueKeyOrder, NaNTimeStopsTheComparison) {
    const double nan = std::nan("");
    EXPECT_FALSE((DueKey{nan, 1, 0} < DueKey{nan, 2, 0}));
    EXPECT_FALSE((DueKey{nan, 2, 0} < DueKey{nan, 1, 0}));
    EXPECT_FALSE((TodayKey{nan, DueKey{0, 1, 0}} < TodayKey{nan, DueKey{1, 1, 0}}));
    EXPECT_TRUE((TodayKey{1, DueKey{5, 1, 0}} < TodayKey{1, DueKey{6, 1, 0}}));
}

}  // namespace
}  // namespace qiro
