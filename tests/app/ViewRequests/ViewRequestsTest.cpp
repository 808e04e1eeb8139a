// The requests between views on their own, over a manual scheduler: the
// landing marks and their 1.25 seconds, the task reveal, the focus counters
// and the settings section with its request for the settings page.

#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/ViewRequests/ViewRequests.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <ostream>

namespace qiro {
namespace {

class ViewRequestsTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::unique_ptr<ViewRequests> requests = std::make_unique<ViewRequests>(scheduler, nullptr);
    const QUuid task = QUuid::createUuid();
    const QUuid project = QUuid::createUuid();

    // What QML reads.
    QString qml(const char* name) const { return requests->property(name).toString(); }
};

TEST_F(ViewRequestsTest, ALandingLastsOneAndAQuarterSeconds) {
    QSignalSpy cleared(requests.get(), &ViewRequests::landedTaskChanged);
    requests->showLandingTask(task);
    EXPECT_EQ(requests->landedTask(), task);
    EXPECT_FALSE(requests->landedProject()) << "one mark at a time";
    EXPECT_TRUE(requests->landingPending());
    scheduler.advance(1.24);
    EXPECT_EQ(requests->landedTask(), task);
    scheduler.advance(0.01);
    EXPECT_FALSE(requests->landedTask());
    EXPECT_FALSE(requests->landingPending());
    EXPECT_EQ(cleared.count(), 2) << "set, then cleared";
}

TEST_F(ViewRequestsTest, ALaterLandingReplacesTheEarlierAndClearsOnItsOwnTime) {
    requests->showLandingTask(task);
    EXPECT_EQ(requests->landedTask(), task);
    scheduler.advance(0.5);
    requests->showLandingProject(project);
    EXPECT_FALSE(requests->landedTask());
    EXPECT_EQ(requests->landedProject(), project);
    EXPECT_EQ(qml("landedProject"), idText(project));
    scheduler.advance(1.0);  // the first job's 1.25 s are over
    EXPECT_EQ(requests->landedProject(), project) << "the first job never clears the second mark";
    scheduler.advance(0.25);
    EXPECT_FALSE(requests->landedProject());
    EXPECT_EQ(qml("landedProject"), QString());
}

// Every way of landing, clearing included, starts a new landing: the wash keyed
// by the id replays, and clearing leaves no mark and no job behind.
struct LandingCase {
    const char* name;
    std::function<void(ViewRequests&, const QUuid& task, const QUuid& project)> act;
    bool marksTask;
    bool marksProject;
    friend void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
};

class EachLanding : public ViewRequestsTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(EachLanding, HasANewIdentity) {
    const LandingCase& c = GetParam();
    requests->showLandingProject(project);
    const QUuid before = requests->landingID();
    const QString beforeText = qml("landingID");
    QSignalSpy ids(requests.get(), &ViewRequests::landingIDChanged);
    c.act(*requests, task, project);
    EXPECT_EQ(ids.count(), 1);
    EXPECT_FALSE(requests->landingID().isNull());
    EXPECT_NE(requests->landingID(), before);
    EXPECT_NE(qml("landingID"), beforeText);
    EXPECT_EQ(requests->landedTask().has_value(), c.marksTask);
    EXPECT_EQ(requests->landedProject().has_value(), c.marksProject);
    EXPECT_EQ(requests->landingPending(), c.marksTask || c.marksProject);
    scheduler.advance(2);
    EXPECT_FALSE(requests->landedTask());
    EXPECT_FALSE(requests->landedProject());
    EXPECT_EQ(ids.count(), 1) << "the marks clear on time without a new landing";
}

INSTANTIATE_TEST_SUITE_P(
    ViewRequests, EachLanding,
    ::testing::Values(
        LandingCase{"task", [](ViewRequests& r, const QUuid& t, const QUuid&) { r.showLandingTask(t); }, true, false},
        LandingCase{"sameProjectAgain",
                    [](ViewRequests& r, const QUuid&, const QUuid& p) { r.showLandingProject(p); }, false, true},
        LandingCase{"clear", [](ViewRequests& r, const QUuid&, const QUuid&) { r.clearLanding(); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewRequestsTest, TwoRevealsOfOneTaskAreTwoRequestsAndTheSameValueOne) {
    QSignalSpy spy(requests.get(), &ViewRequests::taskRevealChanged);
    requests->revealTask(task);
    const QUuid first = requests->taskReveal()->request;
    requests->revealTask(task);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_NE(requests->taskReveal()->request, first);
    requests->setTaskReveal(requests->taskReveal());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(requests->taskReveal()->id, task);
    EXPECT_FALSE(requests->taskReveal()->anchor);
    const auto value = requests->property("taskReveal").value<TaskReveal>();
    EXPECT_EQ(value.idText(), idText(task));
    requests->revealTask(task, QPointF(0.5, 1));
    EXPECT_EQ(requests->taskReveal()->anchor, QPointF(0.5, 1));
}

TEST_F(ViewRequestsTest, FocusCountersNotifyEveryTime) {
    QSignalSpy pane(requests.get(), &ViewRequests::paneFocusRequestChanged);
    QSignalSpy rows(requests.get(), &ViewRequests::rowFocusTokenChanged);
    requests->setPaneFocus();
    requests->setPaneFocus();
    requests->raiseRowFocus();
    EXPECT_EQ(pane.count(), 2);
    EXPECT_EQ(requests->paneFocusRequest(), 2);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(requests->rowFocusToken(), 1);
}

// The settings section as QML reads it, and who opens the settings page.
struct SectionCase {
    const char* name;
    bool open;  // through the account menu's entries; else the assistant's request
    std::optional<SettingsSection> section;
    const char* qmlName;
    friend void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }
};

class EachSection : public ViewRequestsTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(EachSection, RaisesTheRequestEveryTime) {
    const SectionCase& c = GetParam();
    QSignalSpy request(requests.get(), &ViewRequests::settingsSectionRequestChanged);
    // The page opens once the section is set: it reads the section as it appears.
    std::optional<SettingsSection> sectionWhenOpened;
    int settingsShown = 0;
    QObject::connect(requests.get(), &ViewRequests::settingsPageRequested, [&] {
        ++settingsShown;
        sectionWhenOpened = requests->settingsSection();
    });
    for (int i = 0; i < 2; ++i) {
        if (c.open)
            requests->openSettingsSection(c.section);
        else
            requests->requestSettingsSection(*c.section);
    }
    EXPECT_EQ(request.count(), 2) << "a page already at the section scrolls again";
    EXPECT_EQ(requests->settingsSectionRequest(), 2);
    EXPECT_EQ(requests->settingsSection(), c.section);
    EXPECT_EQ(qml("settingsSection"), QString::fromLatin1(c.qmlName));
    EXPECT_EQ(settingsShown, c.open ? 2 : 0);
    EXPECT_EQ(sectionWhenOpened, c.open ? c.section : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    ViewRequests, EachSection,
    ::testing::Values(SectionCase{"openTop", true, std::nullopt, ""},
                      SectionCase{"openAccess", true, SettingsSection::access, "access"},
                      SectionCase{"openAboutMe", true, SettingsSection::aboutMe, "aboutMe"},
                      SectionCase{"requestAccess", false, SettingsSection::access, "access"},
                      SectionCase{"requestAboutMe", false, SettingsSection::aboutMe, "aboutMe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewRequestsTest, OpeningASectionWithoutASettingsPageStillAsks) {
    ViewRequests bare(scheduler, nullptr);
    bare.openSettingsSection(SettingsSection::access);
    EXPECT_EQ(bare.settingsSection(), SettingsSection::access);
    EXPECT_EQ(bare.settingsSectionRequest(), 1);
}

}  // namespace
}  // namespace qiro
