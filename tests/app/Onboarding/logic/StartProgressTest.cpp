// The progress record, its writers, the launch check and the small queries
// other screens ask.

#include "app/Onboarding/logic/StartRig.h"
#include "Qiro/Preferences/Preferences.h"

#include "Qiro/Page/Page.h"
#include "support/LogCapture.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"



namespace qiro::test {
namespace {

using Kind = Destination::Kind;

// MARK: JSON

struct JsonCase {
    const char* name;
    const char* stored;
    std::optional<StartProgress> expected;
};

TEST(StartProgressJson, ReadsOnlyGoodValues) {
    const QUuid id(QStringLiteral("6F1E7C2A-0B6D-4B7B-9E2A-3C4D5E6F7A8B"));
    const JsonCase cases[] = {
        {"empty object", "{}", StartProgress{}},
        {"all three", R"({"task":"6F1E7C2A-0B6D-4B7B-9E2A-3C4D5E6F7A8B","gave":true,"finished":false})",
         StartProgress{id, true, false}},
        {"lower-case uuid", R"({"task":"6f1e7c2a-0b6d-4b7b-9e2a-3c4d5e6f7a8b"})", StartProgress{id, {}, {}}},
        {"bad task", R"({"task":"soon","gave":true})", StartProgress{{}, true, {}}},
        {"task not text", R"({"task":7})", StartProgress{}},
        {"flag as text", R"({"finished":"yes"})", StartProgress{}},
        {"not an object", R"([true])", std::nullopt},
        {"unknown key kept out", R"({"other":1,"gave":false})", StartProgress{{}, false, {}}},
    };
    for (const JsonCase& c : cases)
        EXPECT_EQ(StartProgress::fromJson(Json::parse(c.stored)), c.expected) << c.name;
    EXPECT_EQ(StartProgress::fromJson(std::nullopt), std::nullopt);
}

TEST(StartProgressJson, WritesOnlyPresentKeysWithAnUpperCaseTask) {
    const QUuid id(QStringLiteral("6f1e7c2a-0b6d-4b7b-9e2a-3c4d5e6f7a8b"));
    EXPECT_EQ(StartProgress{}.toJson().dump(), "{}");
    EXPECT_EQ((StartProgress{id, std::nullopt, true}.toJson()),
              Json::parse(R"({"task":"6F1E7C2A-0B6D-4B7B-9E2A-3C4D5E6F7A8B","finished":true})"));
    const StartProgress full{id, false, true};
    EXPECT_EQ(StartProgress::fromJson(full.toJson()), full);
}

TEST(StartProgressJson, ABadValueIsLogged) {
    testsupport::LogCapture log;
    EXPECT_EQ(StartProgress::fromJson(Json::parse(R"({"gave":1})")), StartProgress{});
    EXPECT_TRUE(log.find(QStringLiteral("gave")).has_value());
}

// MARK: Writers

TEST(StartProgressWriters, SaveOnlyOnAChangeAndNeverTakeAFlagBack) {
    StartRig s;
    // The first save also reads the file in and writes it back once; settle that first.
    s.model().preferences()->restore();
    const int before = s.viewSaves();
    s.model().onboarding()->finishStartProgress();  // no progress: nothing
    EXPECT_EQ(s.model().onboarding()->startProgress(), std::nullopt);
    EXPECT_EQ(s.viewSaves(), before);

    s.model().onboarding()->setStartProgress(StartProgress{});
    s.model().onboarding()->finishStartProgress();
    EXPECT_EQ(s.viewSaves(), before + 1);
    s.model().onboarding()->finishStartProgress();  // the same record again
    EXPECT_EQ(s.viewSaves(), before + 1);

    const QUuid task = s.rig->addTask(QStringLiteral("Call Dad"));
    s.model().onboarding()->recordStartTask(s.rig->task(task));
    s.model().onboarding()->recordStartTask(s.rig->task(task));
    EXPECT_EQ(s.viewSaves(), before + 2);
    EXPECT_EQ(s.model().onboarding()->startProgress()->task, task);
    EXPECT_TRUE(s.model().onboarding()->startProgress()->isFinished());
    EXPECT_TRUE(s.files->lastWrite(s.viewsFile).contains(R"("finished":true)"));
}

// MARK: Launch

struct LaunchCase {
    const char* name;
    bool fileExists;
    std::function<void(StartRig&)> prepare;
    bool opens;
};

TEST(StartAtLaunch, OnlyABrandNewUserGetsTheStartPage) {
    const LaunchCase cases[] = {
        {"empty store, no file", false, [](StartRig&) {}, true},
        {"file exists", true, [](StartRig&) {}, false},
        {"a task", false, [](StartRig& s) { s.rig->addTask(QStringLiteral("t")); }, false},
        {"a project", false, [](StartRig& s) { s.rig->addProject(QStringLiteral("Garden")); }, false},
        {"about me", false, [](StartRig& s) { s.store().setAboutMe(QStringLiteral("I garden.")); }, false},
    };
    for (const LaunchCase& c : cases) {
        StartRig s;
        c.prepare(s);
        s.model().page()->setDestination(Destination::fixed(Kind::inbox));
        s.model().onboarding()->checkStartAtLaunch(c.fileExists);
        EXPECT_EQ(s.model().page()->destination().kind() == Kind::start, c.opens) << c.name;
        EXPECT_EQ(s.model().onboarding()->startProgress().has_value(), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(*s.model().onboarding()->startProgress(), StartProgress{}) << c.name;
            EXPECT_EQ(s.flow().step(), StartFlow::Step::task) << c.name;
        }
    }
}

TEST(StartAtLaunch, AStoredCommentKeepsTheOwnerOffTheStartPage) {
    Snapshot document;
    document.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false)};
    document.comments = {Comment(QUuid::createUuid(), QUuid::createUuid(), QStringLiteral("hi"),
                                 Comment::Author::user, Instant{1})};
    StartRig s(true, document);
    ASSERT_FALSE(s.store().snapshot().comments.isEmpty());
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    s.model().onboarding()->checkStartAtLaunch(false);
    EXPECT_EQ(s.model().page()->destination().kind(), Kind::inbox);
}

TEST(StartAtLaunch, NoViewsFileAtAllNeverOpensIt) {
    StartRig s(false);
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    s.model().onboarding()->checkStartAtLaunch(false);
    EXPECT_EQ(s.model().page()->destination().kind(), Kind::inbox);
}

// MARK: Queries

TEST(StartQueries, ConnectionNameFollowsTheRoute) {
    StartRig s;
    EXPECT_EQ(s.model().connectionName(), std::nullopt);
    const struct {
        const char* model;
        const char* expected;
    } names[] = {{"llama3.2:latest", "llama3.2"}, {"mistral", "mistral"}, {":x:y", "x"}, {":::", ":::"}};
    for (const auto& n : names) {
        s.model().preferences()->setLocalModelName(QString::fromUtf8(n.model));
        EXPECT_EQ(s.model().connectionName(), QString::fromUtf8(n.expected)) << n.model;
    }
}

TEST(StartQueries, TheSidebarListsStartUntilAllThreeStonesAreSolid) {
    StartRig s;
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_FALSE(s.model().onboarding()->showsStartInSidebar()) << "no progress";
    s.model().onboarding()->setStartProgress(StartProgress{});
    EXPECT_TRUE(s.model().onboarding()->showsStartInSidebar());
    s.rig->addTask(QStringLiteral("t"));
    s.connectLocal();
    s.model().onboarding()->setStartProgress(StartProgress{{}, true, {}});
    EXPECT_FALSE(s.model().onboarding()->showsStartInSidebar()) << "all three solid";
    s.model().page()->setDestination(Destination::fixed(Kind::start));
    EXPECT_TRUE(s.model().onboarding()->showsStartInSidebar()) << "the start page itself";
}

TEST(StartQueries, TheStartPageHasFocusOnlyWithNothingOverIt) {
    StartRig s;
    s.launch();
    EXPECT_TRUE(s.model().onboarding()->startPageHasFocus());
    const QUuid t = s.rig->addTask(QStringLiteral("t"));
    s.model().sidePane()->setOpenTask(t);
    EXPECT_FALSE(s.model().onboarding()->startPageHasFocus());
    s.model().sidePane()->setOpenTask(std::nullopt);
    s.model().sidePane()->setCheckTask(t);
    EXPECT_FALSE(s.model().onboarding()->startPageHasFocus());
    s.model().sidePane()->setCheckTask(std::nullopt);
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_FALSE(s.model().onboarding()->startPageHasFocus());
}

TEST(StartQueries, LeavingWithAllStonesSolidFinishesAndOtherwiseNot) {
    StartRig s;
    s.launch();
    s.rig->addTask(QStringLiteral("t"));
    s.model().onboarding()->setStartProgress(StartProgress{{}, true, {}});
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_FALSE(s.model().onboarding()->startProgress()->isFinished()) << "no connection";
    EXPECT_TRUE(s.model().onboarding()->showsStartInSidebar());

    s.model().page()->setDestination(Destination::fixed(Kind::start));
    s.connectLocal();
    s.model().page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_TRUE(s.model().onboarding()->startProgress()->isFinished());
    EXPECT_FALSE(s.model().onboarding()->showsStartInSidebar());
}

}  // namespace
}  // namespace qiro::test
