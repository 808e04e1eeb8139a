// The day plan and the clock, as a person meets them in the real program:
// a block on Today's day plan dragged with the real pointer (XTEST) to
// another time, its landing shown while it moves, the new start stored,
// taken back with Ctrl+Z and kept across a restart; and rows, a board and
// the day plan left open while Qiro's clock passes a due time and midnight.
// Qiro's clock is moved through its shift file (QIRO_TEST_CLOCK_SHIFT), so
// each journey runs at the time of day it needs whatever the real hour.

#include "JourneyFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

namespace qiro::e2e {
namespace {

const QString kDayPlanButton = QStringLiteral("push button");

class DayPlanJourneys : public JourneyFixture {
protected:
    // Qiro's clock at that time of the real today (local time).
    void clockAt(QTime time) {
        const QDateTime now = QDateTime::currentDateTime();
        shiftClock(double(now.msecsTo(QDateTime(now.date(), time))) / 1000.0);
    }
    // The page's layout chosen in its filters panel, with a date filter chip
    // when named (clicked once the panel has followed the page's new layout).
    void chooseInFilters(const QStringList& buttons) {
        click(kDayPlanButton, QStringLiteral("Filters"));
        for (const QString& button : buttons) {
            filtersPanel();
            click(kDayPlanButton, button);
        }
        key("Escape");
        waitGone(named(QStringLiteral("dialog"), QStringLiteral("Page filters")), QStringLiteral("the filters panel"));
    }
    // A task's block on the day plan, found by the task's title.
    Element block(const QString& title) {
        return find([&](const Element& e) {
            return e.role != QLatin1String("list item") && e.name.startsWith(title + QStringLiteral(", "))
                   && e.name.endsWith(QLatin1String(", task")) && e.extents.width() > 0;
        }, QStringLiteral("the block of ") + title);
    }
    // The stored start and end minutes of the task's block.
    std::pair<int, int> storedSpan(const QString& title) {
        const std::optional<QList<QVariantList>> rows = store().rows(
            QStringLiteral("SELECT b.start_min, b.end_min FROM day_block b JOIN task t ON t.id = b.task_id "
                           "WHERE t.content = ?"),
            {title});
        if (!rows || rows->size() != 1)
            return {-1, -1};
        return {rows->first().at(0).toInt(), rows->first().at(1).toInt()};
    }
    // Presses, moves by `dy` in steps with the pointer held (a hand, not a
    // jump) and stays there, holding.
    void pressAndDrag(QPoint from, int dy) {
        desktop().press(from);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            desktop().moveTo(from + QPoint(0, dy * i / steps));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 15);
            QThread::msleep(15);
        }
    }
    // Some pixel of `area` on screen is text in the accent colour (a dark
    // blue on the light page): the landing's time drawn there.
    bool showsAccentText(const QRect& area) {
        const QImage screen = desktop().grab();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                if (c.blue() - c.red() > 50 && c.lightnessF() < 0.55)
                    return true;
            }
        }
        return false;
    }
};

// A block at 9:00 dragged two hours down: while it moves the grid shows the
// landing's time at 11:00; on release the store holds 11:00 to 12:00; Ctrl+Z
// takes it back to 9:00; dragged again, it is still at 11:00 after a restart.
TEST_F(DayPlanJourneys, ABlockDraggedOnTheDayPlanKeepsItsNewTime) {
    clockAt(QTime(7, 30));
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Write report today 9am for 1h")});
    waitForStore([&](const StoreFile&) { return storedSpan(QStringLiteral("Write report")) == std::pair(540, 600); },
                 QStringLiteral("the report's block at 9:00"));
    openPage(QStringLiteral("Today"));
    const Element before = block(QStringLiteral("Write report"));
    shoot(QStringLiteral("before-drag"));
    const int twoHours = 144;  // 72 points an hour
    const QRect landingText(before.extents.left() + 40, before.extents.top() + twoHours + 6, 200, 20);
    ASSERT_FALSE(showsAccentText(landingText)) << "nothing is drawn at 11:00 before the drag";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QPoint grab = before.extents.center();
        pressAndDrag(grab, twoHours);
        const QRect held = landingText;
        QElapsedTimer waited;
        waited.start();
        bool landingShown = false;
        while (!(landingShown = showsAccentText(held)) && waited.elapsed() < 5000)
            QThread::msleep(50);
        shoot(QStringLiteral("dragging"));
        EXPECT_TRUE(landingShown) << "the landing's time shows at 11:00 while the block moves";
        desktop().release(grab + QPoint(0, twoHours));
        waitForStore([&](const StoreFile&) { return storedSpan(QStringLiteral("Write report")) == std::pair(660, 720); },
                     QStringLiteral("the report's block at 11:00"));
        expectAlive(QStringLiteral("the drop"));
        findStarting(QStringLiteral("Block moved to "));
        const Element moved = block(QStringLiteral("Write report"));
        EXPECT_NE(moved.name, before.name) << "its accessible name tells the new time";
        EXPECT_GT(moved.extents.top(), before.extents.top() + twoHours - 10);
        shoot(QStringLiteral("dropped"));
        if (round == 0) {
            key("z", {"Control_L"});
            waitForStore(
                [&](const StoreFile&) { return storedSpan(QStringLiteral("Write report")) == std::pair(540, 600); },
                QStringLiteral("the report's block back at 9:00 after Ctrl+Z"));
            find([&](const Element& e) { return e.name == before.name; }, QStringLiteral("the block back at 9:00"));
        }
    }

    quitAndRestart();
    openPage(QStringLiteral("Today"));
    const Element kept = block(QStringLiteral("Write report"));
    EXPECT_GT(kept.extents.top(), before.extents.top() + twoHours - 10);
    EXPECT_EQ(storedSpan(QStringLiteral("Write report")), std::pair(660, 720));
    quit();
}

// Inbox as a board filtered to Overdue, left alone while Qiro's clock passes
// the task's time: its card comes and the page's "no match" goes. Today's day
// plan, left open while midnight passes, moves onto the next day (that day's
// block shows). The card then says "Yesterday".
TEST_F(DayPlanJourneys, BoardsAndTheDayPlanFollowTheClockPastATimeAndMidnight) {
    clockAt(QTime(23, 40));
    start();
    leaveStartPage();
    addTasks({QStringLiteral("Pay rent today 11:50pm"), QStringLiteral("Mow the lawn tomorrow 10am for 1h")});
    waitForStore([&](const StoreFile&) { return storedSpan(QStringLiteral("Mow the lawn")) == std::pair(600, 660); },
                 QStringLiteral("tomorrow's block"));
    const Element due = row(QStringLiteral("Pay rent"));
    EXPECT_TRUE(due.name.contains(QLatin1String("Today"))) << due.name.toStdString();
    chooseInFilters({QStringLiteral("Board layout"), QStringLiteral("Overdue")});
    const auto payRent = nameStartsWith(QStringLiteral("list item"), QStringLiteral("Pay rent."));
    const auto showAll = named(kDayPlanButton, QStringLiteral("Show all tasks"));
    find(showAll, QStringLiteral("the board saying no task matches"));
    EXPECT_FALSE(shows(payRent));
    shoot(QStringLiteral("board-before"));

    // Past the task's time, with nothing else touched.
    clockAt(QTime(23, 55));
    const Element card = find(payRent, QStringLiteral("the overdue card"));
    EXPECT_TRUE(card.name.contains(QLatin1String("Today"))) << card.name.toStdString();
    waitGone(showAll, QStringLiteral("the board's \"no match\""));
    shoot(QStringLiteral("board-overdue"));

    // Today's day plan, open while midnight passes: tomorrow's block comes.
    openPage(QStringLiteral("Today"));
    const auto mowBlock = [](const Element& e) {
        return e.role != QLatin1String("list item") && e.name.startsWith(QLatin1String("Mow the lawn, "));
    };
    EXPECT_FALSE(shows(mowBlock)) << "tomorrow's block is not on today's plan";
    clockAt(QTime(23, 59, 57));
    find(mowBlock, QStringLiteral("the next day's block on the day plan after midnight"), 20000);
    expectAlive(QStringLiteral("midnight"));
    shoot(QStringLiteral("day-plan-next-day"));

    openPage(QStringLiteral("Inbox"));
    const Element yesterday = find(payRent, QStringLiteral("the card after midnight"));
    EXPECT_TRUE(yesterday.name.contains(QLatin1String("Yesterday"))) << yesterday.name.toStdString();
    quit();
}

}  // namespace
}  // namespace qiro::e2e
