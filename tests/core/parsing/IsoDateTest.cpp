// ISO-8601 dates, tried before normalisation.

#include "ParsingTestSupport.h"

namespace qiro {
namespace {

using testing_support::ZonedParser;

struct IsoCase {
    const char* name;
    const char* text;
    const char* expected;  // in UTC when `utc`, else local to Europe/Berlin; or "none"
    bool utc;
};

class IsoDate : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoDate, ReadsOrRefuses) {
    const IsoCase& c = GetParam();
    ZonedParser berlin(QStringLiteral("Europe/Berlin"));
    ZonedParser utc(QStringLiteral("UTC"));
    const auto parsed = berlin.parser.parseISO8601(QString::fromUtf8(c.text));
    EXPECT_EQ((c.utc ? utc : berlin).show(parsed), QString::fromUtf8(c.expected));
}

const IsoCase kIsoCases[] = {
    {"DateOnlyInStoreZone", "2025-03-04", "2025-03-04 00:00", false},
    {"LocalTime", "2025-03-04T09:30", "2025-03-04 09:30 time", false},
    {"LowerCaseTAndZ", "2025-03-04t09:30z", "2025-03-04 09:30 time", true},
    {"UpperCaseZ", "2025-03-04T09:30Z", "2025-03-04 09:30 time", true},
    {"FractionDropped", "2025-03-04T09:30:15.250Z", "2025-03-04 09:30:15 time", true},
    {"PositiveOffset", "2025-03-04T09:30+01:00", "2025-03-04 08:30 time", true},
    {"NegativeOffset", "2025-03-04T09:30-05:30", "2025-03-04 15:00 time", true},
    {"NoSuchDay", "2025-02-30", "none", false},
    {"NoSuchMonth", "2025-13-01", "none", false},
    {"HourTwentyFour", "2025-03-04T24:00", "none", false},
    {"MinuteSixty", "2025-03-04T09:60", "none", false},
    {"OffsetHourTooLarge", "2025-03-04T09:30+24:00", "none", false},
    {"ShortFields", "2025-3-4", "none", false},
    {"SpaceInsteadOfT", "2025-03-04 09:30", "none", false},
    {"NoHyphens", "20250304", "none", false},
    {"SkippedByClockChange", "2025-03-30T02:30", "none", false},
    {"RepeatedHourTakesTheFirst", "2025-10-26T02:30", "2025-10-26 02:30 time", false},
    {"YearZero", "0000-01-01", "none", false},
    {"OtherScriptDigits", "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA5-03-04", "none", false},
};

INSTANTIATE_TEST_SUITE_P(Table, IsoDate, ::testing::ValuesIn(kIsoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IsoDate, RepeatedHourIsItsFirstOccurrence) {
    ZonedParser berlin(QStringLiteral("Europe/Berlin"));
    const auto parsed = berlin.parser.parseISO8601(QStringLiteral("2025-10-26T02:30"));
    ASSERT_TRUE(parsed);
    // 02:30 summer time is 00:30 UTC; the second 02:30 would be 01:30 UTC.
    EXPECT_EQ(parsed->date.isoString(), QStringLiteral("2025-10-26T00:30:00Z"));
}

}  // namespace
}  // namespace qiro
