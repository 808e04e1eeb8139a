// The rows of the list pages and the page order they give: the Upcoming
// fortnight (window, titles, filtered days, gaps), a project's section list
// (placeholder, dividers, collapsed, archived, filtered sections), grouped
// pages, and pageTaskOrder from those rows.

#include "app/support/ModelRig.h"

#include "Qiro/Lists/PageRows.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "Qiro/PageViews/PageViews.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;
using Kind = PageRow::Kind;

QList<PageRow> rowsOf(const QList<PageRow>& rows, Kind kind) {
    QList<PageRow> out;
    for (const PageRow& r : rows) {
        if (r.kind == kind)
            out << r;
    }
    return out;
}

class PageRowsTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    const CivilCalendar& cal = store.calendar();

    Instant today() const { return cal.startOfDay(store.now()); }
    Instant day(int offset) const { return cal.addingDays(today(), offset); }
    QUuid dated(const QString& title, int offset, std::optional<QUuid> project = std::nullopt) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setDue(Due(day(offset), false, QString(), false));
            if (project)
                t.setProjectID(*project);
        });
    }
    QList<PageRow> upcoming(std::optional<Instant> selected = std::nullopt) {
        model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
        return PageRows::build(model.pageViews()->sources(), PageRowsInput{ListPage::upcoming, selected, {}, {}});
    }
    QList<PageRow> project(const QUuid& id) {
        model.page()->setDestination(Destination::project(id));
        return PageRows::build(model.pageViews()->sources(), PageRows::inputFor(model.pageViews()->sources()));
    }
};

TEST_F(PageRowsTest, UpcomingShowsFourteenDaysFromTomorrowMarkedByTheStoreClock) {
    // The rig's clock is in May 2026, far from the machine's own date: the
    // mark must follow the store's clock.
    const QList<PageRow> headers = rowsOf(upcoming(), Kind::dayHeader);
    ASSERT_EQ(headers.size(), 14);
    EXPECT_EQ(headers.first().slot, day(1).secondsSince2001);
    EXPECT_EQ(headers.last().slot, day(14).secondsSince2001);
    EXPECT_TRUE(headers.first().title.contains(QStringLiteral(" · Tomorrow · "))) << headers.first().title.toStdString();
    EXPECT_TRUE(headers.first().title.endsWith(QStringLiteral("Sunday")));
    for (qsizetype i = 1; i < headers.size(); ++i)
        EXPECT_FALSE(headers.at(i).title.contains(QStringLiteral("Tomorrow")));
}

TEST_F(PageRowsTest, TheUpcomingWindowNeverStartsBeforeTomorrow) {
    struct Case {
        const char* name;
        std::optional<int> selected;  // days from today
        int start;
    };
    for (const Case& c : {Case{"none", std::nullopt, 1}, Case{"yesterday", -1, 1}, Case{"today", 0, 1},
                          Case{"a week on", 7, 7}, Case{"in a month", 30, 30}}) {
        const std::optional<Instant> selected = c.selected ? std::optional(day(*c.selected)) : std::nullopt;
        EXPECT_EQ(PageRows::upcomingWindow(model.pageViews()->sources(), selected).start, day(c.start)) << c.name;
        EXPECT_EQ(PageRows::upcomingWindow(model.pageViews()->sources(), selected).tomorrow, day(1)) << c.name;
    }
}

TEST_F(PageRowsTest, AnUpcomingDayListsItsTasksAnAddLineAndAGap) {
    const QUuid t = dated("Dentist", 2);
    const QList<PageRow> rows = upcoming();
    const qsizetype header = std::find_if(rows.cbegin(), rows.cend(), [&](const PageRow& r) {
                                 return r.kind == Kind::dayHeader && r.slot == day(2).secondsSince2001;
                             }) - rows.cbegin();
    ASSERT_LT(header + 3, rows.size());
    EXPECT_EQ(rows.at(header + 1).id, t);
    EXPECT_EQ(rows.at(header + 2).kind, Kind::inlineAdd);
    EXPECT_EQ(rows.at(header + 2).addDay, day(2));
    EXPECT_FALSE(rows.at(header + 2).addProject.has_value());
    EXPECT_EQ(rows.at(header + 3).gap, 24);
    // An empty day keeps its header and add line, with the smaller gap.
    EXPECT_EQ(rows.at(header - 1).kind, Kind::gap);
    EXPECT_EQ(rows.at(header - 1).gap, 14);
}

TEST_F(PageRowsTest, WithAFilterADayWithNothingShownDisappears) {
    dated("Low", 2);
    dated("High", 3);
    store.update(rowsOf(upcoming(), Kind::task).last().id, [](TaskItem& t) { t.setPriority(Priority::p1); });
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    model.page()->togglePagePriority(Priority::p1);
    const QList<PageRow> headers = rowsOf(upcoming(), Kind::dayHeader);
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first().slot, day(3).secondsSince2001);
}

TEST_F(PageRowsTest, ADaySectionShowsOnlyThatDaysMatchesWithAncestorsAsContext) {
    const QUuid parent = dated("Trip", 5);
    const QUuid child = rig.addTask("Pack", parent);
    store.update(child, [&](TaskItem& t) { t.setDue(Due(day(2), false, QString(), false)); });
    const QList<PageRow> rows = upcoming();
    QList<std::pair<double, Kind>> seen;
    for (const PageRow& r : rows) {
        if (r.id == parent || r.id == child)
            seen.append({r.slot, r.kind});
    }
    // Day 2: the parent as context above the matching child; day 5: the parent itself.
    EXPECT_EQ(seen, (QList<std::pair<double, Kind>>{{day(2).secondsSince2001, Kind::context},
                                                     {day(2).secondsSince2001, Kind::task},
                                                     {day(5).secondsSince2001, Kind::task}}));
}

TEST_F(PageRowsTest, AProjectWithoutSectionsHasThePlaceholderAndOneDivider) {
    const QUuid p = rig.addProject("Home");
    const QList<PageRow> rows = project(p);
    ASSERT_EQ(rowsOf(rows, Kind::divider).size(), 1);
    EXPECT_EQ(rowsOf(rows, Kind::divider).first().position, 0);
    EXPECT_TRUE(rowsOf(rows, Kind::sectionHeader).isEmpty());
    ASSERT_EQ(rowsOf(rows, Kind::inlineAdd).size(), 1);
    EXPECT_FALSE(rowsOf(rows, Kind::inlineAdd).first().addSection.has_value());
    EXPECT_EQ(rowsOf(rows, Kind::inlineAdd).first().addProject, p);
}

TEST_F(PageRowsTest, DividersCountTheUnarchivedSectionsAboveThem) {
    const QUuid p = rig.addProject("Home");
    const QUuid a = store.addSection(p, "A")->id;
    const QUuid b = store.addSection(p, "B")->id;
    store.addSection(p, "C");
    QList<int> positions;
    for (const PageRow& r : rowsOf(project(p), Kind::divider))
        positions << r.position;
    EXPECT_EQ(positions, QList<int>({0, 1, 2, 3}));

    // Archived "A" shows while completed tasks show; the store inserts among
    // the unarchived sections, so the dividers count only those.
    store.setSectionArchived(a, true);
    model.page()->setPageCompleted(true);
    positions.clear();
    QList<bool> adds;
    for (const PageRow& r : project(p)) {
        if (r.kind == Kind::divider)
            positions << r.position;
        if (r.kind == Kind::inlineAdd)
            adds << (r.addSection == a);
    }
    EXPECT_EQ(positions, QList<int>({0, 0, 1, 2}));
    EXPECT_FALSE(adds.contains(true)) << "an archived section has no add line";
    Q_UNUSED(b);
}

TEST_F(PageRowsTest, ASectionTypedBelowAnArchivedOneLandsThere) {
    const QUuid p = rig.addProject("Home");
    const QUuid a = store.addSection(p, "A")->id;
    store.addSection(p, "B");
    store.setSectionArchived(a, true);
    model.page()->setDestination(Destination::project(p));
    model.page()->setPageCompleted(true);
    // The divider between archived "A" and "B".
    const QList<PageRow> dividers = rowsOf(PageRows::build(model.pageViews()->sources(), PageRows::inputFor(model.pageViews()->sources())), Kind::divider);
    ASSERT_EQ(dividers.size(), 3);
    model.pageEdits()->addSection(p, "New", dividers.at(1).position);
    // Above "B", as typed; counting "A" would have put it after "B".
    QStringList names;
    for (const ProjectSection& s : store.sections(p, false))
        names << s.name;
    EXPECT_EQ(names, QStringList({"New", "B"}));
}

TEST_F(PageRowsTest, CollapsedAndFilteredSections) {
    const QUuid p = rig.addProject("Home");
    const QUuid a = store.addSection(p, "A")->id;
    const QUuid b = store.addSection(p, "B")->id;
    const QUuid inA = rig.addTask("In A", std::nullopt, p);
    store.update(inA, [&](TaskItem& t) { t.setSectionID(a); t.setPriority(Priority::p1); });
    const QUuid inB = rig.addTask("In B", std::nullopt, p);
    store.update(inB, [&](TaskItem& t) { t.setSectionID(b); });

    store.setSectionCollapsed(a, true);
    QList<PageRow> rows = project(p);
    EXPECT_EQ(rowsOf(rows, Kind::sectionHeader).size(), 2);
    EXPECT_EQ(PageRows::taskOrder(rows), QList<QUuid>({inB})) << "a collapsed section gives no order";
    EXPECT_EQ(model.pageTaskOrder(), QList<QUuid>({inB}));

    store.setSectionCollapsed(a, false);
    model.page()->togglePagePriority(Priority::p1);
    rows = project(p);
    QStringList headers;
    for (const PageRow& r : rowsOf(rows, Kind::sectionHeader))
        headers << r.title;
    EXPECT_EQ(headers, QStringList({"A"}));
    EXPECT_EQ(rowsOf(rows, Kind::divider).size(), 3) << "the divider of a hidden section stays";
    EXPECT_EQ(model.pageTaskOrder(), QList<QUuid>({inA}));
}

TEST_F(PageRowsTest, GroupedByWhoCountsInAccentOnlyForNeedsYou) {
    rig.addTask("Mine");
    const QUuid asking = rig.addTask("Asking", [](TaskItem& t) { t.setStatus(TaskStatus::needsApproval); });
    rig.inputs->needsYou.append(asking);
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    model.page()->setPageGrouping(PageViewOptions::Grouping::who);
    ASSERT_TRUE(model.page()->isGroupedList());
    QStringList headers;
    for (const PageRow& r : rowsOf(PageRows::build(model.pageViews()->sources(), PageRows::inputFor(model.pageViews()->sources())), Kind::groupHeader))
        headers << r.title + "=" + r.detail + (r.accent ? "!" : "");
    EXPECT_THAT(headers, ::testing::Contains(QStringLiteral("Yours=1")));
    EXPECT_THAT(headers, ::testing::Contains(QStringLiteral("Needs you=1!")));

    model.page()->setPageGrouping(PageViewOptions::Grouping::priority);
    for (const PageRow& r : rowsOf(PageRows::build(model.pageViews()->sources(), PageRows::inputFor(model.pageViews()->sources())), Kind::groupHeader))
        EXPECT_TRUE(r.detail.isEmpty()) << "only grouping by who counts";
}

TEST_F(PageRowsTest, TheCollectionAddLineDefaultsByPage) {
    const QUuid p = rig.addProject("Home");
    const auto add = [&](const Destination& d) {
        model.page()->setDestination(d);
        return rowsOf(PageRows::build(model.pageViews()->sources(), PageRowsInput{ListPage::collection, {}, {}, {}}), Kind::inlineAdd).first();
    };
    const PageRow today = add(Destination::fixed(Destination::Kind::today));
    EXPECT_EQ(today.addDay, store.now());
    EXPECT_EQ(today.addDayWords, QStringLiteral("today"));
    EXPECT_EQ(add(Destination::project(p)).addProject, p);
    const PageRow inbox = add(Destination::fixed(Destination::Kind::inbox));
    EXPECT_FALSE(inbox.addProject || inbox.addDay);
}

}  // namespace
}  // namespace qiro
