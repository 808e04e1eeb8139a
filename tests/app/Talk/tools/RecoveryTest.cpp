// The local recovery answers acted on through the conversation's host: each
// case does its one thing in order, and the last list shown again drops tasks
// that are gone or archived.

#include "TalkToolsRig.h"

#include "Qiro/Talk/TalkRecovery.h"
#include "QiroCore/Store/Store.h"

namespace qiro::test {
namespace {

class FakeHost final : public TalkRecoveryHost {
public:
    bool waits = false;
    bool deletedBefore = false;
    std::optional<QList<QUuid>> listed;
    QStringList log;
    QList<TalkActionReply> replies;

    bool confirmedBy(const OwnerRequest& owner) const override {
        return waits && owner.reply == OwnerRequest::Reply::yes;
    }
    void confirmPending() override { log << QStringLiteral("confirm"); }
    void cancelPending() override { log << QStringLiteral("cancel"); }
    void discardPending() override { log << QStringLiteral("discard"); }
    void applyToolCalls(const TalkIntent& intent, const OwnerRequest&) override {
        log << QStringLiteral("tools:") + QString::fromLatin1(rawValue(intent.operations.first().action));
    }
    void append(const TalkActionReply& reply) override {
        log << QStringLiteral("append");
        replies << reply;
    }
    bool lastRestorableReplyDeleted() const override { return deletedBefore; }
    std::optional<QList<QUuid>> lastListedTaskIDs() const override { return listed; }
};

TEST_F(TalkToolsTest, RecoveryCasesActThroughTheHostInOrder) {
    struct Row {
        const char* words;
        bool waits;
        bool deleted;
        QStringList log;
    };
    const QList<Row> rows{
        {"yes", true, false, {QStringLiteral("confirm")}},
        {"What can you do?", false, false, {QStringLiteral("append")}},
        {"plan my day", true, false, {QStringLiteral("cancel"), QStringLiteral("tools:daySchedule")}},
        {"set a deadline for Friday", true, false, {QStringLiteral("discard"), QStringLiteral("append")}},
        {"Restore the task I just deleted", false, true, {QStringLiteral("tools:undo")}},
        {"Restore the task I just deleted", false, false, {QStringLiteral("append")}},
        {"show me all of them", false, false, {QStringLiteral("append")}},
        {"add milk", false, false, {}},
    };
    for (const Row& row : rows) {
        FakeHost host;
        host.waits = row.waits;
        host.deletedBefore = row.deleted;
        const bool answered = TalkRecovery::answerLocally(read(QString::fromUtf8(row.words)), host, store());
        EXPECT_EQ(answered, !row.log.isEmpty()) << row.words;
        EXPECT_EQ(host.log, row.log) << row.words;
    }
}

TEST_F(TalkToolsTest, ShowAllListsTheLiveTasksOfTheLastList) {
    const QUuid kept = rig.addTask(QStringLiteral("Kept"));
    const QUuid gone = rig.addTask(QStringLiteral("Gone"));
    const QUuid shelf = rig.addProject(QStringLiteral("Shelf"));
    const QUuid archived = rig.addTask(QStringLiteral("Archived"), std::nullopt, shelf);
    store().setProjectArchived(shelf, true);
    store().deleteTasks(gone);

    FakeHost host;
    ASSERT_TRUE(TalkRecovery::answerLocally(read(QStringLiteral("show me all of them")), host, store()));
    EXPECT_EQ(host.replies.last().text, QStringLiteral("Which list do you mean? Show the tasks first."));
    host.listed = QList<QUuid>{kept, gone, archived};
    ASSERT_TRUE(TalkRecovery::answerLocally(read(QStringLiteral("show me all of them")), host, store()));
    const TalkActionReply& reply = host.replies.last();
    EXPECT_EQ(reply.tasks, QList<QUuid>{kept});
    EXPECT_EQ(reply.lastResult, QList<QUuid>{kept});
    EXPECT_EQ(reply.text, QStringLiteral("Here is 1 matching task."));
    EXPECT_EQ(reply.displayLimit, 1);
}

}  // namespace
}  // namespace qiro::test
