// The activity log's rows over a hand-made snapshot: the three kinds, the
// order and its ties, the scopes, and the link that opens a task.

#include "app/support/ModelRig.h"

#include "Qiro/ActivityLog/ActivityLog.h"
#include "Qiro/ActivityLog/ActivityRows.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

QUuid id(int n) {
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

TaskItem task(int n, const QString& title, const QUuid& project, double at) {
    return TaskItem(id(n), title, QString(), Priority::p4, project, std::nullopt, {}, std::nullopt, Instant{at}, 0, 0);
}

class ActivityRowsTest : public ::testing::Test {
protected:
    QUuid home = id(900);
    QUuid work = id(901);
    Snapshot snapshot;

    void SetUp() override {
        snapshot.tasks = {task(1, QStringLiteral("Call plumber"), home, 100),
                          task(2, QStringLiteral("Mow"), home, 200),
                          task(3, QStringLiteral("Report"), work, 300)};
        // Task 2 added and completed at the same instant; task 9 is gone.
        snapshot.completions = {{id(50), id(2), QStringLiteral("Mow (then)"), work, Instant{200}},
                                {id(51), id(9), QStringLiteral("Gone task"), home, Instant{150}}};
        snapshot.comments = {Comment(id(60), id(1), QStringLiteral("Line one\nline two "), Comment::Author::agent,
                                     Instant{400}),
                             Comment(id(61), id(3), QStringLiteral("Done?"), Comment::Author::user, Instant{50}),
                             Comment(id(62), id(9), QStringLiteral("Orphan"), Comment::Author::user, Instant{500})};
    }

    static QStringList ids(const QList<ActivityRow>& rows) {
        QStringList list;
        for (const ActivityRow& row : rows)
            list << row.id.section(u'-', 0, 0) + QStringLiteral(":") + row.title;
        return list;
    }
};

TEST_F(ActivityRowsTest, AllRowsNewestFirstWithTiesByID) {
    const QList<ActivityRow> rows = activityRows(snapshot, ActivityScope::all());
    EXPECT_EQ(ids(rows), (QStringList{QStringLiteral("comment:Call plumber"), QStringLiteral("created:Report"),
                                      QStringLiteral("completed:Mow (then)"), QStringLiteral("created:Mow"),
                                      QStringLiteral("completed:Gone task"), QStringLiteral("created:Call plumber"),
                                      QStringLiteral("comment:Report")}));
    EXPECT_EQ(rows.first().detail, QStringLiteral("Kiv: Line one\nline two "));
    EXPECT_EQ(rows.last().detail, QStringLiteral("You: Done?"));
    EXPECT_EQ(rows.at(1).detail, QStringLiteral("Task added"));
    EXPECT_EQ(rows.at(2).detail, QStringLiteral("Task completed"));
    EXPECT_EQ(rows.at(2).id, QStringLiteral("completed-") + id(50).toString(QUuid::WithoutBraces).toUpper());
}

TEST(ActivityRowTies, EqualDatesFollowTheIdsTextOrder) {
    // Random ids of every kind at one instant: the order is the ids' text
    // order, and each id is its prefix and the upper-case UUID.
    Snapshot s;
    const QUuid project = QUuid::createUuid();
    for (int i = 0; i < 40; ++i) {
        s.tasks.append(TaskItem(QUuid::createUuid(), QStringLiteral("T%1").arg(i), QString(), Priority::p4, project,
                                std::nullopt, {}, std::nullopt, Instant{7}, 0, 0));
        s.completions.append({QUuid::createUuid(), s.tasks.last().id(), QStringLiteral("T"), project, Instant{7}});
        s.comments.append(Comment(QUuid::createUuid(), s.tasks.last().id(), QStringLiteral("c"),
                                  Comment::Author::user, Instant{7}));
    }
    const QList<ActivityRow> rows = activityRows(s, ActivityScope::all());
    ASSERT_EQ(rows.size(), 120);
    QStringList expected;
    for (const TaskItem& t : s.tasks)
        expected << QStringLiteral("created-") + t.id().toString(QUuid::WithoutBraces).toUpper();
    for (const CompletionRecord& c : s.completions)
        expected << QStringLiteral("completed-") + c.id.toString(QUuid::WithoutBraces).toUpper();
    for (const Comment& c : s.comments)
        expected << QStringLiteral("comment-") + c.id.toString(QUuid::WithoutBraces).toUpper();
    expected.sort();
    QStringList got;
    for (const ActivityRow& row : rows)
        got << row.id;
    EXPECT_EQ(got, expected);
}

TEST_F(ActivityRowsTest, ScopesFilterByRecordedProjectOrTask) {
    // A completion keeps the project it was recorded with; a comment follows the task's.
    EXPECT_EQ(ids(activityRows(snapshot, ActivityScope::project(home))),
              (QStringList{QStringLiteral("comment:Call plumber"), QStringLiteral("created:Mow"),
                           QStringLiteral("completed:Gone task"), QStringLiteral("created:Call plumber")}));
    EXPECT_EQ(ids(activityRows(snapshot, ActivityScope::task(id(2)))),
              (QStringList{QStringLiteral("completed:Mow (then)"), QStringLiteral("created:Mow")}));
    EXPECT_TRUE(activityRows(Snapshot(), ActivityScope::all()).isEmpty());
}

TEST(ActivityScopes, TextRoundTrip) {
    for (const ActivityScope& scope : {ActivityScope::all(), ActivityScope::project(id(3)), ActivityScope::task(id(4))})
        EXPECT_EQ(ActivityScope::fromText(scope.text()), scope);
    EXPECT_EQ(ActivityScope::fromText(QString()), std::nullopt);
    EXPECT_EQ(ActivityScope::fromText(QStringLiteral("task:nope")), std::nullopt);
}

TEST(ActivityLinks, ATitleOpensItsTaskAndClosesTheLogUnlessTheTaskIsGone) {
    test::ModelRig rig;
    const QUuid kept = rig.addTask(QStringLiteral("Kept"));
    rig.model->activity()->setActivityScope(QStringLiteral("all"));
    EXPECT_FALSE(rig.model->activity()->openActivityTask(id(77).toString(QUuid::WithoutBraces)));
    EXPECT_EQ(rig.model->activity()->activityScope(), QStringLiteral("all"));
    EXPECT_TRUE(rig.model->activity()->openActivityTask(kept.toString(QUuid::WithoutBraces)));
    EXPECT_EQ(rig.model->sidePane()->openTask(), kept);
    EXPECT_EQ(rig.model->activity()->activityScope(), QString());
}

}  // namespace
}  // namespace qiro
