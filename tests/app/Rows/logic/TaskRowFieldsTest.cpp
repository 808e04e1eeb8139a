// A row's input as plain properties: worked out on the first read, and
// `changed` only when what the row draws differs.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Rows/TaskRowFields.h"
#include "Qiro/Selection/Selection.h"
#include "app/support/ModelRig.h"
#include "Qiro/PageViews/PageViews.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace qiro {
namespace {

using test::ModelRig;

class RowFields : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
};

TEST_F(RowFields, ChangedOnlyWhenWhatTheRowDrawsDiffers) {
    const QUuid a = rig.addTask(QStringLiteral("Buy **milk**"));
    const QUuid b = rig.addTask(QStringLiteral("Call Ann"));
    TaskRowFields fields;
    fields.setViews(model.pageViews());
    fields.setTaskID(idText(a));
    fields.setShowProject(true);
    QSignalSpy changed(&fields, &TaskRowFields::changed);
    EXPECT_EQ(changed.count(), 0) << "nothing read yet: nothing to tell";
    EXPECT_EQ(fields.shownTitle(), QStringLiteral("Buy **milk**"));
    EXPECT_TRUE(fields.titleHasMarkup());
    EXPECT_EQ(fields.titleMarkup(), QStringLiteral("Buy <b>milk</b>"));
    EXPECT_EQ(fields.projectName(), QStringLiteral("Inbox"));
    EXPECT_EQ(fields.priority(), 4);

    // Another task's write and the selection moving between other rows leave it be.
    rig.store->update(b, [](TaskItem& t) { t.setPriority(Priority::p1); });
    model.selection()->setSelectedTask(b);
    EXPECT_EQ(changed.count(), 0);

    // Its own write, its selection and its completion each tell once.
    rig.store->update(a, [](TaskItem& t) { t.setPriority(Priority::p2); });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(fields.priority(), 2);
    model.selection()->setSelectedTask(a);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(fields.current());
    model.completion()->completeTask(a);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(fields.done());

    // A new request tells, and the next read answers it.
    fields.setTaskID(idText(b));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(fields.shownTitle(), QStringLiteral("Call Ann"));
    EXPECT_FALSE(fields.titleHasMarkup()) << "plain words are shown as plain text";
    EXPECT_EQ(fields.priority(), 1);
    EXPECT_FALSE(fields.current());
    EXPECT_EQ(fields.summary(), fields.input().summary());

    // A task that went away draws nothing and keeps quiet after telling once.
    rig.store->deleteTasks(b);
    EXPECT_GE(changed.count(), 5);
    const int after = int(changed.count());
    EXPECT_EQ(fields.shownTitle(), QString());
    rig.store->update(a, [](TaskItem& t) { t.setPriority(Priority::p3); });
    EXPECT_EQ(changed.count(), after);
}

// A row at rest (its page left, its cell pooled) keeps quiet about its task's
// writes and its own new requests alike; shown again, it tells once and
// answers with what is true then.
TEST_F(RowFields, ARestingRowTellsOnceWhenItShowsAgain) {
    const QUuid a = rig.addTask(QStringLiteral("Buy milk"));
    const QUuid b = rig.addTask(QStringLiteral("Call Ann"));
    struct Case {
        const char* name;
        std::function<void(TaskRowFields&)> change;
        // What the row answers once shown again.
        std::function<bool(const TaskRowFields&)> answered;
    };
    const Case cases[] = {
        {"its task written",
         [&](TaskRowFields&) { rig.store->update(a, [](TaskItem& t) { t.setContent(QStringLiteral("Buy oat milk")); }); },
         [](const TaskRowFields& f) { return f.shownTitle() == QStringLiteral("Buy oat milk"); }},
        {"another task asked for", [&](TaskRowFields& f) { f.setTaskID(idText(b)); },
         [](const TaskRowFields& f) { return f.shownTitle() == QStringLiteral("Call Ann"); }},
        {"its project no longer shown", [](TaskRowFields& f) { f.setShowProject(false); },
         [](const TaskRowFields& f) { return !f.input().showProject; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.store->update(a, [](TaskItem& t) { t.setContent(QStringLiteral("Buy milk")); });
        TaskRowFields fields;
        fields.setViews(model.pageViews());
        fields.setTaskID(idText(a));
        fields.setShowProject(true);
        ASSERT_EQ(fields.shownTitle(), QStringLiteral("Buy milk"));
        ASSERT_TRUE(fields.input().showProject);
        QSignalSpy changed(&fields, &TaskRowFields::changed);
        fields.setResting(true);
        c.change(fields);
        EXPECT_EQ(changed.count(), 0) << "at rest, nothing is told";
        fields.setResting(false);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(c.answered(fields));
    }
}

}  // namespace
}  // namespace qiro
