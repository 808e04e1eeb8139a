// The shell's wiring of reminders, the badge and the day observers.

#include "app/support/ShellFixture.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Shell/DayChangeObserver.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Shell/ReminderScheduler.h"
#include "QiroCore/Store/Store.h"

#include <QTest>

namespace qiro {
namespace {

using ::testing::ElementsAre;

class ShellClockTest : public test::ShellFixture {
protected:
    std::unique_ptr<AppShell> startInteractive() {
        auto shell = makeShell();
        shell->start();
        SidePane& pane = *shell->model()->sidePane();
        QObject::connect(&pane, &SidePane::openTaskChanged, shell.get(), [this, &pane] {
            if (pane.openTask())
                opened.push_back(*pane.openTask());
        });
        shell->store()->setDefaultReminder(false, 0);
        shell->afterFirstFrame();
        return shell;
    }
    TaskItem addDue(AppShell& shell, const QString& title, Instant due) {
        return shell.store()->addTask(title, shell.store()->inbox().id, Due(due, true, {}, false), Priority::p4, {});
    }

    std::vector<QUuid> opened;
};

// The badge counts today's open tasks, follows changes (once per turn) and the
// new day, and says nothing when the count did not change.
TEST_F(ShellClockTest, TheBadgeFollowsTodaysCount) {
    auto shell = startInteractive();
    EXPECT_THAT(fakes.badge->counts, ElementsAre(0));

    addDue(*shell, QStringLiteral("Today"), startTime().adding(3600));
    addDue(*shell, QStringLiteral("Also today"), startTime().adding(7200));
    addDue(*shell, QStringLiteral("Tomorrow"), startTime().adding(86400));
    QCoreApplication::processEvents();
    EXPECT_THAT(fakes.badge->counts, ElementsAre(0, 2));

    shell->store()->quickAdd(QStringLiteral("Undated"));
    QCoreApplication::processEvents();
    EXPECT_THAT(fakes.badge->counts, ElementsAre(0, 2));

    fakes.clock->advanceTo(startTime().adding(86400));  // the next morning
    EXPECT_THAT(fakes.badge->counts, ElementsAre(0, 2, 3));
}

TEST_F(ShellClockTest, ANotificationClickShowsTheWindowWithTheTask) {
    auto shell = startInteractive();
    const TaskItem task = addDue(*shell, QStringLiteral("Call Dad"), startTime().adding(3600));
    shell->store()->addReminder(Reminder::Kind::relative(0), task.id(), false);
    QCoreApplication::processEvents();
    shell->mainWindow()->hide();
    fakes.presented->clear();

    fakes.clock->advance(3600);
    ASSERT_EQ(fakes.notifications->posted.size(), 1u);
    fakes.notifications->invoke(fakes.notifications->posted.front().key, QStringLiteral("default"));
    EXPECT_THAT(opened, ElementsAre(task.id()));
    EXPECT_THAT(*fakes.presented, ElementsAre(true));
}

// A notification's Complete completes the open task as its box does (held,
// then stored), without the window.
TEST_F(ShellClockTest, ANotificationsCompleteCompletesTheTask) {
    auto shell = startInteractive();
    const TaskItem task = addDue(*shell, QStringLiteral("Pay the rent"), startTime().adding(3600));
    shell->store()->addReminder(Reminder::Kind::relative(0), task.id(), false);
    QCoreApplication::processEvents();
    shell->mainWindow()->hide();
    fakes.presented->clear();

    fakes.clock->advance(3600);
    ASSERT_EQ(fakes.notifications->posted.size(), 1u);
    fakes.notifications->invoke(fakes.notifications->posted.front().key, QStringLiteral("complete"));
    EXPECT_TRUE(shell->model()->completion()->isPendingCompletion(task.id()));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(fakes.presented->empty());
}

// The new zone reaches the store, the next day starts at the new midnight,
// and the badge counts the new zone's today.
TEST_F(ShellClockTest, AZoneChangeReachesTheStoreAndTheDay) {
    auto shell = startInteractive();
    // Friday 14 March 20:00 UTC is already Saturday in Tokyo.
    addDue(*shell, QStringLiteral("Friday evening"), startTime().adding(11 * 3600));
    QCoreApplication::processEvents();
    ASSERT_THAT(fakes.badge->counts, ElementsAre(0, 1));

    fakes.timeZone->setSystemZone(QStringLiteral("Asia/Tokyo"));
    shell->dayObserver()->check();
    EXPECT_EQ(shell->store()->calendar().timeZoneId(), QStringLiteral("Asia/Tokyo"));
    const Instant tokyoMidnight = CivilCalendar(QStringLiteral("Asia/Tokyo")).startOfNextDay(startTime());
    const std::vector<Instant> armed = fakes.clock->armed();
    EXPECT_NE(std::find(armed.begin(), armed.end(), tokyoMidnight), armed.end());
    QCoreApplication::processEvents();
    EXPECT_THAT(fakes.badge->counts, ElementsAre(0, 1, 0));
}

}  // namespace
}  // namespace qiro
