// What a recovery file brings back and what quitting would lose, as pure
// functions of two documents: rows matched by id, the file's rows over the
// store's, nothing copied twice and nothing dropped.

#include "QiroCore/Store/RecoveredChanges.h"

#include <gtest/gtest.h>

namespace qiro {
namespace {

TaskItem task(const QString& title, const QUuid& id = QUuid::createUuid()) {
    return TaskItem(id, title, QString(), Priority::p4, Project::inboxID(), std::nullopt, {}, std::nullopt,
                    Instant{800'000'000}, 0, 0);
}

Snapshot document(QList<TaskItem> tasks) {
    Snapshot s;
    s.projects = {Project(Project::inboxID(), QStringLiteral("Inbox"), ProjectColor::slate, 0, true, false)};
    s.tasks = std::move(tasks);
    return s;
}

QStringList titles(const Snapshot& s) {
    QStringList out;
    for (const TaskItem& t : s.tasks)
        out << t.content();
    return out;
}

TEST(RecoveredChanges, TheFilesRowsComeBackOverTheStoresWithoutCopies) {
    const TaskItem kept = task(QStringLiteral("Pay rent"));
    const TaskItem edited = task(QStringLiteral("Call Dad"));
    const TaskItem onlyInStore = task(QStringLiteral("Added after the restart"));
    TaskItem editedLater = edited;
    editedLater.setContent(QStringLiteral("Call Dad sunday"));
    const TaskItem lost = task(QStringLiteral("Added while the disk was full"));

    const Snapshot store = document({kept, edited, onlyInStore});
    Snapshot recovered = document({kept, editedLater, lost});
    recovered.labels = {QStringLiteral("home")};
    recovered.aboutMe = QStringLiteral("I work nights");

    const Snapshot merged = withRecoveredRows(store, recovered);
    EXPECT_EQ(titles(merged), (QStringList{"Pay rent", "Call Dad sunday", "Added after the restart",
                                           "Added while the disk was full"}));
    EXPECT_EQ(merged.projects.size(), 1) << "the Inbox is one row, not two";
    EXPECT_EQ(merged.labels, QStringList{QStringLiteral("home")});
    EXPECT_EQ(merged.aboutMe, QStringLiteral("I work nights"));
    EXPECT_EQ(withRecoveredRows(merged, recovered), merged) << "bringing the same file back twice changes nothing";
}

TEST(RecoveredChanges, UnsavedChangesCountTasksAddedChangedAndRemoved) {
    const TaskItem a = task(QStringLiteral("a"));
    const TaskItem b = task(QStringLiteral("b"));
    TaskItem bEdited = b;
    bEdited.setContent(QStringLiteral("b2"));
    const TaskItem c = task(QStringLiteral("c"));
    struct Case {
        const char* name;
        Snapshot written;
        Snapshot current;
        int tasks;
        bool other;
    };
    Snapshot withLabel = document({a, b});
    withLabel.labels = {QStringLiteral("errand")};
    const Case cases[] = {
        {"nothing changed", document({a, b}), document({a, b}), 0, false},
        {"one added", document({a, b}), document({a, b, c}), 1, false},
        {"one changed, one removed", document({a, b}), document({bEdited}), 2, false},
        {"only a label", document({a, b}), withLabel, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnsavedChanges changes = unsavedChanges(c.written, c.current);
        EXPECT_EQ(changes.tasks, c.tasks);
        EXPECT_EQ(changes.other, c.other);
        EXPECT_EQ(changes.any(), c.tasks > 0 || c.other);
    }
}

}  // namespace
}  // namespace qiro
