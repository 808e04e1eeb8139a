// Dues as the hand-off server reads them, in zones east and west of UTC.

#include "QiroCore/Handoff/AgentDueText.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace qiro::test {
namespace {

struct DueCase {
    const char* zone;
    const char* local;  // the due's instant, as that zone's wall time
    bool hasTime;
    const char* expected;
};

class DueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueTest, AllDayDuesUseTheOwnersDayAndTimedDuesUTC) {
    const DueCase c = GetParam();
    const CivilCalendar calendar(QString::fromLatin1(c.zone));
    const QDateTime local = QDateTime::fromString(QString::fromLatin1(c.local), Qt::ISODate);
    QDateTime zoned(local.date(), local.time(), QTimeZone(QByteArray(c.zone)));
    const Due due(Instant::fromDateTime(zoned), c.hasTime, QString(), false);
    EXPECT_EQ(agentDueString(due, calendar), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DueTest,
    ::testing::Values(DueCase{"Europe/Berlin", "2025-03-14T00:00:00", false, "2025-03-14"},
                      DueCase{"Pacific/Auckland", "2025-03-14T00:00:00", false, "2025-03-14"},
                      DueCase{"America/Los_Angeles", "2025-03-14T00:00:00", false, "2025-03-14"},
                      DueCase{"America/Los_Angeles", "2025-03-14T18:00:00", true, "2025-03-15T01:00:00Z"},
                      DueCase{"Pacific/Auckland", "2025-03-14T09:30:00", true, "2025-03-13T20:30:00Z"}));

}  // namespace
}  // namespace qiro::test
