// Views that show what the clock makes of tasks follow the application's
// clock in the real shell, with nothing else changing: the test moves the
// shell's wall clock (the fake the shell runs on) past a due time or past
// midnight and looks at what each view then shows. A list row turns overdue,
// a board filtered to Overdue shows the card its header counts, the filters
// panel counts the newly overdue task, the roadmap's bars and today line
// move on, and a day plan left open over midnight shows the new day.

#include "app/support/AppTestSupport.h"
#include "app/support/Settled.h"
#include "app/support/ShellFixture.h"

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/DayPlanner/DayGridView.h"
#include "Qiro/Roadmap/SimpleTimelineGrid.h"
#include "Qiro/Roadmap/TimelinePicture.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QTest>

#include <gtest/gtest.h>
#include <QRectF>

namespace qiro::test {
namespace {

constexpr int kClockPatience = 5000;

class ClockFollowShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell(QSize(1300, 900), kClockPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
        today = store->calendar().startOfDay(store->now());  // Friday 14 March, 09:00 UTC now
    }
    QQuickItem* shown(const QString& name) { return findVisibleItem(window->contentItem(), name); }
    void click(const QString& name) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, kClockPatience))
            << name.toStdString() << " not shown; " << whatShows();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // What the window shows, for a failure's message.
    std::string whatShows() {
        QQuickItem* title = shown(QStringLiteral("pageHeaderTitle"));
        return "page \"" + (title ? title->property("text").toString() : QStringLiteral("none")).toStdString()
               + "\", filters " + (model->page()->filtersPresented() ? "presented" : "not presented")
               + ", panel " + (shown(QStringLiteral("filtersPanel")) ? "shown" : "not shown");
    }
    // A sidebar row, then its page's header: the page kind follows the
    // destination a turn later, and until then the page being left still
    // shows and would take the next click.
    void showPage(const QString& row, const QString& title) {
        ASSERT_NO_FATAL_FAILURE(click(row));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* shownTitle = shown(QStringLiteral("pageHeaderTitle"));
            return shownTitle && shownTitle->property("text").toString() == title;
        }, kClockPatience)) << title.toStdString();
    }
    // The filters panel of the page shown: the chips named, then closed.
    void chooseInFilters(const QStringList& chips) {
        // A list shown a turn ago still settles its top: its button moves.
        ASSERT_TRUE(waitUntilSettled([&] {
            QQuickItem* button = shown(QStringLiteral("filtersButton"));
            return button ? button->mapRectToScene(QRectF(0, 0, button->width(), button->height())) : QRectF();
        }, kClockPatience));
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("filtersButton")));
        for (const QString& chip : chips)
            ASSERT_NO_FATAL_FAILURE(click(chip));
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->page()->filtersPresented(); }, kClockPatience));
    }
    TaskItem dueAt(const QString& title, double hoursFromMidnight, const std::optional<QUuid>& project = {}) {
        return store->addTask(title, project.value_or(store->inbox().id),
                              Due(today.adding(hoursFromMidnight * 3600), true, {}, false), Priority::p4, {});
    }
    // Moves the shell's clock to that time of today (hours past midnight).
    void clockTo(double hoursFromMidnight) {
        fakes.clock->advanceTo(today.adding(hoursFromMidnight * 3600));
        QCoreApplication::processEvents();
    }
    static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
    QQuickItem* card(const QUuid& id) { return shown(QStringLiteral("boardCard_") + idText(id)); }
    QString headerSummary() {
        QQuickItem* summary = shown(QStringLiteral("pageHeaderSummary"));
        return summary ? summary->property("text").toString() : QString();
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
    Instant today;
};

// A row's due label takes the overdue colour when its time passes, with no
// other change to the task or the page.
TEST_F(ClockFollowShellTest, ARowTurnsOverdueWhenItsTimePasses) {
    const TaskItem rent = dueAt(QStringLiteral("Pay rent"), 9.5);
    dueAt(QStringLiteral("Call the bank"), 11);
    ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("sidebarInbox"), QStringLiteral("Inbox")));
    QQuickItem* row = nullptr;
    QQuickItem* label = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        row = findTaskRow(window->contentItem(), idText(rent.id()));
        label = row ? test::findItem(row, QStringLiteral("rowTrailing")) : nullptr;
        return label != nullptr;
    }, kClockPatience));
    Tokens& tokens = *shell->tokens();
    const QColor overdue = tokens.forPriority(1, tokens.dark());
    EXPECT_NE(label->property("color").value<QColor>(), overdue) << "not yet due";

    clockTo(9.5 + 1.0 / 60);
    EXPECT_EVENTUALLY_TRUE(label->property("color").value<QColor>() == overdue);
    EXPECT_TRUE(row->property("input").value<QObject*>()->property("overdue").toBool());
    shoot(*shell, QStringLiteral("clock-row-overdue"));
}

// Inbox as a board filtered to Overdue: the header's count and the cards
// agree before and after the first task's time passes, and at midnight the
// second task's card joins them.
TEST_F(ClockFollowShellTest, ABoardFilteredToOverdueShowsWhatItsHeaderCounts) {
    const TaskItem rent = dueAt(QStringLiteral("Pay rent"), 9.5);
    const TaskItem bank = dueAt(QStringLiteral("Call the bank"), 23.75);
    store->quickAdd(QStringLiteral("Read a book"));
    ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("sidebarInbox"), QStringLiteral("Inbox")));
    ASSERT_NO_FATAL_FAILURE(chooseInFilters({QStringLiteral("layout_board"), QStringLiteral("date_overdue")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return headerSummary() == QLatin1String("0 of 3 tasks"); }, kClockPatience))
        << headerSummary().toStdString();
    EXPECT_EQ(card(rent.id()), nullptr);

    clockTo(9.75);
    EXPECT_EVENTUALLY_TRUE(card(rent.id()) != nullptr);
    EXPECT_EQ(headerSummary(), QStringLiteral("1 of 3 tasks"));
    EXPECT_EQ(card(bank.id()), nullptr);
    shoot(*shell, QStringLiteral("clock-board-overdue"));

    clockTo(24.25);  // a quarter past midnight
    EXPECT_EVENTUALLY_TRUE(card(bank.id()) != nullptr);
    EXPECT_EQ(headerSummary(), QStringLiteral("2 of 3 tasks"));
    EXPECT_NE(card(rent.id()), nullptr);
}

// The filters panel, left open on a saved filter of overdue tasks, counts
// the tasks needing the owner among the filter's own: a task that needs the
// owner joins them when its time passes.
TEST_F(ClockFollowShellTest, TheFiltersPanelCountsFollowTheClock) {
    const TaskItem paint = dueAt(QStringLiteral("Paint the fence"), 9.5);
    HandoffDraft asking(QString(), QString(), 0);
    ASSERT_TRUE(asking.flow.finish(AgentHandoff::Outcome::question(
        {QStringLiteral("Which paint?"), {QStringLiteral("Green"), QStringLiteral("Grey")}, 0})));
    model->handoffs()->storeHandoffDraft(paint.id(), asking);
    PageViewOptions late;
    late.date = PageViewOptions::DateFilter::overdue;
    const std::optional<SavedFilter> filter = model->page()->addSavedFilter(QStringLiteral("Late"), late);
    ASSERT_TRUE(filter);
    model->page()->showSavedFilter(idText(filter->id));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("filtersButton")));
    QQuickItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = shown(QStringLiteral("filtersMainPage"))) != nullptr; },
                                kClockPatience));
    const auto needsYou = [&] {
        QObject* panelModel = panel->property("panelModel").value<QObject*>();
        return panelModel ? panelModel->property("facts").toMap().value(QStringLiteral("needsYouCount")).toInt() : -1;
    };
    EXPECT_EVENTUALLY_EQ(needsYou(), 0);
    clockTo(9.75);
    EXPECT_EVENTUALLY_EQ(needsYou(), 1);
    ASSERT_TRUE(model->page()->filtersPresented()) << "the panel stayed open";
}

// A project's roadmap filtered to Overdue gains the bar of a task whose time
// passed, and its today line moves one day on at midnight.
TEST_F(ClockFollowShellTest, TheRoadmapFollowsTheMinuteAndTheDay) {
    const Project garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage);
    const TaskItem hedge = dueAt(QStringLiteral("Cut the hedge"), 9.5, garden.id);
    ASSERT_NO_FATAL_FAILURE(showPage(QStringLiteral("projectRow_Garden"), QStringLiteral("Garden")));
    ASSERT_NO_FATAL_FAILURE(chooseInFilters({QStringLiteral("layout_roadmap"), QStringLiteral("date_overdue")}));
    SimpleTimelineGrid* roadmap = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        roadmap = qobject_cast<SimpleTimelineGrid*>(shown(QStringLiteral("timelineGrid")));
        return roadmap != nullptr;
    }, kClockPatience));
    QTest::qWait(50);
    EXPECT_TRUE(roadmap->barRect(idText(hedge.id())).isNull()) << "not overdue yet";

    clockTo(9.75);
    EXPECT_EVENTUALLY_TRUE(!roadmap->barRect(idText(hedge.id())).isNull());
    const QRectF visible(roadmap->scrollPosition(), QSizeF(window->width(), window->height()));
    const double before = roadmap->gather(visible).todayX;
    clockTo(24.25);
    const double dayWidth = roadmap->xForDay(today.adding(86400).toDateTime()) - roadmap->xForDay(today.toDateTime());
    ASSERT_GT(dayWidth, 0);
    EXPECT_EVENTUALLY_TRUE(std::abs(roadmap->gather(visible).todayX - (before + dayWidth)) < 0.5);
}

// Today's day plan, then a project's, left open over midnight: each shows
// the new day's date, grid and blocks (Today crosses into Saturday, the
// project's page into Sunday).
TEST_F(ClockFollowShellTest, ADayPlanLeftOpenOverMidnightShowsTheNewDay) {
    const Project garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage);
    struct Case {
        QString page;
        QString title;
        int day;  // days after Friday, before the midnight crossed
        QString nextDate;
    };
    const Case cases[] = {{QStringLiteral("sidebarToday"), QStringLiteral("Today"), 0, QStringLiteral("15")},
                          {QStringLiteral("projectRow_Garden"), QStringLiteral("Garden"), 1, QStringLiteral("16")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        const Instant shownDay = store->calendar().addingDays(today, c.day);
        const Instant nextDay = store->calendar().addingDays(today, c.day + 1);
        // Today's task is the Inbox's, so the project's page starts empty.
        const QUuid project = c.day == 0 ? store->inbox().id : garden.id;
        const TaskItem mow = store->addTask(QStringLiteral("Mow the lawn"), project, std::nullopt, Priority::p4, {});
        ASSERT_TRUE(
            store->placeBlock(DayBlock(QUuid::createUuid(), nextDay, {600, 660}, DayBlock::Kind::task(mow.id()))));
        clockTo(24.0 * c.day + 12);
        ASSERT_NO_FATAL_FAILURE(showPage(c.page, c.title));
        ASSERT_NO_FATAL_FAILURE(chooseInFilters({QStringLiteral("layout_calendar")}));
        DayGridView* grid = nullptr;
        QQuickItem* date = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            grid = qobject_cast<DayGridView*>(shown(QStringLiteral("dayGrid")));
            date = shown(QStringLiteral("pageHeaderDate"));
            return grid && date && grid->day() == shownDay;
        }, kClockPatience));
        const QString before = date->property("text").toString();
        EXPECT_EQ(grid->blockCount(), 0);

        clockTo(24.0 * (c.day + 1) + 1.0 / 60);
        EXPECT_EVENTUALLY_TRUE(grid->day() == nextDay);
        EXPECT_NE(date->property("text").toString(), before);
        EXPECT_TRUE(date->property("text").toString().contains(c.nextDate))
            << date->property("text").toString().toStdString();
        EXPECT_EQ(grid->blockCount(), 1) << "the new day's block";
        shoot(*shell, QStringLiteral("clock-day-plan-next-day"));
    }
}

}  // namespace
}  // namespace qiro::test
