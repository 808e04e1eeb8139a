// What the model hands a feature once the later object exists, and the page
// around the capture palette: the page and its projection read completion's
// pending set, the projection follows the rows' hand-off counter, and a
// capture uncovers the page, keeps its task listed, deselects and lands.

#include "app/support/ModelRig.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Completion/Completion.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Page/PageProjection.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/ViewRequests/ViewRequests.h"

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;
using Kind = Destination::Kind;

class HandOvers : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    QUuid task = rig.addTask(QStringLiteral("Water the beds"));

    std::optional<TaskItem> capture(const QString& line) {
        model.capture()->presentCapturePanel();
        model.capture()->palette()->setText(line);
        return model.capture()->addFromPalette(false);
    }
};

TEST_F(HandOvers, ThePageAndItsProjectionReadCompletionsPendingSet) {
    // A saved filter counts the tasks that need the owner; a pending one is done.
    rig.inputs->needsYou = {task};
    const std::optional<SavedFilter> filter = model.page()->addSavedFilter(QStringLiteral("Errands"), {});
    ASSERT_TRUE(filter.has_value());
    model.page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_EQ(model.page()->savedFilterAttentionCounts().value(filter->id), 1);

    model.completion()->completeTask(task);
    ASSERT_TRUE(model.completion()->isPendingCompletion(task));
    EXPECT_TRUE(model.projector().currentProjection()->key().pending.contains(task));
    EXPECT_FALSE(model.page()->savedFilterAttentionCounts().contains(filter->id));
}

TEST_F(HandOvers, TheProjectionFollowsTheRowsHandoffCounter) {
    const std::shared_ptr<PageProjection> before = model.projector().currentProjection();
    model.rows()->raiseAgentRevision();
    const std::shared_ptr<PageProjection> after = model.projector().currentProjection();
    EXPECT_EQ(after->key().agents, model.rows()->agentRevision());
    EXPECT_NE(after.get(), before.get()) << "a change of hand-off state rebuilds the projection";
}

TEST_F(HandOvers, APresentationUncoversThePage) {
    model.sidePane()->setCheckTask(task);
    model.page()->setFiltersPresented(true);
    model.capture()->presentCapturePanel();
    EXPECT_FALSE(model.sidePane()->checkTask());
    EXPECT_FALSE(model.page()->filtersPresented());
}

TEST_F(HandOvers, AnAddKeepsItsTaskOnAFilteredPageAndLandsOnItsRow) {
    model.page()->setDestination(Destination::fixed(Kind::inbox));
    model.page()->setPagePriorities({Priority::p1});
    const std::optional<TaskItem> added = capture(QStringLiteral("Buy milk"));
    ASSERT_TRUE(added.has_value());
    EXPECT_TRUE(model.page()->pageRetained().contains(added->id())) << "its filters would hide it";
    EXPECT_EQ(model.requests()->landedTask(), added->id());
}

TEST_F(HandOvers, AnAddOnAPageThatDoesNotListItLandsOnItsProject) {
    const QUuid garden = rig.addProject(QStringLiteral("Garden"));
    model.page()->setDestination(Destination::project(garden));
    const std::optional<TaskItem> added = capture(QStringLiteral("Call the plumber #Home"));
    ASSERT_TRUE(added.has_value());
    EXPECT_NE(added->projectID(), garden);
    EXPECT_FALSE(model.page()->pageRetained().contains(added->id()));
    EXPECT_FALSE(model.requests()->landedTask());
    EXPECT_EQ(model.requests()->landedProject(), added->projectID());
}

TEST_F(HandOvers, AnAddDeselectsUnlessATaskIsOpen) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "a task open" : "none open");
        model.sidePane()->setOpenTask(open ? std::optional(task) : std::nullopt);
        model.selection()->setSelectedTask(task);
        model.selection()->setEditingTask(task);
        ASSERT_TRUE(capture(QStringLiteral("Buy milk")).has_value());
        EXPECT_EQ(model.selection()->selectedTask(), open ? std::optional(task) : std::nullopt);
        EXPECT_FALSE(model.selection()->editingTask()) << "no row stays in edit";
    }
}

}  // namespace
}  // namespace qiro
