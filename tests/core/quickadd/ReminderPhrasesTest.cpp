// The readers of the phrases after "remind" and "starts", and of durations.

#include "QuickAddTestSupport.h"

namespace qiro {
namespace {

using ReminderKind = Reminder::Kind;

class PhraseReaders : public ::testing::Test {
protected:
    QuickAddWorld world;

    // Reads the phrase after word 0 of the line, every word free except `taken`.
    std::optional<QuickAddParser::ReminderPhrase> remind(const QString& line, qsizetype taken = -1) const {
        const auto words = QuickAddParser::words(line);
        return world.parser.reminderPhrase(0, words, [taken](qsizetype i) { return i != taken; }, world.now);
    }
    std::optional<QuickAddParser::DatePhrase> startsAfter(const QString& line) const {
        const auto words = QuickAddParser::words(line);
        return world.parser.datePhraseAfter(0, words, [](qsizetype) { return true; }, world.now);
    }
};

TEST_F(PhraseReaders, RelativeReminders) {
    struct Case {
        QString line;
        std::int64_t minutes;
        qsizetype end;
    };
    const Case cases[] = {
        {QStringLiteral("remind at time"), 0, 2},
        {QStringLiteral("remind At The Time"), 0, 3},
        {QStringLiteral("remind on time"), 0, 2},
        {QStringLiteral("remind 1h before"), 60, 2},
        {QStringLiteral("remind 1d before"), 1440, 2},
        {QStringLiteral("remind 15m before"), 15, 2},
        {QStringLiteral("remind 1h30 before"), 90, 2},
        {QStringLiteral("remind 45 min before"), 45, 3},
        {QStringLiteral("remind 2 days before"), 2880, 3},
        {QStringLiteral("remind 25 hours before"), 1500, 3},
        {QStringLiteral("remind 0 min before"), 0, 3},
        {QStringLiteral("remind -30 min before"), -30, 3},
        {QStringLiteral("remind +2 h before"), 120, 3},
    };
    for (const Case& c : cases) {
        const auto phrase = remind(c.line);
        ASSERT_TRUE(phrase) << c.line.toStdString();
        EXPECT_EQ(phrase->kind, ReminderKind::relative(c.minutes)) << c.line.toStdString();
        EXPECT_EQ(phrase->end, c.end) << c.line.toStdString();
        EXPECT_FALSE(phrase->timeOnly) << c.line.toStdString();
    }
}

TEST_F(PhraseReaders, DateReminders) {
    struct Case {
        QString line;
        Instant at;
        qsizetype end;
        bool timeOnly;
    };
    const Case cases[] = {
        {QStringLiteral("remind tomorrow"), world.at(2025, 3, 13, 9), 1, false},
        {QStringLiteral("remind tomorrow 5pm"), world.at(2025, 3, 13, 17), 2, false},
        {QStringLiteral("remind at 5pm"), world.at(2025, 3, 12, 17), 2, true},
        {QStringLiteral("remind 5pm"), world.at(2025, 3, 12, 17), 1, true},
        {QStringLiteral("remind 17:30"), world.at(2025, 3, 12, 17, 30), 1, true},
        {QStringLiteral("remind at noon"), world.at(2025, 3, 13, 12), 2, true},  // noon has passed today
        {QStringLiteral("remind midnight"), world.at(2025, 3, 13, 0), 1, true},
        {QStringLiteral("remind fri 9am"), world.at(2025, 3, 14, 9), 2, false},
    };
    for (const Case& c : cases) {
        const auto phrase = remind(c.line);
        ASSERT_TRUE(phrase) << c.line.toStdString();
        EXPECT_EQ(phrase->kind, ReminderKind::absolute(c.at)) << c.line.toStdString();
        EXPECT_EQ(phrase->end, c.end) << c.line.toStdString();
        EXPECT_EQ(phrase->timeOnly, c.timeOnly) << c.line.toStdString();
    }
}

TEST_F(PhraseReaders, UnreadableRemindersGiveNothing) {
    for (const char* line : {"remind", "remind every monday", "remind me at 5pm", "remind 30m", "remind 30 min",
                             "remind soon", "remind 9999999999999999999 min before",
                             "remind 9223372036854775807 hours before"})
        EXPECT_FALSE(remind(QString::fromLatin1(line))) << line;
    // "before" already taken by an earlier phrase.
    EXPECT_FALSE(remind(QStringLiteral("remind 1h before"), 2));
}

TEST_F(PhraseReaders, AnchoringMovesTimeOnlyRemindersToTheDueDay) {
    const Due dueFriday(world.at(2025, 3, 14), false, QStringLiteral("fri"), false);
    const ReminderKind fivePm = ReminderKind::absolute(world.at(2025, 3, 12, 17));
    EXPECT_EQ(QuickAddParser::anchorReminder(fivePm, true, dueFriday, world.calendar),
              ReminderKind::absolute(world.at(2025, 3, 14, 17)));
    EXPECT_EQ(QuickAddParser::anchorReminder(fivePm, false, dueFriday, world.calendar), fivePm);
    EXPECT_EQ(QuickAddParser::anchorReminder(fivePm, true, std::nullopt, world.calendar), fivePm);
    EXPECT_EQ(QuickAddParser::anchorReminder(ReminderKind::relative(30), true, dueFriday, world.calendar),
              ReminderKind::relative(30));

    // Clocks jump from 02:00 to 03:00 on 30 March 2025: 02:30 becomes 03:00.
    const Due dueOnChange(world.at(2025, 3, 30), false, QStringLiteral("mar 30"), false);
    EXPECT_EQ(QuickAddParser::anchorReminder(ReminderKind::absolute(world.at(2025, 3, 13, 2, 30)), true, dueOnChange,
                                             world.calendar),
              ReminderKind::absolute(world.at(2025, 3, 30, 3)));
}

TEST_F(PhraseReaders, DatePhraseAfterKeyword) {
    auto phrase = startsAfter(QStringLiteral("starts next friday 9am call"));
    ASSERT_TRUE(phrase);
    EXPECT_EQ(phrase->date, world.at(2025, 3, 21, 9));
    EXPECT_TRUE(phrase->hasTime);
    EXPECT_EQ(phrase->end, 3);

    phrase = startsAfter(QStringLiteral("starts may"));  // lenient: an ambiguous word alone is tried
    ASSERT_TRUE(phrase);
    EXPECT_EQ(phrase->date, world.at(2025, 5, 1));

    EXPECT_FALSE(startsAfter(QStringLiteral("starts every monday"))) << "a recurrence is no start";
    EXPECT_FALSE(startsAfter(QStringLiteral("starts lunch")));
    EXPECT_FALSE(startsAfter(QStringLiteral("starts")));

    QuickAddParser narrow = world.parser;
    narrow.maxDateWords = 1;
    const auto words = QuickAddParser::words(QStringLiteral("starts next friday"));
    EXPECT_FALSE(narrow.datePhraseAfter(0, words, [](qsizetype) { return true; }, world.now))
        << "\"next\" alone is no date and the window stops after one word";
}

TEST(DurationWord, Table) {
    struct Case {
        const char* word;
        bool allowDays;
        std::optional<std::int64_t> minutes;
    };
    const Case cases[] = {
        {"45m", false, 45},       {"2h", false, 120},         {"1h30", false, 90},     {"1H30M", false, 90},
        {"1440m", false, 1440},   {"1441m", false, {}},       {"24h", false, 1440},    {"25h", false, {}},
        {"24h59", false, 1499},   {"1h60", false, {}},        {"0m", false, {}},       {"90", false, {}},
        {"3d", true, 4320},       {"3d", false, {}},          {"30d", true, 43200},    {"31d", true, {}},
        {"001440m", false, 1440}, {"0001440m", false, {}},    {"1h", false, 60},       {"1h", true, 60},
        {"h1", false, {}},        {"1hm", false, {}},         {"1h3x", false, {}},     {"", false, {}},
        {"m", false, {}},         {"1.5h", false, {}},        {"-5m", false, {}},      {"1m30", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickAddParser::durationWord(QString::fromLatin1(c.word), c.allowDays), c.minutes)
            << c.word << (c.allowDays ? " with days" : "");
    // Counted in characters: an accent on a digit makes no plain number.
    EXPECT_EQ(QuickAddParser::durationWord(QString::fromUtf8("5\u0301m"), false), std::nullopt);
    EXPECT_EQ(QuickAddParser::durationWord(QString::fromUtf8("٣m"), false), std::nullopt);
}

TEST(DurationPhrase, Table) {
    struct Case {
        const char* line;
        std::optional<QuickAddParser::DurationPhrase> expected;
    };
    const Case cases[] = {
        {"90min", QuickAddParser::DurationPhrase{90, 0}},
        {"2 hours", QuickAddParser::DurationPhrase{120, 1}},
        {"90 MIN", QuickAddParser::DurationPhrase{90, 1}},
        {"3 days", std::nullopt},
        {"2 weeks", std::nullopt},
        {"2", std::nullopt},
        {"0 min", std::nullopt},
        {"min", std::nullopt},
        {"99999999999999999999 min", std::nullopt},
        {"9223372036854775807 hours", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto words = QuickAddParser::words(QString::fromLatin1(c.line));
        EXPECT_EQ(QuickAddParser::durationPhrase(words, 0, [](qsizetype) { return true; }), c.expected) << c.line;
    }
    const auto words = QuickAddParser::words(QStringLiteral("2 hours"));
    EXPECT_FALSE(QuickAddParser::durationPhrase(words, 0, [](qsizetype i) { return i != 1; }))
        << "the unit word must be free";
}

TEST(UnitMinutes, Table) {
    EXPECT_EQ(QuickAddParser::unitMinutes(u"mins"), 1);
    EXPECT_EQ(QuickAddParser::unitMinutes(u"minute"), 1);
    EXPECT_EQ(QuickAddParser::unitMinutes(u"hrs"), 60);
    EXPECT_EQ(QuickAddParser::unitMinutes(u"h"), 60);
    EXPECT_EQ(QuickAddParser::unitMinutes(u"days"), 1440);
    EXPECT_EQ(QuickAddParser::unitMinutes(u"sec"), std::nullopt);
    EXPECT_EQ(QuickAddParser::unitMinutes(u"Min"), std::nullopt) << "callers pass lower case";
    EXPECT_EQ(QuickAddParser::unitMinutes(u"weeks"), std::nullopt);
}

}  // namespace
}  // namespace qiro
