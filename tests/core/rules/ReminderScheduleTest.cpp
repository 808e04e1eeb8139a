#include "QiroCore/Rules/ReminderSchedule.h"
#include "QiroCore/Rules/ReminderSettings.h"

#include "RulesTestSupport.h"

using namespace qiro;
using namespace rulestest;

namespace {

const Instant kNineTomorrow = at(2025, 3, 31, 9, 0);

Reminder relative(int n, std::int64_t minutes) { return Reminder(uid(n), uid(1), Reminder::Kind::relative(minutes)); }
Reminder absolute(int n, Instant when, std::optional<bool> snooze = std::nullopt) {
    return Reminder(uid(n), uid(1), Reminder::Kind::absolute(when), snooze);
}

QList<Reminder::Kind> kinds(const QList<Reminder>& reminders) {
    QList<Reminder::Kind> out;
    for (const Reminder& r : reminders)
        out.append(r.kind);
    return out;
}

}  // namespace

TEST(ReminderSettings, DefaultReminderOfATaskDueAtATime) {
    const ReminderSettings settings;
    const TaskItem t = dueTask(1, kNineTomorrow, true);
    const QList<Reminder> effective = settings.effectiveReminders(t, {});
    ASSERT_EQ(effective.size(), 1);
    EXPECT_EQ(effective[0].id, uid(1));
    EXPECT_EQ(effective[0].taskID, uid(1));
    EXPECT_EQ(effective[0].kind, Reminder::Kind::relative(30));
    EXPECT_EQ(effective[0].isSnooze, std::nullopt);
    EXPECT_EQ(fireDate(effective[0], t), at(2025, 3, 31, 8, 30));
    EXPECT_EQ(settings.effectiveReminders(t, {}), effective);  // the same value every time
}

TEST(ReminderSettings, EffectiveReminders) {
    const TaskItem timed = dueTask(1, kNineTomorrow, true);
    const TaskItem allDay = dueTask(1, at(2025, 3, 31));
    ReminderSettings off;
    off.isEnabled = false;
    ReminderSettings excluded;
    excluded.excludedTaskIDs = {uid(1)};
    ReminderSettings negative;
    negative.minutesBefore = -10;
    const ReminderSettings defaults;
    const Reminder::Kind r30 = Reminder::Kind::relative(30);

    const struct {
        const char* name;
        ReminderSettings settings;
        TaskItem task;
        QList<Reminder> stored;
        QList<Reminder::Kind> expected;
    } cases[] = {
        {"no time, no default", defaults, allDay, {relative(2, 15)}, {Reminder::Kind::relative(15)}},
        {"undated", defaults, task(1), {}, {}},
        {"turned off", off, timed, {relative(2, 15)}, {Reminder::Kind::relative(15)}},
        {"excluded", excluded, timed, {}, {}},
        {"already has 30 minutes", defaults, timed, {relative(2, 30)}, {r30}},
        {"15 minutes gets the default first", defaults, timed, {relative(2, 15)}, {r30, Reminder::Kind::relative(15)}},
        {"an absolute reminder at the same moment", defaults, timed, {absolute(2, at(2025, 3, 31, 8, 30))},
         {r30, Reminder::Kind::absolute(at(2025, 3, 31, 8, 30))}},
        {"a snooze does not stop the default", defaults, timed, {absolute(2, at(2025, 3, 31, 7, 0), true)},
         {r30, Reminder::Kind::absolute(at(2025, 3, 31, 7, 0))}},
        {"a negative setting counts as 0", negative, timed, {}, {Reminder::Kind::relative(0)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kinds(c.settings.effectiveReminders(c.task, c.stored)), c.expected) << c.name;
}

TEST(ReminderSchedule, FireDates) {
    const TaskItem timed = dueTask(1, kNineTomorrow, true);
    const TaskItem allDay = dueTask(1, at(2025, 3, 31));
    EXPECT_EQ(fireDate(relative(2, 0), timed), kNineTomorrow);
    EXPECT_EQ(fireDate(relative(2, -10), timed), at(2025, 3, 31, 9, 10));
    EXPECT_EQ(fireDate(relative(2, 15), allDay), std::nullopt);
    EXPECT_EQ(fireDate(relative(2, 15), task(1)), std::nullopt);
    EXPECT_EQ(fireDate(absolute(2, at(2025, 4, 1, 7, 0)), allDay), at(2025, 4, 1, 7, 0));
    EXPECT_EQ(fireDate(absolute(2, at(2025, 4, 1, 7, 0), true), task(1)), at(2025, 4, 1, 7, 0));
}

TEST(ReminderSettings, JsonRequiresAllThreeKeys) {
    ReminderSettings s;
    s.isEnabled = false;
    s.minutesBefore = 45;
    s.excludedTaskIDs = {uid(2), uid(1)};
    const Json json = s.toJson();
    EXPECT_EQ(writeJson(json),
              R"({"isEnabled":false,"minutesBefore":45,"excludedTaskIDs":["00000000-0000-4000-8000-000000000001","00000000-0000-4000-8000-000000000002"]})");
    EXPECT_EQ(ReminderSettings::fromJson(json), s);
    EXPECT_EQ(ReminderSettings::fromJson(parseJson(R"({"isEnabled":true,"minutesBefore":30,"excludedTaskIDs":[]})")),
              ReminderSettings{});
    for (const char* bad : {R"({"minutesBefore":30,"excludedTaskIDs":[]})", R"({"isEnabled":true,"excludedTaskIDs":[]})",
                            R"({"isEnabled":true,"minutesBefore":30})", R"({"isEnabled":1,"minutesBefore":30,"excludedTaskIDs":[]})",
                            R"({"isEnabled":true,"minutesBefore":30,"excludedTaskIDs":["nope"]})"})
        EXPECT_THROW(ReminderSettings::fromJson(parseJson(bad)), JsonError) << bad;
}
