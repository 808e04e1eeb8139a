// Deleting a label everywhere by its key, and counting open tasks per label.

#include "StoreOpsSupport.h"

namespace qiro {
namespace {

using namespace opstest;

class LabelCountsTest : public StoreFixture {
protected:
    Project home = project(QStringLiteral("Home"));
    Project shelf = archived(project(QStringLiteral("Shelf")));

    TaskItem labelled(const QUuid& projectID, const QString& title, const QStringList& labels) {
        TaskItem t = task(projectID, title);
        t.setLabels(labels);
        return t;
    }
};

TEST_F(LabelCountsTest, DeletingMatchesEveryFormOfTheKey) {
    doc.projects = {home};
    doc.labels = {QStringLiteral("Errand_run"), QStringLiteral("errands"), QStringLiteral("errand")};
    const TaskItem a = labelled(home.id, QStringLiteral("A"), {"Errand_run", "errand", "home"});
    const TaskItem b = completed(labelled(home.id, QStringLiteral("B"), {"ERRAND_RUN"}), at(2025, 3, 2));
    const TaskItem c = labelled(home.id, QStringLiteral("C"), {"errands"});
    doc.tasks = {a, b, c};
    open();

    store->deleteLabel(QStringLiteral("  errand   run "));
    EXPECT_EQ(snap().labels, (QStringList{"errands", "errand", "home"}));
    EXPECT_EQ(stored(a.id()).labels(), (QStringList{"errand", "home"}));
    EXPECT_TRUE(stored(b.id()).labels().isEmpty());
    EXPECT_EQ(stored(c.id()).labels(), QStringList{"errands"});
    EXPECT_TRUE(indexIsFresh());
}

TEST_F(LabelCountsTest, DeletingAnUnknownLabelChangesNothing) {
    doc.projects = {home};
    doc.labels = {QStringLiteral("home")};
    const TaskItem a = labelled(home.id, QStringLiteral("A"), {"home"});
    doc.tasks = {a};
    open();
    const auto before = mark();
    store->deleteLabel(QStringLiteral("homes"));
    store->deleteLabel(QStringLiteral("  "));
    expectUnchanged(before);
    EXPECT_EQ(stored(a.id()).labels(), QStringList{"home"});
    EXPECT_EQ(snap().labels, QStringList{"home"});
}

// Opening already merges labels of one key on a task, so the counts see each
// label once per task.
TEST_F(LabelCountsTest, CountsOpenTasksOutsideArchivedProjects) {
    doc.projects = {home, shelf};
    doc.labels = {QStringLiteral("Home"), QStringLiteral("unused")};
    TaskItem parent = labelled(home.id, QStringLiteral("Parent"), {"Home", "home"});
    doc.tasks = {
        parent,
        labelled(home.id, QStringLiteral("Sub"), {"Home"}),
        completed(labelled(home.id, QStringLiteral("Done"), {"Home"}), at(2025, 3, 2)),
        labelled(shelf.id, QStringLiteral("Shelved"), {"Home"}),
        labelled(Project::inboxID(), QStringLiteral("Inbox task"), {"stray"}),
    };
    doc.tasks[1].setParentID(parent.id());
    Project inbox(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false);
    inbox.archived = true;  // still counts: the Inbox is never archived
    doc.projects.prepend(inbox);
    open();

    const QHash<QString, int> counts = store->labelCounts();
    EXPECT_EQ(counts, (QHash<QString, int>{{QStringLiteral("Home"), 2}, {QStringLiteral("stray"), 1}}));
}

}  // namespace
}  // namespace qiro
