// Times of day taken out of a phrase.

#include "ParsingTestSupport.h"

namespace qiro {
namespace {

struct TimeCase {
    const char* name;
    const char* input;
    const char* time;  // "17:00", or "none" when no time is found
    const char* rest;
};

QString showTime(const std::optional<TimeOfDay>& t) {
    if (!t) return QStringLiteral("none");
    return QStringLiteral("%1:%2").arg(t->hour, 2, 10, QLatin1Char('0')).arg(t->minute, 2, 10, QLatin1Char('0'));
}

class ExtractTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ExtractTime, FindsTheFirstAcceptedTime) {
    const TimeCase& c = GetParam();
    const auto split = DateParser::extractTime(QString::fromUtf8(c.input));
    EXPECT_EQ(showTime(split.time), QString::fromUtf8(c.time));
    EXPECT_EQ(split.rest, QString::fromUtf8(c.rest));
}

const TimeCase kTimeCases[] = {
    {"Pm", "5pm", "17:00", ""},
    {"AfterWeekday", "friday 5pm", "17:00", "friday"},
    {"WithAtAndMinutes", "tomorrow at 5:30pm", "17:30", "tomorrow"},
    {"AtSignAndDot", "friday @ 9.15am", "09:15", "friday"},
    {"MidnightAm", "12am", "00:00", ""},
    {"NoonPm", "12pm", "12:00", ""},
    {"ZeroAmIsNoTime", "0am", "none", "0am"},
    {"ThirteenPmIsNoTime", "13pm", "none", "13pm"},
    {"BareHourAfterAtIsTwentyFourHour", "at 7", "07:00", ""},
    {"BareNumberIsNoTime", "7", "none", "7"},
    {"TwentyFourHour", "14:30", "14:30", ""},
    {"TwentyFourIsOutOfRange", "24:00", "none", "24:00"},
    {"Evening", "tomorrow evening", "19:00", "tomorrow"},
    {"InTheMorning", "in the morning", "09:00", ""},
    {"AfternoonLeavesThis", "this afternoon", "12:00", "this"},
    {"TonightIsNotNight", "tonight", "none", "tonight"},
    {"FirstMatchOfARuleOnly", "13pm friday 5pm", "none", "13pm friday 5pm"},
    {"NoonFirst", "noon friday", "12:00", "friday"},
    {"AtMidnight", "at midnight", "00:00", ""},
    {"FirstTimeWins", "9am 5pm", "09:00", "5pm"},
    {"TrailingAtRemoved", "friday at 5pm", "17:00", "friday"},
    {"MinuteOutOfRange", "5:75pm", "none", "5:75pm"},
    {"TimeInTheMiddle", "next 9am friday", "09:00", "next friday"},
};

INSTANTIATE_TEST_SUITE_P(Table, ExtractTime, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
