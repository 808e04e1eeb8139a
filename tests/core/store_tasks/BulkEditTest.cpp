// Bulk edits: one edit for many tasks, with an outcome that says which tasks
// took it, which refused it and which ids named no task.

#include "TaskOpsSupport.h"

namespace qiro::taskstest {
namespace {

class BulkEditTest : public TaskStoreTest {
protected:
    QUuid home = addProject(QStringLiteral("Home"));

    Store::BulkEditOutcome run(const QSet<QUuid>& ids, Store::BulkEdit::Date date) {
        return store->bulkEdit(ids, Store::BulkEdit{date});
    }
};

TEST_F(BulkEditTest, NoDateClearsDuesAndStartDates) {
    TaskItem t = due(task(home, QStringLiteral("a")), at(2025, 3, 20));
    t.setStartDate(at(2025, 3, 18));
    const QUuid a = addTask(t);
    const QUuid b = addTask(due(task(home, QStringLiteral("b")), at(2025, 3, 21)));
    open();
    const Store::BulkEditOutcome outcome = run({a, b}, {QStringLiteral("  No Date \n")});
    EXPECT_TRUE(outcome.appliedToAll());
    EXPECT_EQ(outcome.changed.size(), 2);
    for (const QUuid& id : {a, b}) {
        EXPECT_FALSE(stored(id).due());
        EXPECT_FALSE(stored(id).startDate());
    }
}

TEST_F(BulkEditTest, AnUnreadablePhraseChangesNothing) {
    const QUuid a = addTask(home, QStringLiteral("a"));
    open();
    const Mark start = mark();
    for (const QString& phrase : {QStringLiteral("the twelfth of never"), QString()}) {
        const Store::BulkEditOutcome outcome = run({a}, {phrase});
        EXPECT_FALSE(outcome.dateUnderstood);
        EXPECT_FALSE(outcome.appliedToAll());
        EXPECT_TRUE(outcome.changed.isEmpty());
    }
    EXPECT_FALSE(run({}, {QStringLiteral("gibberish words")}).dateUnderstood) << "parsed before the empty set";
    expectUnchanged(start);
}

// Regression: a bulk date used to report success although some tasks kept
// their old due because their blocks could not move.
TEST_F(BulkEditTest, TasksThatRefuseTheDueAreReported) {
    const QUuid movable = addTask(due(task(home, QStringLiteral("movable")), at(2025, 3, 14)));
    const QUuid stuck = addTask(due(task(home, QStringLiteral("stuck")), at(2025, 3, 14)));
    for (const Instant day : {at(2025, 3, 14), at(2025, 3, 17)})
        doc.dayBlocks.append(DayBlock(QUuid::createUuid(), day, DaySpan{540, 600}, DayBlock::Kind::task(stuck)));
    open();
    const QUuid missing = QUuid::createUuid();
    const Store::BulkEditOutcome outcome = run({movable, stuck, missing}, {QStringLiteral("mar 20")});
    EXPECT_TRUE(outcome.dateUnderstood);
    EXPECT_FALSE(outcome.appliedToAll());
    EXPECT_EQ(outcome.changed, QList<QUuid>{movable});
    EXPECT_EQ(outcome.refused, QList<QUuid>{stuck});
    EXPECT_EQ(outcome.missing, QList<QUuid>{missing});
    EXPECT_EQ(stored(movable).due()->date, at(2025, 3, 20));
    EXPECT_EQ(stored(stuck).due()->date, at(2025, 3, 14));
}

TEST_F(BulkEditTest, LabelEditsFollowTheLabelRules) {
    TaskItem a = task(home, QStringLiteral("a"));
    a.setLabels({QStringLiteral("one"), QStringLiteral("Big_Deal"), QStringLiteral("two")});
    const QUuid ida = addTask(a);
    TaskItem b = task(home, QStringLiteral("b"));
    b.setLabels({QStringLiteral("Big_Deal")});
    const QUuid idb = addTask(b);
    doc.labels = {QStringLiteral("one"), QStringLiteral("Big_Deal"), QStringLiteral("two")};
    open();

    store->bulkEdit({ida, idb}, {Store::BulkEdit::AddLabel{QStringLiteral("  new label ")}});
    EXPECT_EQ(stored(idb).labels(), (QStringList{QStringLiteral("Big_Deal"), QStringLiteral("new_label")}));
    EXPECT_TRUE(snap().labels.contains(QStringLiteral("new_label")));

    const Snapshot before = snap();
    store->bulkEdit({idb}, {Store::BulkEdit::AddLabel{QStringLiteral("Big_Deal")}});
    store->bulkEdit({idb}, {Store::BulkEdit::AddLabel{QStringLiteral("   ")}});
    EXPECT_EQ(stored(idb).labels(), before.tasks[1].labels());

    store->bulkEdit({ida, idb}, {Store::BulkEdit::RemoveLabel{QStringLiteral("big   DEAL")}});
    EXPECT_EQ(stored(ida).labels(),
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("new_label")}));
    EXPECT_EQ(stored(idb).labels(), QStringList{QStringLiteral("new_label")});

    const Mark start = mark();
    const Store::BulkEditOutcome cleared = store->bulkEdit({ida, idb}, {Store::BulkEdit::ClearLabels{}});
    EXPECT_EQ(cleared.changed.size(), 2);
    EXPECT_TRUE(stored(ida).labels().isEmpty());
    store->bulkEdit({ida}, {Store::BulkEdit::ClearLabels{}});
    EXPECT_EQ(store->revision(), start.revision + 3) << "a task without labels still counts as changed";
    EXPECT_EQ(saves, start.saves + 3);
}

TEST_F(BulkEditTest, PriorityReachesEveryTaskAndAnEmptySetIsFine) {
    const QUuid a = addTask(home, QStringLiteral("a"));
    const QUuid b = addTask(home, QStringLiteral("b"));
    open();
    const Store::BulkEditOutcome outcome = store->bulkEdit({b, a}, {Store::BulkEdit::SetPriority{Priority::p1}});
    EXPECT_EQ(outcome.changed, (QList<QUuid>{a, b})) << "storage order";
    EXPECT_EQ(stored(a).priority(), Priority::p1);
    EXPECT_TRUE(store->bulkEdit({}, {Store::BulkEdit::SetPriority{Priority::p2}}).appliedToAll());
}

}  // namespace
}  // namespace qiro::taskstest
