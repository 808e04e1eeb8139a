// The briefs on their own: a store in memory, a manual scheduler and hooks
// the test sets, no application model. What the open brief ends and tells the
// pane, the route the access block reads from the hooks, and where the owner's
// choice on a learned line goes.

#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Store/InMemoryPersistence.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StorePersistence.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace qiro {
namespace {

struct Kept {
    QUuid comment;
    QUuid task;
    LearnedLine::Home home;
};

class BriefsTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> owned = std::make_unique<Store>(
        QStringLiteral("/briefs/store.json"), CivilCalendar(QStringLiteral("UTC")),
        std::make_shared<InMemoryOpener>(disk), nullptr, [] { return Instant(800'000'000); });
    Store& store = *owned;
    ManualScheduler scheduler;
    std::optional<QString> key;
    bool localModel = false;
    bool connected = false;
    int paneUpdates = 0;
    std::optional<QUuid> followUp;  // the comment the follow-up hook names
    QList<Kept> kept;
    std::unique_ptr<Briefs> briefs;

    void SetUp() override {
        Briefs::Hooks hooks;
        hooks.routerKey = [this] { return key; };
        hooks.hasLocalModel = [this] { return localModel; };
        hooks.hasConnection = [this] { return connected; };
        hooks.followUpLine = [this](const QUuid& taskID) -> std::optional<Comment> {
            for (const Comment& c : store.comments(taskID))
                if (c.id == followUp)
                    return c;
            return std::nullopt;
        };
        hooks.keepLearnedLine = [this](const Comment& comment, const QUuid& taskID, LearnedLine::Home home) {
            kept << Kept{comment.id, taskID, home};
        };
        briefs = std::make_unique<Briefs>(store, scheduler, Briefs::Routes{}, std::move(hooks), nullptr);
        QObject::connect(briefs.get(), &Briefs::briefOpenSettled, [this] { ++paneUpdates; });
    }
    void TearDown() override {
        briefs.reset();
        owned.reset();
        storeWriterQueue().sync();  // the store's last writes land before the disk goes
    }

    QUuid addTask(const QUuid& projectID) {
        const TaskItem t(QUuid::createUuid(), QStringLiteral("Fly"), QString(), Priority::p4, projectID, std::nullopt,
                         {}, std::nullopt, Instant(800'000'000), 0, 0);
        EXPECT_TRUE(store.insertTask(t));
        return t.id();
    }
    QUuid offer(const QUuid& taskID, LearnedLine::Home home) {
        const QUuid comment = QUuid::createUuid();
        store.addComment(QStringLiteral("Noted."), taskID, comment, Comment::Author::agent, std::nullopt,
                         std::nullopt, std::nullopt, std::nullopt,
                         LearnedLine(QStringLiteral("Window seat"), QStringLiteral("How to work"), home,
                                     LearnedLine::State::asked, std::nullopt));
        return comment;
    }
};

TEST_F(BriefsTest, AnotherBriefEndsTheSessionAndTellsThePaneOncePerChange) {
    const QUuid home = store.addProject(QStringLiteral("Home"), ProjectColor::blue).id;
    const QUuid work = store.addProject(QStringLiteral("Work"), ProjectColor::blue).id;
    QSignalSpy opened(briefs.get(), &Briefs::briefOpenChanged);

    briefs->setBriefOpen(home);
    briefs->setBriefTemplate(QStringLiteral("Weekly review"));
    briefs->setBriefReply(QStringLiteral("Nothing to change."));
    briefs->setBriefOpen(home);  // the same brief: nothing happens
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(paneUpdates, 1);
    EXPECT_EQ(briefs->briefReply(), QStringLiteral("Nothing to change."));

    briefs->setBriefOpen(work);
    EXPECT_EQ(paneUpdates, 2);
    EXPECT_EQ(briefs->briefReply(), std::nullopt) << "the reply was about the last brief";
    EXPECT_EQ(briefs->briefTemplate(), QStringLiteral("Weekly review")) << "an opener sets the template after";

    briefs->toggleBriefLine(idText(work));
    EXPECT_EQ(briefs->briefOpen(), std::nullopt);
    EXPECT_EQ(briefs->briefTemplate(), std::nullopt) << "closing clears the template";
    EXPECT_EQ(briefs->property("briefOpen").toString(), QString());
    EXPECT_EQ(paneUpdates, 3);
    briefs->toggleBriefLine(QStringLiteral("not an id"));
    EXPECT_EQ(paneUpdates, 3);
}

TEST_F(BriefsTest, TheAccessBlockFollowsTheConnectionHooks) {
    struct Case {
        bool key;
        bool local;
        const char* third;  // the header after "How much Kiv does"
    };
    for (const Case& c : {Case{true, true, "Web"}, Case{true, false, "Web"}, Case{false, true, "Local model"},
                          Case{false, false, "Limits"}}) {
        key = c.key ? std::optional<QString>(QStringLiteral("sk-or-test")) : std::nullopt;
        localModel = c.local;
        const QVariantList groups = briefs->briefAccessGroups();
        ASSERT_GE(groups.size(), 3);
        EXPECT_EQ(groups.at(2).toMap().value(QStringLiteral("header")).toString(), QString::fromUtf8(c.third))
            << c.key << c.local;
    }
}

TEST_F(BriefsTest, AskingWithoutAConnectionSaysSoAndSendsNothing) {
    const QUuid home = store.addProject(QStringLiteral("Home"), ProjectColor::blue).id;
    briefs->setBriefOpen(home);
    int flushes = 0;
    briefs->setFlushBrief([&] { ++flushes; });
    briefs->submitBriefMessage(QStringLiteral("Shorter, please"), idText(home));
    EXPECT_EQ(flushes, 1) << "the typed brief is saved before asking";
    EXPECT_FALSE(briefs->briefReading());
    EXPECT_EQ(briefs->briefReply(), QStringLiteral("Kiv isn't connected, so type this into the Brief."));
}

TEST_F(BriefsTest, AChoiceOnALearnedLineGoesWhereTheProjectAllows) {
    const QUuid trips = store.addProject(QStringLiteral("Trips"), ProjectColor::blue).id;
    struct Case {
        bool inInbox;
        const char* action;
        std::optional<LearnedLine::Home> kept;
    };
    using H = LearnedLine::Home;
    for (const Case& c : {Case{false, "brief", H::brief}, Case{false, "about", H::about}, Case{true, "brief", H::about},
                          Case{true, "about", H::about}, Case{false, "decline", std::nullopt}}) {
        kept.clear();
        const QUuid task = addTask(c.inInbox ? store.inbox().id : trips);
        const QUuid comment = offer(task, H::brief);
        briefs->chooseLearnedLine(idText(comment), idText(task), QString::fromUtf8(c.action));
        SCOPED_TRACE(std::string(c.action) + (c.inInbox ? " in the Inbox" : " in a project"));
        if (!c.kept) {
            EXPECT_TRUE(kept.isEmpty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.first().comment, comment);
        EXPECT_EQ(kept.first().task, task);
        EXPECT_EQ(kept.first().home, *c.kept);
    }
}

TEST_F(BriefsTest, OnlyTheFollowUpsLineIsRecommended) {
    const QUuid trips = store.addProject(QStringLiteral("Trips"), ProjectColor::blue).id;
    const QUuid task = addTask(trips);
    const QUuid comment = offer(task, LearnedLine::Home::about);
    const auto firstKind = [&] {
        const QVariantList choices = briefs->learnedLineBlock(idText(comment), idText(task))
                                         .value(QStringLiteral("choices"))
                                         .toList();
        return choices.isEmpty() ? QString() : choices.first().toMap().value(QStringLiteral("kind")).toString();
    };
    EXPECT_EQ(firstKind(), QStringLiteral("plain"));
    followUp = comment;
    EXPECT_EQ(firstKind(), QStringLiteral("recommended"));
}

}  // namespace
}  // namespace qiro
