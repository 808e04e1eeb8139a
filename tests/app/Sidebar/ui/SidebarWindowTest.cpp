// The real sidebar and filters panel in the main window, driven with clicks,
// right-clicks, keys, drag events and the hovering pointer.

#include "app/support/ShellFixture.h"

#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/CapturePalette/CommandPaletteModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/NavigationStyle.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QDragMoveEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QRectF>

namespace qiro {
namespace {

using Kind = Destination::Kind;

class SidebarWindowTest : public test::ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell();
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
    }

    QQuickItem* item(const QString& name) { return test::findVisibleItem(window->contentItem(), name); }
    // Once found, a frame is made: a new row takes its place in the column
    // on the window's next polish, and until then lies over its neighbours.
    QQuickItem* waitFor(const QString& name) {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, 5000);
        if (found)
            window->grabWindow();
        return found;
    }
    QPoint centre(QQuickItem* it) { return it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint(); }
    void click(QQuickItem* it, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(it, nullptr);
        // A menu moves into place as it opens: click once the item holds still.
        QPointF last(-1, -1);
        (void)QTest::qWaitFor([&] {
            const QPointF now = it->mapToScene(QPointF(0, 0));
            const bool still = now == last;
            last = now;
            return still;
        });
        QTest::mouseClick(window, button, Qt::NoModifier, centre(it));
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(window, Qt::Key(k), mods); }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    // A drag event of the project type at a point of the window.
    void drag(QEvent::Type type, QPointF at) {
        QMimeData data;
        data.setData(QStringLiteral("com.fernwick.qiro.project"), QByteArray());
        if (type == QEvent::Drop) {
            QDropEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &event);
        } else if (type == QEvent::DragLeave) {
            QDragLeaveEvent event;
            QCoreApplication::sendEvent(window, &event);
        } else {
            QDragMoveEvent event(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier, type);
            QCoreApplication::sendEvent(window, &event);
        }
    }
    QPointF rowPoint(const QString& name, qreal x, qreal y) {
        QQuickItem* row = item(QStringLiteral("projectRow_") + name);
        EXPECT_NE(row, nullptr) << name.toStdString();
        return row ? row->mapToScene(QPointF(x, y)) : QPointF();
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
};

TEST_F(SidebarWindowTest, ListsDestinationsFiltersAndTheProjectTree) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    store->addProject(QStringLiteral("Garden"), ProjectColor::rose, home);

    QStringList titles;
    QQuickItem* destinations = waitFor(QStringLiteral("sidebarDestinations"));
    ASSERT_NE(destinations, nullptr);
    for (QQuickItem* child : destinations->childItems())
        if (child->isVisible() && child->property("title").isValid())
            titles << child->property("title").toString();
    for (QQuickItem* wrapper : destinations->childItems())
        for (QQuickItem* child : wrapper->childItems())
            if (child->objectName() == QStringLiteral("sidebarInbox"))
                titles.insert(1, child->property("title").toString());
    EXPECT_EQ(titles, (QStringList{"Search", "Inbox", "Today", "Upcoming"}));
    EXPECT_EQ(item(QStringLiteral("sidebarFavorites")), nullptr);  // nothing is a favourite
    EXPECT_NE(waitFor(QStringLiteral("filterRow_") + SavedFilter::kivWork().name), nullptr);

    click(waitFor(QStringLiteral("projectRow_Garden")));
    EXPECT_EVENTUALLY_EQ(model->page()->destination().kind(), Kind::project);
    EXPECT_EQ(model->sidebar()->projectName(model->page()->destination().idText()), QStringLiteral("Garden"));
    // The chevron collapses without selecting; Garden goes.
    click(test::findVisibleItem(item(QStringLiteral("projectRow_Home")), QStringLiteral("projectDisclosure")));
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("projectRow_Garden")) == nullptr);
    EXPECT_TRUE(store->project(home)->isCollapsed());
}

// The Archived group is the kit's disclosure: a click on its row opens it,
// the chevron turns down, the value reads Expanded, and the archived projects
// show indented under it; another click closes it. The click leaves the
// keyboard where it was.
TEST_F(SidebarWindowTest, TheArchivedGroupIsTheKitsDisclosure) {
    const QUuid attic = store->addProject(QStringLiteral("Attic"), ProjectColor::sand).id;
    store->setProjectArchived(attic, true);
    QQuickItem* group = waitFor(QStringLiteral("archivedGroup"));
    ASSERT_NE(group, nullptr);
    QQuickItem* header = item(QStringLiteral("archivedHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("text").toString(), QStringLiteral("Archived"));
    EXPECT_EQ(header->property("focusPolicy").toInt(), int(Qt::TabFocus));
    const auto chevron = [&] {
        for (QQuickItem* glyph : header->findChildren<QQuickItem*>())
            if (glyph->property("name").toString().startsWith(QStringLiteral("chevron.")))
                return glyph->property("name").toString();
        return QString();
    };
    EXPECT_EQ(chevron(), QStringLiteral("chevron.right"));
    EXPECT_EQ(item(QStringLiteral("projectRow_Attic")), nullptr);

    QQuickItem* focused = window->activeFocusItem();
    click(header);
    EXPECT_TRUE(group->property("expanded").toBool());
    EXPECT_EQ(chevron(), QStringLiteral("chevron.down"));
    QQuickItem* row = waitFor(QStringLiteral("projectRow_Attic"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mapToItem(group, QPointF(0, 0)).x(), 16) << "the content is indented by 16";
    // Laid out under the header (on the next polish: until then the row lies over it).
    EXPECT_EVENTUALLY_TRUE(row->mapToItem(group, QPointF(0, 0)).y() >= header->height());
    EXPECT_EQ(window->activeFocusItem(), focused);

    click(header);
    EXPECT_FALSE(group->property("expanded").toBool());
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("projectRow_Attic")) == nullptr);
}

// A top-level project's name starts where the destinations' titles start,
// its dot centred under their icons; a child's is one indent further in.
TEST_F(SidebarWindowTest, ProjectNamesLineUpWithDestinationTitles) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    store->addProject(QStringLiteral("Garden"), ProjectColor::rose, home);
    QQuickItem* homeRow = waitFor(QStringLiteral("projectRow_Home"));
    QQuickItem* gardenRow = waitFor(QStringLiteral("projectRow_Garden"));
    QQuickItem* inbox = waitFor(QStringLiteral("sidebarInbox"));
    ASSERT_TRUE(homeRow && gardenRow && inbox);
    const auto left = [](QQuickItem* it) { return it->mapToScene(QPointF(0, 0)).x(); };
    const auto centreX = [](QQuickItem* it) { return it->mapToScene(QPointF(it->width() / 2, 0)).x(); };
    QQuickItem* title = test::findVisibleItem(inbox, QStringLiteral("sidebarRowTitle"));
    QQuickItem* homeName = test::findVisibleItem(homeRow, QStringLiteral("projectRowName"));
    QQuickItem* gardenName = test::findVisibleItem(gardenRow, QStringLiteral("projectRowName"));
    ASSERT_TRUE(title && homeName && gardenName);
    // Rows lay out on the next polish.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(left(homeName) - left(title)) < 0.5; }, 2000))
        << left(homeName) << " vs " << left(title);
    EXPECT_NEAR(left(gardenName) - left(homeName), NavigationStyle::indentStep(), 0.5);
    QQuickItem* glyph = title->parentItem()->childItems().first();
    EXPECT_NEAR(centreX(test::findVisibleItem(homeRow, QStringLiteral("projectDot"))), centreX(glyph), 0.5);
}

TEST_F(SidebarWindowTest, RightClickMenusAndTheInlineEditor) {
    store->addProject(QStringLiteral("Home"), ProjectColor::sage);
    QQuickItem* row = waitFor(QStringLiteral("projectRow_Home"));
    click(row, Qt::RightButton);
    QQuickItem* add = waitFor(QStringLiteral("sidebarMenu_addSubproject"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->property("text").toString(), QStringLiteral("Add sub-project"));
    EXPECT_EQ(item(QStringLiteral("sidebarMenu_moveToTopLevel")), nullptr);
    // Chosen with the menu's keys: Rename has the focus, Add sub-project is next.
    QQuickItem* rename = waitFor(QStringLiteral("sidebarMenu_rename"));
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rename->hasActiveFocus(); }));
    key(Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return add->hasActiveFocus(); }));
    key(Qt::Key_Return);

    QQuickItem* field = waitFor(QStringLiteral("projectNameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("placeholderText").toString(), QStringLiteral("Sub-project of Home"));
    EXPECT_EVENTUALLY_TRUE(field->hasActiveFocus());
    type(QStringLiteral(" inbox"));
    QQuickItem* message = waitFor(QStringLiteral("projectNameMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("Inbox is reserved. Choose another name."));
    key(Qt::Key_Return);
    EXPECT_NE(item(QStringLiteral("projectNameField")), nullptr);  // refused: still open

    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Backspace);
    type(QStringLiteral("Garden"));
    key(Qt::Key_Return);
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("projectNameField")) == nullptr);
    EXPECT_EQ(model->sidebar()->projectName(model->page()->destination().idText()), QStringLiteral("Garden"));
    EXPECT_NE(waitFor(QStringLiteral("projectRow_Garden")), nullptr);

    // Escape closes the editor without adding.
    click(item(QStringLiteral("sidebarAdd_PROJECTS")));
    ASSERT_NE(waitFor(QStringLiteral("projectNameField")), nullptr);
    type(QStringLiteral("Never"));
    key(Qt::Key_Escape);
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("projectNameField")) == nullptr);
    EXPECT_EQ(store->snapshot().projects.size(), 3);

    // The filter menu: Kiv's filter offers Edit filter alone, which opens the panel.
    click(waitFor(QStringLiteral("filterRow_") + SavedFilter::kivWork().name), Qt::RightButton);
    QQuickItem* edit = waitFor(QStringLiteral("sidebarMenu_edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(item(QStringLiteral("sidebarMenu_delete")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasActiveFocus(); }));
    key(Qt::Key_Return);
    EXPECT_EVENTUALLY_TRUE(model->page()->filtersPresented());
    EXPECT_EQ(model->page()->destination(), Destination::savedFilter(SavedFilter::kivWork().id));
}

TEST_F(SidebarWindowTest, AProjectDragLandsBeforeInsideAndAfterThenUndoes) {
    const QUuid a = store->addProject(QStringLiteral("Alpha"), ProjectColor::sage).id;
    const QUuid b = store->addProject(QStringLiteral("Beta"), ProjectColor::sand).id;
    const QUuid c = store->addProject(QStringLiteral("Gamma"), ProjectColor::blue).id;
    ASSERT_NE(waitFor(QStringLiteral("projectRow_Gamma")), nullptr);

    // Offscreen, the drop areas miss the window's first synthetic drag; start and end one.
    model->sidebar()->beginProjectDrag(idText(b));
    drag(QEvent::DragEnter, rowPoint(QStringLiteral("Alpha"), 40, 4));
    drag(QEvent::DragLeave, {});
    QCoreApplication::processEvents();

    // Before Alpha: Beta first at the top level.
    model->sidebar()->beginProjectDrag(idText(b));
    drag(QEvent::DragEnter, rowPoint(QStringLiteral("Alpha"), 40, 4));
    drag(QEvent::DragMove, rowPoint(QStringLiteral("Alpha"), 40, 4));
    EXPECT_NE(waitFor(QStringLiteral("projectDropBar")), nullptr);
    drag(QEvent::Drop, rowPoint(QStringLiteral("Alpha"), 40, 4));
    EXPECT_EVENTUALLY_EQ(store->userProjects().first().id, b);

    // Inside Alpha, with the mark drawn while hovering.
    model->sidebar()->beginProjectDrag(idText(c));
    ASSERT_NE(waitFor(QStringLiteral("topLevelDropZone")), nullptr);
    drag(QEvent::DragEnter, rowPoint(QStringLiteral("Alpha"), 40, 16));
    drag(QEvent::DragMove, rowPoint(QStringLiteral("Alpha"), 40, 16));
    EXPECT_NE(waitFor(QStringLiteral("projectDropOutline")), nullptr);
    shoot(*shell, QStringLiteral("sidebar-drop-inside"));
    drag(QEvent::Drop, rowPoint(QStringLiteral("Alpha"), 40, 16));
    EXPECT_EVENTUALLY_EQ(store->project(c)->parentID, std::optional<QUuid>(a));
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("topLevelDropZone")) == nullptr);
    EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), QStringLiteral("Move project"));

    // After Alpha (below its bottom band), Beta moves back behind it.
    model->sidebar()->beginProjectDrag(idText(b));
    QQuickItem* alpha = item(QStringLiteral("projectRow_Alpha"));
    ASSERT_NE(alpha, nullptr);
    const QPointF below = rowPoint(QStringLiteral("Alpha"), 40, std::min<qreal>(alpha->height() - 1, 28));
    drag(QEvent::DragEnter, below);
    drag(QEvent::DragMove, below);
    drag(QEvent::Drop, below);
    EXPECT_EVENTUALLY_EQ(store->userProjects().first().id, a);

    // Undo "Move project" three times: back where they started.
    model->undoToasts()->undo();
    model->undoToasts()->undo();
    model->undoToasts()->undo();
    EXPECT_FALSE(store->project(c)->parentID);
    QList<QUuid> order;
    for (const Project& p : store->userProjects())
        order << p.id;
    EXPECT_EQ(order, (QList<QUuid>{a, b, c}));
}

TEST_F(SidebarWindowTest, TheFiltersPanelChangesThePageAtOnceAndEscapeClosesIt) {
    model->page()->setDestination(Destination::fixed(Kind::inbox));
    model->page()->setFiltersPresented(true);
    ASSERT_NE(waitFor(QStringLiteral("filtersPanel")), nullptr);

    click(waitFor(QStringLiteral("date_overdue")));
    EXPECT_EVENTUALLY_EQ(model->page()->effectiveViewOptions().date, PageViewOptions::DateFilter::overdue);
    click(item(QStringLiteral("date_overdue")));
    EXPECT_EVENTUALLY_EQ(model->page()->effectiveViewOptions().date, PageViewOptions::DateFilter::all);
    click(item(QStringLiteral("priority_1")));
    click(item(QStringLiteral("priority_3")));
    EXPECT_EVENTUALLY_EQ(model->page()->effectiveViewOptions().priorities,
                         (std::set<Priority>{Priority::p1, Priority::p3}));

    // Group by: pick Priority and land back on the main page.
    click(item(QStringLiteral("chooserValue_Group by")));
    click(waitFor(QStringLiteral("option_Priority")));
    ASSERT_NE(waitFor(QStringLiteral("filtersMainPage")), nullptr);
    EXPECT_EQ(model->page()->effectiveViewOptions().grouping, PageViewOptions::Grouping::priority);

    // Mine on Today shows Mine on the Inbox.
    model->page()->setFiltersPresented(false);
    model->page()->setDestination(Destination::fixed(Kind::today));
    model->page()->setPageMarkFilter(PageViewOptions::Mark::waiting);  // shows the who section
    model->page()->setFiltersPresented(true);
    click(waitFor(QStringLiteral("who_mine")));
    EXPECT_EVENTUALLY_EQ(model->page()->pageWho(), PageViewOptions::Who::mine);
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("mark_waiting")) == nullptr);
    EXPECT_EQ(model->page()->pageMark(), PageViewOptions::Mark::any);
    model->page()->setDestination(Destination::fixed(Kind::inbox));
    EXPECT_EVENTUALLY_TRUE(item(QStringLiteral("who_mine")) && item(QStringLiteral("who_mine"))->property("selected").toBool());
    // The Inbox has a date row and no project row; the panel has redrawn for it.
    EXPECT_NE(waitFor(QStringLiteral("dateRow")), nullptr);
    EXPECT_EQ(item(QStringLiteral("projectRow")), nullptr);
    shoot(*shell, QStringLiteral("filters-main"));

    // Escape on a chooser page closes the whole panel; it opens again on the main page.
    click(item(QStringLiteral("chooserValue_Label")));
    ASSERT_NE(waitFor(QStringLiteral("chooserFind")), nullptr);
    shoot(*shell, QStringLiteral("filters-chooser"));
    key(Qt::Key_Escape);
    EXPECT_EVENTUALLY_TRUE(!model->page()->filtersPresented());
    model->page()->setFiltersPresented(true);
    EXPECT_NE(waitFor(QStringLiteral("filtersMainPage")), nullptr);

    // A click outside closes it too.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() / 2, window->height() - 10));
    EXPECT_EVENTUALLY_TRUE(!model->page()->filtersPresented());
}

// Many projects, favourites, nested and archived ones, counts: for looking at.
TEST_F(SidebarWindowTest, CrowdedSidebarPicture) {
    std::optional<QUuid> parent;
    for (int level = 0; level < 6; ++level)
        parent = store->addProject(QStringLiteral("Level %1 with a rather long name").arg(level),
                                   kAllProjectColors[std::size_t(level % 6)], parent).id;
    for (int i = 0; i < 24; ++i) {
        const QUuid id = store->addProject(QStringLiteral("Project %1").arg(i + 1),
                                           kAllProjectColors[std::size_t(i % 6)]).id;
        for (int t = 0; t < (i == 1 ? 1234 : i); ++t)
            store->quickAdd(QStringLiteral("Task %1").arg(t), id);
        if (i % 7 == 0)
            store->updateProject(id, [](Project& p) { p.isFavorite = true; });
        if (i % 9 == 8)
            store->setProjectArchived(id, true);
    }
    for (int i = 0; i < 8; ++i)
        (void)model->page()->addSavedFilter(QStringLiteral("Filter %1").arg(i + 1), {});
    model->page()->toggleSavedFilterFavorite(model->page()->savedFilters().first().id);
    store->quickAdd(QStringLiteral("Something today"), std::nullopt);
    model->requests()->showLandingProject(store->userProjects().at(2).id);
    ASSERT_NE(waitFor(QStringLiteral("sidebarFavorites")), nullptr);
    QQuickItem* archived = waitFor(QStringLiteral("archivedGroup"));
    ASSERT_NE(archived, nullptr);
    archived->setProperty("expanded", true);
    model->page()->setDestination(Destination::project(store->userProjects().at(3).id));
    QTest::qWait(50);
    shoot(*shell, QStringLiteral("sidebar-crowded"));

    // Counts keep the locale's grouping; favourites and the archived group show.
    QQuickItem* big = waitFor(QStringLiteral("projectRow_Project 2"));
    ASSERT_NE(big, nullptr);
    QQuickItem* count = test::findVisibleItem(big, QStringLiteral("sidebarCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->property("text").toString(), QLocale().toString(1234));
    EXPECT_NE(item(QStringLiteral("projectRow_Project 9")), nullptr);  // archived, in the open group
    EXPECT_NE(test::findVisibleItem(item(QStringLiteral("sidebarFavorites")), QStringLiteral("filterRow_Filter 1")), nullptr);
}

// A task typed into the capture card for a project the page does not list:
// that project's row washes while the mark lasts, and each landing washes anew.
TEST_F(SidebarWindowTest, ATaskAddedElsewhereWashesItsProjectRow) {
    const QUuid garden = store->addProject(QStringLiteral("Garden"), kAllProjectColors[2]).id;
    model->page()->setDestination(Destination::fixed(Kind::inbox));
    QQuickItem* row = waitFor(QStringLiteral("projectRow_Garden"));
    ASSERT_NE(row, nullptr);
    const auto wash = [&] { return test::findVisibleItem(row, QStringLiteral("landingWash")); };
    EXPECT_EQ(wash(), nullptr);

    // The capture card's Return, with motion on: the page does not list the task, its project lands.
    model->capture()->makeCapturePalette();
    model->capture()->presentCapturePanel();
    model->capture()->palette()->setText(QStringLiteral("Water the roses #Garden"));
    const std::optional<TaskItem> added = model->capture()->addFromPalette(false);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->projectID(), garden);
    EXPECT_EQ(model->requests()->landedProject(), garden);
    QPointer<QQuickItem> first;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first = wash()) != nullptr; })) << "the new task's project washes";

    // The same project again: a new landing, a fresh wash in place of the old one.
    model->requests()->showLandingProject(garden);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first; }));
    QPointer<QQuickItem> second = wash();
    EXPECT_NE(second, nullptr);

    // The mark lasts 1.25 seconds; its wash goes with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->requests()->landedProject(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wash() == nullptr; }));
}

// A project's name cut short shows whole in a tag beside its row, never
// over the project below; a name shown whole gets no tag.
TEST_F(SidebarWindowTest, ACutNameShowsWholeBesideItsRowAndNotOverTheNextProject) {
    const QString longName = QStringLiteral("Renovate the kitchen before the in-laws visit in spring");
    store->addProject(longName, ProjectColor::sage);
    store->addProject(QStringLiteral("Garden"), ProjectColor::slate);
    store->addProject(QStringLiteral("Taxes"), ProjectColor::slate);
    QQuickItem* cut = waitFor(QStringLiteral("projectRow_") + longName);
    QQuickItem* next = waitFor(QStringLiteral("projectRow_Garden"));
    QQuickItem* whole = waitFor(QStringLiteral("projectRow_Taxes"));
    ASSERT_TRUE(cut && next && whole);
    ASSERT_TRUE(test::findItem(cut, QStringLiteral("projectRowName"))->property("truncated").toBool());

    const auto tagOf = [&](QQuickItem* row) -> QObject* {
        QQuickItem* tip = test::findItem(row, QStringLiteral("projectNameTip"));
        return tip ? tip->property("tag").value<QObject*>() : nullptr;
    };
    const auto hover = [&](QQuickItem* row) {
        QTest::mouseMove(window, centre(row));
        QTest::mouseMove(window, centre(row) + QPoint(1, 0));
    };

    hover(cut);
    QObject* tag = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tag = tagOf(cut)) && tag->property("opened").toBool(); }, 5000))
        << "no tag for a cut name";
    EXPECT_EQ(tag->property("text").toString(), longName);
    QQuickItem* owner = tag->property("parent").value<QQuickItem*>();
    ASSERT_NE(owner, nullptr);
    const QRectF tagRect = owner->mapRectToScene(QRectF(tag->property("x").toReal(), tag->property("y").toReal(),
                                                       tag->property("width").toReal(),
                                                       tag->property("height").toReal()));
    const QRectF nextRect = next->mapRectToScene(QRectF(0, 0, next->width(), next->height()));
    EXPECT_FALSE(tagRect.intersects(nextRect)) << "the tag covers the next project";
    EXPECT_GE(tagRect.left(), owner->mapToScene(QPointF(owner->width(), 0)).x()) << "beside the row";
    test::ShellFixture::shoot(*shell, QStringLiteral("sidebar-name-tag"));

    hover(whole);
    QTest::qWait(1200);
    QObject* wholeTag = tagOf(whole);
    EXPECT_FALSE(wholeTag && wholeTag->property("opened").toBool()) << "a name shown whole needs no tag";
}

// A name too long for its row shows its start and ends in an ellipsis,
// whatever it ends with; the whole name is the row's tooltip.
TEST_F(SidebarWindowTest, ALongNameKeepsItsStartAndEndsInAnEllipsis) {
    const QStringList names{
        QStringLiteral("Renovate the kitchen before the in-laws visit in spring"),
        QStringLiteral("Quarterly planning for the whole team and its partners (imported 2)"),
        QStringLiteral("Work (imported 2) and everything else that came with it"),
    };
    for (const QString& name : names)
        store->addProject(name, ProjectColor::sage);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QQuickItem* row = waitFor(QStringLiteral("projectRow_") + name);
        ASSERT_NE(row, nullptr);
        QQuickItem* shown = test::findItem(row, QStringLiteral("projectRowName"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->property("text").toString(), name) << "the whole name, cut only where it ends";
        EXPECT_EQ(shown->property("elide").toInt(), int(Qt::ElideRight));
        EXPECT_TRUE(shown->property("truncated").toBool()) << "too long for the row";
        EXPECT_EQ(test::findVisibleItem(row, QStringLiteral("projectRowNameMark")), nullptr)
            << "no end kept apart from the name";
        QQuickItem* tip = test::findItem(row, QStringLiteral("projectNameTip"));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->property("text").toString(), name);
    }
    test::ShellFixture::shoot(*shell, QStringLiteral("sidebar-long-names"));
}

// A count in the sidebar groups its digits as the page header's count does.
TEST_F(SidebarWindowTest, CountsGroupTheirDigitsAsTheHeaderDoes) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    for (int i = 0; i < 1443; ++i)
        store->addTask(QStringLiteral("Inbox task %1").arg(i), store->inbox().id, std::nullopt, Priority::p4, {});
    for (int i = 0; i < 1234; ++i)
        store->addTask(QStringLiteral("Home task %1").arg(i), home, std::nullopt, Priority::p4, {});
    click(item(QStringLiteral("sidebarInbox")));

    const auto countOf = [&](const QString& rowName) {
        QQuickItem* row = item(rowName);
        QQuickItem* count = row ? test::findItem(row, QStringLiteral("sidebarCount")) : nullptr;
        return count ? count->property("text").toString() : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return countOf(QStringLiteral("sidebarInbox")) == QStringLiteral("1,443"); }, 5000))
        << countOf(QStringLiteral("sidebarInbox")).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return countOf(QStringLiteral("projectRow_Home")) == QStringLiteral("1,234"); }, 5000))
        << countOf(QStringLiteral("projectRow_Home")).toStdString();
    QQuickItem* summary = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        summary = item(QStringLiteral("pageHeaderSummary"));
        return summary && summary->property("text").toString() == QStringLiteral("1,443 tasks");
    }, 5000)) << (summary ? summary->property("text").toString().toStdString() : std::string("no header"));
    test::ShellFixture::shoot(*shell, QStringLiteral("sidebar-grouped-counts"));
}

}  // namespace
}  // namespace qiro
