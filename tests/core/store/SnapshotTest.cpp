// The store document: its JSON form, reading defaults, equality, and day values
// across time zones.

#include "StoreTestSupport.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Snapshot.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using namespace storetest;

TEST(SnapshotJson, EmptyObjectReadsReadingDefaults) {
    const Snapshot s = Snapshot::fromJson(parseJson("{}"));
    EXPECT_EQ(s.version, 1);
    EXPECT_TRUE(s.projects.isEmpty());
    EXPECT_TRUE(s.tasks.isEmpty());
    EXPECT_TRUE(s.labels.isEmpty());
    EXPECT_TRUE(s.reminderSettings.isEnabled);
    EXPECT_EQ(s.reminderSettings.minutesBefore, 30);
    EXPECT_TRUE(s.reminderSettings.excludedTaskIDs.isEmpty());
    EXPECT_TRUE(s.resetSubtasks);
    EXPECT_FALSE(s.aboutMe.has_value());
    EXPECT_EQ(Snapshot().version, 5);
}

TEST(SnapshotJson, NullKeysReadAsMissing) {
    const Snapshot s = Snapshot::fromJson(parseJson(R"({"version":null,"tasks":null,"resetSubtasks":null,
        "reminderSettings":null,"aboutMe":null})"));
    EXPECT_EQ(s.version, 1);
    EXPECT_TRUE(s.resetSubtasks);
    EXPECT_FALSE(s.aboutMe);
}

TEST(SnapshotJson, ResetSubtasksFalseIsKept) {
    EXPECT_FALSE(Snapshot::fromJson(parseJson(R"({"resetSubtasks":false})")).resetSubtasks);
}

TEST(SnapshotJson, WritesEveryKeyInOrderAndAboutMeOnlyWhenPresent) {
    Snapshot s;
    Json j = s.toJson();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "projects", "tasks", "comments", "reminders",
                                               "completions", "labels", "dayBlocks", "sections",
                                               "reminderSettings", "resetSubtasks"}));
    EXPECT_TRUE(j["tasks"].is_array());
    s.aboutMe = QStringLiteral("I like mornings");
    EXPECT_EQ(s.toJson()["aboutMe"], "I like mornings");
}

TEST(SnapshotJson, RoundTripKeepsEveryField) {
    Snapshot s;
    const Project p = project(QStringLiteral("Home"));
    s.projects = {p};
    TaskItem t = dueTask(p.id, QStringLiteral("Water plants"), at(2025, 3, 10));
    t.setLabels({QStringLiteral("home")});
    s.tasks = {t};
    s.labels = {QStringLiteral("home")};
    s.completions = {CompletionRecord{QUuid::createUuid(), t.id(), QStringLiteral("Water"), p.id, at(2025, 3, 2)}};
    s.dayBlocks = {DayBlock{QUuid::createUuid(), at(2025, 3, 10), DaySpan{540, 600}, DayBlock::Kind::task(t.id())},
                   DayBlock{QUuid::createUuid(), at(2025, 3, 10), DaySpan{600, 630},
                            DayBlock::Kind::ghost(QStringLiteral("Lunch"))}};
    s.sections = {section(p.id, QStringLiteral("Garden"))};
    s.reminderSettings.excludedTaskIDs = {t.id()};
    s.reminderSettings.minutesBefore = 10;
    s.resetSubtasks = false;
    s.aboutMe = QStringLiteral("Night owl");
    const Snapshot back = Snapshot::fromJson(parseJson(writeJson(s.toJson())));
    EXPECT_EQ(back, s);
}

TEST(SnapshotJson, WrongTypeFailsTheWholeRead) {
    EXPECT_THROW(Snapshot::fromJson(parseJson(R"({"labels":"home"})")), JsonError);
    EXPECT_THROW(Snapshot::fromJson(parseJson(R"({"version":"5"})")), JsonError);
}

TEST(CompletionRecordJson, EveryKeyIsRequired) {
    CompletionRecord r{QUuid::createUuid(), QUuid::createUuid(), QStringLiteral("Pay rent"), QUuid::createUuid(),
                       at(2025, 3, 1)};
    const Json full = r.toJson();
    EXPECT_EQ(CompletionRecord::fromJson(full), r);
    for (const char* key : {"id", "taskID", "content", "projectID", "at"}) {
        Json partial = full;
        partial.erase(key);
        EXPECT_THROW(CompletionRecord::fromJson(partial), JsonError) << key;
    }
}

TEST(DayBlockJson, KindHasExactlyOneCase) {
    EXPECT_THROW(DayBlock::Kind::fromJson(parseJson(R"({"task":{"_0":"00000000-0000-4000-8000-000000000001"},
        "ghost":{"_0":"x"}})")), JsonError);
    const DayBlock::Kind ghost = DayBlock::Kind::fromJson(parseJson(R"({"ghost":{"_0":"Lunch"}})"));
    EXPECT_EQ(ghost.ghostText(), QStringLiteral("Lunch"));
    EXPECT_FALSE(ghost.taskID());
}

TEST(SnapshotEquality, TaskOrderMatters) {
    const Project p = project(QStringLiteral("Home"));
    const TaskItem a = task(p.id, QStringLiteral("A"));
    const TaskItem b = task(p.id, QStringLiteral("B"));
    Snapshot x;
    x.tasks = {a, b};
    Snapshot y;
    y.tasks = {b, a};
    EXPECT_NE(x, y);
    y.tasks = {a, b};
    EXPECT_EQ(x, y);
}

TEST(SnapshotEquality, ExclusionsCompareAsSets) {
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    Snapshot x;
    x.reminderSettings.excludedTaskIDs = {a, b};
    Snapshot y;
    y.reminderSettings.excludedTaskIDs = {b, a};
    EXPECT_EQ(x, y);
}

// Day values across time zones.
struct RebaseCase {
    const char* name;
    bool keepTimeOfDay;
    QString from;
    QString to;
    Instant value;     // a day value stored under `from`
    Instant expected;  // the same value under `to`
};

class SnapshotRebasing : public ::testing::TestWithParam<RebaseCase> {};

TEST_P(SnapshotRebasing, MovesDayValuesOnly) {
    const RebaseCase& c = GetParam();
    const Project p = project(QStringLiteral("Home"));
    TaskItem untimed = dueTask(p.id, QStringLiteral("Untimed"), c.value, false);
    TaskItem timed = dueTask(p.id, QStringLiteral("Timed"), c.value, true);
    TaskItem started = task(p.id, QStringLiteral("Started"));
    started.setStartDate(c.value);
    Snapshot s;
    s.tasks = {untimed, timed, started};
    s.dayBlocks = {DayBlock{QUuid::createUuid(), c.value, DaySpan{540, 600}, DayBlock::Kind::ghost("x")}};
    const Snapshot out = s.rebasingDays(calendar(c.from), calendar(c.to), c.keepTimeOfDay);
    EXPECT_EQ(out.tasks[0].due()->date, c.expected);
    EXPECT_EQ(out.tasks[1].due()->date, c.value) << "a timed due keeps its instant";
    EXPECT_EQ(*out.tasks[2].startDate(), c.expected);
    EXPECT_EQ(out.dayBlocks[0].day, c.expected);
    EXPECT_TRUE(out.tasks[1].sharesFieldsWith(s.tasks[1])) << "an unchanged task is not copied";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotRebasing,
    ::testing::Values(
        RebaseCase{"PlusOneToMinusFive", false, "Etc/GMT-1", "Etc/GMT+5",
                   Instant::fromUnix(QDateTime::fromString("2025-03-09T23:00:00Z", Qt::ISODate).toSecsSinceEpoch()),
                   Instant::fromUnix(QDateTime::fromString("2025-03-10T05:00:00Z", Qt::ISODate).toSecsSinceEpoch())},
        RebaseCase{"SameZoneMovesToStartOfDay", false, "Europe/Berlin", "Europe/Berlin",
                   at(2025, 3, 10, 6), at(2025, 3, 10)},
        RebaseCase{"KeepTimeOfDay", true, "Etc/GMT-1", "Etc/GMT+5", at(2025, 3, 10, 6, 0, "Etc/GMT-1"),
                   at(2025, 3, 10, 6, 0, "Etc/GMT+5")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnapshotRebasingShortcut, KeepTimeWithEqualZonesIsUnchanged) {
    Snapshot s;
    s.tasks = {dueTask(QUuid::createUuid(), QStringLiteral("A"), at(2025, 3, 10, 6))};
    const Snapshot out = s.rebasingDays(calendar(), calendar(), true);
    EXPECT_TRUE(out.tasks[0].sharesFieldsWith(s.tasks[0]));
}

}  // namespace
}  // namespace qiro
