// The application model as a whole: what construction reads and decides, the
// setter rule, the QML singleton and the start-up after the first frame.

#include "app/support/ModelRig.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Search/Search.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Preferences/LaunchPreferences.h"
#include "QiroCore/Foundation/Instant.h"
#include "Qiro/WindowState/WindowState.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <QRectF>
#include <QUrl>
#include <QVariant>

namespace qiro {
namespace {

using test::ModelRig;

// MARK: Construction

struct ConstructionCase {
    const char* name;
    std::optional<QByteArray> file;  // none: no view-preferences file given at all
    std::function<void(TaskItem&)> storedTask;
    LaunchPreferences expected;
};

class ConstructionTest : public ::testing::TestWithParam<ConstructionCase> {};

TEST_P(ConstructionTest, ReadsTheLaunchValuesAndDecidesTheHandOffFlag) {
    const ConstructionCase& c = GetParam();
    QTemporaryDir folder;
    ModelRig::Options options;
    if (c.file) {
        options.viewsFile = folder.filePath(QStringLiteral("store.views.json"));
        if (!c.file->isEmpty()) {
            QFile f(*options.viewsFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.file);
        }
    }
    Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    options.document.projects = {inbox};
    TaskItem task(QUuid::createUuid(), QStringLiteral("t"), QString(), Priority::p4, inbox.id, std::nullopt, {},
                  std::nullopt, Instant{1}, 0, 0);
    c.storedTask(task);
    options.document.tasks = {task};
    ModelRig rig(options);

    const AppModel& m = *rig.model;
    EXPECT_EQ(m.page()->planHidden(), c.expected.planHidden);
    EXPECT_EQ(m.display().appearance(), c.expected.appearance);
    EXPECT_EQ(m.display().textSizeStep(), c.expected.textSizeStep);
    EXPECT_EQ(m.display().firstDayOfWeek(), c.expected.firstDayOfWeek);
    EXPECT_EQ(m.preferences()->localModelName(), c.expected.localModelName);
    EXPECT_EQ(m.preferences()->hasHandedTaskToKiv(), c.expected.hasHandedTaskToKiv);
    EXPECT_EQ(m.preferences()->file(), options.viewsFile);
}

const auto kPlain = [](TaskItem&) {};
const auto kWorking = [](TaskItem& t) { t.setStatus(TaskStatus::working); };

LaunchPreferences handed(bool value) {
    LaunchPreferences p;
    p.hasHandedTaskToKiv = value;
    return p;
}

LaunchPreferences everything() {
    LaunchPreferences p;
    p.planHidden = true;
    p.appearance = AppAppearance::dark;
    p.textSizeStep = 3;
    p.firstDayOfWeek = 0;
    p.localModelName = QStringLiteral("llama3");
    p.hasHandedTaskToKiv = true;
    return p;
}

LaunchPreferences planHiddenOnly() {
    LaunchPreferences p;
    p.planHidden = true;
    p.firstDayOfWeek = 2;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConstructionTest,
    ::testing::Values(
        ConstructionCase{"noFileStillDecidesFromTheStore", std::nullopt, kWorking, handed(true)},
        ConstructionCase{"missingFile", QByteArray(), kPlain, handed(false)},
        ConstructionCase{"noFlagWorkingTask", QByteArray(R"({"options":{},"filters":[]})"), kWorking, handed(true)},
        ConstructionCase{"noFlagPlainTasks", QByteArray(R"({"options":{},"filters":[]})"), kPlain, handed(false)},
        ConstructionCase{"directRun", QByteArray("{}"),
                         [](TaskItem& t) {
                             t.setDirectRun(DirectRun(QUuid::createUuid(), t.id(), DirectRun::Mode::localModel,
                                                      std::nullopt));
                         },
                         handed(true)},
        ConstructionCase{"resultWithHandOff", QByteArray("{}"),
                         [](TaskItem& t) {
                             TaskResult r;
                             r.handoff = AgentHandoff::Outcome::yours(QStringLiteral("r"));
                             t.setResult(r);
                         },
                         handed(true)},
        ConstructionCase{"resultWithoutHandOff", QByteArray("{}"), [](TaskItem& t) { t.setResult(TaskResult()); },
                         handed(false)},
        ConstructionCase{"everyValueClamped",
                         QByteArray(R"({"options":{},"filters":[],"planHidden":true,"appearance":"Dark",)"
                                    R"("textSize":7,"firstDay":9,"localModel":"llama3","handedTask":true})"),
                         kPlain, everything()},
        ConstructionCase{"onboardingGaveATask", QByteArray(R"({"start":{"task":"x","gave":true}})"), kPlain,
                         handed(true)},
        ConstructionCase{"badValueKeepsTheOthers",
                         QByteArray(R"({"appearance":"Sepia","planHidden":true,"textSize":-2,"firstDay":2})"),
                         kPlain, planHiddenOnly()},
        ConstructionCase{"notJson", QByteArray("not json"), kPlain, handed(false)}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoginCase {
    const char* name;
    QVariant stored;
    bool expected;
};

class OpenAtLoginTest : public ::testing::TestWithParam<LoginCase> {};

TEST_P(OpenAtLoginTest, OnlyAStoredBooleanTurnsItOff) {
    const LoginCase& c = GetParam();
    ModelRig::Options options;
    options.readSetting = [&](const QString& key) {
        EXPECT_EQ(key, QStringLiteral("openAtLogin"));
        return c.stored;
    };
    ModelRig rig(options);
    EXPECT_EQ(rig.model->display().openAtLogin(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenAtLoginTest,
                         ::testing::Values(LoginCase{"absent", QVariant(), true},
                                           LoginCase{"storedFalse", QVariant(false), false},
                                           LoginCase{"storedTrue", QVariant(true), true},
                                           LoginCase{"settingsFileFalse", QVariant(QStringLiteral("false")), false},
                                           LoginCase{"notABoolean", QVariant(0), true},
                                           LoginCase{"someText", QVariant(QStringLiteral("no")), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppModel, ANewModelShowsTodayWithNothingSelectedOrOpen) {
    ModelRig rig;
    const AppModel& m = *rig.model;
    EXPECT_EQ(m.page()->destination(), Destination::fixed(Destination::Kind::today));
    EXPECT_FALSE(m.selection()->selectedTask());
    EXPECT_TRUE(m.selection()->selectedTasks().isEmpty());
    EXPECT_FALSE(m.sidePane()->openTask());
    EXPECT_FALSE(m.sidePane()->paneShown());
    EXPECT_FALSE(m.undoToasts()->undoManager()->canUndo());
    EXPECT_FALSE(m.requests()->landingID().isNull());
}

TEST(AppModel, ThePageProjectIsTheProjectOrTheInbox) {
    ModelRig rig;
    AppModel& model = *rig.model;
    EXPECT_FALSE(model.page()->pageProject()) << "Today lists no one project";
    model.page()->showPage(QStringLiteral("inbox"));
    EXPECT_EQ(model.page()->pageProject(), rig.store->inbox().id);
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    model.page()->showProject(uuidString(home));
    EXPECT_EQ(model.page()->pageProject(), home);
    model.page()->showLabel(QStringLiteral("errand"));
    EXPECT_FALSE(model.page()->pageProject());
}

// MARK: Setter rule

struct SetterCase {
    const char* name;
    const char* property;  // the QML property, written through the meta-object
    QVariant value;        // differs from the initial value
    // The object that holds the property; none: the model itself.
    QObject* (*holder)(AppModel&) = nullptr;
};

QObject* displayOf(AppModel& model) {
    return &model.display();
}

QObject* selectionOf(AppModel& model) {
    return model.selection();
}

QObject* searchOf(AppModel& model) {
    return model.search();
}

QObject* pageOf(AppModel& model) {
    return model.page();
}

QObject* sidePaneOf(AppModel& model) {
    return model.sidePane();
}

class SetterRuleTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterRuleTest, OneNotificationPerRealChangeAndNoneForTheSameValue) {
    const SetterCase& c = GetParam();
    ModelRig rig;
    QObject& m = c.holder ? *c.holder(*rig.model) : *rig.model;
    const QMetaProperty property = m.metaObject()->property(m.metaObject()->indexOfProperty(c.property));
    ASSERT_TRUE(property.isValid() && property.hasNotifySignal()) << c.property;
    QSignalSpy spy(&m, property.notifySignal());
    ASSERT_TRUE(property.write(&m, property.read(&m)));
    EXPECT_EQ(spy.count(), 0) << "the same value";
    ASSERT_TRUE(property.write(&m, c.value));
    EXPECT_EQ(spy.count(), 1);
    ASSERT_TRUE(property.write(&m, c.value));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(property.read(&m), c.value);
}

const QString kId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

INSTANTIATE_TEST_SUITE_P(Table, SetterRuleTest,
                         ::testing::Values(SetterCase{"flag", "planHidden", true, pageOf},
                                           SetterCase{"text", "query", QStringLiteral("milk"), searchOf},
                                           SetterCase{"enumText", "pageWho", QStringLiteral("kiv"), pageOf},
                                           SetterCase{"appearance", "appearance", QStringLiteral("Dark"), displayOf},
                                           SetterCase{"number", "textSizeStep", 2, displayOf},
                                           SetterCase{"rectangle", "filtersAnchor", QRectF(1, 2, 3, 4), pageOf},
                                           SetterCase{"optionalId", "selectedTask", kId, selectionOf},
                                           SetterCase{"openTask", "openTask", kId, sidePaneOf},
                                           SetterCase{"slashPane", "slashPane", QStringLiteral("settings"),
                                                      sidePaneOf}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppModel, InPlaceCollectionChangesNotifyOnce) {
    ModelRig rig;
    AppModel& m = *rig.model;
    const QUuid a = rig.addTask(QStringLiteral("a"));
    QSignalSpy selected(m.selection(), &Selection::selectedTasksChanged);
    m.selection()->toggleSelection(a);
    EXPECT_EQ(selected.count(), 1);
    m.selection()->setSelectedTasks({a});
    EXPECT_EQ(selected.count(), 1);
}

// MARK: QML

TEST(AppModel, QmlReadsTheModelAttachedToItsEngine) {
    ModelRig rig;
    rig.model->page()->setPlanHidden(true);
    QQmlEngine engine;
    AppModel::attach(engine, *rig.model);
    QQmlComponent component(&engine);
    component.setData(R"(import QtQml
import Qiro
QtObject {
    property bool hidden: AppModel.page.planHidden
    property string page: AppModel.page.destination.kind
    property bool toast: AppModel.undoToasts.undoToast.shown
})",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_TRUE(object->property("hidden").toBool());
    EXPECT_EQ(object->property("page").toString(), QStringLiteral("today"));
    EXPECT_FALSE(object->property("toast").toBool());
    rig.model->page()->setPlanHidden(false);
    EXPECT_FALSE(object->property("hidden").toBool()) << "bindings follow the model";
    rig.model->undoToasts()->showUndoToast(QStringLiteral("x"), true);
    EXPECT_TRUE(object->property("toast").toBool());
    object.reset();
    EXPECT_EQ(AppModel::create(nullptr, nullptr), nullptr) << "no model for an engine that has none";
}

// MARK: Start-up

TEST(AppModel, BecomesInteractiveATenthOfASecondAfterTheFirstFrame) {
    ModelRig rig;
    AppModel& m = *rig.model;
    int ran = 0;
    m.windowState()->setAfterFirstFrame([&] { ++ran; });
    m.windowState()->noteFirstFrame();
    EXPECT_TRUE(m.windowState()->firstFrameShown());
    EXPECT_FALSE(m.windowState()->isInteractive());
    rig.advance(0.1);
    EXPECT_TRUE(m.windowState()->isInteractive());
    EXPECT_EQ(ran, 1);
    m.windowState()->noteFirstFrame();
    rig.advance(1);
    EXPECT_EQ(ran, 1);
}

TEST(AppModel, EntryPointsRunWhatTheShellInstalled) {
    ModelRig rig;
    AppModel& m = *rig.model;
    int settings = 0;
    int replaced = 0;
    m.windowState()->showSettings();  // nothing installed: nothing happens
    m.windowState()->setShowSettings([&] { ++replaced; });
    m.windowState()->setShowSettings([&] { ++settings; });
    m.windowState()->showSettings();
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(replaced, 0) << "a second install replaces the first";
}

}  // namespace
}  // namespace qiro
