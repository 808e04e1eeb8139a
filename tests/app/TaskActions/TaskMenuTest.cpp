// The task menu's entries and the move choices for the moment they open.

#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/TaskActions/TaskMenuModel.h"
#include "app/support/ModelRig.h"

#include <gtest/gtest.h>
#include <QVariantMap>

namespace qiro {
namespace {

using test::ModelRig;

QStringList labels(const QList<TaskMenuEntry>& entries) {
    QStringList out;
    for (const TaskMenuEntry& e : entries)
        out << (e.kind == TaskMenuEntry::Kind::divider ? QStringLiteral("--") : e.label);
    return out;
}

class TaskMenu : public ::testing::Test {
protected:
    ModelRig rig;
    AppModel& model = *rig.model;
    const TaskActions& actions = *rig.model->taskActions();
};

TEST_F(TaskMenu, ItemsByTaskState) {
    const QUuid open = rig.addTask(QStringLiteral("open"));
    const QUuid top = rig.addTask(QStringLiteral("first sibling"));
    const QUuid sub = rig.addTask(QStringLiteral("sub"), open);
    const QUuid repeating = rig.addTask(QStringLiteral("weekly"), [&](TaskItem& t) {
        t.setDue(Due(rig.clock, false, QStringLiteral("every week"), true));
    });
    const QUuid done = rig.addTask(QStringLiteral("done"));
    rig.store->complete(done);
    const QStringList common{QStringLiteral("--"), QStringLiteral("Schedule"), QStringLiteral("Priority"),
                             QStringLiteral("Move to"), QStringLiteral("Labels\u2026"), QStringLiteral("Duplicate")};
    const QStringList doneItems = QStringList{QStringLiteral("Open")} + common +
                                  QStringList{QStringLiteral("Copy task link"), QStringLiteral("--"),
                                              QStringLiteral("Delete")};
    EXPECT_EQ(labels(taskMenuEntries(actions, done)), doneItems);
    EXPECT_EQ(labels(taskMenuEntries(actions, repeating)).mid(0, 5),
              (QStringList{QStringLiteral("Open"), QStringLiteral("Complete"), QStringLiteral("Complete and reset subtasks"),
                           QStringLiteral("Complete forever"), QStringLiteral("Give to Kiv")}));
    const QStringList subItems = labels(taskMenuEntries(actions, sub));
    EXPECT_TRUE(subItems.contains(QStringLiteral("Outdent  Ctrl+[")));
    EXPECT_FALSE(labels(taskMenuEntries(actions, top)).contains(QStringLiteral("Outdent  Ctrl+[")));
    // The topmost sibling cannot be indented.
    const auto indentEnabled = [&](const QUuid& id) {
        for (const TaskMenuEntry& e : taskMenuEntries(actions, id))
            if (e.action == QLatin1String("indent"))
                return e.enabled;
        return false;
    };
    EXPECT_FALSE(indentEnabled(open)) << "the topmost sibling";
    EXPECT_TRUE(indentEnabled(top));
    // The open task has no "Open".
    model.sidePane()->setOpenTask(open);
    EXPECT_NE(labels(taskMenuEntries(actions, open)).first(), QStringLiteral("Open"));
    const TaskMenuEntry last = taskMenuEntries(actions, open).last();
    EXPECT_TRUE(last.destructive && last.opensDialog);
    EXPECT_TRUE(taskMenuEntries(actions, QUuid::createUuid()).isEmpty());
}

TEST_F(TaskMenu, MoveChoicesListEveryActiveProjectWithItsSections) {
    Store& store = *rig.store;
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid kitchen = store.addSection(home, QStringLiteral("Kitchen"))->id;
    const QUuid old = store.addSection(home, QStringLiteral("Attic"))->id;
    store.setSectionArchived(old, true);
    // Five levels deep: the level stops at 4.
    QUuid parent = home;
    QList<QUuid> chain;
    for (int i = 1; i <= 5; ++i) {
        parent = store.addProject(QStringLiteral("L%1").arg(i), ProjectColor::sage, parent).id;
        chain << parent;
    }
    store.updateProject(chain.first(), [](Project& p) { p.collapsed = true; });
    const QUuid archived = rig.addProject(QStringLiteral("Archived"));
    store.setProjectArchived(archived, true);
    const QUuid task = rig.addTask(QStringLiteral("t"), [&](TaskItem& t) {
        t.setProjectID(home);
        t.setSectionID(kitchen);
    });
    QStringList names;
    QList<int> levels;
    QString current;
    for (const TaskMoveChoice& c : taskMoveChoices(*rig.store, task)) {
        names << c.name;
        levels << c.level;
        if (c.current)
            current = c.name;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Inbox"), QStringLiteral("Home"), QStringLiteral("Kitchen"),
                                  QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                                  QStringLiteral("L4"), QStringLiteral("L5")}));
    EXPECT_EQ(levels, (QList<int>{0, 0, 1, 1, 2, 3, 4, 4}));
    EXPECT_EQ(current, QStringLiteral("Kitchen"));
    const QVariantMap kitchenChoice = taskMoveChoices(*rig.store, task).at(2).toVariant();
    EXPECT_EQ(kitchenChoice.value(QStringLiteral("accessibleValue")).toString(), QStringLiteral("Current location"));
}

}  // namespace
}  // namespace qiro
