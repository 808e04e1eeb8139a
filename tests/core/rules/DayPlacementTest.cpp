#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Rules/DayPlan.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

std::optional<DaySpan> span(std::int64_t start, std::int64_t end) { return DaySpan{start, end}; }

}  // namespace

TEST(DayPlacement, Fits) {
    const struct {
        const char* name;
        DaySpan span;
        QList<DaySpan> taken;
        bool fits;
    } cases[] = {
        {"free", {540, 600}, {}, true},
        {"touching a block", {540, 600}, {{600, 660}}, true},
        {"overlapping a block", {540, 600}, {{585, 615}}, false},
        {"before 08:00", {465, 480}, {}, false},
        {"last slot", {1065, 1080}, {}, true},
        {"past 18:00", {1065, 1095}, {}, false},
        {"end off the grid", {540, 550}, {}, false},
        {"start off the grid", {545, 560}, {}, false},
        {"empty", {540, 540}, {}, false},
        {"inside an event that began the evening before", {480, 510}, {{-120, 540}}, false},
        {"after an event that crosses midnight into this day", {540, 570}, {{-120, 540}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayPlacement::fits(c.span, c.taken), c.fits) << c.name;
}

TEST(DayPlacement, SnapRoundsHalvesAwayFromZero) {
    const struct {
        double minutes;
        std::int64_t snapped;
    } cases[] = {{7.4, 0}, {7.5, 15}, {547.4, 540}, {547.5, 555}, {-7.5, -15}, {-7.4, 0}, {1e30, 1000000000005}};
    for (const auto& c : cases)
        EXPECT_EQ(DayPlacement::snap(c.minutes), c.snapped) << c.minutes;
}

TEST(DayPlacement, GridRoundingUsesFloorDivisionBeforeTheDay) {
    const struct {
        std::int64_t minutes, down, up;
    } cases[] = {{0, 0, 0}, {14, 0, 15}, {15, 15, 15}, {-1, -15, 0}, {-20, -30, -15}, {-15, -15, -15}};
    for (const auto& c : cases) {
        EXPECT_EQ(DayPlacement::floorToStep(c.minutes), c.down) << c.minutes;
        EXPECT_EQ(DayPlacement::ceilToStep(c.minutes), c.up) << c.minutes;
    }
}

TEST(DayPlacement, FirstFreeSpanIsTheNearestFreeSpan) {
    const QList<DaySpan> fullDay{{480, 1080}};
    const struct {
        const char* name;
        std::int64_t length;
        double near;
        QList<DaySpan> taken;
        std::optional<DaySpan> expected;
    } cases[] = {
        {"clamped to the last start", 60, 1070.0, {}, span(1020, 1080)},
        {"equal distance, the earlier wins", 30, 540.0, {{540, 570}}, span(510, 540)},
        {"the preferred start when free", 45, 602.0, {}, span(600, 645)},
        {"before 08:00 goes to the first slot", 30, 100.0, {}, span(480, 510)},
        {"length 10", 10, 600.0, {}, std::nullopt},
        {"length 20", 20, 600.0, {}, std::nullopt},
        {"length 615", 615, 600.0, {}, std::nullopt},
        {"whole window", 600, 900.0, {}, span(480, 1080)},
        {"full day", 15, 600.0, fullDay, std::nullopt},
        {"an event across midnight blocks the morning", 30, 480.0, {{1380, 600}}, span(600, 630)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayPlacement::firstFreeSpan(c.length, c.taken, c.near), c.expected) << c.name;
        // Both names are the one nearest rule, each with its own argument order.
        EXPECT_EQ(DayPlacement::nearestFreeSpan(c.length, c.near, c.taken), c.expected) << c.name;
    }
}

TEST(DayPlacement, EarliestFreeSpanFromScansForward) {
    EXPECT_EQ(DayPlacement::earliestFreeSpanFrom(60, {{480, 510}}, 0), span(510, 570));
    EXPECT_EQ(DayPlacement::earliestFreeSpanFrom(30, {}, 600.2), span(615, 645));
    EXPECT_EQ(DayPlacement::earliestFreeSpanFrom(30, {}, 1075), std::nullopt);
    EXPECT_EQ(DayPlacement::earliestFreeSpanFrom(50, {}, 480), std::nullopt);
    // Unlike the nearest rule, a free span before `from` is never taken.
    EXPECT_EQ(DayPlacement::earliestFreeSpanFrom(30, {{600, 1080}}, 600), std::nullopt);
    EXPECT_EQ(DayPlacement::firstFreeSpan(30, {{600, 1080}}, 600), span(570, 600));
}

TEST(DayPlacement, DrawnSpan) {
    const struct {
        const char* name;
        double anchor, pointer;
        bool click;
        QList<DaySpan> taken;
        std::optional<DaySpan> expected;
    } cases[] = {
        {"drag down", 600, 660, false, {}, span(600, 660)},
        {"drag up", 600, 540, false, {}, span(540, 615)},
        {"no movement", 600, 600, false, {}, span(600, 615)},
        {"click", 600, 0, true, {}, span(600, 630)},
        {"click near 18:00", 1075, 0, true, {}, span(1065, 1080)},
        {"press inside a block", 570, 700, false, {{540, 600}}, std::nullopt},
        {"cut short by the next block", 600, 700, false, {{660, 720}}, span(600, 660)},
        {"cut short by the previous block", 610, 500, false, {{540, 600}}, span(600, 630)},
        {"drag above 08:00 stops at 08:00", 540, 300, false, {}, span(480, 555)},
        // An early-morning event is not a neighbour inside the window: the block still stops at 08:00.
        {"early event does not pull the start before 08:00", 540, 300, false, {{300, 330}}, span(480, 555)},
        {"evening event does not push the end past 18:00", 1020, 1200, false, {{1140, 1200}}, span(1020, 1080)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayPlacement::drawnSpan(c.anchor, c.pointer, c.click, c.taken), c.expected) << c.name;
}

TEST(DayPlacement, ResizedSpan) {
    const struct {
        const char* name;
        DaySpan span;
        double pointer;
        QList<DaySpan> taken;
        DaySpan expected;
    } cases[] = {
        {"stopped by the next block", {600, 660}, 800, {{720, 780}}, {600, 720}},
        {"never shorter than 15", {600, 660}, 590, {}, {600, 615}},
        {"stopped at 18:00", {600, 660}, 1200, {}, {600, 1080}},
        {"a block starting off the grid stops at the grid line before it", {600, 660}, 800, {{725, 780}}, {600, 720}},
        {"a neighbour sooner than 15 minutes still leaves 15", {600, 615}, 800, {{620, 700}}, {600, 615}},
        {"blocks before the end do not limit", {600, 660}, 700, {{500, 540}}, {600, 705}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayPlacement::resizedSpan(c.span, c.pointer, c.taken), c.expected) << c.name;
}

// Wall-clock minutes on the days Berlin changes its clocks: 09:30 is minute 570
// on a 23-hour and a 25-hour day alike.
TEST(DayPlacement, MinutesOfTheDayFollowTheWallClockOnDstDays) {
    const CivilCalendar cal = berlin();
    const struct {
        const char* name;
        Instant day;
        Instant t;
        std::int64_t minute;
    } cases[] = {
        {"spring 09:30", at(2025, 3, 30), at(2025, 3, 30, 9, 30), 570},
        {"autumn 09:30", at(2025, 10, 26), at(2025, 10, 26, 9, 30), 570},
        {"the evening before", at(2025, 3, 30), at(2025, 3, 29, 23, 30), -30},
        {"after midnight", at(2025, 3, 30), at(2025, 3, 31, 0, 15), 1455},
        {"a second before midnight counts as minute -1", at(2025, 3, 30), at(2025, 3, 30).adding(-1), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayPlacement::minuteOfDay(c.t, c.day, cal), c.minute) << c.name;
    }
    EXPECT_EQ(DayPlacement::instantOfMinute(-30, at(2025, 3, 30), cal), at(2025, 3, 29, 23, 30));
    EXPECT_EQ(DayPlacement::instantOfMinute(570, at(2025, 10, 26), cal), at(2025, 10, 26, 9, 30));
    EXPECT_EQ(DayPlacement::instantOfMinute(1455, at(2025, 3, 30), cal), at(2025, 3, 31, 0, 15));
}

TEST(DayPlacement, SpansCrossingMidnightAreClampedToTheDay) {
    const CivilCalendar cal = berlin();
    const Instant day = at(2025, 3, 30);
    const struct {
        const char* name;
        Instant start, end;
        std::optional<DaySpan> expected;
    } cases[] = {
        {"inside the day", at(2025, 3, 30, 9, 0), at(2025, 3, 30, 10, 0), span(540, 600)},
        {"began the evening before", at(2025, 3, 29, 22, 0), at(2025, 3, 30, 9, 0), span(0, 540)},
        {"runs past midnight", at(2025, 3, 30, 23, 0), at(2025, 3, 31, 1, 0), span(1380, 1440)},
        {"a partial minute is taken", at(2025, 3, 30, 9, 0), at(2025, 3, 30, 9, 10).adding(20), span(540, 551)},
        {"the day before only", at(2025, 3, 29, 9, 0), at(2025, 3, 29, 10, 0), std::nullopt},
        {"ends before it starts", at(2025, 3, 30, 10, 0), at(2025, 3, 30, 9, 0), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayPlacement::spanOnDay(c.start, c.end, day, cal), c.expected) << c.name;
}

TEST(DayPlan, DayEventIdentity) {
    EXPECT_EQ(DayEvent(QStringLiteral("Standup"), {540, 570}).id(), QStringLiteral("Standup540"));
    EXPECT_EQ(DayEvent(QStringLiteral("Standup"), {540, 570}, QStringLiteral("ev-1")).id(), QStringLiteral("ev-1"));
}

TEST(DayPlan, BlocksRoundTripInTheirJsonForm) {
    const DayBlock block(uid(1), at(2025, 3, 30), {540, 600}, DayBlock::Kind::task(uid(7)));
    const Json json = block.toJson();
    EXPECT_EQ(json["span"], parseJson(R"({"start":540,"end":600})"));
    EXPECT_EQ(json["kind"], parseJson(R"({"task":{"_0":"00000000-0000-4000-8000-000000000007"}})"));
    EXPECT_EQ(DayBlock::fromJson(json), block);
    EXPECT_EQ(block.taskID(), uid(7));
    EXPECT_EQ(block.ghostText(), std::nullopt);

    const DayBlock ghost = DayBlock::fromJson(parseJson(
        R"({"id":"00000000-0000-4000-8000-000000000002","day":764982000,"span":{"start":720,"end":765},"kind":{"ghost":{"_0":"Lunch"}}})"));
    EXPECT_EQ(ghost.ghostText(), QStringLiteral("Lunch"));
    EXPECT_EQ(ghost.taskID(), std::nullopt);
    EXPECT_NE(qHash(ghost), qHash(block));
}

TEST(DayPlan, MalformedBlocksFailToRead) {
    const struct {
        const char* name;
        const char* json;
        const char* problem;
    } cases[] = {
        {"two kind keys",
         R"({"id":"00000000-0000-4000-8000-000000000002","day":0,"span":{"start":720,"end":765},"kind":{"task":{"_0":"00000000-0000-4000-8000-000000000007"},"ghost":{"_0":"x"}}})",
         "Invalid number of keys found, expected one."},
        {"no kind key", R"({"id":"00000000-0000-4000-8000-000000000002","day":0,"span":{"start":720,"end":765},"kind":{}})",
         "Invalid number of keys found, expected one."},
        {"missing span", R"({"id":"00000000-0000-4000-8000-000000000002","day":0,"kind":{"ghost":{"_0":"x"}}})", nullptr},
        {"fractional minute", R"({"id":"00000000-0000-4000-8000-000000000002","day":0,"span":{"start":720.5,"end":765},"kind":{"ghost":{"_0":"x"}}})",
         nullptr},
        {"task payload not a uuid", R"({"id":"00000000-0000-4000-8000-000000000002","day":0,"span":{"start":720,"end":765},"kind":{"task":{"_0":"x"}}})",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DayBlock::fromJson(parseJson(c.json));
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            if (c.problem) {
                EXPECT_EQ(e.problem(), c.problem);
            }
        }
    }
}
