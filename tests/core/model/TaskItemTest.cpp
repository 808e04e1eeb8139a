// TaskItem as a copy-on-write value: sharing, isolation, single copies, equality,
// hashing, and the flags derived from its fields.

#include "ModelTestSupport.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/Project.h"

#include <QSet>
#include <gtest/gtest.h>

#include <thread>
#include <unordered_set>

namespace qiro {
namespace {

using namespace modeltest;

TaskItem makeTask(const QString& title = QStringLiteral("Buy milk")) {
    return TaskItem(kTaskID, title, {}, Priority::p4, Project::inboxID(), std::nullopt, {}, std::nullopt,
                    Instant{700000000}, 0, 0);
}

TEST(TaskItemCopyOnWrite, CopySharesFieldsAndIsEqualAtOnce) {
    const TaskItem a = makeTask();
    const TaskItem b = a;
    EXPECT_TRUE(a.sharesFieldsWith(b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(&a.fields(), &b.fields());  // reading does not copy
}

TEST(TaskItemCopyOnWrite, WriteThroughCopyLeavesOriginalUnchanged) {
    const TaskItem original = makeTask(QStringLiteral("Old title"));
    TaskItem copy = original;
    copy.setContent(QStringLiteral("New title"));
    EXPECT_FALSE(copy.sharesFieldsWith(original));
    EXPECT_EQ(original.content(), QStringLiteral("Old title"));
    EXPECT_EQ(copy.content(), QStringLiteral("New title"));
    EXPECT_NE(copy, original);
}

TEST(TaskItemCopyOnWrite, WritingTheSameValueSeparatesBoxesButStaysEqual) {
    const TaskItem original = makeTask();
    TaskItem copy = original;
    copy.setContent(original.content());
    EXPECT_FALSE(copy.sharesFieldsWith(original));
    EXPECT_EQ(copy, original);
}

TEST(TaskItemCopyOnWrite, TwoWritesThroughOneCopyCopyTheBoxOnce) {
    const TaskItem original = makeTask();
    TaskItem copy = original;
    copy.setPriority(Priority::p1);
    const TaskFields* afterFirstWrite = &copy.fields();
    copy.setLabels({QStringLiteral("home")});
    copy.update([](TaskFields& f) { f.labels.append(QStringLiteral("errand")); });
    EXPECT_EQ(&copy.fields(), afterFirstWrite);
    EXPECT_EQ(original.priority(), Priority::p4);
    EXPECT_TRUE(original.labels().isEmpty());
    EXPECT_EQ(copy.labels(), (QStringList{QStringLiteral("home"), QStringLiteral("errand")}));
}

TEST(TaskItemCopyOnWrite, UnsharedTaskWritesInPlace) {
    TaskItem task = makeTask();
    const TaskFields* box = &task.fields();
    task.setStatus(TaskStatus::working);
    task.setFields(fullTaskFields());
    EXPECT_EQ(&task.fields(), box);
    EXPECT_EQ(task.fields(), fullTaskFields());
}

TEST(TaskItemCopyOnWrite, SetFieldsOnSharedTaskLeavesOtherHolderAlone) {
    const TaskItem other = makeTask();
    TaskItem task = other;
    task.setFields(fullTaskFields());
    EXPECT_FALSE(task.sharesFieldsWith(other));
    EXPECT_EQ(other.content(), QStringLiteral("Buy milk"));
    EXPECT_EQ(task.fields(), fullTaskFields());
}

TEST(TaskItemCopyOnWrite, MemberPointerAccessFollowsTheSameRules) {
    const TaskItem original = makeTask();
    TaskItem copy = original;
    EXPECT_EQ(copy.get(&TaskFields::content), QStringLiteral("Buy milk"));
    EXPECT_TRUE(copy.sharesFieldsWith(original));
    copy.setAssignee(std::optional<QString>(QStringLiteral("me")));
    EXPECT_FALSE(copy.sharesFieldsWith(original));
    EXPECT_FALSE(original.assignee().has_value());
    EXPECT_EQ(copy.assignee(), QStringLiteral("me"));
}

TEST(TaskItemCopyOnWrite, WritingOneFieldChangesNoOther) {
    TaskItem task = makeTask();
    task.setStatus(TaskStatus::done);
    EXPECT_FALSE(task.completedAt().has_value());
    task.setCompletedAt(Instant{1});
    EXPECT_EQ(task.status(), TaskStatus::done);
    task.setStatus(TaskStatus::open);
    EXPECT_EQ(task.completedAt(), Instant{1});
}

TEST(TaskItemCopyOnWrite, CopiesOnOtherThreadsSeeNoWrites) {
    const TaskItem shared = TaskItem(fullTaskFields());
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                TaskItem mine = shared;
                mine.setChildOrder(t * 10000 + i);
                if (shared.childOrder() != 2.5 || mine.childOrder() != t * 10000 + i)
                    ++mismatches;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(shared.fields(), fullTaskFields());
}

TEST(TaskItemCopyOnWrite, DefaultTasksShareUntilWritten) {
    TaskItem a;
    const TaskItem b;
    EXPECT_TRUE(a.sharesFieldsWith(b));
    a.setContent(QStringLiteral("filled"));
    EXPECT_FALSE(a.sharesFieldsWith(b));
    EXPECT_TRUE(b.content().isEmpty());
    EXPECT_TRUE(TaskItem().content().isEmpty());
}

TEST(TaskItemCopyOnWrite, RareFieldsOfACopyChangeApartFromTheOriginal) {
    const TaskFields full = fullTaskFields();
    TaskFields copy = full;
    copy.setOrigin(std::nullopt);
    copy.setAssignee(QStringLiteral("someone else"));
    copy.mutableQuestion()->answer = QStringLiteral("Tue");
    EXPECT_EQ(full, fullTaskFields()) << "the original keeps every rare field";
    EXPECT_FALSE(copy.origin());
    EXPECT_EQ(copy.assignee(), QStringLiteral("someone else"));
    EXPECT_EQ(copy.question()->answer, QStringLiteral("Tue"));
    EXPECT_TRUE(copy.result().sharesValueWith(full.result())) << "untouched values stay shared";

    // Clearing every rare field gives a task equal to (and hashing like) one that never had any.
    TaskFields cleared = full;
    cleared.setResult(std::nullopt);
    cleared.setDirectRun(std::nullopt);
    cleared.setKivNoteBlock(std::nullopt);
    cleared.setQuestion(std::nullopt);
    cleared.setAssignee(std::nullopt);
    cleared.setOrigin(std::nullopt);
    TaskFields plain = full;
    plain.setResult(std::optional<TaskResult>());
    const TaskFields never = TaskFields::fromJson(cleared.toJson());  // read back: never had a rare field
    EXPECT_EQ(cleared, never);
    EXPECT_EQ(qHash(cleared), qHash(never));
    EXPECT_FALSE(cleared.result() || cleared.directRun() || cleared.kivNoteBlock() || cleared.question() ||
                 cleared.assignee() || cleared.origin());
    EXPECT_NE(plain, never) << "the other five are still there";
}

TEST(TaskItemEquality, SeparatelyBuiltEqualTasksAreEqualAndHashAlike) {
    const TaskItem a(fullTaskFields());
    const TaskItem b(fullTaskFields());
    EXPECT_FALSE(a.sharesFieldsWith(b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::hash<TaskItem>{}(a), std::hash<TaskItem>{}(b));
}

TEST(TaskItemEquality, EachFieldTakesPart) {
    struct Change {
        const char* field;
        void (*apply)(TaskItem&);
    };
    const Change changes[] = {
        {"id", [](TaskItem& t) { t.setId(kProjectID); }},
        {"content", [](TaskItem& t) { t.setContent(QStringLiteral("other")); }},
        {"description", [](TaskItem& t) { t.setDescription({}); }},
        {"priority", [](TaskItem& t) { t.setPriority(Priority::p3); }},
        {"projectID", [](TaskItem& t) { t.setProjectID(kOtherID); }},
        {"parentID", [](TaskItem& t) { t.setParentID(std::nullopt); }},
        {"labels order", [](TaskItem& t) { t.setLabels({QStringLiteral("errand"), QStringLiteral("home")}); }},
        {"due hasTime", [](TaskItem& t) { t.update([](TaskFields& f) { f.due->hasTime = false; }); }},
        {"startDate", [](TaskItem& t) { t.setStartDate(std::nullopt); }},
        {"sectionID", [](TaskItem& t) { t.setSectionID(kTaskID); }},
        {"completedByOrlo false to absent", [](TaskItem& t) { t.setCompletedByOrlo(std::nullopt); }},
        {"unread", [](TaskItem& t) { t.setUnread(false); }},
        {"createdAt by a fraction", [](TaskItem& t) { t.setCreatedAt(Instant{750000000.26}); }},
        {"completedAt", [](TaskItem& t) { t.setCompletedAt(std::nullopt); }},
        {"childOrder", [](TaskItem& t) { t.setChildOrder(2.75); }},
        {"dayOrder", [](TaskItem& t) { t.setDayOrder(0); }},
        {"isCollapsed", [](TaskItem& t) { t.setIsCollapsed(false); }},
        {"result note", [](TaskItem& t) { t.update([](TaskFields& f) { f.mutableResult()->note = QStringLiteral("x"); }); }},
        {"directRun turns", [](TaskItem& t) { t.update([](TaskFields& f) { f.mutableDirectRun()->turns = 3; }); }},
        {"kivNoteBlock offset", [](TaskItem& t) { t.update([](TaskFields& f) { f.mutableKivNoteBlock()->offset = 0; }); }},
        {"question answer", [](TaskItem& t) { t.update([](TaskFields& f) { f.mutableQuestion()->answer = QString(); }); }},
        {"status", [](TaskItem& t) { t.setStatus(TaskStatus::blocked); }},
        {"assignee", [](TaskItem& t) { t.setAssignee(QStringLiteral("someone else")); }},
        {"origin", [](TaskItem& t) { t.setOrigin(std::nullopt); }},
    };
    const TaskItem base(fullTaskFields());
    for (const Change& c : changes) {
        TaskItem changed = base;
        c.apply(changed);
        EXPECT_NE(changed, base) << c.field;
        EXPECT_NE(qHash(changed), qHash(base)) << c.field;
    }
}

TEST(TaskItemEquality, TextComparesByCanonicalEquivalence) {
    TaskItem composed(fullTaskFields());
    composed.setContent(QStringLiteral("Caf\u00e9"));
    composed.setLabels({QStringLiteral("r\u00e9sum\u00e9")});
    TaskItem decomposed = TaskItem(fullTaskFields());
    decomposed.setContent(QStringLiteral("Cafe\u0301"));
    decomposed.setLabels({QStringLiteral("re\u0301sume\u0301")});
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    decomposed.setContent(QStringLiteral("Cafe"));
    EXPECT_NE(composed, decomposed);
}

TEST(TaskItemEquality, WorksAsKeyOfQtAndStdSets) {
    QSet<TaskItem> qset{makeTask(), makeTask(), makeTask(QStringLiteral("Other"))};
    std::unordered_set<TaskItem> stdset{makeTask(), makeTask()};
    EXPECT_EQ(qset.size(), 2);
    EXPECT_EQ(stdset.size(), 1u);
}

TEST(TaskItemInit, StartsWithDefaultsAndChecksNothing) {
    const TaskItem t(kTaskID, QString(), {}, Priority::p1, kOtherID, kTaskID, {}, std::nullopt, Instant{5}, 1, 2);
    EXPECT_EQ(t.parentID(), kTaskID);  // its own id is accepted
    EXPECT_TRUE(t.content().isEmpty());
    EXPECT_FALSE(t.startDate() || t.sectionID() || t.completedByOrlo() || t.unread() || t.completedAt());
    EXPECT_FALSE(t.result() || t.directRun() || t.kivNoteBlock() || t.question() || t.assignee() || t.origin());
    EXPECT_FALSE(t.isCollapsed());
    EXPECT_EQ(t.status(), TaskStatus::open);
    EXPECT_FALSE(t.isCompleted());
    EXPECT_FALSE(t.needsYou());
}

TEST(TaskItemFlags, CompletedFollowsCompletedAtOnly) {
    TaskItem t = makeTask();
    t.setStatus(TaskStatus::done);
    EXPECT_FALSE(t.isCompleted());
    t.setStatus(TaskStatus::open);
    t.setCompletedAt(Instant{10});
    EXPECT_TRUE(t.isCompleted());
}

TEST(TaskItemFlags, NeedsYou) {
    struct Case {
        const char* name;
        std::optional<bool> unread;
        TaskStatus status;
        std::optional<AgentQuestion> question;
        bool expected;
    };
    const AgentQuestion open(QStringLiteral("?"), {}, false, std::nullopt);
    const AgentQuestion answeredEmpty(QStringLiteral("?"), {}, true, QString());
    const Case cases[] = {
        {"unread true with any status", true, TaskStatus::done, std::nullopt, true},
        {"needs approval, unread absent", std::nullopt, TaskStatus::needsApproval, std::nullopt, true},
        {"unanswered question", std::nullopt, TaskStatus::open, open, true},
        {"empty answer is an answer", std::nullopt, TaskStatus::open, answeredEmpty, false},
        {"unread false, working, no question", false, TaskStatus::working, std::nullopt, false},
    };
    for (const Case& c : cases) {
        TaskItem t = makeTask();
        t.setUnread(c.unread);
        t.setStatus(c.status);
        t.setQuestion(c.question);
        EXPECT_EQ(t.needsYou(), c.expected) << c.name;
    }
}

TEST(TaskItemFlags, DueSeconds) {
    TaskItem t = makeTask();
    EXPECT_FALSE(t.dueSeconds().has_value());
    t.setDue(Due(Instant{60}, false, QString(), false));
    EXPECT_EQ(t.dueSeconds(), 60.0);
}

TEST(DueValue, HasTimeTakesPartInEquality) {
    const Due a(Instant{100}, true, QStringLiteral("today"), false);
    const Due b(Instant{100}, false, QStringLiteral("today"), false);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace qiro
