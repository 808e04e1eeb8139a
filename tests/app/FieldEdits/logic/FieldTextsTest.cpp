// Texts of the chips and notes, the chip values of a typed line and of a
// stored task, and the text scale table.

#include "app/support/ModelRig.h"

#include "Qiro/FieldEdits/FieldRestValues.h"
#include "Qiro/FieldEdits/FieldTexts.h"
#include "Qiro/QuickAdd/TextScale.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using Kind = QuickAddToken::Kind;
using test::ModelRig;

QString plain(QString text) {
    return text.replace(QChar(0x202F), u' ');
}

class FieldTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
    }
    const CivilCalendar& calendar() const { return rig.store->calendar(); }
    Instant at(int day, int hour, int minute = 0) const {
        return calendar().instant(CivilDate{2026, 5, day}, hour, minute);
    }
    ModelRig rig;
};

TEST_F(FieldTextsTest, DurationText) {
    const std::pair<int, const char*> cases[] = {{45, "45 min"}, {60, "1 hr"}, {90, "1 hr 30 min"},
                                                 {59, "59 min"}, {0, "0 min"}, {600, "10 hr"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(FieldTexts::durationText(minutes), QString::fromUtf8(text)) << minutes;
}

TEST_F(FieldTextsTest, ReminderText) {
    const Instant now = rig.clock;
    EXPECT_EQ(FieldTexts::reminderText(Reminder::Kind::relative(0), std::nullopt, now, calendar()), "At the time");
    EXPECT_EQ(FieldTexts::reminderText(Reminder::Kind::relative(90), std::nullopt, now, calendar()),
              "1 hr 30 min before");
    const Due nine(at(8, 9), true, QStringLiteral("today 9am"), false);
    EXPECT_EQ(plain(FieldTexts::reminderText(Reminder::Kind::relative(30), nine, now, calendar())), "8:30 AM");
    EXPECT_EQ(plain(FieldTexts::reminderText(Reminder::Kind::absolute(at(9, 10)), nine, now, calendar())),
              "Tomorrow 10:00 AM");
}

// However the reminders were made, the chip lists them earliest first.
TEST_F(FieldTextsTest, RemindersAreListedEarliestFirst) {
    const Instant now = rig.clock;
    const Due nine(at(8, 9), true, QStringLiteral("today 9am"), false);
    using K = Reminder::Kind;
    struct Case {
        const char* name;
        QList<K> kinds;
        std::optional<Due> due;
        const char* text;
    };
    const Case cases[] = {
        {"relative, latest first", {K::relative(10), K::relative(60)}, nine, "8:00 AM, 8:50 AM"},
        {"an absolute one between", {K::relative(0), K::absolute(at(8, 8, 30)), K::relative(120)}, nine,
         "7:00 AM, 8:30 AM, 9:00 AM"},
        {"another day first", {K::absolute(at(8, 10)), K::absolute(at(7, 18))}, nine, "Yesterday 6:00 PM, 10:00 AM"},
        {"no due: furthest before first", {K::relative(0), K::relative(30)}, std::nullopt,
         "30 min before, At the time"},
        {"already in order", {K::relative(30), K::relative(15)}, nine, "8:30 AM, 8:45 AM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain(FieldTexts::remindersText(c.kinds, c.due, now, calendar())), QString::fromUtf8(c.text))
            << c.name;

    // A stored task's reminders, added latest first.
    const QUuid id = rig.addTask(QStringLiteral("Dentist"), [&](TaskItem& t) { t.setDue(Due(at(9, 15), true, {}, false)); });
    rig.store->addReminder(K::relative(15), id, false);
    rig.store->addReminder(K::absolute(at(9, 9)), id, false);
    rig.store->addReminder(K::relative(120), id, false);
    EXPECT_EQ(plain(FieldRestValues::fromTask(rig.task(id), *rig.store).reminder.value_or("")),
              "9:00 AM, 1:00 PM, 2:30 PM, 2:45 PM") << "the default reminder (30 min) among them";

    // A typed line: the default reminder (30 min) and a typed earlier one.
    rig.store->setDefaultReminder(true, 30);
    const FieldRestValues typed = FieldRestValues::fromParse(
        rig.store->parseTaskLine(QStringLiteral("Call today 3pm !90 min before"), std::nullopt), *rig.store,
        std::nullopt);
    EXPECT_EQ(plain(typed.reminder.value_or("")), "1:30 PM, 2:30 PM");
}

TEST_F(FieldTextsTest, ConflictNotes) {
    QuickAddResult parsed;
    parsed.duration = 90;
    EXPECT_EQ(plain(FieldTexts::conflictNote({Kind::duration}, parsed, rig.clock, calendar())),
              "1 hr 30 min doesn't fit on that day's calendar (8:00 AM–6:00 PM).");
    EXPECT_EQ(FieldTexts::conflictNote({Kind::start, Kind::date}, QuickAddResult{}, rig.clock, calendar()),
              "Couldn't set date, start date; the rest is set.");
    EXPECT_EQ(FieldTexts::conflictNote({Kind::duration}, QuickAddResult{}, rig.clock, calendar()),
              "Couldn't set duration; the rest is set.");
}

TEST_F(FieldTextsTest, ReminderDueNote) {
    EXPECT_EQ(FieldTexts::reminderDueNote({Reminder::Kind::relative(30)}, std::nullopt),
              "30 min before rings only once the task has a due time.");
    EXPECT_EQ(FieldTexts::reminderDueNote({Reminder::Kind::absolute(at(9, 9))}, std::nullopt), std::nullopt);
    const Due timed(at(8, 9), true, QString(), false);
    EXPECT_EQ(FieldTexts::reminderDueNote({Reminder::Kind::relative(30)}, timed), std::nullopt);
}

TEST_F(FieldTextsTest, ValuesOfATypedLine) {
    const Store& store = *rig.store;
    auto values = [&](const char* line) {
        return FieldRestValues::fromParse(store.parseTaskLine(QString::fromUtf8(line), std::nullopt), store,
                                          std::nullopt);
    };
    FieldRestValues v = values("Call #Nowhere");
    ASSERT_TRUE(v.project);
    EXPECT_EQ(v.project->name, "Nowhere");
    EXPECT_EQ(v.project->color, std::nullopt);

    rig.store->setDefaultReminder(true, 30);
    v = values("Call today 3pm");
    EXPECT_EQ(plain(v.reminder.value_or("")), "2:30 PM");
    v = values("Call today 3pm no reminder");
    EXPECT_EQ(v.reminder, std::nullopt);

    v = values("Call no date");
    EXPECT_EQ(v.due, std::nullopt);
    v = values("Call p4");
    EXPECT_TRUE(v.showsNothing());
    v = values("Call p1");
    EXPECT_FALSE(v.showsNothing());
}

TEST_F(FieldTextsTest, ValuesOfAStoredTaskAndTheDateChip) {
    const QUuid id = rig.addTask(QStringLiteral("Pay rent"), [&](TaskItem& t) {
        t.setDue(Due(at(6, 0), false, QStringLiteral("may 6"), false));
    });
    const FieldRestValues v = FieldRestValues::fromTask(rig.task(id), *rig.store);
    EXPECT_TRUE(v.overdue);
    EXPECT_EQ(FieldTexts::dateText(v.due, std::nullopt, rig.clock, calendar()), "May 6");
    EXPECT_EQ(FieldTexts::dateText(Due(at(9, 0), false, {}, false), at(7, 0), rig.clock, calendar()),
              "May 7 – Tomorrow");
}

TEST_F(FieldTextsTest, TextScaleTable) {
    const std::pair<DynamicTypeSize, double> cases[] = {
        {DynamicTypeSize::xSmall, 1.0},         {DynamicTypeSize::large, 1.0},
        {DynamicTypeSize::xLarge, 1.1},         {DynamicTypeSize::xxLarge, 1.2},
        {DynamicTypeSize::xxxLarge, 1.3},       {DynamicTypeSize::accessibility1, 1.45},
        {DynamicTypeSize::accessibility3, 1.85}, {DynamicTypeSize::accessibility5, 2.25},
        {DynamicTypeSize(99), 1.0},
    };
    for (const auto& [size, scale] : cases)
        EXPECT_DOUBLE_EQ(textScale(size), scale) << int(size);
    EXPECT_DOUBLE_EQ(textScaleForStep(0), 1.0);
    EXPECT_DOUBLE_EQ(textScaleForStep(3), 1.3);
    EXPECT_DOUBLE_EQ(textScaleForStep(7), 1.0);
}

}  // namespace
}  // namespace qiro
