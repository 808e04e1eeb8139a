// The table behind name keys gives the ICU reference's answer, and the early
// comparison of a name with a key agrees with building the key.

#include "QiroCore/Assistant/EqualNames.h"

#include <gtest/gtest.h>

#include <random>

namespace qiro {
namespace {

TEST(NameKey, TableAgreesWithTheReference) {
    std::mt19937 rng(42);
    // Mostly below U+0300 (the table), sometimes combining marks and other scripts (the long way).
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> low(0x20, 0x2FF);
    std::uniform_int_distribution<int> high(0x300, 0x52F);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 5000; ++round) {
        QString s;
        for (int i = length(rng); i > 0; --i)
            s += QChar(static_cast<char16_t>(pick(rng) < 90 ? low(rng) : high(rng)));
        const QString key = nameKey(s);
        ASSERT_EQ(key, nameKeyReference(s)) << round;
        EXPECT_TRUE(hasNameKey(s, key));
        EXPECT_FALSE(hasNameKey(s, key + QLatin1Char('x')));
        if (!key.isEmpty()) {
            EXPECT_FALSE(hasNameKey(s, key.left(key.size() - 1)));
        }
    }
    EXPECT_EQ(nameKey(QStringLiteral("Stra\u00DFe")), QStringLiteral("strasse"));
    EXPECT_TRUE(equalNames(QStringLiteral("\u00C9RRAND"), QStringLiteral("errand")));
    EXPECT_TRUE(hasNameKey(QStringLiteral("Caf\u00E9"), nameKey(QStringLiteral("CAFE"))));
}

TEST(SameNameIgnoringCase, CaseOnly) {
    EXPECT_TRUE(sameNameIgnoringCase(QStringLiteral("work"), QStringLiteral("WORK")));
    EXPECT_TRUE(sameNameIgnoringCase(QStringLiteral("Caf\u00E9"), QStringLiteral("CAF\u00C9")));
    EXPECT_TRUE(sameNameIgnoringCase(QStringLiteral("Caf\u00E9"), QStringLiteral("Cafe\u0301")));  // canonically one
    EXPECT_FALSE(sameNameIgnoringCase(QStringLiteral("Caf\u00E9"), QStringLiteral("Cafe")));
    EXPECT_FALSE(sameNameIgnoringCase(QStringLiteral("\uFF37ork"), QStringLiteral("Work")));
    EXPECT_FALSE(sameNameIgnoringCase(QStringLiteral(" Work"), QStringLiteral("Work")));
}

}  // namespace
}  // namespace qiro
