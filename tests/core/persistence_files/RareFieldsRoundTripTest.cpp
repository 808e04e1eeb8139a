// The rarely used fields of tasks and comments are kept behind a pointer each
// (null while absent). A task (and a comment) with and without them must come
// back the same through every form the store writes: the compact task JSON,
// the direct task text writer and array reader, the store document (export
// and backups), the SQLite store file, and import as copies.

#include "FilesTestSupport.h"

#include "QiroCore/Model/TaskArrayCoding.h"
#include "QiroCore/Persistence/Files/DataPortability.h"
#include "QiroCore/Persistence/Files/StoreFormat.h"
#include "QiroCore/Persistence/StoreDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qiro {
namespace {

using namespace filestest;

const QUuid kInbox = Project::inboxID();

TaskItem bareTask() {
    return TaskItem(QUuid::fromString(QStringLiteral("{11111111-0000-4000-8000-000000000001}")),
                    QStringLiteral("Bare"), QString(), Priority::p4, kInbox, std::nullopt, {}, std::nullopt,
                    pinnedNow(), 1, 0);
}

TaskItem richTask() {
    TaskFields f = bareTask().fields();
    f.id = QUuid::fromString(QStringLiteral("{11111111-0000-4000-8000-000000000002}"));
    f.content = QStringLiteral("Rich");
    f.setResult(TaskResult(TaskResult::Kind::links, QStringLiteral("Links"), QStringLiteral("body ü/\"x\""),
                          QStringLiteral("Open"), QStringLiteral("me@example.org"), pinnedNow(),
                          AgentHandoff::Outcome::ready(QStringLiteral("Send"), QStringLiteral("now")), std::nullopt));
    f.setDirectRun(DirectRun(QUuid::fromString(QStringLiteral("{22222222-0000-4000-8000-000000000002}")), f.id,
                            DirectRun::Mode::localModel, QStringLiteral("llama")));
    f.mutableDirectRun()->turns = 2;
    f.setKivNoteBlock(KivNoteBlock(QStringLiteral("Kiv's notes"), 0));
    f.setQuestion(AgentQuestion(QStringLiteral("Which?"), {QStringLiteral("a"), QStringLiteral("b")}, true,
                               std::nullopt));
    f.setAssignee(QStringLiteral("someone"));
    f.setOrigin(QStringLiteral("todoist"));
    return TaskItem(std::move(f));
}

Comment bareComment() {
    return Comment(QUuid::fromString(QStringLiteral("{33333333-0000-4000-8000-000000000001}")), bareTask().id(),
                   QStringLiteral("Plain"), Comment::Author::user, pinnedNow());
}

Comment richComment() {
    Comment c(QUuid::fromString(QStringLiteral("{33333333-0000-4000-8000-000000000002}")), richTask().id(),
              QStringLiteral("Full"), Comment::Author::agent, pinnedNow(), QStringLiteral("draft"),
              QStringLiteral("them@example.org"), true,
              LearnedLine(QStringLiteral("Likes tea"), QStringLiteral("Habits"), LearnedLine::Home::about,
                          LearnedLine::State::added, LearnedLine::Home::about),
              QStringLiteral("helper"), *richTask().result());
    return c;
}

Snapshot twoOfEach() {
    Snapshot s;
    s.projects.append(Project(kInbox, QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false));
    s.tasks = {bareTask(), richTask()};
    s.comments = {bareComment(), richComment()};
    return s;
}

// A task with its direct run left out: what the forms that do not keep it give.
TaskItem withoutRun(TaskItem task) {
    task.setDirectRun(std::nullopt);
    return task;
}

TEST(RareFieldsRoundTrip, TasksAndCommentsComeBackThroughEveryForm) {
    const Snapshot original = twoOfEach();
    ASSERT_FALSE(original.tasks[0].result().has_value());
    ASSERT_TRUE(original.tasks[1].directRun().has_value());

    // The compact task JSON, by tree and by the direct writer, read by both readers.
    for (const TaskItem& task : original.tasks) {
        const std::string tree = writeJson(task.toJson());
        std::string direct;
        task.appendJson(direct);
        EXPECT_EQ(direct, tree);
        EXPECT_EQ(TaskItem::fromJson(parseJson(tree)), withoutRun(task)) << tree;
        const std::vector<TaskItem> read = decodeTaskArray("[" + direct + "]");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0], withoutRun(task));
    }

    // The store document (store.json, exports, backups) keeps the direct run.
    const Snapshot document = StoreFormat::decode(StoreFormat::encode(original), false);
    EXPECT_EQ(document.tasks, original.tasks);
    EXPECT_EQ(document.comments, original.comments);

    // The SQLite store file keeps everything.
    Folder folder;
    {
        auto database = StoreDatabase::open(folder.path(QStringLiteral("store.sqlite")),
                                            StoreDatabase::FolderMode::AsFound, fixedClock());
        database->importSnapshot(original, calendar());
        const Snapshot loaded = database->load(calendar());
        EXPECT_EQ(loaded.tasks, original.tasks);
        EXPECT_EQ(loaded.comments, original.comments);
        ASSERT_TRUE(loaded.tasks[1].directRun());
        EXPECT_EQ(loaded.tasks[1].directRun()->turns, 2);
        EXPECT_FALSE(loaded.tasks[0].directRun());
        EXPECT_FALSE(loaded.comments[0].resultReceipt);
    }

    // Import as copies keeps the assistant's records but not the run.
    const DataPortability::Copies copies = DataPortability::importCopies(original);
    ASSERT_EQ(copies.snapshot.tasks.size(), 2);
    EXPECT_EQ(copies.snapshot.tasks[1].result(), original.tasks[1].result());
    EXPECT_EQ(copies.snapshot.tasks[1].question(), original.tasks[1].question());
    EXPECT_EQ(copies.snapshot.tasks[1].origin(), original.tasks[1].origin());
    EXPECT_FALSE(copies.snapshot.tasks[1].directRun());
    EXPECT_FALSE(copies.snapshot.tasks[0].result());
}

TEST(RareFieldsRoundTrip, CopiesShareTheRareValuesUntilOneIsWritten) {
    const TaskItem original = richTask();
    TaskItem copy = original;
    copy.mutableFields().mutableResult()->note = QStringLiteral("changed");
    EXPECT_EQ(original.result()->note, QStringLiteral("Links"));
    EXPECT_TRUE(copy.directRun().sharesValueWith(original.directRun())) << "untouched fields stay shared";
    EXPECT_FALSE(copy.result().sharesValueWith(original.result()));

    // Equal values in separate allocations are equal and hash alike.
    const TaskItem rebuilt(richTask().fields());
    EXPECT_EQ(rebuilt, original);
    EXPECT_EQ(qHash(rebuilt), qHash(original));
    TaskItem cleared = original;
    cleared.setAssignee(std::nullopt);
    EXPECT_NE(cleared, original);
    EXPECT_FALSE(cleared.assignee().has_value());
    EXPECT_EQ(original.assignee(), QStringLiteral("someone"));
}

}  // namespace
}  // namespace qiro
