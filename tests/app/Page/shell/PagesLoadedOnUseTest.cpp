// A page's QML (and all its file names) is loaded when the page first becomes
// current, not at start: at start only the current page's files load. The
// same for a board of the other kind, Upcoming's strip, and the sidebar's row
// menus, rename and filter sheets and new-project field, which still work as
// before once made.
// Which files the engine loaded is read from what the shell notes its engine
// loading.

#include "Qiro/Base/IdText.h"
#include "app/Page/shell/PagesShell.h"

#include "Qiro/Page/Page.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/Base/Destination.h"

namespace qiro {
namespace {

class PagesLoadedOnUseTest : public test::PagesShell {
protected:
    // Whether the shell's engine has loaded our file at `file` ("pages/ListPage.qml").
    bool loaded(const QString& file) const { return shell->loadedQmlFiles().contains(file); }
};

TEST_F(PagesLoadedOnUseTest, OnlyTheCurrentPageAndWhatTheFirstFrameShowsLoadAtStart) {
    // Today's day page shows: the files noted are what is loaded.
    ASSERT_NE(waitFor(QStringLiteral("dayPage")), nullptr);
    EXPECT_TRUE(loaded(QStringLiteral("dayplan/DayPage.qml")));
    EXPECT_TRUE(loaded(QStringLiteral("sidebar/SidebarView.qml")));

    for (const char* file : {"start/StartPage.qml", "search/SearchView.qml", "pages/ListPage.qml",
                             "pages/LabelsView.qml", "pages/CompletedView.qml", "boards/PageBoardWorkspace.qml",
                             "boards/RoadmapWorkspace.qml", "boards/ProjectBoard.qml", "boards/SimpleRoadmapView.qml",
                             "boards/CollectionBoard.qml", "pages/UpcomingStrip.qml", "pages/LabelEmptyState.qml",
                             "start/StartColumn.qml", "sidebar/RenameProjectSheet.qml", "sidebar/FilterNameSheet.qml",
                             "sidebar/ProjectNameEditor.qml", "sidebar/SidebarMenu.qml"})
        EXPECT_FALSE(loaded(QString::fromLatin1(file))) << file << " loaded at start";
}

TEST_F(PagesLoadedOnUseTest, EachPageLoadsWhenItFirstShows) {
    const QUuid project = store->addProject(QStringLiteral("Garden"), ProjectColor::sage).id;
    ASSERT_NE(waitFor(QStringLiteral("dayPage")), nullptr);

    struct Case {
        const char* name;
        std::function<void()> open;
        const char* shown;  // the page's (or its part's) objectName
        const char* file;
        const char* notYet;  // a part this page does not show, still not loaded
    };
    const Case cases[] = {
        {"search", [&] { key(Qt::Key_F, Qt::ControlModifier); }, "searchPage", "search/SearchView.qml",
         "pages/ListPage.qml"},
        {"the Inbox's list", [&] { go(QStringLiteral("sidebarInbox")); }, "listPage", "pages/ListPage.qml",
         "pages/UpcomingStrip.qml"},
        {"Upcoming's list", [&] { key(Qt::Key_3, Qt::ControlModifier); }, "upcomingStrip", "pages/UpcomingStrip.qml",
         "pages/LabelEmptyState.qml"},
        {"labels", [&] { key(Qt::Key_4, Qt::ControlModifier); }, "labelsPage", "pages/LabelsView.qml",
         "pages/CompletedView.qml"},
        {"completed", [&] { key(Qt::Key_5, Qt::ControlModifier); }, "completedPage", "pages/CompletedView.qml",
         "boards/PageBoardWorkspace.qml"},
        {"a project's board",
         [&] {
             go(QStringLiteral("projectRow_Garden"));
             model->page()->setPageLayout(ProjectLayout::board);
         },
         "projectBoard", "boards/ProjectBoard.qml", "boards/CollectionBoard.qml"},
        {"a project's roadmap", [&] { model->page()->setPageLayout(ProjectLayout::roadmap); }, "roadmapWorkspace",
         "boards/RoadmapWorkspace.qml", "start/StartPage.qml"},
        {"Upcoming's board",
         [&] {
             key(Qt::Key_3, Qt::ControlModifier);
             model->page()->setPageLayout(ProjectLayout::board);
         },
         "collectionBoard", "boards/CollectionBoard.qml", "start/StartPage.qml"},
        {"start", [&] { model->page()->showPage(QStringLiteral("start")); }, "startPage", "start/StartPage.qml",
         "pages/LabelEmptyState.qml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(loaded(QString::fromLatin1(c.file))) << "loaded before it showed";
        c.open();
        EXPECT_NE(waitFor(QString::fromLatin1(c.shown)), nullptr);
        EXPECT_TRUE(loaded(QString::fromLatin1(c.file)));
        EXPECT_FALSE(loaded(QString::fromLatin1(c.notYet)));
    }
    EXPECT_EQ(model->page()->destination(), Destination::fixed(Destination::Kind::start));

    // Back to the project's roadmap: the page it shows follows the destination.
    go(QStringLiteral("projectRow_Garden"));
    QQuickItem* roadmap = waitFor(QStringLiteral("roadmapWorkspace"));
    ASSERT_NE(roadmap, nullptr);
    EXPECT_EQ(roadmap->property("projectID").toString(), idText(project));
}

TEST_F(PagesLoadedOnUseTest, TheSidebarsMenusSheetsAndNewProjectFieldLoadAtFirstUseAndWork) {
    const QUuid homeID = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const QString home = idText(homeID);

    // Rename, from the project's menu (made at this first opening): the
    // sheet edits the sidebar's draft.
    ASSERT_NE(waitFor(QStringLiteral("projectRow_Home")), nullptr);
    EXPECT_FALSE(loaded(QStringLiteral("sidebar/SidebarMenu.qml")));
    click(waitFor(QStringLiteral("projectRow_Home")), Qt::RightButton);
    EXPECT_TRUE(loaded(QStringLiteral("sidebar/SidebarMenu.qml")));
    click(waitFor(QStringLiteral("sidebarMenu_rename")));
    QQuickItem* field = waitFor(QStringLiteral("renameProjectField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(loaded(QStringLiteral("sidebar/RenameProjectSheet.qml")));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Home"));
    EXPECT_EVENTUALLY_TRUE(field->hasActiveFocus());
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("House"));
    click(waitFor(QStringLiteral("renameProjectSave")));
    EXPECT_EVENTUALLY_TRUE(model->sidebar()->projectName(home) == QStringLiteral("House"));
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("renameProjectField")) == nullptr);

    // The same sheet opens again for the next rename.
    click(waitFor(QStringLiteral("projectRow_House")), Qt::RightButton);
    click(waitFor(QStringLiteral("sidebarMenu_rename")));
    field = waitFor(QStringLiteral("renameProjectField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("House"));
    key(Qt::Key_Escape);
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("renameProjectField")) == nullptr);
    EXPECT_EQ(model->sidebar()->projectName(home), QStringLiteral("House"));

    // The new-project field.
    EXPECT_FALSE(loaded(QStringLiteral("sidebar/ProjectNameEditor.qml")));
    click(waitFor(QStringLiteral("sidebarAdd_PROJECTS")));
    ASSERT_NE(waitFor(QStringLiteral("projectNameField")), nullptr);
    EXPECT_TRUE(loaded(QStringLiteral("sidebar/ProjectNameEditor.qml")));
    type(QStringLiteral("Garden"));
    key(Qt::Key_Return);
    EXPECT_NE(waitFor(QStringLiteral("projectRow_Garden")), nullptr);

    // The menu made for the row is kept; its colour choice reaches the project.
    click(waitFor(QStringLiteral("projectRow_House")), Qt::RightButton);
    click(waitFor(QStringLiteral("sidebarMenu_color")));
    click(waitFor(QStringLiteral("sidebarColor_rose")));
    EXPECT_EVENTUALLY_TRUE(store->project(homeID)->color == ProjectColor::rose);

    // New filter, from the FILTERS header.
    EXPECT_FALSE(loaded(QStringLiteral("sidebar/FilterNameSheet.qml")));
    click(waitFor(QStringLiteral("sidebarAdd_FILTERS")));
    QQuickItem* filterField = waitFor(QStringLiteral("filterNameField"));
    ASSERT_NE(filterField, nullptr);
    EXPECT_TRUE(loaded(QStringLiteral("sidebar/FilterNameSheet.qml")));
    EXPECT_EVENTUALLY_TRUE(filterField->hasActiveFocus());
    type(QStringLiteral("Errands"));
    click(waitFor(QStringLiteral("filterNameSave")));
    EXPECT_NE(waitFor(QStringLiteral("filterRow_Errands")), nullptr);
}

TEST_F(PagesLoadedOnUseTest, ABoardFirstOpenedFromAnotherPageIsLaidOutOnlyForItsProject) {
    const QUuid garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage).id;
    store->addTask(QStringLiteral("Dig the beds"), garden, std::nullopt, Priority::p4, {});
    model->page()->setPageLayout(ProjectLayout::board, Destination::project(garden));
    ASSERT_NE(waitFor(QStringLiteral("dayPage")), nullptr);

    // From Upcoming's list to the board, as a person goes.
    key(Qt::Key_3, Qt::ControlModifier);
    ASSERT_NE(waitFor(QStringLiteral("upcomingStrip")), nullptr);
    go(QStringLiteral("projectRow_Garden"));
    QQuickItem* board = waitFor(QStringLiteral("projectBoard"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->property("projectID").toString(), idText(garden));
    EXPECT_NE(waitFor(QStringLiteral("boardTaskCard_") + idText(store->everyTaskInProject(garden).first().id())),
              nullptr);
    // Laid out for no other project meanwhile: not even the collection board
    // a page without a project shows was made.
    EXPECT_FALSE(loaded(QStringLiteral("boards/CollectionBoard.qml")));
}

}  // namespace
}  // namespace qiro
