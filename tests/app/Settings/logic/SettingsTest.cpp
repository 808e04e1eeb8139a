// The display settings and the settings page on their own: a store in
// memory and fake hooks for the shell's side (the stored choice, the
// autostart entry, the route), no application model.

#include "Qiro/Briefs/BriefTexts.h"
#include "Qiro/Roles/RunRouteState.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Settings/SettingsPage.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace qiro;

namespace {

// MARK: Display preferences

struct PreferenceCase {
    const char* name;
    std::optional<AppAppearance> appearance;
    std::optional<int> step;
    std::optional<int> day;
    AppAppearance expectedAppearance;
    int expectedStep;
    int expectedDay;
    int notifications;  // of the three values together
};

class DisplayPreferenceTest : public ::testing::TestWithParam<PreferenceCase> {};

// From Dark, step 1, Monday: each change is clamped, notifies only what
// really changed, and saves once however little it changed.
TEST_P(DisplayPreferenceTest, ClampsNotifiesRealChangesAndAlwaysSaves) {
    const PreferenceCase& c = GetParam();
    DisplaySettings display(nullptr);
    display.setAppearance(AppAppearance::dark);
    display.setTextSizeStep(1);
    display.setFirstDayOfWeek(2);
    QSignalSpy saves(&display, &DisplaySettings::preferenceChosen);
    QSignalSpy appearance(&display, &DisplaySettings::appearanceChanged);
    QSignalSpy step(&display, &DisplaySettings::textSizeStepChanged);
    QSignalSpy day(&display, &DisplaySettings::firstDayOfWeekChanged);

    display.setDisplayPreferences(c.appearance, c.step, c.day);

    EXPECT_EQ(display.appearance(), c.expectedAppearance);
    EXPECT_EQ(display.textSizeStep(), c.expectedStep);
    EXPECT_EQ(display.firstDayOfWeek(), c.expectedDay);
    EXPECT_EQ(appearance.count() + step.count() + day.count(), c.notifications);
    EXPECT_EQ(saves.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayPreferenceTest,
    ::testing::Values(PreferenceCase{"nothing", {}, {}, {}, AppAppearance::dark, 1, 2, 0},
                      PreferenceCase{"sameValues", AppAppearance::dark, 1, 2, AppAppearance::dark, 1, 2, 0},
                      PreferenceCase{"light", AppAppearance::light, {}, {}, AppAppearance::light, 1, 2, 1},
                      PreferenceCase{"stepAboveRange", {}, 9, {}, AppAppearance::dark, 3, 2, 1},
                      PreferenceCase{"stepBelowRange", {}, -4, {}, AppAppearance::dark, 0, 2, 1},
                      PreferenceCase{"dayOutsideWeekFollowsSystem", {}, {}, 8, AppAppearance::dark, 1, 0, 1},
                      PreferenceCase{"dayZeroFollowsSystem", {}, {}, 0, AppAppearance::dark, 1, 0, 1},
                      PreferenceCase{"saturday", {}, {}, 7, AppAppearance::dark, 1, 7, 1},
                      PreferenceCase{"all", AppAppearance::system, 2, 1, AppAppearance::system, 2, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplaySettings, QmlFacesTakeWordsAndStepsAndIgnoreUnknownWords) {
    DisplaySettings display(nullptr);
    QSignalSpy saves(&display, &DisplaySettings::preferenceChosen);
    display.setAppearancePreference(QStringLiteral("Light"));
    EXPECT_EQ(display.appearance(), AppAppearance::light);
    display.setAppearancePreference(QStringLiteral("Sepia"));
    EXPECT_EQ(display.appearance(), AppAppearance::light);
    EXPECT_EQ(saves.count(), 1) << "an unknown word is not a change";
    display.setTextSizePreference(5);
    EXPECT_EQ(display.textSizeStep(), 3);
    display.setFirstDayPreference(0);
    EXPECT_EQ(display.firstDayOfWeek(), 0);
    EXPECT_EQ(display.property("appearance").toString(), QStringLiteral("Light"));
}

// MARK: The settings page

// The run routes the Access footer reads, as the test sets them.
class RouteAsSet final : public RunRouteState {
public:
    HandoffRoute routeState;
    HandoffRoute route() const override { return routeState; }
    bool sendsHandoffsToServer() const override { return false; }
};

class SettingsPageTest : public ::testing::Test {
protected:
    SettingsPageTest() {
        store = std::make_unique<Store>(QStringLiteral("/settings/store.json"), CivilCalendar(QStringLiteral("UTC")),
                                        std::make_shared<InMemoryOpener>(disk), nullptr,
                                        [] { return Instant{800'000'000}; });
        page = std::make_unique<SettingsPage>(*store, display, std::nullopt, route, nullptr);
        page->setStoredSetting([this](const QString& key, const QVariant& value) { stored.insert(key, value); });
        page->setLoginItemHandler([this](bool on) { return entryAccepts ? on : entryRegistered; });
    }

    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> store;
    DisplaySettings display{nullptr};
    RouteAsSet route;
    std::unique_ptr<SettingsPage> page;
    QVariantMap stored;
    bool entryAccepts = true;
    bool entryRegistered = false;
};

TEST_F(SettingsPageTest, ARefusedLoginChangeFollowsTheRealEntryAndSaysSo) {
    display.setOpenAtLogin(false);
    QSignalSpy errors(page.get(), &SettingsPage::openAtLoginErrorChanged);

    entryAccepts = false;
    page->changeOpenAtLogin(true);
    EXPECT_FALSE(display.openAtLogin()) << "the toggle shows what is in place";
    EXPECT_EQ(stored.value(QStringLiteral("openAtLogin")), QVariant(false));
    EXPECT_EQ(page->openAtLoginError(), QStringLiteral("Couldn't change the autostart entry."));
    EXPECT_EQ(errors.count(), 1);

    page->changeOpenAtLogin(true);
    EXPECT_EQ(errors.count(), 1) << "the same refusal again is no new message";

    entryAccepts = true;
    page->changeOpenAtLogin(true);
    EXPECT_TRUE(display.openAtLogin());
    EXPECT_EQ(stored.value(QStringLiteral("openAtLogin")), QVariant(true));
    EXPECT_EQ(page->openAtLoginError(), QString());
    EXPECT_EQ(errors.count(), 2);
}

TEST_F(SettingsPageTest, AccessListsTheActiveProjectsAndTellsTheRouteAsItIsNow) {
    const Project work = store->addProject(QStringLiteral("Work"), ProjectColor::rose);
    const Project old = store->addProject(QStringLiteral("Old"), ProjectColor::sand);
    store->setProjectArchived(old.id, true);

    QStringList names;
    for (const QVariant& entry : page->accessProjects())
        names << entry.toMap().value(QStringLiteral("name")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Inbox"), QStringLiteral("Work")}));
    const QVariantMap last = page->accessProjects().last().toMap();
    EXPECT_EQ(last.value(QStringLiteral("id")).toString(), uuidString(work.id));
    EXPECT_EQ(last.value(QStringLiteral("color")).toString(), QStringLiteral("rose"));

    using R = BriefTexts::Route;
    EXPECT_EQ(page->accessFooterLines(), BriefTexts::accessFooterLines(R::none));
    route.routeState.hasLocalModel = true;
    EXPECT_EQ(page->accessFooterLines(), BriefTexts::accessFooterLines(R::localModel));
    route.routeState.hasRouterKey = true;
    EXPECT_EQ(page->accessFooterLines(), BriefTexts::accessFooterLines(R::openRouter)) << "a key wins";
}

TEST_F(SettingsPageTest, WithoutAViewsFileTheInstructionButtonsDoNothing) {
    QStringList errors;
    QStringList opened;
    page->setFileErrorPresenter([&](const QString& detail) { errors << detail; });
    page->setLocalFileOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    page->editTalkInstructions();
    page->resetTalkInstructions();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
