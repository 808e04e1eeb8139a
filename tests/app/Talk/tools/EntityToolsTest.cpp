// The entity tools on projects and sections: routing, the Inbox guard,
// archived projects found by name but never as a parent or destination, the
// rows they report, and the mended hand-off guards over whole trees.

#include "TalkToolsRig.h"

#include "QiroCore/Store/Store.h"

namespace qiro::test {
namespace {

using Action = AppCommandRegistry::Action;

TEST_F(TalkToolsTest, InboxTakesOnlyLayoutColourAndCollapse) {
    for (Action action : {Action::projectRename, Action::projectArchive, Action::projectRestore, Action::projectDelete,
                          Action::projectDuplicate, Action::projectMove, Action::projectFavorite,
                          Action::projectBrief, Action::projectReorder, Action::exportProject})
        EXPECT_EQ(runEntity(named(action, QStringLiteral("inbox"), QStringLiteral("on"))),
                  QStringLiteral("Choose a project other than the Inbox."))
            << rawValue(action);
    EXPECT_EQ(runEntity(named(Action::projectLayout, QStringLiteral("Inbox"), QStringLiteral("Board"))), QString());
    EXPECT_EQ(runEntity(named(Action::projectColor, QStringLiteral("Inbox"), QStringLiteral(" RED "))), QString());
    EXPECT_EQ(runEntity(named(Action::projectCollapse, QStringLiteral("Inbox"), QStringLiteral("yes"))), QString());
    EXPECT_EQ(store().inbox().layout, ProjectLayout::board);
    EXPECT_EQ(store().inbox().color, ProjectColor::rose);
    EXPECT_EQ(store().inbox().collapsed, true);
    EXPECT_EQ(rows.size(), 3);

    EXPECT_EQ(runEntity(named(Action::projectColor, QStringLiteral("Inbox"), QStringLiteral("teal"))),
              QStringLiteral("Choose sage, sand, blue, lilac, rose or slate."));
    EXPECT_EQ(runEntity(op(Action::place_many)), QStringLiteral("Choose a supported action from the catalog."));
}

TEST_F(TalkToolsTest, ProjectRowsNameTheProjectAfterTheChangeOrBeforeItWentAway) {
    const QUuid id = rig.addProject(QStringLiteral("Garden"));
    EXPECT_EQ(runEntity(named(Action::projectRename, QStringLiteral("garden"), QStringLiteral("Yard"))), QString());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.last().id, id);
    EXPECT_EQ(rows.last().title, QStringLiteral("Yard"));
    EXPECT_EQ(rows.last().detail, AppCommandRegistry::title(Action::projectRename));

    EXPECT_EQ(runEntity(named(Action::projectArchive, QStringLiteral("Yard"))), QString());
    // An archived project is still found by name for its own actions.
    EXPECT_EQ(runEntity(named(Action::projectRestore, QStringLiteral("Yard"))), QString());
    EXPECT_FALSE(store().project(id)->isArchived());
    EXPECT_EQ(runEntity(named(Action::projectDelete, QStringLiteral("Yard"))), QString());
    EXPECT_FALSE(store().project(id));
    EXPECT_EQ(rows.last().title, QStringLiteral("Yard"));

    TalkOperation create = op(Action::projectCreate, QStringLiteral("Chores"));
    EXPECT_EQ(runEntity(create), QString());
    EXPECT_EQ(rows.last().detail, QStringLiteral("Created"));
    EXPECT_EQ(runEntity(op(Action::projectCreate)), QStringLiteral("What should the project be called?"));
}

TEST_F(TalkToolsTest, ArchivedProjectsAreNeverParentsOrDestinations) {
    const QUuid old = rig.addProject(QStringLiteral("Old"));
    store().setProjectArchived(old, true);
    const QUuid work = rig.addProject(QStringLiteral("Work"));
    rig.addProject(QStringLiteral("Side"));

    TalkOperation create = op(Action::projectCreate, QStringLiteral("Child"));
    create.destination = QStringLiteral("Old");
    EXPECT_NE(runEntity(create), QString());
    TalkOperation section = op(Action::sectionCreate, QStringLiteral("Ideas"));
    section.project = QStringLiteral("Old");
    EXPECT_NE(runEntity(section), QString());

    // Positions count from 1; 0 and 1 both put the project first.
    TalkOperation reorder = named(Action::projectReorder, QStringLiteral("Side"));
    reorder.number = 0;
    EXPECT_EQ(runEntity(reorder), QString());
    QStringList order;
    for (const Project& p : store().activeProjects())
        if (!p.isInbox)
            order << p.name;
    EXPECT_EQ(order.first(), QStringLiteral("Side"));

    TalkOperation move = named(Action::projectMove, QStringLiteral("Work"));
    move.destination = QStringLiteral("Side");
    EXPECT_EQ(runEntity(move), QString());
    EXPECT_TRUE(store().project(work)->parentID.has_value());
}

TEST_F(TalkToolsTest, ProjectDeleteChecksTheWholeTreeOfProjects) {
    const QUuid parent = rig.addProject(QStringLiteral("Parent"));
    const QUuid child = store().addProject(QStringLiteral("Child"), ProjectColor::sage, parent).id;
    const QUuid task = rig.addTask(QStringLiteral("Deep task"), std::nullopt, child);
    store().complete(task);
    route.give(task);
    EXPECT_EQ(runEntity(named(Action::projectDelete, QStringLiteral("Parent"))),
              QStringLiteral("Stop the project's agents before deleting it."));
    EXPECT_TRUE(store().project(parent));
    // Archiving has no such check.
    EXPECT_EQ(runEntity(named(Action::projectArchive, QStringLiteral("Parent"))), QString());
}

TEST_F(TalkToolsTest, SectionGuardsLookAtTheRightTasks) {
    const QUuid project = rig.addProject(QStringLiteral("Work"));
    rig.addProject(QStringLiteral("Home"));
    const auto section = store().addSection(project, QStringLiteral("Doing"));
    const QUuid top = rig.addTask(QStringLiteral("Top"), std::nullopt, project);
    store().update(top, [&](TaskItem& t) { t.setSectionID(section->id); });
    const QUuid sub = rig.addTask(QStringLiteral("Sub"), top);
    route.give(sub);

    TalkOperation sectionOp = named(Action::sectionDeleteWithTasks, QStringLiteral("Doing"));
    sectionOp.project = QStringLiteral("Work");
    EXPECT_EQ(runEntity(sectionOp), QStringLiteral("Stop the section's agents before deleting it."));
    EXPECT_TRUE(rig.exists(sub));

    // Archiving checks the section's own open tasks only.
    route.held.remove(sub);
    sectionOp.action = Action::sectionArchive;
    route.give(top, FakeRoute::finished(AgentHandoff::Outcome::done()));
    EXPECT_EQ(runEntity(sectionOp), QString());
    sectionOp.action = Action::sectionRestore;
    EXPECT_EQ(runEntity(sectionOp), QString());

    route.give(top);
    sectionOp.action = Action::sectionMove;
    sectionOp.destination = QStringLiteral("Home");
    EXPECT_EQ(runEntity(sectionOp), QStringLiteral("Stop the section's agents before moving it."));
    route.held.clear();
    EXPECT_EQ(runEntity(sectionOp), QString());
    EXPECT_EQ(rows.last().title, QStringLiteral("Doing"));
    EXPECT_EQ(rows.last().detail, AppCommandRegistry::title(Action::sectionMove));

    TalkOperation rename = named(Action::sectionRename, QStringLiteral("Doing"), QStringLiteral("  "));
    EXPECT_EQ(runEntity(rename), QStringLiteral("What should the section be called?"));
    TalkOperation create = op(Action::sectionCreate, QStringLiteral("Later"));
    create.project = QStringLiteral("Home");
    EXPECT_EQ(runEntity(create), QString());
    EXPECT_EQ(rows.last().detail, QStringLiteral("Home"));
}

}  // namespace
}  // namespace qiro::test
