#include "QiroCore/Foundation/OptionalInstant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

using namespace qiro;

// Every value, present or absent, answers exactly as the std::optional it
// stands for: presence, value, equality and order against each other, against
// std::optional, against a bare Instant and against nullopt.
TEST(OptionalInstant, AnswersLikeStdOptional) {
    const std::vector<std::optional<Instant>> values = {
        std::nullopt,
        Instant{0},
        Instant{-0.0},
        Instant{-86400.5},
        Instant{763300800.25},
        Instant{std::numeric_limits<double>::max()},
        Instant{-std::numeric_limits<double>::infinity()},
        Instant{std::numeric_limits<double>::quiet_NaN()},  // present: only one NaN pattern means absent
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const std::optional<Instant>& a = values[i];
        const OptionalInstant packed(a);
        EXPECT_EQ(packed.has_value(), a.has_value());
        EXPECT_EQ(static_cast<bool>(packed), a.has_value());
        EXPECT_EQ(packed == std::nullopt, !a.has_value());
        const std::optional<Instant> back = packed;
        ASSERT_EQ(back.has_value(), a.has_value());
        if (a) {
            EXPECT_EQ(std::memcmp(&back->secondsSince2001, &a->secondsSince2001, sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&packed->secondsSince2001, &a->secondsSince2001, sizeof(double)), 0);
        }
        const double fallback = packed.value_or(Instant{42}).secondsSince2001;
        const double expected = a.value_or(Instant{42}).secondsSince2001;
        EXPECT_EQ(std::memcmp(&fallback, &expected, sizeof(double)), 0);
        for (std::size_t j = 0; j < values.size(); ++j) {
            SCOPED_TRACE(j);
            const std::optional<Instant>& b = values[j];
            const OptionalInstant other(b);
            EXPECT_EQ(packed == other, a == b);
            EXPECT_EQ(packed == b, a == b);
            EXPECT_EQ(b == packed, a == b);
            EXPECT_EQ(packed < other, a < b);
            EXPECT_EQ(packed > b, a > b);
            EXPECT_EQ(packed <= other, a <= b);
            if (b) {
                EXPECT_EQ(packed == *b, a == *b);
                EXPECT_EQ(packed < *b, a < *b);
            }
        }
    }
}

TEST(OptionalInstant, AssignsResetsAndThrowsLikeStdOptional) {
    OptionalInstant t;
    EXPECT_FALSE(t.has_value());
    EXPECT_THROW(t.value(), std::bad_optional_access);
    t = Instant{10};
    EXPECT_EQ(t, Instant{10});
    t->secondsSince2001 += 5;
    EXPECT_EQ(*t, Instant{15});
    t = std::optional<Instant>();
    EXPECT_FALSE(t.has_value());
    t.emplace(Instant{-3});
    EXPECT_EQ(t.value(), Instant{-3});
    t.reset();
    EXPECT_EQ(t, std::nullopt);
    static_assert(sizeof(OptionalInstant) == sizeof(Instant), "no room beyond the moment itself");
}
