// What the sidebar changes, through the model's sidebar object: the project
// menu's items and effects, the inline editor's rule and colour cycle, the
// drag's token and drop, the saved-filter menu (Delete Filter with Undo), the
// Markdown export, and the counts only the sidebar shows.

#include "Qiro/PageViews/PageViews.h"
#include "Qiro/DataFiles/DataFiles.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/PageStorage.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/Onboarding/Onboarding.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "app/support/FakePlatform.h"
#include "app/support/ModelRig.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <QHash>
#include <QVariantMap>
#include <QVariant>

namespace qiro {
namespace {

using Kind = Destination::Kind;

QStringList titles(const QVariantList& items) {
    QStringList list;
    for (const QVariant& item : items)
        list << (item.toMap().value("key").toString() == "divider" ? QStringLiteral("---")
                                                                   : item.toMap().value("title").toString());
    return list;
}

class SidebarActionsTest : public ::testing::Test {
protected:
    test::ModelRig rig;
    AppModel& model() { return *rig.model; }
    Sidebar& sidebar() { return *rig.model->sidebar(); }
    Store& store() { return *rig.store; }
    Project projectNamed(const QString& name) {
        for (const Project& p : store().snapshot().projects)
            if (p.name == name)
                return p;
        ADD_FAILURE() << "no project " << name.toStdString();
        return {};
    }
};

TEST_F(SidebarActionsTest, ProjectMenuOffersItsItemsByKindOfProject) {
    const QUuid top = rig.addProject(QStringLiteral("Home"));
    const QUuid sub = store().addProject(QStringLiteral("Garden"), ProjectColor::sage, top).id;
    const QUuid old = rig.addProject(QStringLiteral("Old"));
    store().setProjectArchived(old, true);
    store().updateProject(sub, [](Project& p) { p.isFavorite = true; });

    const QStringList common{QStringLiteral("Activity\u2026"), QStringLiteral("Export as Markdown\u2026"),
                             QStringLiteral("Duplicate project")};
    struct Case {
        const char* name;
        QUuid id;
        QStringList expected;
    } cases[] = {
        {"top level", top,
         QStringList{"Rename", "Add sub-project", "Archive project"} + common
             + QStringList{"Add to Favorites", "Color", "---", "Delete project"}},
        {"sub-project, favourite", sub,
         QStringList{"Rename", "Add sub-project", "Move to top level", "Archive project"} + common
             + QStringList{"Remove from Favorites", "Color", "---", "Delete project"}},
        {"archived", old,
         QStringList{"Rename", "Restore project"} + common
             + QStringList{"Add to Favorites", "Color", "---", "Delete project"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(sidebar().projectMenu(idText(c.id))), c.expected);
    }
    EXPECT_TRUE(sidebar().projectMenu(idText(QUuid::createUuid())).isEmpty());
    // Only the delete item opens a dialog among the data changes, and only it is destructive.
    for (const QVariant& item : sidebar().projectMenu(idText(top))) {
        const QVariantMap map = item.toMap();
        EXPECT_EQ(map.value("destructive").toBool(), map.value("key") == "delete") << map.value("key").toString().toStdString();
    }
}

TEST_F(SidebarActionsTest, FilterMenuOffersOnlyEditForKivsFilter) {
    const SavedFilter mine = *model().page()->addSavedFilter(QStringLiteral("Work"), {});
    EXPECT_EQ(titles(sidebar().filterMenu(idText(SavedFilter::kivWork().id))), QStringList{"Edit filter"});
    EXPECT_EQ(titles(sidebar().filterMenu(idText(mine.id))),
              (QStringList{"Add to Favorites", "Rename", "Edit filter", "Delete Filter"}));
    model().page()->toggleSavedFilterFavorite(mine.id);
    EXPECT_EQ(titles(sidebar().filterMenu(idText(mine.id))).first(), QStringLiteral("Remove from Favorites"));
}

TEST_F(SidebarActionsTest, DeleteFilterIsOneUndoStepThatPutsItBackInPlace) {
    const SavedFilter first = *model().page()->addSavedFilter(QStringLiteral("First"), {});
    PageViewOptions narrow;
    narrow.date = PageViewOptions::DateFilter::today;
    SavedFilter second = *model().page()->addSavedFilter(QStringLiteral("Second"), narrow);
    model().page()->toggleSavedFilterFavorite(second.id);
    second = model().page()->savedFilters().at(1);
    (void)model().page()->addSavedFilter(QStringLiteral("Third"), {});
    // The filter's page keeps options of its own (its Kiv-work-style entry).
    const QString key = pageStorageKey(Destination::savedFilter(second.id));
    PageViewOptions pageOptions;
    pageOptions.completed = true;
    QHash<QString, PageViewOptions> stored = model().page()->viewOptions();
    stored.insert(key, pageOptions);
    model().page()->setViewOptions(stored);
    model().page()->setDestination(Destination::savedFilter(second.id));

    sidebar().deleteSavedFilterUndoably(idText(second.id));
    ASSERT_EQ(model().page()->savedFilters().size(), 2);
    EXPECT_EQ(model().page()->destination(), Destination::fixed(Kind::inbox));
    EXPECT_FALSE(model().page()->viewOptions().contains(key));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Delete filter"));
    ASSERT_TRUE(model().undoToasts()->undoToast().has_value());
    EXPECT_EQ(model().undoToasts()->undoToast()->text, QStringLiteral("Deleted \u201CSecond\u201D"));

    model().undoToasts()->undo();
    ASSERT_EQ(model().page()->savedFilters().size(), 3);
    EXPECT_EQ(model().page()->savedFilters().at(0).id, first.id);
    EXPECT_EQ(model().page()->savedFilters().at(1), second);  // same id, name, options, favourite flag
    EXPECT_EQ(model().page()->viewOptions().value(key), pageOptions);

    model().undoToasts()->redo();
    EXPECT_EQ(model().page()->savedFilters().size(), 2);
    model().undoToasts()->undo();
    EXPECT_EQ(model().page()->savedFilters().at(1), second);
    // Kiv's filter is never deleted.
    sidebar().deleteSavedFilterUndoably(idText(SavedFilter::kivWork().id));
    EXPECT_EQ(model().page()->savedFilters().size(), 3);
}

TEST_F(SidebarActionsTest, NameRuleMessages) {
    rig.addProject(QStringLiteral("Home"));
    const QUuid home = projectNamed(QStringLiteral("Home")).id;
    struct Case {
        QString name;
        QString except;
        QString message;
    } cases[] = {
        {"", {}, "Enter a project name."},
        {"   ", {}, "Enter a project name."},
        {" Inbox ", {}, "Inbox is reserved. Choose another name."},
        {"inbox", {}, "Inbox is reserved. Choose another name."},
        {"Home", {}, "A project already has that name. Choose another name."},
        {"Home", idText(home), ""},
        {"Garden", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(sidebar().projectNameMessage(c.name, c.except), c.message);
    }
}

TEST_F(SidebarActionsTest, NewProjectsCycleTheColoursAndRefusedNamesAddNothing) {
    const ProjectColor expected[] = {ProjectColor::sage, ProjectColor::sand, ProjectColor::blue, ProjectColor::lilac,
                                     ProjectColor::rose, ProjectColor::slate, ProjectColor::sage};
    for (int i = 0; i < 7; ++i) {
        const QString id = sidebar().addProjectFromSidebar(QStringLiteral(" P%1 ").arg(i), {});
        ASSERT_FALSE(id.isEmpty());
        const std::optional<Project> added = store().project(QUuid::fromString(id));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->name, QStringLiteral("P%1").arg(i));
        EXPECT_EQ(added->color, expected[i]) << i;
        EXPECT_EQ(model().page()->destination(), Destination::project(added->id));
    }
    const qsizetype count = store().snapshot().projects.size();
    EXPECT_TRUE(sidebar().addProjectFromSidebar(QStringLiteral(" inbox "), {}).isEmpty());
    EXPECT_TRUE(sidebar().addProjectFromSidebar(QStringLiteral("P1"), {}).isEmpty());
    EXPECT_EQ(store().snapshot().projects.size(), count);
}

TEST_F(SidebarActionsTest, ASubProjectOpensItsCollapsedParentAndUndoRemovesIt) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    sidebar().toggleProjectCollapsed(idText(home));
    EXPECT_TRUE(store().project(home)->isCollapsed());
    EXPECT_EQ(rig.undoName(), QString());  // collapsing is no Undo step

    const QString sub = sidebar().addProjectFromSidebar(QStringLiteral("Garden"), idText(home));
    ASSERT_FALSE(sub.isEmpty());
    EXPECT_EQ(store().project(QUuid::fromString(sub))->parentID, home);
    EXPECT_FALSE(store().project(home)->isCollapsed());
    EXPECT_EQ(sidebar().projectName(model().page()->destination().idText()), QStringLiteral("Garden"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add project"));
    model().undoToasts()->undo();
    EXPECT_FALSE(store().project(QUuid::fromString(sub)));
}

TEST_F(SidebarActionsTest, ArchivingTheShownProjectOrItsAncestorShowsTheInbox) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid garden = store().addProject(QStringLiteral("Garden"), ProjectColor::sage, home).id;
    const QUuid other = rig.addProject(QStringLiteral("Other"));

    model().page()->setDestination(Destination::project(garden));
    sidebar().toggleProjectArchived(idText(other));
    EXPECT_EQ(model().page()->destination(), Destination::project(garden));

    sidebar().toggleProjectArchived(idText(home));
    EXPECT_EQ(model().page()->destination(), Destination::fixed(Kind::inbox));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Archive project"));
    EXPECT_EQ(model().undoToasts()->undoToast()->text, QStringLiteral("Archived \u201CHome\u201D"));

    // Restoring leaves the page alone.
    model().page()->setDestination(Destination::fixed(Kind::today));
    sidebar().toggleProjectArchived(idText(home));
    EXPECT_FALSE(store().project(home)->isArchived());
    EXPECT_EQ(model().page()->destination(), Destination::fixed(Kind::today));
}

TEST_F(SidebarActionsTest, MenuEditsNameTheirStepsAndShowTheirPages) {
    const QUuid a = rig.addProject(QStringLiteral("A"));
    rig.addProject(QStringLiteral("B"));
    const QUuid sub = store().addProject(QStringLiteral("Sub"), ProjectColor::sage, a).id;

    sidebar().moveProjectToTopLevel(idText(sub));
    EXPECT_FALSE(store().project(sub)->parentID);
    EXPECT_EQ(store().userProjects().last().id, sub);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move project"));
    model().undoToasts()->undo();
    EXPECT_EQ(store().project(sub)->parentID, a);

    sidebar().duplicateProject(idText(a));
    EXPECT_EQ(sidebar().projectName(model().page()->destination().idText()), QStringLiteral("A (copy)"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Duplicate project"));

    sidebar().toggleProjectFavorite(idText(a));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add to Favorites"));
    sidebar().toggleProjectFavorite(idText(a));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Remove from Favorites"));

    sidebar().setProjectColor(idText(a), QStringLiteral("rose"));
    EXPECT_EQ(store().project(a)->color, ProjectColor::rose);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Set color"));
    // The same colour again changes nothing, so no step hides the one before.
    sidebar().toggleProjectFavorite(idText(a));
    sidebar().setProjectColor(idText(a), QStringLiteral("rose"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add to Favorites"));
}

TEST_F(SidebarActionsTest, AProjectDragMovesOnceAndAStaleEndClearsNothing) {
    const QUuid a = rig.addProject(QStringLiteral("A"));
    const QUuid b = rig.addProject(QStringLiteral("B"));
    QSignalSpy changed(&sidebar(), &Sidebar::draggedProjectChanged);

    const QString first = sidebar().beginProjectDrag(idText(a));
    const QString second = sidebar().beginProjectDrag(idText(b));
    sidebar().endProjectDrag(first);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar().draggedProject(), b);  // the older drag's end left the newer one

    // Inside A: B becomes A's child, as one step; the drag is over.
    EXPECT_EQ(sidebar().projectDropPlan(idText(a), 40, 16).value("placement"), QStringLiteral("inside"));
    EXPECT_TRUE(sidebar().dropProject(idText(a), 40, 16));
    EXPECT_EQ(store().project(b)->parentID, a);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move project"));
    EXPECT_FALSE(sidebar().draggedProject());
    sidebar().endProjectDrag(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sidebar().draggedProject(); }));

    // Without a drag nothing is planned or moved.
    EXPECT_FALSE(sidebar().projectDropPlan(idText(a), 40, 16).value("valid").toBool());
    EXPECT_FALSE(sidebar().dropProject(idText(a), 40, 16));
    model().undoToasts()->undo();
    EXPECT_FALSE(store().project(b)->parentID);
}

TEST_F(SidebarActionsTest, TodayCountsNeedsYouAndPlannedTasksOnce) {
    EXPECT_EQ(sidebar().todaySidebarCount(), 0);
    const QUuid due = rig.addTask(QStringLiteral("Due"), [&](TaskItem& t) {
        t.setDue(Due{rig.clock, false, QStringLiteral("today"), false});
    });
    const QUuid waiting = rig.addTask(QStringLiteral("Waiting on me"));
    EXPECT_EQ(sidebar().todaySidebarCount(), 1);
    rig.inputs->needsYou = {waiting, due};
    EXPECT_EQ(sidebar().todaySidebarCount(), 2);
}

TEST_F(SidebarActionsTest, StartRowFollowsTheStartProgress) {
    EXPECT_FALSE(model().onboarding()->showsStartInSidebar());
    model().onboarding()->setStartProgress(StartProgress::fromJson(Json::parse(R"({"gave": false})")));
    EXPECT_TRUE(model().onboarding()->showsStartInSidebar());
    model().onboarding()->setStartProgress(StartProgress::fromJson(Json::parse(R"({"finished": true})")));
    EXPECT_FALSE(model().onboarding()->showsStartInSidebar());
    model().onboarding()->setStartProgress(StartProgress::fromJson(Json::parse(R"({"finished": "yes"})")));  // a bad value counts as not finished
    EXPECT_TRUE(model().onboarding()->showsStartInSidebar());
    model().onboarding()->setStartProgress(std::nullopt);
    model().page()->setDestination(Destination::fixed(Kind::start));
    EXPECT_TRUE(model().onboarding()->showsStartInSidebar());
}

// MARK: Markdown export

TEST(ProjectMarkdownExport, TheFileNameCannotLeaveTheFolderOrHide) {
    const std::pair<QString, QString> cases[] = {
        {"Garden", "Garden.md"},
        {"a/../b", "a..b.md"},
        {"../../etc/passwd", "etcpasswd.md"},
        {"  .hidden ", "hidden.md"},
        {QStringLiteral("x") + QChar(0) + QStringLiteral("y"), "xy.md"},
        {"...", "Untitled project.md"},
        {" / ", "Untitled project.md"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(DataFiles::markdownFileName(name), file) << name.toStdString();
}

TEST_F(SidebarActionsTest, ExportWritesTheProjectsMarkdownWhereChosen) {
    const QUuid garden = rig.addProject(QStringLiteral("a/../b"));
    rig.addTask(QStringLiteral("Dig"), std::nullopt, garden);
    QTemporaryDir folder;
    test::FakeFileChooser chooser;
    QStringList errors;
    DataFiles files(rig.store.get(), rig.model->pageViews(), &chooser,
                    [&](const QString& title, const QString& detail, const QStringList&) {
                        errors << title + ": " + detail;
                        return 0;
                    },
                    nullptr);

    chooser.answers = {folder.filePath(QStringLiteral("out.md"))};
    files.exportProjectMarkdown(idText(garden));
    ASSERT_EQ(chooser.saved.size(), 1);
    EXPECT_EQ(chooser.saved.first().fileName, QStringLiteral("a..b.md"));
    QFile written(folder.filePath(QStringLiteral("out.md")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), store().projectMarkdown(garden));
    EXPECT_TRUE(errors.isEmpty());

    // Cancelled: nothing; a folder that is not there: one dialog.
    chooser.answers = {QString()};
    files.exportProjectMarkdown(idText(garden));
    EXPECT_TRUE(errors.isEmpty());
    chooser.answers = {folder.filePath(QStringLiteral("missing/out.md"))};
    files.exportProjectMarkdown(idText(garden));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Couldn't complete the file operation: ")));
}

}  // namespace
}  // namespace qiro

namespace qiro {
namespace {

TEST(SidebarLanding, AProjectLandingMarksItsRowAndReplays) {
    test::ModelRig rig;
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid task = rig.addTask(QStringLiteral("New"));
    rig.model->requests()->showLandingTask(task);
    EXPECT_EQ(rig.model->requests()->landedTask(), task);
    EXPECT_FALSE(rig.model->requests()->landedProject()) << "a task landing marks the row, not the project";
    rig.model->requests()->showLandingProject(home);
    EXPECT_FALSE(rig.model->requests()->landedTask());
    EXPECT_EQ(rig.model->requests()->landedProject(), home);
    const QUuid before = rig.model->requests()->landingID();
    rig.model->requests()->showLandingProject(home);
    EXPECT_NE(rig.model->requests()->landingID(), before);  // a second landing replays the wash
    rig.advance(1.25);
    EXPECT_FALSE(rig.model->requests()->landedProject());
}

}  // namespace
}  // namespace qiro
