// The activity log on its own, over a store in memory: the link that opens a
// task and what text it takes, and the sheet's list, which follows the scope
// at once and the store on the next turn, with dates in the log's calendar.

#include "Qiro/ActivityLog/ActivityListModel.h"
#include "Qiro/ActivityLog/ActivityLog.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Store.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qiro {
namespace {

// The display calendar as the test sets it.
class SetCalendar final : public DisplayCalendar {
public:
    CivilCalendar shown{QStringLiteral("UTC")};
    const CivilCalendar& calendar() const override { return shown; }
};

class ActivityLogTest : public ::testing::Test {
protected:
    Store store{std::nullopt, CivilCalendar(QStringLiteral("UTC")), nullptr};
    SetCalendar calendar;
    QList<QUuid> opened;
    ActivityLog log{store, calendar, nullptr};
    QMetaObject::Connection opens =
        QObject::connect(&log, &ActivityLog::taskOpenRequested, [this](const QUuid& id) { opened << id; });

    QUuid add(const QString& title) { return store.quickAdd(title)->id(); }
};

TEST_F(ActivityLogTest, ALinkOpensOnlyATaskTheStoreHolds) {
    const QUuid kept = add(QStringLiteral("Water plants"));
    const QUuid gone = add(QStringLiteral("Pay rent"));
    store.deleteTasks(gone);
    struct Case {
        const char* what;
        QString text;
        bool opens;
    };
    const Case cases[] = {
        {"upper-case id", kept.toString(QUuid::WithoutBraces).toUpper(), true},
        {"lower-case id", kept.toString(QUuid::WithoutBraces), true},
        {"a deleted task", gone.toString(QUuid::WithoutBraces), false},
        {"no id", QString(), false},
        {"not an id", QStringLiteral("Water plants"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        log.setActivityScope(QStringLiteral("all"));
        EXPECT_EQ(log.openActivityTask(c.text), c.opens);
        EXPECT_EQ(opened, c.opens ? QList<QUuid>{kept} : QList<QUuid>{});
        // Opening closes the log; a dead link leaves it showing.
        EXPECT_EQ(log.activityScope(), c.opens ? QString() : QStringLiteral("all"));
    }
}

TEST_F(ActivityLogTest, TheScopeNotifiesOnlyWhenItChanges) {
    QSignalSpy changed(&log, &ActivityLog::activityScopeChanged);
    log.setActivityScope(QStringLiteral("all"));
    log.setActivityScope(QStringLiteral("all"));
    log.setActivityScope(QString());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ActivityLogTest, TheListFollowsTheScopeAtOnceAndTheStoreOnTheNextTurn) {
    const QUuid first = add(QStringLiteral("Buy milk"));
    add(QStringLiteral("Wash car"));
    ActivityListModel list;
    list.setLog(&log);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    ASSERT_EQ(list.rowCountValue(), 2) << "no scope lists everything";

    log.setActivityScope(ActivityScope::task(first).text());
    EXPECT_EQ(list.rowCountValue(), 1);
    EXPECT_EQ(list.data(list.index(0), ActivityListModel::TitleRole).toString(), QStringLiteral("Buy milk"));

    // Two changes in one turn: one rebuild, after it.
    log.setActivityScope(QStringLiteral("all"));
    resets.clear();
    add(QStringLiteral("Mow lawn"));
    add(QStringLiteral("Read book"));
    EXPECT_EQ(list.rowCountValue(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rowCountValue(), 4);
    EXPECT_EQ(resets.count(), 1);

    // Without a log the list is empty and follows nothing.
    list.setLog(nullptr);
    EXPECT_EQ(list.rowCountValue(), 0);
    add(QStringLiteral("Fix tap"));
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rowCountValue(), 0);
}

TEST_F(ActivityLogTest, DatesAreWrittenInTheLogsCalendar) {
    add(QStringLiteral("Call"));
    ActivityListModel list;
    list.setLog(&log);
    ASSERT_EQ(list.rowCountValue(), 1);
    const QString inUTC = list.data(list.index(0), ActivityListModel::DateTextRole).toString();
    calendar.shown = CivilCalendar(QStringLiteral("Asia/Kolkata"));  // never on UTC's hour
    const QString inKolkata = list.data(list.index(0), ActivityListModel::DateTextRole).toString();
    EXPECT_FALSE(inUTC.isEmpty());
    EXPECT_NE(inUTC, inKolkata);
}

}  // namespace
}  // namespace qiro
