// The page's views redraw from one signal, PageViews::changed, which the root
// feeds from every source they read: each source, on its own, must reach a
// view that follows the page's views.

#include "app/support/ModelRig.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/Page/Page.h"
#include "Qiro/PageViews/PageChangeWatch.h"
#include "Qiro/PageViews/PageViews.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Settings/DisplaySettings.h"

#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace qiro {
namespace {

TEST(PageViewsChanges, AFollowerHearsEachSourceOnItsOwn) {
    test::ModelRig rig;
    AppModel& model = *rig.model;
    QObject owner;
    int refreshes = 0;
    PageChangeFollower follower;
    follower.follow(model.pageViews(), &owner, [&] { ++refreshes; });

    Page& page = *model.page();
    const std::pair<const char*, std::function<void()>> sources[] = {
        {"the page shown", [&] { Q_EMIT page.destinationChanged(); }},
        {"the page's options", [&] { Q_EMIT page.viewOptionsChanged(); }},
        {"the saved filters", [&] { Q_EMIT page.savedFiltersChanged(); }},
        {"the rows the page retains", [&] { Q_EMIT page.pageRetainedChanged(); }},
        {"whose tasks the page shows", [&] { Q_EMIT page.pageWhoChanged(); }},
        {"the page's mark", [&] { Q_EMIT page.pageMarkChanged(); }},
        {"the rows' inputs", [&] { Q_EMIT model.rows()->rowRevisionChanged(); }},
        {"pending completions", [&] { Q_EMIT model.completion()->pendingCompletionsChanged(); }},
        {"the start progress", [&] { Q_EMIT model.onboarding()->startProgressChanged(); }},
        {"the first weekday", [&] { Q_EMIT model.display().firstDayOfWeekChanged(); }},
        {"the store", [&] { Q_EMIT rig.store->snapshotChanged(); }},
    };
    for (const auto& [name, change] : sources) {
        refreshes = 0;
        change();
        follower.flush();
        EXPECT_EQ(refreshes, 1) << name;
    }

    follower.follow(nullptr, &owner, [&] { ++refreshes; });
    refreshes = 0;
    Q_EMIT rig.store->snapshotChanged();
    follower.flush();
    EXPECT_EQ(refreshes, 0) << "a follower that let go hears nothing";
}

}  // namespace
}  // namespace qiro
