// The projection cache of the application model: reuse within a key, the
// minute and store boundaries, returns to a page, eviction, and what each
// kind of change does to the key.

#include "ProjectionTestSupport.h"
#include "app/support/ModelRig.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;
using projectiontest::kInbox;
using projectiontest::kToday;
using Kind = Destination::Kind;

class ProjectionCache : public ::testing::Test {
protected:
    void SetUp() override {
        rig.addTask(QStringLiteral("Inbox task"));
    }

    std::shared_ptr<PageProjection> show(const Destination& page) {
        rig.model->page()->setDestination(page);
        return rig.model->projector().currentProjection();
    }

    QList<Destination> recentPages() const {
        QList<Destination> pages;
        for (const auto& p : rig.model->projector().recentProjections())
            pages << p->key().destination;
        return pages;
    }

    // Seconds until the next minute of the rig's clock.
    double toNextMinute() const {
        const double s = rig.clock.secondsSince2001;
        return 60.0 * (std::floor(s / 60.0) + 1) - s;
    }

    ModelRig rig;
};

const Destination kUpcoming = Destination::fixed(Kind::upcoming);

TEST_F(ProjectionCache, TwoReadsInOneMinuteWithoutChangeGiveTheSameObject) {
    const auto first = show(kInbox);
    rig.advance(std::min(1.0, toNextMinute() / 2));
    EXPECT_EQ(rig.model->projector().currentProjection().get(), first.get());
    EXPECT_EQ(first->visible().size(), 1);
}

TEST_F(ProjectionCache, ThePassingMinuteRebuildsAndDropsThePreviousMinutesProjections) {
    const auto inbox = show(kInbox);
    show(kToday);
    ASSERT_EQ(rig.model->projector().recentProjections().size(), 2);
    rig.advance(toNextMinute());
    const auto today = rig.model->projector().currentProjection();
    EXPECT_NE(today->key().minute, inbox->key().minute);
    EXPECT_EQ(recentPages(), QList<Destination>{kToday}) << "only this minute's projection is kept";
    EXPECT_NE(show(kInbox).get(), inbox.get());
}

TEST_F(ProjectionCache, ReturningToAPageReusesItsProjectionAndMovesItLast) {
    const auto inbox = show(kInbox);
    const auto today = show(kToday);
    EXPECT_EQ(show(kInbox).get(), inbox.get());
    EXPECT_EQ(recentPages(), (QList<Destination>{kToday, kInbox}));
    EXPECT_EQ(show(kToday).get(), today.get());
}

TEST_F(ProjectionCache, TheSeventhPageEvictsTheOldestAndNoPageIsKeptTwice) {
    QList<Destination> pages{kInbox, kToday, kUpcoming, Destination::fixed(Kind::labels),
                             Destination::fixed(Kind::completed), Destination::fixed(Kind::search),
                             Destination::labelPage(QStringLiteral("home"))};
    for (const Destination& page : pages)
        show(page);
    EXPECT_EQ(recentPages(), pages.mid(1)) << "six kept, the first page gone";

    // A second projection of one page (its options changed) replaces the first.
    rig.model->page()->setDestination(kToday);
    rig.model->page()->setPageCompleted(true);
    rig.model->projector().currentProjection();
    EXPECT_EQ(recentPages().count(kToday), 1);
    EXPECT_EQ(recentPages().size(), 6);
}

struct KeyChange {
    const char* name;
    std::function<void(ModelRig&, const QUuid& task)> change;
    bool inKey = true;  // false: the calendar, which the key does not hold, drops the cache instead
};

class ProjectionKeyChange : public ProjectionCache, public ::testing::WithParamInterface<KeyChange> {};

TEST_P(ProjectionKeyChange, BuildsANewProjection) {
    const QUuid task = rig.addTask(QStringLiteral("Second"));
    const auto before = show(kInbox);
    GetParam().change(rig, task);
    const auto after = rig.model->projector().currentProjection();
    EXPECT_NE(after.get(), before.get());
    EXPECT_EQ(!(after->key() == before->key()), GetParam().inKey);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectionKeyChange,
    ::testing::Values(
        KeyChange{
            "storeRevision",
            [](ModelRig& r, const QUuid& t) { r.store->update(t, [](TaskItem& x) { x.setContent("Renamed"); }); }},
        KeyChange{"options",
                  [](ModelRig& r, const QUuid&) { r.model->page()->setPageSort(PageViewOptions::Sort::name); }},
        KeyChange{"pendingCompletion", [](ModelRig& r, const QUuid& t) { r.model->completion()->completeTask(t); }},
        KeyChange{"retained", [](ModelRig& r, const QUuid& t) { r.model->page()->setPageRetained({t}); }},
        KeyChange{"handOffCounter", [](ModelRig& r, const QUuid&) { r.model->rows()->raiseAgentRevision(); }},
        KeyChange{"upcomingLayout",
                  [](ModelRig& r, const QUuid&) {
                      r.model->page()->setPageLayout(ProjectLayout::roadmap, Destination::fixed(Kind::upcoming));
                  }},
        KeyChange{"firstWeekday",
                  [](ModelRig& r, const QUuid&) { r.model->display().setDisplayPreferences({}, {}, 2); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectionCache, AStoreChangeDropsTheProjectionsOfTheOldState) {
    const QUuid task = rig.addTask(QStringLiteral("Second"));
    show(kInbox);
    show(kToday);
    rig.store->update(task, [](TaskItem& t) { t.setContent(QStringLiteral("Renamed")); });
    const auto today = rig.model->projector().currentProjection();
    EXPECT_EQ(recentPages(), QList<Destination>{kToday});
    EXPECT_EQ(today->key().revision, rig.store->revision());
}

TEST_F(ProjectionCache, AProjectionHandedOutStaysAsItWasBuilt) {
    const auto inbox = show(kInbox);
    const QList<TaskItem> shown = inbox->visible();
    rig.addTask(QStringLiteral("Later"));
    EXPECT_EQ(inbox->visible(), shown);
    EXPECT_EQ(rig.model->projector().currentProjection()->visible().size(), shown.size() + 1);
}

}  // namespace
}  // namespace qiro
