#include "QiroCore/Rules/DayScheduling.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

using DaySchedule::Item;

const Instant kDay = at(2025, 3, 30);

Item flexible(int n, std::int64_t minutes) { return Item{uid(n), minutes, std::nullopt}; }
Item fixed(int n, std::int64_t minutes, std::int64_t start) { return Item{uid(n), minutes, start}; }

// The placed spans by task, in the order of the blocks.
QList<std::pair<QUuid, DaySpan>> placed(const DaySchedule::Result& r) {
    QList<std::pair<QUuid, DaySpan>> out;
    for (const DayBlock& b : r.blocks)
        out.append({*b.taskID(), b.span});
    return out;
}

using Placed = QList<std::pair<QUuid, DaySpan>>;

}  // namespace

TEST(DaySchedule, FixedItemsGoFirstAndFlexibleOnesTakeTheFirstFreeTime) {
    const auto r = DaySchedule::place({flexible(1, 60), fixed(2, 30, 540), flexible(3, 50)}, kDay, 0, {{480, 510}});
    EXPECT_EQ(placed(r), (Placed{{uid(1), {570, 630}}, {uid(2), {540, 570}}}));
    EXPECT_EQ(r.unplaced, uids({3}));
    for (const DayBlock& b : r.blocks) {
        EXPECT_EQ(b.day, kDay);
        EXPECT_NE(b.id, *b.taskID());
    }
}

TEST(DaySchedule, EdgeCases) {
    const struct {
        const char* name;
        QList<Item> items;
        double earliest;
        QList<DaySpan> taken;
        Placed expected;
        QList<QUuid> unplaced;
    } cases[] = {
        {"fixed start before the rounded earliest", {fixed(1, 30, 600)}, 600.2, {}, {}, uids({1})},
        {"fixed start before 08:00", {fixed(1, 30, 450)}, 0, {}, {}, uids({1})},
        {"fixed start exactly at the earliest", {fixed(1, 30, 615)}, 600.2, {}, {{uid(1), {615, 645}}}, {}},
        {"fixed items collide in the order given", {fixed(1, 60, 540), fixed(2, 30, 570)}, 0, {}, {{uid(1), {540, 600}}},
         uids({2})},
        {"a flexible item never displaces a fixed one", {flexible(1, 60), fixed(2, 60, 480)}, 0, {},
         {{uid(1), {540, 600}}, {uid(2), {480, 540}}}, {}},
        {"fixed start off the grid", {fixed(1, 30, 545)}, 0, {}, {}, uids({1})},
        {"fixed item running past 18:00", {fixed(1, 60, 1050)}, 0, {}, {}, uids({1})},
        {"earliest near the end leaves nothing", {flexible(1, 15), fixed(2, 15, 1065)}, 1075.0, {}, {}, uids({1, 2})},
        {"600 minutes on an empty day", {flexible(1, 600)}, 480, {}, {{uid(1), {480, 1080}}}, {}},
        {"600 minutes from 08:15", {flexible(1, 600)}, 481, {}, {}, uids({1})},
        {"two half hours", {flexible(1, 30), flexible(2, 30)}, 480, {}, {{uid(1), {480, 510}}, {uid(2), {510, 540}}}, {}},
        {"no backtracking", {flexible(1, 60), flexible(2, 600)}, 480, {}, {{uid(1), {480, 540}}}, uids({2})},
        {"too short and too long", {flexible(1, 0), flexible(2, 615), flexible(3, -15)}, 480, {}, {}, uids({1, 2, 3})},
        {"an event from the evening before blocks the morning", {flexible(1, 30)}, 0, {{-60, 600}},
         {{uid(1), {600, 630}}}, {}},
        {"an event past midnight blocks the evening", {fixed(1, 30, 1050)}, 0, {{1020, 1500}}, {}, uids({1})},
        {"a huge fixed start does not overflow", {fixed(1, 30, std::numeric_limits<std::int64_t>::max() - 5)}, 0, {}, {},
         uids({1})},
        {"no items", {}, 480, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = DaySchedule::place(c.items, kDay, c.earliest, c.taken);
        EXPECT_EQ(placed(r), c.expected);
        EXPECT_EQ(r.unplaced, c.unplaced);
    }
}

TEST(DaySchedule, EveryCallMakesNewBlockIDs) {
    const QList<Item> items{flexible(1, 30), fixed(2, 30, 600)};
    const auto first = DaySchedule::place(items, kDay, 480, {});
    const auto second = DaySchedule::place(items, kDay, 480, {});
    ASSERT_EQ(first.blocks.size(), 2);
    ASSERT_EQ(second.blocks.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(first.blocks[i].span, second.blocks[i].span);
        EXPECT_EQ(first.blocks[i].kind, second.blocks[i].kind);
        EXPECT_NE(first.blocks[i].id, second.blocks[i].id);
    }
}
