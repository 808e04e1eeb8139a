// The day schedule written to the day plan: the calendar integration's events
// (from a test source) are busy time, the blocks are written all or nothing,
// and a plan the store refuses leaves the day as it was.

#include "TalkToolsRig.h"

#include "Qiro/Model/CalendarIntegration.h"
#include "Qiro/Talk/TalkDayPlacement.h"
#include "QiroCore/Store/Store.h"

namespace qiro::test {
namespace {

class DayPlacement : public TalkToolsTest {
protected:
    CalendarIntegration calendar;

    Instant today() { return store().calendar().startOfDay(store().now()); }
    Instant at(int hour, int minute = 0) { return today().adding(double(hour * 3600 + minute * 60)); }
    QList<DayBlock> blocks() { return store().dayBlocks(today()); }
};

TEST_F(DayPlacement, CalendarIsOffUntilASourceIsSet) {
    EXPECT_FALSE(calendar.isOn());
    calendar.reload(today(), store().calendar().startOfNextDay(today()));
    EXPECT_TRUE(calendar.entries().isEmpty());
    EXPECT_EQ(calendar.statusText(), QStringLiteral("Calendar is off."));

    calendar.setSource(std::make_shared<FixedCalendarSource>(QList<CalendarEntry>{
        {QStringLiteral("a"), QStringLiteral("Lunch"), at(12), at(13), false},
        {QStringLiteral("b"), QStringLiteral("Tomorrow"), at(36), at(37), false}}));
    calendar.reload(today(), store().calendar().startOfNextDay(today()));
    ASSERT_EQ(calendar.entries().size(), 1);
    EXPECT_EQ(calendar.entries().first().title, QStringLiteral("Lunch"));
}

TEST_F(DayPlacement, PlanAvoidsTheCalendarAndWritesEveryBlock) {
    calendar.setSource(std::make_shared<FixedCalendarSource>(QList<CalendarEntry>{
        {QStringLiteral("e"), QStringLiteral("Review"), at(8), at(14, 30), false}}));
    const QUuid a = rig.addTask(QStringLiteral("Write"), [&](TaskItem& t) { t.setDue(Due(today(), false, {}, false)); });
    const QUuid b = rig.addTask(QStringLiteral("Read"), [&](TaskItem& t) { t.setDue(Due(today(), false, {}, false)); });

    TalkDaySchedule::Request request;
    const auto dry = TalkDayPlacement::placeDayTasks(*rig.model, route, calendar, request, false);
    EXPECT_EQ(dry.placed.size(), 2);
    EXPECT_TRUE(blocks().isEmpty());

    const auto placement = TalkDayPlacement::placeDayTasks(*rig.model, route, calendar, request, true);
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
