// A page's projection built again takes over what the page's last projection
// worked out from the same tasks: a minute later nothing is worked out twice,
// and after each of a table of changes every set and count reads what a
// projection made from scratch reads, taken over or not.

#include "ProjectionTestSupport.h"
#include "app/support/ModelRig.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qiro {
namespace {

using test::ModelRig;
using projectiontest::idsOf;
using projectiontest::kToday;

// Everything the header, the filters panel and the rows read from a projection.
struct Reading {
    QList<QUuid> visible;
    QSet<QUuid> matches;
    QSet<QUuid> display;
    QList<QUuid> subtasks;
    QString countText;
    QList<QUuid> scope;
    QList<QUuid> completed;
    int agentCount = 0;
    int needsYouCount = 0;
    int waitingCount = 0;
    bool hasAgents = false;

    explicit Reading(const PageProjection& p)
        : visible(idsOf(p.visible())), matches(p.matches()), display(p.display()), subtasks(idsOf(p.subtasks())),
          countText(p.countText()), scope(idsOf(p.scope())), completed(idsOf(p.completed())),
          agentCount(p.agentCount()), needsYouCount(p.needsYouCount()), waitingCount(p.waitingCount()),
          hasAgents(p.hasAgents()) {}
    friend bool operator==(const Reading&, const Reading&) = default;
};

// Whether two sets are one set, shared, rather than two equal ones.
bool oneSet(const QSet<QUuid>& a, const QSet<QUuid>& b) {
    return !a.isEmpty() && !b.isEmpty() && &*a.cbegin() == &*b.cbegin();
}

// A task due today (under `parent` when given); its id.
QUuid addDueToday(ModelRig& r, const QString& title, std::optional<QUuid> parent = std::nullopt) {
    return r.addTask(title, [&](TaskItem& t) {
        t.setDue(Due(r.store->calendar().startOfDay(r.store->now()), false, {}, false));
        t.setParentID(parent);
    });
}

// The tasks the page is made of: two due today, a subtask due today under an
// undated parent, and two undated tasks.
struct Tasks {
    QUuid first, parent, child, grand, elsewhere;
};

class ProjectionTakeOver : public ::testing::Test {
protected:
    ProjectionTakeOver() {
        rig.store->setTimeZone(QStringLiteral("UTC"));
        tasks.first = addDueToday(rig, QStringLiteral("First"));
        addDueToday(rig, QStringLiteral("Second"));
        tasks.parent = rig.addTask(QStringLiteral("Parent"));
        tasks.child = addDueToday(rig, QStringLiteral("Child"), tasks.parent);
        tasks.grand = rig.addTask(QStringLiteral("Grand"));
        tasks.elsewhere = rig.addTask(QStringLiteral("Elsewhere"));
        rig.model->page()->setDestination(kToday);
    }
    // The current projection with every derived member read.
    std::shared_ptr<PageProjection> current() {
        std::shared_ptr<PageProjection> p = rig.model->projector().currentProjection();
        (void)Reading(*p);
        return p;
    }
    // What a projection made with no earlier one reads.
    Reading fromScratch() {
        rig.model->projector().dropProjections();
        return Reading(*rig.model->projector().currentProjection());
    }
    double toNextMinute() const {
        const double s = rig.clock.secondsSince2001;
        return 60.0 * (std::floor(s / 60.0) + 1) - s;
    }

    ModelRig rig;
    Tasks tasks;
};

TEST_F(ProjectionTakeOver, AMinuteLaterNothingIsWorkedOutAgain) {
    const auto earlier = current();
    rig.advance(toNextMinute());
    const auto later = rig.model->projector().currentProjection();
    ASSERT_NE(later.get(), earlier.get()) << "the minute is part of the key";
    EXPECT_TRUE(oneSet(later->matches(), earlier->matches()));
    EXPECT_TRUE(oneSet(later->display(), earlier->display()));
    EXPECT_EQ(later->countText().constData(), earlier->countText().constData());
    EXPECT_EQ(later->scope().constData(), earlier->scope().constData());
    EXPECT_EQ(later->subtasks().constData(), earlier->subtasks().constData());
    EXPECT_EQ(Reading(*later), fromScratch());
}

TEST_F(ProjectionTakeOver, ShownAgainAfterAnotherPageAMinuteLaterNothingIsWorkedOutAgain) {
    const auto earlier = current();
    rig.model->page()->setDestination(projectiontest::kInbox);
    rig.advance(toNextMinute());
    current();  // this minute's Inbox: Today's projection is handed out no more
    rig.model->page()->setDestination(kToday);
    const auto later = rig.model->projector().currentProjection();
    ASSERT_NE(later.get(), earlier.get());
    EXPECT_TRUE(oneSet(later->matches(), earlier->matches()));
    EXPECT_TRUE(oneSet(later->display(), earlier->display()));
    EXPECT_EQ(later->countText().constData(), earlier->countText().constData());
    EXPECT_EQ(Reading(*later), fromScratch());
}

struct PageChange {
    const char* name;
    std::function<void(ModelRig&, const Tasks&)> make;
    bool sameTasks;  // the page's tasks stay as they were: their sets are taken over
    friend void PrintTo(const PageChange& change, std::ostream* os) { *os << change.name; }
};

class ProjectionTakeOverAfter : public ProjectionTakeOver, public ::testing::WithParamInterface<PageChange> {};

TEST_P(ProjectionTakeOverAfter, EveryReadingIsWhatAFreshProjectionReads) {
    const auto earlier = current();
    const Reading before(*earlier);
    GetParam().make(rig, tasks);
    const auto later = rig.model->projector().currentProjection();
    ASSERT_NE(later.get(), earlier.get());
    EXPECT_EQ(oneSet(later->matches(), earlier->matches()), GetParam().sameTasks);
    const Reading after(*later);
    EXPECT_FALSE(after == before) << "the change shows in some reading";
    EXPECT_EQ(after, fromScratch());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectionTakeOverAfter,
    ::testing::Values(
        PageChange{"aTaskDueTodayAdded",
               [](ModelRig& r, const Tasks&) { addDueToday(r, QStringLiteral("Added")); }, false},
        PageChange{"aTaskCompleted", [](ModelRig& r, const Tasks& t) { r.store->complete(t.first); }, false},
        PageChange{"aCompletionHeld", [](ModelRig& r, const Tasks& t) { r.model->completion()->completeTask(t.first); },
               false},
        PageChange{"aTaskElsewhereNowDueToday",
               [](ModelRig& r, const Tasks& t) { ASSERT_TRUE(r.store->applyDue(t.elsewhere, "today")); }, false},
        // Only the ancestor walk sees it: the store state, not the tasks, decides.
        PageChange{"aShownSubtasksParentMovedUnderAnotherTask",
               [](ModelRig& r, const Tasks& t) { ASSERT_TRUE(r.store->setParent(t.parent, t.grand)); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qiro
