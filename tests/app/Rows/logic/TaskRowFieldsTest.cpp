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

}  // namespace
}  // namespace qiro
