// What the header, the Completed page and the Labels page read: the page
// switch, owner word, filter count and empty text; completion days in the
// owner's calendar; labels with their counts.

#include "app/support/ModelRig.h"

#include "Qiro/Lists/CompletedListModel.h"
#include "Qiro/Lists/LabelListModel.h"
#include "Qiro/Lists/PageHeaderState.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/PageEdits/PageEdits.h"
#include "QiroCore/Rules/SavedFilter.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "Qiro/PageViews/PageViews.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <QHash>

namespace qiro {
namespace {

using test::ModelRig;

class PageStateTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
};

TEST_F(PageStateTest, ThePageSwitch) {
    const QUuid p = rig.addProject("Home");
    PageHeaderState state;
    state.setViews(model.pageViews());
    struct Case {
        Destination destination;
        std::optional<PageViewOptions::Grouping> grouping;
        const char* page;
    };
    const QList<Case> cases{
        {Destination::fixed(Destination::Kind::inbox), std::nullopt, "collection"},
        {Destination::fixed(Destination::Kind::today), std::nullopt, "collection"},
        {Destination::fixed(Destination::Kind::upcoming), std::nullopt, "upcoming"},
        {Destination::project(p), std::nullopt, "project"},
        {Destination::project(p), PageViewOptions::Grouping::priority, "collection"},
        {Destination::labelPage("home"), std::nullopt, "label"},
        {Destination::fixed(Destination::Kind::labels), std::nullopt, "labels"},
        {Destination::fixed(Destination::Kind::completed), std::nullopt, "completed"},
    };
    for (const Case& c : cases) {
        model.page()->setDestination(c.destination);
        if (c.grouping)
            model.page()->setPageGrouping(*c.grouping);
        state.refresh();
        EXPECT_EQ(state.listPage(), QString::fromLatin1(c.page)) << c.destination.kindName().toStdString();
    }
}

// The view the page switch shows: read at once for the destination as it
// is, and by the header a turn later, once it has heard of the change.
TEST_F(PageStateTest, TheViewThePageSwitchShows) {
    const QUuid p = rig.addProject("Home");
    const QUuid board = rig.addProject("Garden");
    const QUuid roadmap = rig.addProject("Shed");
    model.page()->setPageLayout(ProjectLayout::board, Destination::project(board));
    model.page()->setPageLayout(ProjectLayout::roadmap, Destination::project(roadmap));
    model.page()->setPageLayout(ProjectLayout::calendar, Destination::fixed(Destination::Kind::today));
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    PageHeaderState state;
    state.setViews(model.pageViews());
    struct Case {
        const char* name;
        Destination destination;
        const char* body;
        const char* bodyNow;  // where it differs: shown at once, whatever the header says
    };
    const Case cases[] = {
        {"a project's list", Destination::project(p), "list", nullptr},
        {"a project's board", Destination::project(board), "board", nullptr},
        {"a project's roadmap", Destination::project(roadmap), "roadmap", nullptr},
        {"Today's day plan", Destination::fixed(Destination::Kind::today), "day", nullptr},
        {"Upcoming", Destination::fixed(Destination::Kind::upcoming), "list", nullptr},
        {"Labels", Destination::fixed(Destination::Kind::labels), "labels", nullptr},
        {"Completed", Destination::fixed(Destination::Kind::completed), "completed", nullptr},
        {"the start page", Destination::fixed(Destination::Kind::start), "list", "start"},
        {"the Inbox", Destination::fixed(Destination::Kind::inbox), "list", nullptr},
    };
    QString last = state.body();
    for (const Case& c : cases) {
        model.page()->setDestination(c.destination);
        const QString now = QString::fromLatin1(c.bodyNow ? c.bodyNow : c.body);
        EXPECT_EQ(state.bodyNow(), now) << c.name;
        EXPECT_EQ(state.body(), last) << c.name << ": the header has not heard of it yet";
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.body() == QString::fromLatin1(c.body); })) << c.name;
        EXPECT_EQ(state.bodyNow(), now) << c.name;
        last = state.body();
    }
}

TEST_F(PageStateTest, OwnerWordAndFilterCount) {
    PageHeaderState state;
    state.setViews(model.pageViews());
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    state.refresh();
    EXPECT_EQ(state.ownerWord(), QString());
    EXPECT_EQ(state.ownerValue(), QString());
    EXPECT_EQ(state.filterCount(), 0);

    model.page()->setPageWhoFilter(PageViewOptions::Who::mine);
    model.page()->togglePagePriority(Priority::p1);
    model.page()->togglePagePriority(Priority::p2);
    state.refresh();
    EXPECT_EQ(state.ownerWord(), QStringLiteral("Mine"));
    EXPECT_GE(state.filterCount(), 1);
    EXPECT_EQ(state.filterCount(), model.page()->effectiveViewOptions().activeFilterCount());

    model.page()->setDestination(Destination::savedFilter(SavedFilter::kivWork().id));
    state.refresh();
    EXPECT_EQ(state.ownerWord(), QString()) << "Kiv's work page names no owner";
    EXPECT_EQ(state.ownerValue(), QStringLiteral("Kiv's work"));
}

TEST_F(PageStateTest, TheEmptyResultOffersShowAllOnlyForFilters) {
    PageHeaderState state;
    state.setViews(model.pageViews());
    rig.addTask("Errand");
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    state.refresh();
    EXPECT_FALSE(state.emptyShown());
    EXPECT_EQ(state.countText(), QStringLiteral("1 task"));

    model.page()->togglePagePriority(Priority::p1);
    state.refresh();
    EXPECT_TRUE(state.emptyShown());
    EXPECT_TRUE(state.emptyShowsAll());
    EXPECT_FALSE(state.emptyTitle().isEmpty());

    model.page()->setPageLayout(ProjectLayout::board);
    model.page()->resetPageFilters();
    state.refresh();
    EXPECT_FALSE(state.emptyShown());
    EXPECT_EQ(model.page()->effectiveViewOptions().layout, ProjectLayout::board) << "Show all tasks keeps the layout";
}

TEST_F(PageStateTest, HeaderFollowsChangesOncePerTurn) {
    PageHeaderState state;
    state.setViews(model.pageViews());
    QSignalSpy changed(&state, &PageHeaderState::changed);
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    model.page()->setPageCompleted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state.title(), QStringLiteral("Upcoming"));
}

TEST_F(PageStateTest, TheCountLineAfterEachChangeIsAFreshHeadersAndManyAtOnceWaitForThePage) {
    const CivilCalendar& cal = store.calendar();
    const Instant today = cal.startOfDay(store.now());
    const auto addMany = [&](int count, int dayOffset) {
        QList<QUuid> ids;
        store.asOneChange([&] {
            for (int i = 0; i < count; ++i)
                ids << store.addTask(QStringLiteral("Many %1").arg(i), store.inbox().id,
                                     Due(cal.addingDays(today, dayOffset), false, {}, false), Priority::p4, {})
                           .id();
        });
        return ids;
    };
    model.page()->setDestination(Destination::fixed(Destination::Kind::today));
    PageHeaderState state;
    state.setViews(model.pageViews());
    QList<QUuid> many;
    struct Change {
        const char* name;
        std::function<void()> make;
        bool many;  // thousands of tasks at once
    };
    const QList<Change> changes = {
        {"a few due today", [&] { addMany(3, 0); }, false},
        {"thousands due today at once", [&] { many = addMany(12'000, 0); }, true},
        {"one completed", [&] { store.complete(many.first()); }, false},
        {"thousands overdue at once", [&] { addMany(11'000, -2); }, true},
        {"filtered to one priority", [&] { model.page()->setPagePriorities({Priority::p1}); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const QString before = state.countText();
        c.make();
        // The header's own turn after the change.
        QCoreApplication::sendPostedEvents();
        if (c.many)
            EXPECT_EQ(state.countText(), before) << "the header made the projection beside the other views";
        PageHeaderState fresh;
        fresh.setViews(model.pageViews());
        EXPECT_TRUE(QTest::qWaitFor([&] { return state.countText() == fresh.countText(); }, 10'000))
            << state.countText().toStdString() << " against " << fresh.countText().toStdString();
        EXPECT_EQ(state.emptyShown(), fresh.emptyShown());
        EXPECT_EQ(state.title(), fresh.title());
    }
}

TEST_F(PageStateTest, CompletionsByTheOwnersDayNewestFirst) {
    const QUuid home = rig.addProject("Home renovation");
    const CivilCalendar utc(QStringLiteral("UTC"));
    const Instant midnight = utc.startOfDay(rig.clock);
    const QUuid late = rig.addTask("Late", std::nullopt, home);
    const QUuid early = rig.addTask("Early");
    const QUuid lastYear = rig.addTask("Last year");
    store.complete(late, std::nullopt, false, midnight.adding(-600));   // 23:50 the day before
    store.complete(early, std::nullopt, false, midnight.adding(600));   // 00:10
    store.complete(lastYear, std::nullopt, false, utc.addingDays(midnight, -365).adding(700));

    CompletedListModel list;
    list.setCalendar(utc);
    list.setViews(model.pageViews());
    QStringList shape;
    for (int i = 0; i < list.rowCount(); ++i) {
        const QModelIndex index = list.index(i);
        shape << list.data(index, CompletedListModel::KindRole).toString() + ":" +
                     list.data(index, CompletedListModel::TitleRole).toString() + ":" +
                     list.data(index, CompletedListModel::ProjectNameRole).toString();
    }
    ASSERT_EQ(shape.size(), 9);
    EXPECT_EQ(shape.at(1), QStringLiteral("record:Early:Inbox"));
    EXPECT_EQ(shape.at(4), QStringLiteral("record:Late:Home renovation"));
    EXPECT_EQ(shape.at(7), QStringLiteral("record:Last year:Inbox"));
    EXPECT_NE(shape.at(0), shape.at(3));
    EXPECT_EQ(list.subtitle(), QStringLiteral("3 tasks"));
}

TEST_F(PageStateTest, UncompleteOnlyForACompletedExistingTask) {
    const QUuid a = rig.addTask("Reopened");
    const QUuid b = rig.addTask("Still done");
    const QUuid c = rig.addTask("Deleted");
    for (const QUuid& id : {a, b, c})
        store.complete(id);
    store.uncomplete(a);
    store.complete(a);
    store.update(a, [](TaskItem& t) { t.setCompletedAt(std::nullopt); });
    store.deleteTasks(c);

    CompletedListModel list;
    list.setViews(model.pageViews());
    QHash<QString, bool> can;
    for (int i = 0; i < list.rowCount(); ++i) {
        const QModelIndex index = list.index(i);
        if (list.data(index, CompletedListModel::KindRole) == "record")
            can.insert(list.data(index, CompletedListModel::TitleRole).toString(),
                       list.data(index, CompletedListModel::CanUncompleteRole).toBool());
    }
    EXPECT_FALSE(can.value("Reopened", true));
    EXPECT_TRUE(can.value("Still done", false));
    EXPECT_FALSE(can.value("Deleted", false)) << "a deleted task cannot be taken back";
    for (int i = 0; i < list.rowCount(); ++i) {
        if (list.data(list.index(i), CompletedListModel::TitleRole) == "Still done") {
            list.uncomplete(i);
            break;
        }
    }
    EXPECT_FALSE(rig.task(b).isCompleted());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Uncomplete task"));
    EXPECT_EQ(list.subtitle(), QString::number(store.completionHistory().size()) +
                                   (store.completionHistory().size() == 1 ? " task" : " tasks"));
}

TEST_F(PageStateTest, LabelsWithTheirOpenCounts) {
    rig.addTask("Call", [](TaskItem& t) { t.setLabels({"phone"}); });
    const QUuid done = rig.addTask("Old call", [](TaskItem& t) { t.setLabels({"errand"}); });
    store.complete(done);
    LabelListModel labels;
    labels.setViews(model.pageViews());
    QHash<QString, int> counts;
    for (int i = 0; i < labels.rowCount(); ++i)
        counts.insert(labels.data(labels.index(i), LabelListModel::NameRole).toString(),
                      labels.data(labels.index(i), LabelListModel::CountRole).toInt());
    EXPECT_EQ(counts.value("phone"), 1);
    EXPECT_EQ(counts.value("errand", -1), 0);
    model.pageEdits()->addLabelFromPage("garden");
    EXPECT_EQ(labels.count(), 3);
}

}  // namespace
}  // namespace qiro
