// A new day and a new time zone while Qiro runs reach the store.

#include "app/support/FakePlatform.h"

#include "Qiro/Shell/DayChangeObserver.h"
#include "QiroCore/Store/Store.h"

#include <QDateTime>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using ::testing::ElementsAre;

Instant utc(int day, int hour, int minute = 0) {
    return Instant::fromDateTime(QDateTime(QDate(2025, 3, day), QTime(hour, minute), Qt::UTC));
}

class DayChangeObserverTest : public ::testing::Test {
protected:
    DayChangeObserverTest() { store.setNow([this] { return clock.now(); }); }

    test::FakeWallClock clock{utc(14, 23, 50)};
    Store store{std::nullopt, CivilCalendar(QStringLiteral("UTC")), nullptr};
    test::FakeTimeZoneWatcher zone{QStringLiteral("UTC")};
    DayChangeObserver observer{store, clock, zone};
    QSignalSpy days{&observer, &DayChangeObserver::dayChanged};
    QSignalSpy storeChanges{&store, &Store::snapshotChanged};
};

TEST_F(DayChangeObserverTest, MidnightRefreshesTheStoresDayOnce) {
    observer.start();
    EXPECT_THAT(clock.armed(), ElementsAre(utc(15, 0)));

    clock.advanceTo(utc(14, 23, 59));
    EXPECT_EQ(days.size(), 0);
    clock.advanceTo(utc(15, 0));
    EXPECT_EQ(days.size(), 1);
    EXPECT_EQ(storeChanges.size(), 1);
    EXPECT_THAT(clock.armed(), ElementsAre(utc(16, 0)));

    observer.check();  // the minute check finds nothing new
    EXPECT_EQ(days.size(), 1);
}

// No timer fires while the machine sleeps; waking up (or the minute check) sees the new day.
TEST_F(DayChangeObserverTest, WakingOnALaterDayRefreshesIt) {
    observer.start();
    clock.jumpTo(utc(16, 9));
    EXPECT_EQ(days.size(), 1);
    EXPECT_EQ(storeChanges.size(), 1);
}

TEST_F(DayChangeObserverTest, ANewSystemZoneMovesTheStoreToIt) {
    observer.start();
    zone.setSystemZone(QStringLiteral("America/New_York"));
    observer.check();
    EXPECT_EQ(store.calendar().timeZoneId(), QStringLiteral("America/New_York"));
    EXPECT_EQ(days.size(), 1);
    // Midnight is now New York's: 04:00 UTC in March after the DST change.
    EXPECT_THAT(clock.armed(), ElementsAre(utc(15, 4)));

    // A zone the store does not know changes nothing.
    zone.setSystemZone(QStringLiteral("Mars/Olympus_Mons"));
    observer.check();
    EXPECT_EQ(store.calendar().timeZoneId(), QStringLiteral("America/New_York"));
    EXPECT_EQ(days.size(), 1);
}

}  // namespace
}  // namespace qiro
