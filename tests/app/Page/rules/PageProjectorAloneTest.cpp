// The page's projection on its own: a store in memory, a real page, window
// state and display settings, and the hand-off state, its counter and the
// pending completions stood in for by fakes over fields the tests set.

#include "app/support/StoreAlone.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Roles/AgentRevision.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/HeldCompletions.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace qiro {
namespace {

using Kind = Destination::Kind;

class PageProjectorAlone : public test::StoreAlone, public ::testing::Test {
public:
    PageProjectorAlone() : StoreAlone(QStringLiteral("/projector/store.json")) {
        garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage, std::nullopt).id;
        page = std::make_unique<Page>(*store, noHandoffs, window, nullptr);
        projector = std::make_unique<PageProjector>(*store, *page, *display, noHandoffs, nullptr);
        // As the application model hands them over.
        page->setProjector(*projector);
        QObject::connect(display.get(), &DisplaySettings::firstDayOfWeekChanged, projector.get(),
                         &PageProjector::dropProjections);
        page->setCompletions(completions);
        projector->setCompletions(completions);
        projector->setAgentRevision(counter);
    }
    ~PageProjectorAlone() {
        projector.reset();
        page.reset();
    }

    // The pending completions and the hand-off counter, read from the fields below.
    struct PendingSet final : HeldCompletions {
        explicit PendingSet(const QSet<QUuid>& set) : ids(set) {}
        const QSet<QUuid>& pendingCompletions() const override { return ids; }
        void holdForCompletion(const QUuid&, bool) override {}
        void releaseHolds(const QUuid&) override {}
        const QSet<QUuid>& ids;
    };
    struct Counter final : AgentRevision {
        explicit Counter(const quint64& value) : value(value) {}
        quint64 agentRevision() const override { return value; }
        const quint64& value;
    };

    std::shared_ptr<PageProjection> show(const Destination& destination) {
        page->setDestination(destination);
        return projector->currentProjection();
    }

    QList<Destination> recentPages() const {
        QList<Destination> pages;
        for (const auto& p : projector->recentProjections())
            pages << p->key().destination;
        return pages;
    }

    // Seconds from the store's clock to the start of its next minute.
    double toNextMinute() const {
        const double s = clock.secondsSince2001;
        return 60.0 * (std::floor(s / 60.0) + 1) - s;
    }

    QSet<QUuid> pending;
    quint64 agentRevision = 0;
    PendingSet completions{pending};
    Counter counter{agentRevision};
    QUuid garden;
    std::unique_ptr<DisplaySettings> display = std::make_unique<DisplaySettings>(nullptr);
    HandoffInputs noHandoffs;
    WindowState window{scheduler, nullptr};
    std::unique_ptr<Page> page;
    std::unique_ptr<PageProjector> projector;
};

const Destination kInbox = Destination::fixed(Kind::inbox);
const Destination kToday = Destination::fixed(Kind::today);

// MARK: The cache and its key

struct KeyCase {
    const char* name;
    std::function<void(PageProjectorAlone&, const QUuid& task)> change;
    bool rebuilds;
};

class ProjectorKey : public PageProjectorAlone, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ProjectorKey, TheSameProjectionWhileTheKeyHoldsElseANewOne) {
    const KeyCase& c = GetParam();
    const QUuid task = addTask(QStringLiteral("Water the beds"));
    // Start early in a minute so the in-minute case stays inside it.
    clock = clock.adding(toNextMinute() + 1);
    const std::shared_ptr<PageProjection> before = show(kInbox);
    ASSERT_TRUE(before);
    EXPECT_EQ(projector->projectionCache().get(), before.get());

    c.change(*this, task);
    const std::shared_ptr<PageProjection> after = projector->currentProjection();

    EXPECT_EQ(after.get() == before.get(), !c.rebuilds);
    EXPECT_EQ(after->key() == before->key(), !c.rebuilds);
    EXPECT_EQ(projector->projectionCache().get(), after.get()) << "the cache holds the last one returned";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectorKey,
    ::testing::Values(
        KeyCase{"nothing", [](PageProjectorAlone&, const QUuid&) {}, false},
        KeyCase{"secondsWithinTheMinute",
                [](PageProjectorAlone& f, const QUuid&) { f.clock = f.clock.adding(30); }, false},
        KeyCase{"storeChange", [](PageProjectorAlone& f, const QUuid&) { f.addTask(QStringLiteral("Mulch")); },
                true},
        KeyCase{"pageChange", [](PageProjectorAlone& f, const QUuid&) { f.page->setDestination(kToday); }, true},
        KeyCase{"optionChange", [](PageProjectorAlone& f, const QUuid&) { f.page->setPageCompleted(true); }, true},
        KeyCase{"clockMinute",
                [](PageProjectorAlone& f, const QUuid&) { f.clock = f.clock.adding(f.toNextMinute()); }, true},
        KeyCase{"pendingCompletion", [](PageProjectorAlone& f, const QUuid& task) { f.pending.insert(task); }, true},
        KeyCase{"retainedRow", [](PageProjectorAlone& f, const QUuid& task) { f.page->setPageRetained({task}); },
                true},
        KeyCase{"handoffCounter", [](PageProjectorAlone& f, const QUuid&) { ++f.agentRevision; }, true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(PageProjectorAlone, AnEarlierKeyWithinTheLastSixIsReusedAndMovesLast) {
    const auto inbox = show(kInbox);
    const auto today = show(kToday);
    EXPECT_NE(inbox.get(), today.get());
    EXPECT_EQ(show(kInbox).get(), inbox.get());
    EXPECT_EQ(recentPages(), (QList<Destination>{kToday, kInbox}));
    EXPECT_EQ(show(kToday).get(), today.get());
    EXPECT_EQ(recentPages(), (QList<Destination>{kInbox, kToday}));
}

TEST_F(PageProjectorAlone, TheSeventhPagePushesOutTheOldest) {
    const QList<Destination> pages{kInbox,
                                   kToday,
                                   Destination::fixed(Kind::upcoming),
                                   Destination::fixed(Kind::labels),
                                   Destination::fixed(Kind::completed),
                                   Destination::project(garden),
                                   Destination::labelPage(QStringLiteral("home"))};
    QList<std::shared_ptr<PageProjection>> built;
    for (const Destination& p : pages) {
        built << show(p);
        EXPECT_LE(projector->recentProjections().size(), 6);
    }
    EXPECT_EQ(recentPages(), pages.mid(1)) << "six kept, the first page gone";
    EXPECT_EQ(show(pages.at(1)).get(), built.at(1).get()) << "the second is still kept";
    EXPECT_NE(show(pages.at(0)).get(), built.at(0).get()) << "the first is built again";
}

TEST_F(PageProjectorAlone, AStoreChangeDropsTheOtherPagesOfTheEarlierMoment) {
    const auto inbox = show(kInbox);
    show(kToday);
    addTask(QStringLiteral("Prune"));
    show(kToday);
    EXPECT_EQ(recentPages(), QList<Destination>{kToday});
    EXPECT_NE(show(kInbox).get(), inbox.get());
}

// MARK: The clock minute

struct MinuteStep {
    double seconds;  // moved before the note; -1 for "to the next minute"
    int emits;
};

struct MinuteCase {
    const char* name;
    QList<MinuteStep> steps;
};

class ProjectorMinute : public PageProjectorAlone, public ::testing::WithParamInterface<MinuteCase> {};

TEST_P(ProjectorMinute, NotesOnlyAChangedMinute) {
    clock = clock.adding(toNextMinute() + 1);
    QSignalSpy minute(projector.get(), &PageProjector::clockMinuteChanged);
    int expected = 0;
    for (const MinuteStep& step : GetParam().steps) {
        clock = clock.adding(step.seconds < 0 ? toNextMinute() : step.seconds);
        projector->noteClockMinute();
        expected += step.emits;
        EXPECT_EQ(minute.count(), expected) << "after moving " << step.seconds;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectorMinute,
    ::testing::Values(MinuteCase{"firstNote", {{0, 1}}}, MinuteCase{"sameMinuteTwice", {{0, 1}, {0, 0}}},
                      MinuteCase{"secondsLater", {{0, 1}, {20, 0}, {30, 0}}},
                      MinuteCase{"nextMinute", {{0, 1}, {-1, 1}, {1, 0}, {-1, 1}}},
                      MinuteCase{"hoursLater", {{0, 1}, {7200, 1}}}),
    [](const ::testing::TestParamInfo<MinuteCase>& info) { return std::string(info.param.name); });

// MARK: The display calendar

struct WeekdayCase {
    const char* name;
    int firstDayOfWeek;  // the display setting
    int firstWeekday;    // the calendar's
};

class ProjectorCalendar : public PageProjectorAlone, public ::testing::WithParamInterface<WeekdayCase> {};

TEST_P(ProjectorCalendar, TheFirstWeekdayFollowsTheDisplaySetting) {
    const WeekdayCase& c = GetParam();
    ASSERT_EQ(store->calendar().firstWeekday(), 1) << "the store's own weeks start on Sunday";
    show(kInbox);
    EXPECT_EQ(projector->calendar().firstWeekday(), 1);

    display->setFirstDayOfWeek(c.firstDayOfWeek);

    EXPECT_EQ(projector->calendar().firstWeekday(), c.firstWeekday);
    EXPECT_EQ(projector->calendar().timeZoneId(), store->calendar().timeZoneId());
    const bool changed = c.firstDayOfWeek != 0;
    EXPECT_EQ(projector->projectionCache() == nullptr, changed) << "other weeks drop the kept projections";
    EXPECT_EQ(projector->recentProjections().isEmpty(), changed);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectorCalendar,
                         ::testing::Values(WeekdayCase{"system", 0, 1}, WeekdayCase{"monday", 2, 2},
                                           WeekdayCase{"saturday", 7, 7}),
                         [](const ::testing::TestParamInfo<WeekdayCase>& info) { return std::string(info.param.name); });

TEST_F(PageProjectorAlone, AnotherTimeZoneMovesTheCalendarAndDropsTheProjections) {
    display->setFirstDayOfWeek(2);
    show(kInbox);
    ASSERT_EQ(projector->calendar().timeZoneId(), QStringLiteral("UTC"));
    store->setTimeZone(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(projector->calendar().timeZoneId(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(projector->calendar().firstWeekday(), 2) << "the display's weeks stay";
    EXPECT_EQ(projector->projectionCache(), nullptr);
}

// MARK: Readers over the projection

TEST_F(PageProjectorAlone, ThePageShowsAnOpenInboxTaskAndHidesItElsewhere) {
    const QUuid id = addTask(QStringLiteral("Sow beans"));
    const TaskItem task = *store->task(id);
    struct Case {
        Destination page;
        bool completedShown;
        bool pending;
        bool shows;
    };
    const QList<Case> cases{{kInbox, false, false, true},
                            {kInbox, false, true, false},
                            {kInbox, true, true, true},
                            {Destination::project(garden), false, false, false},
                            {Destination::fixed(Kind::labels), false, false, false},
                            {Destination::fixed(Kind::search), false, false, false}};
    for (const Case& c : cases) {
        page->setDestination(c.page);
        page->setPageCompleted(c.completedShown);
        pending = c.pending ? QSet<QUuid>{id} : QSet<QUuid>{};
        EXPECT_EQ(projector->currentPageShows(task), c.shows)
            << c.page.kindName().toStdString() << " completed " << c.completedShown << " pending " << c.pending;
    }
}

TEST_F(PageProjectorAlone, ShownTasksPassesAnyListThroughThePagesRules) {
    const QUuid open = addTask(QStringLiteral("Open"));
    const QUuid done = addTask(QStringLiteral("Done"));
    store->complete(done);
    ASSERT_TRUE(store->task(done)->isCompleted());
    const QList<TaskItem> both{*store->task(open), *store->task(done)};
    page->setDestination(kInbox);
    EXPECT_EQ(projector->shownTasks(both).size(), 1);
    page->setPageCompleted(true);
    EXPECT_EQ(projector->shownTasks(both).size(), 2);
}

TEST_F(PageProjectorAlone, TheTodayPagesDayPlanIsItsTodayPlanCachedOnTheProjection) {
    const auto projection = show(kToday);
    const TodayPlan plan = projector->todayPlan(clock);
    EXPECT_EQ(projection->todayPlans().size(), 1);
    EXPECT_EQ(projector->dayPlan(clock), plan);
    EXPECT_EQ(projection->todayPlans().size(), 1) << "one plan per day";
}

}  // namespace
}  // namespace qiro
