// The stored forms of a due and of a date in the store's JSON texts.

#include "QiroCore/Model/Due.h"
#include "QiroCore/Persistence/StoreFormatDates.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

Due readDue(const char* text) { return Due::fromJson(parseJson(text)); }

TEST(DueValueTest, ShortAndLongKeysRead) {
    struct Case {
        const char* name;
        const char* json;
        Due due;
    } cases[] = {
        {"date only", R"({"d":86400})", Due(Instant{86400}, false, QString(), false)},
        {"long names", R"({"date":86400,"hasTime":true,"string":"tomorrow 9am","isRecurring":false})",
         Due(Instant{86400}, true, QStringLiteral("tomorrow 9am"), false)},
        {"null short date falls back", R"({"d":null,"date":86400})", Due(Instant{86400}, false, QString(), false)},
        {"null short flag falls back", R"({"t":null,"hasTime":true,"d":0})", Due(Instant{0}, true, QString(), false)},
        {"false flag", R"({"d":86400,"t":false})", Due(Instant{86400}, false, QString(), false)},
        {"unknown keys ignored", R"({"d":1,"s":"x","zz":3})", Due(Instant{1}, false, QStringLiteral("x"), false)},
    };
    for (const Case& c : cases) EXPECT_EQ(readDue(c.json), c.due) << c.name;
}

TEST(DueValueTest, WritesShortKeysAndOnlyTrueFlags) {
    EXPECT_EQ(writeJson(Due(Instant{86400}, false, QString(), false).toJson()), R"({"d":86400.0,"s":""})");
    EXPECT_EQ(writeJson(Due(Instant{86400.25}, true, QStringLiteral("w"), true).toJson()),
              R"({"d":86400.25,"t":true,"s":"w","r":true})");
}

TEST(DueValueTest, MissingOrNullDateFails) {
    EXPECT_THROW(readDue(R"({"s":"monday"})"), JsonError);
    EXPECT_THROW(readDue(R"({"d":null,"date":null})"), JsonError);
    EXPECT_THROW(readDue(R"({"d":"soon"})"), JsonError);
    EXPECT_THROW(readDue(R"({"d":1,"t":"yes"})"), JsonError) << "a wrongly typed value is not skipped";
}

TEST(DueValueTest, EveryDueSurvivesAWriteAndARead) {
    for (const Due& due : {Due(Instant{0.000123}, false, QString(), false), Due(Instant{-5e8}, true, QStringLiteral("ü"), true),
                           Due(Instant{763300800.5}, true, QStringLiteral("every day"), true)})
        EXPECT_EQ(Due::fromJson(parseJson(writeJson(due.toJson()))), due);
}

TEST(StoreFormatDateTest, NumbersAndInternetDateTimes) {
    struct Case {
        const char* name;
        Json value;
        double seconds;
    } cases[] = {
        {"number", 86400.25, 86400.25},
        {"UTC text", "2001-01-02T00:00:00Z", 86400},
        {"offset text", "2001-01-02T01:00:00+01:00", 86400},
        {"negative offset", "2001-01-01T19:00:00-05:00", 86400},
    };
    for (const Case& c : cases) EXPECT_EQ(StoreFormat::decodeDate(c.value, "d"), Instant{c.seconds}) << c.name;
}

TEST(StoreFormatDateTest, OtherTextsAreBadDates) {
    for (const char* text : {"2025-01-01", "2025-01-01T09:30:00.500Z", "86400", "2025-02-30T00:00:00Z", ""}) {
        try {
            StoreFormat::decodeDate(Json(text), "due.d");
            ADD_FAILURE() << text << " accepted";
        } catch (const JsonError& error) {
            EXPECT_EQ(error.problem(), std::string("Bad date ") + text);
            EXPECT_EQ(error.path(), "due.d");
        }
    }
    EXPECT_THROW(StoreFormat::decodeDate(Json(true), "d"), JsonError);
}

TEST(StoreFormatDateTest, EncodedDateReadsBackExactly) {
    for (const double seconds : {0.0, 86400.25, -1e9 + 0.1, 763300800.123456}) {
        const std::string text = writeJson(StoreFormat::encodeDate(Instant{seconds}));
        EXPECT_EQ(StoreFormat::decodeDate(parseJson(text), ""), Instant{seconds}) << text;
    }
}

}  // namespace
}  // namespace qiro
