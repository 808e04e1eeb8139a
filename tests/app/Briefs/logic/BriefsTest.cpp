// The briefs on their own: a store in memory, a manual scheduler and the
// connection and hand-offs stood in for by the test, no application model.
// What the open brief ends and tells the pane, the route the access block
// reads from the connection, and where the owner's choice on a learned line goes.

#include "app/support/doubles/ManualScheduler.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/HandoffConnection.h"
#include "Qiro/Roles/LearnedLines.h"
#include "Qiro/Roles/ModelKey.h"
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

// The model key, the chosen local model and the hand-offs, over the test's fields.
class Connection final : public ModelKey, public AssistantPreferences, public HandoffConnection, public LearnedLines {
public:
    explicit Connection(Store& store) : m_store(store) {}

    const std::optional<QString>& routerKey() const override { return key; }
    const std::optional<QString>& file() const override { return noFile; }
    const std::optional<QString>& localModelName() const override { return localModel; }
    void scheduleSave() override {}
    bool hasHandoffConnection() const override { return connected; }
    std::optional<Comment> learnedLineComment(const QUuid& taskID) const override {
        for (const Comment& c : m_store.comments(taskID))
            if (c.id == followUp)
                return c;
        return std::nullopt;
    }
    void keepLearnedLine(const Comment& comment, const QUuid& taskID, LearnedLine::Home home) override {
        kept << Kept{comment.id, taskID, home};
    }

    std::optional<QString> key;
    std::optional<QString> localModel;
    bool connected = false;
    std::optional<QUuid> followUp;  // the comment that is the follow-up now
    QList<Kept> kept;

private:
    Store& m_store;
    std::optional<QString> noFile;
};

class BriefsTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryDisk> disk = std::make_shared<InMemoryDisk>();
    std::unique_ptr<Store> owned = std::make_unique<Store>(
        QStringLiteral("/briefs/store.json"), CivilCalendar(QStringLiteral("UTC")),
        std::make_shared<InMemoryOpener>(disk), nullptr, [] { return Instant(800'000'000); });
    Store& store = *owned;
    ManualScheduler scheduler;
    Connection connection{store};
    int paneUpdates = 0;
    std::unique_ptr<Briefs> briefs;

    void SetUp() override {
        briefs = std::make_unique<Briefs>(store, scheduler, Briefs::Routes{}, nullptr);
        // Made after the briefs in the model, and handed over.
        briefs->setConnection(connection, connection);
        briefs->setHandoffs(connection, connection);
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

TEST_F(BriefsTest, TheAccessBlockFollowsTheConnection) {
    struct Case {
        bool key;
        bool local;
        const char* third;  // the header after "How much Kiv does"
    };
    for (const Case& c : {Case{true, true, "Web"}, Case{true, false, "Web"}, Case{false, true, "Local model"},
                          Case{false, false, "Limits"}}) {
        connection.key = c.key ? std::optional<QString>(QStringLiteral("sk-or-test")) : std::nullopt;
        connection.localModel = c.local ? std::optional<QString>(QStringLiteral("llama3.2")) : std::nullopt;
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

TEST_F(BriefsTest, OnlyAConnectedKivIsAskedOverTheLink) {
    const QUuid home = store.addProject(QStringLiteral("Home"), ProjectColor::blue).id;
    QStringList asked;
    Briefs::Routes routes;
    routes.linkBriefEdit = [&](QString said, QString, QString, CancelToken) -> QCoro::Task<BriefEdit> {
        asked << said;
        co_return BriefEdit{QStringLiteral("Shorter"), {}, QStringLiteral("Keep it short."), {}};
    };
    Briefs linked(store, scheduler, std::move(routes), nullptr);
    linked.setConnection(connection, connection);
    linked.setHandoffs(connection, connection);
    linked.setBriefOpen(home);
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        asked.clear();
        connection.connected = connected;
        linked.submitBriefMessage(QStringLiteral("Shorter, please"), idText(home));
        EXPECT_EQ(asked, connected ? QStringList{QStringLiteral("Shorter, please")} : QStringList());
        EXPECT_EQ(linked.briefEdit().has_value(), connected);
    }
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
        connection.kept.clear();
        const QUuid task = addTask(c.inInbox ? store.inbox().id : trips);
        const QUuid comment = offer(task, H::brief);
        briefs->chooseLearnedLine(idText(comment), idText(task), QString::fromUtf8(c.action));
        SCOPED_TRACE(std::string(c.action) + (c.inInbox ? " in the Inbox" : " in a project"));
        if (!c.kept) {
            EXPECT_TRUE(connection.kept.isEmpty());
            continue;
        }
        ASSERT_EQ(connection.kept.size(), 1);
        EXPECT_EQ(connection.kept.first().comment, comment);
        EXPECT_EQ(connection.kept.first().task, task);
        EXPECT_EQ(connection.kept.first().home, *c.kept);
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
    connection.followUp = comment;
    EXPECT_EQ(firstKind(), QStringLiteral("recommended"));
}

}  // namespace
}  // namespace qiro
