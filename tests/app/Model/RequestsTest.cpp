// Requests between views as the application model raises them: the search
// and focus counters, closing a task's pane, the settings section and the
// field line's edit request. The landing and the reveal on their own are in
// ViewRequestsTest.

#include "app/support/ModelRig.h"
#include "Qiro/Search/Search.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/Base/SidePanes.h"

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
};

TEST_F(RequestsTest, CountersNotifyEveryTime) {
    QSignalSpy search(model.search(), &Search::focusRequestChanged);
    QSignalSpy pane(model.requests(), &ViewRequests::paneFocusRequestChanged);
    QSignalSpy rows(model.requests(), &ViewRequests::rowFocusTokenChanged);
    QSignalSpy settings(model.requests(), &ViewRequests::settingsSectionRequestChanged);
    model.search()->raiseFocus();
    model.search()->raiseFocus();
    model.requests()->setPaneFocus();
    model.sidePane()->setOpenTask(task);
    model.sidePane()->setOpenTask(std::nullopt);  // closing the open task raises the row focus token
    model.sidePane()->setOpenTask(task);
    model.sidePane()->setOpenTask(std::nullopt);
    model.requests()->requestSettingsSection(SettingsSection::access);
    model.requests()->requestSettingsSection(SettingsSection::access);
    EXPECT_EQ(search.count(), 2);
    EXPECT_EQ(model.search()->focusRequest(), 2);
    EXPECT_EQ(pane.count(), 1);
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(model.requests()->settingsSection(), SettingsSection::access);
}

}  // namespace
}  // namespace qiro
