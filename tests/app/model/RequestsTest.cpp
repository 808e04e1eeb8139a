// Requests between views: the landing highlight with its 1.25-second job, the
// task reveal and the counters.

#include "app/support/ModelRig.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::ModelRig;

class RequestsTest : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    QUuid task = rig.addTask(QStringLiteral("new"));
    QUuid project = rig.addProject(QStringLiteral("Garden"));
};

TEST_F(RequestsTest, ALaterLandingReplacesTheEarlierAndClearsOnItsOwnTime) {
    model.showLandingTask(task);
    EXPECT_EQ(model.landedTask(), task);
    rig.advance(0.5);
    model.showLandingProject(project);
    EXPECT_FALSE(model.landedTask());
    EXPECT_EQ(model.landedProject(), project);
    rig.advance(1.0);  // the first job's 1.25 s are over
    EXPECT_EQ(model.landedProject(), project) << "the first job never clears the second mark";
    rig.advance(0.25);
    EXPECT_FALSE(model.landedProject());
}

TEST_F(RequestsTest, EachLandingHasItsOwnIdentity) {
    model.showLandingTask(task);
    const QUuid first = model.landingID();
    model.showLandingTask(task);
    EXPECT_NE(model.landingID(), first);
    model.clearLanding();
    EXPECT_FALSE(model.landedTask());
    EXPECT_FALSE(model.landingPending());
}

TEST_F(RequestsTest, TwoRevealsOfOneTaskAreTwoRequestsAndTheSameValueOne) {
    QSignalSpy spy(&model, &AppModel::taskRevealChanged);
    model.revealTask(task);
    model.revealTask(task);
    EXPECT_EQ(spy.count(), 2);
    model.setTaskReveal(model.taskReveal());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(model.taskReveal()->id, task);
}

TEST_F(RequestsTest, CountersNotifyEveryTime) {
    QSignalSpy search(&model, &AppModel::searchFocusRequestChanged);
    QSignalSpy pane(&model, &AppModel::paneFocusRequestChanged);
    QSignalSpy rows(&model, &AppModel::rowFocusTokenChanged);
    QSignalSpy settings(&model, &AppModel::settingsSectionRequestChanged);
    model.raiseSearchFocus();
    model.raiseSearchFocus();
    model.setPaneFocus();
    model.setOpenTask(task);
    model.setOpenTask(std::nullopt);  // closing the open task raises the row focus token
    model.setOpenTask(task);
    model.setOpenTask(std::nullopt);
    model.requestSettingsSection(AppModel::SettingsSection::access);
    model.requestSettingsSection(AppModel::SettingsSection::access);
    EXPECT_EQ(search.count(), 2);
    EXPECT_EQ(model.searchFocusRequest(), 2);
    EXPECT_EQ(pane.count(), 1);
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(model.settingsSection(), AppModel::SettingsSection::access);
}

}  // namespace
}  // namespace qiro
