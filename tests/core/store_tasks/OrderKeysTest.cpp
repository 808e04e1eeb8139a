// keyBetween over the edges of doubles: adjacent values, equal and reversed
// neighbours, and keys so large that adding 1 or halving the sum goes wrong.

#include "QiroCore/Store/OrderKeys.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qiro {
namespace {

using Key = std::optional<double>;
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct KeyCase {
    const char* name;
    Key previous;
    Key next;
    Key expected;
};

class KeyBetweenTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBetweenTest, GivesTheKeyOrNone) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyBetween(c.previous, c.next), c.expected);
    EXPECT_EQ(Store::keyBetween(c.previous, c.next), c.expected) << "the store's entry agrees";
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyBetweenTest,
    ::testing::Values(KeyCase{"noNeighbours", std::nullopt, std::nullopt, 0.0},
                      KeyCase{"onlyNext", std::nullopt, 3.0, 2.0},
                      KeyCase{"onlyPrevious", 7.0, std::nullopt, 8.0},
                      KeyCase{"midpoint", 1.0, 2.0, 1.5},
                      KeyCase{"negativeAndFractional", -2.5, -0.5, -1.5},
                      KeyCase{"adjacentDoubles", 1.0, std::nextafter(1.0, 2.0), std::nullopt},
                      KeyCase{"adjacentNearZero", 0.0, std::numeric_limits<double>::denorm_min(), std::nullopt},
                      KeyCase{"equalKeys", 4.0, 4.0, std::nullopt},
                      KeyCase{"previousAboveNext", 5.0, 3.0, std::nullopt},
                      KeyCase{"sumWouldOverflow", std::ldexp(1.0, 1023), std::ldexp(1.5, 1023), std::ldexp(1.25, 1023)},
                      KeyCase{"hugeOppositeSigns", -kMax, kMax, 0.0},
                      KeyCase{"plusOneNoLongerChanges", 1e300, std::nullopt, std::nullopt},
                      KeyCase{"minusOneNoLongerChanges", std::nullopt, -1e300, std::nullopt},
                      KeyCase{"plusOneOverflows", kMax, std::nullopt, std::nullopt},
                      KeyCase{"infiniteNeighbour", 1.0, kInf, std::nullopt},
                      KeyCase{"notANumber", kNaN, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyBetween, RepeatedHalvingEndsInNoneWithoutLeavingTheGap) {
    // Inserting again and again right after the same key must stay strictly
    // inside the gap until the doubles run out, then report it.
    double previous = 1.0;
    const double next = 2.0;
    int steps = 0;
    while (const Key k = keyBetween(previous, next)) {
        ASSERT_GT(*k, previous);
        ASSERT_LT(*k, next);
        previous = *k;
        ++steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_EQ(steps, 52) << "a double has 52 fraction bits between 1 and 2";
}

}  // namespace
}  // namespace qiro
