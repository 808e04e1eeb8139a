// The day schedule written to the day plan: the calendar integration's events
// (from a test source) are busy time, the blocks are written all or nothing,
// and a plan the store refuses leaves the day as it was.

#include "TalkToolsRig.h"

#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Calendar/CalendarIntegration.h"
#include "Qiro/Talk/TalkDayPlacement.h"
#include "QiroCore/Store/Store.h"

#include <QTest>

namespace qiro::test {
namespace {

class DayPlacement : public TalkToolsTest {
protected:
    std::unique_ptr<CalendarIntegration> calendarWith(QList<CalendarEntry> entries) {
        auto made = std::make_unique<CalendarIntegration>(
            [entries] { return std::make_unique<FixedCalendarSource>(entries); },
            [this]() -> const CivilCalendar& { return store().calendar(); }, today());
        made->setEnabled(true, today());
        // The day is read on the calendar's own thread.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !made->loading(); }, 5000));
        return made;
    }

    Instant today() { return store().calendar().startOfDay(store().now()); }
    Instant at(int hour, int minute = 0) { return today().adding(double(hour * 3600 + minute * 60)); }
    QList<DayBlock> blocks() { return store().dayBlocks(today()); }
};

TEST_F(DayPlacement, CalendarIsOffUntilTurnedOnAndReadsTheAskedDayOnly) {
    CalendarIntegration off([] { return std::make_unique<FixedCalendarSource>(QList<CalendarEntry>{}); },
                            [this]() -> const CivilCalendar& { return store().calendar(); }, today());
    off.reload(today());
    EXPECT_TRUE(off.entries().isEmpty());
    EXPECT_EQ(off.message(), QStringLiteral("Calendar off"));

    auto calendar = calendarWith({{QStringLiteral("a"), QStringLiteral("Lunch"), at(12), at(13), false},
                                  {QStringLiteral("b"), QStringLiteral("Tomorrow"), at(36), at(37), false}});
    ASSERT_EQ(calendar->entries().size(), 1);
    EXPECT_EQ(calendar->entries().first().title, QStringLiteral("Lunch"));
    // The assistant's read of another day leaves the loaded day alone; it
    // answers at once with what was read (nothing yet) and has the day read.
    EXPECT_TRUE(calendar->entriesOn(at(30)).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calendar->readingAhead(); }, 5000));
    const QList<CalendarEntry> tomorrow = calendar->entriesOn(at(30));
    ASSERT_EQ(tomorrow.size(), 1);
    EXPECT_EQ(tomorrow.first().title, QStringLiteral("Tomorrow"));
    EXPECT_EQ(calendar->entries().first().title, QStringLiteral("Lunch"));
}

TEST_F(DayPlacement, PlanAvoidsTheCalendarAndWritesEveryBlock) {
    auto calendar = calendarWith({{QStringLiteral("e"), QStringLiteral("Review"), at(8), at(14, 30), false}});
    const QUuid a = rig.addTask(QStringLiteral("Write"), [&](TaskItem& t) { t.setDue(Due(today(), false, {}, false)); });
    const QUuid b = rig.addTask(QStringLiteral("Read"), [&](TaskItem& t) { t.setDue(Due(today(), false, {}, false)); });

    TalkDaySchedule::Request request;
    const TalkReadReach& reading = talkReach(*rig.model).reading;
    const auto dry = TalkDayPlacement::placeDayTasks(*rig.store, reading, route, *calendar, request, false);
    EXPECT_EQ(dry.placed.size(), 2);
    EXPECT_TRUE(blocks().isEmpty());

    const auto placement = TalkDayPlacement::placeDayTasks(*rig.store, reading, route, *calendar, request, true);
    EXPECT_EQ(placement.placed, dry.placed);
    EXPECT_FALSE(placement.message.isEmpty());
    const QList<DayBlock> written = blocks();
    ASSERT_EQ(written.size(), 2);
    for (const DayBlock& block : written) {
        EXPECT_GE(block.span.start, 870) << "placed over the calendar's event";
        EXPECT_TRUE(block.taskID() == a || block.taskID() == b);
    }
}

}  // namespace
}  // namespace qiro::test
