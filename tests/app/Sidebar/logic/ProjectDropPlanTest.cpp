// The drop plan of a project dragged in the sidebar: the bands of a row, the
// step-out zone, the top-level zone and every refused place.

#include "Qiro/Sidebar/ProjectDropPlan.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

using Placement = ProjectDropPlan::Placement;

QUuid idOf(int n) {
    return QUuid(QStringLiteral("{00000000-0000-4000-8000-0000000000%1}").arg(n, 2, 10, QLatin1Char('0')));
}

Project project(int n, std::optional<int> parent = std::nullopt, bool archived = false) {
    Project p(idOf(n), QStringLiteral("P%1").arg(n), ProjectColor::sage, n, false, false,
              parent ? std::optional<QUuid>(idOf(*parent)) : std::nullopt);
    if (archived)
        p.archived = true;
    return p;
}

// Inbox (1); top level 10, 20, 30; 11 and 12 under 10; 111 under 11; archived 40.
QList<Project> projects() {
    Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    return {inbox,           project(10),     project(11, 10), project(12, 10), project(13, 11),
            project(20),     project(30),     project(40, std::nullopt, true)};
}

const Project& find(const QList<Project>& list, int n) {
    for (const Project& p : list)
        if (p.id == (n == 1 ? Project::inboxID() : idOf(n)))
            return p;
    static Project none;
    return none;
}

struct Case {
    const char* name;
    int dragged;
    std::optional<int> target;  // none: the top-level zone
    double x;
    double y;
    std::optional<ProjectDropPlan> expected;
};

ProjectDropPlan plan(std::optional<int> target, std::optional<int> parent, qsizetype position, Placement placement) {
    return {target ? std::optional(idOf(*target)) : std::nullopt, parent ? std::optional(idOf(*parent)) : std::nullopt,
            position, placement};
}

TEST(ProjectDropPlan, FollowsTheBandsAndRefusesWhatWouldBreakTheTree) {
    const QList<Project> list = projects();
    const Case cases[] = {
        // Top-level rows; dragging 30 (siblings without it: 10, 20).
        {"5 below the top: before", 30, 20, 40, 5, plan(20, std::nullopt, 1, Placement::before)},
        {"y 8 is inside", 30, 20, 40, 8, plan(20, 20, 0, Placement::inside)},
        {"y 16 is inside", 30, 10, 40, 16, plan(10, 10, 2, Placement::inside)},
        {"y 24 is inside", 30, 20, 40, 24, plan(20, 20, 0, Placement::inside)},
        {"y 24.5 is after", 30, 20, 40, 24.5, plan(20, std::nullopt, 2, Placement::after)},
        {"x 10 on a top-level row uses the y rule", 30, 10, 10, 5, plan(10, std::nullopt, 0, Placement::before)},
        // Nested rows.
        {"x 10 on a nested row steps out after its parent", 30, 11, 10, 16, plan(11, std::nullopt, 1, Placement::after)},
        {"x 18 is outside the step-out zone", 30, 11, 18, 16, plan(11, 11, 1, Placement::inside)},
        {"inside counts a child it already has", 12, 10, 40, 16, plan(10, 10, 2, Placement::inside)},
        {"after a nested row among its siblings", 30, 11, 40, 30, plan(11, 10, 1, Placement::after)},
        // Refusals.
        {"its own row", 10, 10, 40, 16, std::nullopt},
        {"a row of its subtree", 10, 13, 40, 5, std::nullopt},
        {"its subtree in the step-out zone", 10, 13, 10, 16, std::nullopt},
        {"an archived target", 30, 40, 40, 16, std::nullopt},
        {"the Inbox as target", 30, 1, 40, 16, std::nullopt},
        {"an archived project dragged", 40, 20, 40, 16, std::nullopt},
        {"the Inbox dragged", 1, 20, 40, 16, std::nullopt},
        {"an archived project dragged to the top-level zone", 40, std::nullopt, 0, 0, std::nullopt},
        {"the Inbox dragged to the top-level zone", 1, std::nullopt, 0, 0, std::nullopt},
        // The top-level zone: last among the top-level projects.
        {"the top-level zone", 13, std::nullopt, 0, 0, plan(std::nullopt, std::nullopt, 6, Placement::root)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid dragged = c.dragged == 1 ? Project::inboxID() : idOf(c.dragged);
        const std::optional<Project> target = c.target ? std::optional(find(list, *c.target)) : std::nullopt;
        EXPECT_EQ(ProjectDropPlan::compute(list, dragged, target, c.x, c.y), c.expected);
    }
}

TEST(ProjectDropPlan, AMissingDraggedProjectHasNoPlan) {
    EXPECT_EQ(ProjectDropPlan::compute(projects(), idOf(99), std::nullopt, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace qiro
