// Whether the page shown would list a task: over one fixture, for every kind
// of page, the answer agrees with what the page's projection lists; the pages
// without a task list (Labels, Completed, Search, start) never do.

#include "app/support/ModelRig.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "QiroCore/Foundation/Text.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <gtest/gtest.h>
#include <QSet>

namespace qiro {
namespace {

using test::ModelRig;
using Kind = Destination::Kind;

class PageMembershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        text::setCollationLocale(QStringLiteral("en_US"));
        rig.clock = Instant{799934400};  // Friday 2026-05-08 12:00 UTC
        work = rig.addProject(QStringLiteral("Work"));
        home = rig.addProject(QStringLiteral("Home"));
        const auto due = [this](double days) {
            return [this, days](TaskItem& t) {
                t.setDue(Due(rig.clock.adding(days * 86400), false, QString(), false));
            };
        };
        rig.addTask(QStringLiteral("inbox undated"));
        rig.addTask(QStringLiteral("work undated"), std::nullopt, work);
        rig.addTask(QStringLiteral("due today"), due(0));
        rig.addTask(QStringLiteral("overdue"), due(-3));
        rig.addTask(QStringLiteral("due tomorrow"), due(1));
        rig.addTask(QStringLiteral("due in 13 days"), due(13));
        rig.addTask(QStringLiteral("due in 15 days"), due(15));
        rig.addTask(QStringLiteral("labelled"), [](TaskItem& t) { t.setLabels({QStringLiteral("errand")}); });
        rig.addTask(QStringLiteral("other label"), [](TaskItem& t) { t.setLabels({QStringLiteral("Errand2")}); });
        rig.addTask(QStringLiteral("completed"), [this](TaskItem& t) { t.setCompletedAt(rig.clock); });
        rig.addTask(QStringLiteral("completed today"), [this](TaskItem& t) {
            t.setCompletedAt(rig.clock);
            t.setDue(Due(rig.clock, false, QString(), false));
        });
        const QUuid sub = rig.addTask(QStringLiteral("home subtask parent"), std::nullopt, home);
        rig.addTask(QStringLiteral("home subtask"), sub);
        PageViewOptions options;
        options.priorities = {Priority::p4};
        filter = rig.model->page()->addSavedFilter(QStringLiteral("Plain ones"), options)->id;
    }

    ModelRig rig;
    QUuid work;
    QUuid home;
    QUuid filter;
};

TEST_F(PageMembershipTest, AgreesWithTheProjectionOnEveryListPage) {
    struct Page {
        const char* name;
        Destination destination;
        bool roadmap = false;
    };
    const Page pages[] = {
        {"saved filter", Destination::savedFilter(filter)},
        {"project", Destination::project(work)},
        {"other project", Destination::project(home)},
        {"label", Destination::labelPage(QStringLiteral("errand"))},
        {"inbox", Destination::fixed(Kind::inbox)},
        {"today", Destination::fixed(Kind::today)},
        {"upcoming", Destination::fixed(Kind::upcoming)},
        {"upcoming roadmap", Destination::fixed(Kind::upcoming), true},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        rig.model->page()->setDestination(page.destination);
        if (page.roadmap)
            rig.model->page()->setPageLayout(ProjectLayout::roadmap);
        const QSet<QUuid>& listed = rig.model->projector().currentProjection()->matches();
        int shown = 0;
        for (const TaskItem& task : rig.store->snapshot().tasks) {
            SCOPED_TRACE(task.content().toStdString());
            const bool shows = rig.model->projector().currentPageShows(task);
            EXPECT_EQ(shows, listed.contains(task.id()));
            shown += shows;
        }
        EXPECT_GT(shown, 0) << "the fixture puts something on every page";
    }
}

TEST_F(PageMembershipTest, PagesWithoutATaskListShowNoTask) {
    for (const Kind kind : {Kind::labels, Kind::completed, Kind::search, Kind::start}) {
        rig.model->page()->setDestination(Destination::fixed(kind));
        for (const TaskItem& task : rig.store->snapshot().tasks)
            EXPECT_FALSE(rig.model->projector().currentPageShows(task)) << task.content().toStdString();
    }
}

TEST_F(PageMembershipTest, UpcomingListsDatedTasksAndTheRoadmapEveryOpenTask) {
    rig.model->page()->setDestination(Destination::fixed(Kind::upcoming));
    const auto named = [this](const QString& title) {
        for (const TaskItem& t : rig.store->snapshot().tasks) {
            if (t.content() == title)
                return t;
        }
        ADD_FAILURE() << title.toStdString();
        return rig.store->snapshot().tasks.first();
    };
    EXPECT_TRUE(rig.model->projector().currentPageShows(named(QStringLiteral("due tomorrow"))));
    EXPECT_TRUE(rig.model->projector().currentPageShows(named(QStringLiteral("due in 15 days"))))
        << "as the list shows it";
    EXPECT_FALSE(rig.model->projector().currentPageShows(named(QStringLiteral("inbox undated"))));
    rig.model->page()->setPageLayout(ProjectLayout::roadmap);
    EXPECT_TRUE(rig.model->projector().currentPageShows(named(QStringLiteral("inbox undated"))));
    EXPECT_FALSE(rig.model->projector().currentPageShows(named(QStringLiteral("completed"))));
}

}  // namespace
}  // namespace qiro
