// The derived child identifier must be the same on every machine and in every run.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/StableIDs.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TEST(StableChildUUID, ReproducesTheKnownVector) {
    EXPECT_EQ(uuidString(stableChildUUID(Project::inboxID(), 0)), QStringLiteral("9101ECE0-5669-8B67-BDB6-A67B5506C15C"));
}

TEST(StableChildUUID, NegativeIndexDiffersFromPositive) {
    EXPECT_NE(stableChildUUID(Project::inboxID(), -1), stableChildUUID(Project::inboxID(), 1));
}

TEST(StableChildUUID, ParentCaseDoesNotMatter) {
    const QUuid lower(QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"));
    const QUuid upper(QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"));
    EXPECT_EQ(stableChildUUID(lower, 7), stableChildUUID(upper, 7));
}

TEST(StableChildUUID, CarriesVersionEightAndTheRfcVariant) {
    const QUuid parent(QStringLiteral("0F0F0F0F-0000-4000-8000-00000000ABCD"));
    for (std::int64_t index : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{42},
                               std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        const QString text = uuidString(stableChildUUID(parent, index));
        EXPECT_EQ(text[14], QLatin1Char('8')) << index;
        EXPECT_TRUE(QStringLiteral("89AB").contains(text[19])) << index;
        EXPECT_EQ(QUuid::fromString(text), stableChildUUID(parent, index)) << "its text reads back as itself";
    }
}

TEST(InboxID, IsTheFixedIdentifier) {
    EXPECT_EQ(uuidString(Project::inboxID()), QStringLiteral("00000000-0000-4000-8000-000000000001"));
}

}  // namespace
}  // namespace qiro
