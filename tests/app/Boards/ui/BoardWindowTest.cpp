// Boards in a real window, driven with clicks, keys and drags: adding and
// renaming sections, the section menu (delete with both choices, archive
// with its confirmation), card drags between and within columns delivered as
// drag events to the window (and the refused ones), header drags, the
// collection board and its reveal; screenshots with QIRO_SHOTS_DIR.

#include "app/support/DialogDriver.h"
#include "app/support/ModelRig.h"
#include "app/support/PageWindow.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Boards/BoardColumnModel.h"
#include "Qiro/DataFiles/DataFiles.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Rows/RowSurface.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "Qiro/PageViews/PageViews.h"

#include <QAccessible>
#include <QMimeData>
#include <QQuickWindow>

#include <gmock/gmock.h>
#include <QRectF>

namespace qiro {
namespace {

using test::DialogDriver;
using test::ModelRig;
using test::PageWindow;

QString text(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class BoardWindowTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    PageWindow page;
    std::unique_ptr<DialogDriver> dialogs;
    std::unique_ptr<DataFiles> files;
    QUuid project = rig.addProject(QStringLiteral("Work"));

    void TearDown() override { RowSurface::setDragLauncher({}); }

    QUuid section(const QString& name) { return store.addSection(project, name, std::nullopt)->id; }
    // "Call the plumber", prepared by `edit`, in the first of three sections:
    // four columns make its card narrow at 1,000 points.
    QUuid taskInNarrowColumn(const std::function<void(TaskItem&)>& edit) {
        const QUuid doing = section(QStringLiteral("Doing"));
        section(QStringLiteral("Waiting"));
        section(QStringLiteral("Done"));
        return rig.addTask(QStringLiteral("Call the plumber"), [&](TaskItem& t) {
            t.setProjectID(project);
            t.setSectionID(doing);
            edit(t);
        });
    }
    QUuid task(const QString& title, std::optional<QUuid> sectionID = std::nullopt) {
        const QUuid id = rig.addTask(title, std::nullopt, project);
        if (sectionID)
            store.update(id, [&](TaskItem& t) { t.setSectionID(*sectionID); });
        return id;
    }
    void show(int width = 1200, int height = 900) {
        model.page()->setDestination(Destination::project(project));
        model.page()->setPageLayout(ProjectLayout::board);
        page.open(model, width, height, [this](QQmlEngine& engine) {
            dialogs = std::make_unique<DialogDriver>(engine);
            files = std::make_unique<DataFiles>(
                &store, model.pageViews(), nullptr,
                [this](const QString& title, const QString& detail, const QStringList& buttons) {
                    return dialogs->ask(title, detail, buttons);
                },
                nullptr);
            DataFiles::attach(engine, *files);
        });
        ASSERT_NE(page.find("projectBoard"), nullptr);
        settle();
    }
    void settle() {
        for (int i = 0; i < 4; ++i)
            page.settle();
    }
    QQuickItem* column(const QUuid& id) const { return page.find(QStringLiteral("boardColumn_") + text(id)); }
    QQuickItem* card(const QUuid& id) const { return page.find(QStringLiteral("boardCard_") + text(id)); }
    QQuickItem* header(const QUuid& id) const { return page.find(QStringLiteral("sectionControls_") + text(id)); }
    QQuickItem* part(QQuickItem* root, const char* name) const { return test::findItem(root, QString::fromLatin1(name)); }
    QPointF centre(QQuickItem* item) const { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }
    QStringList sectionNames() const {
        QStringList out;
        for (const ProjectSection& s : store.sections(project, false))
            out << s.name;
        return out;
    }
    QStringList columnTitles(const QUuid& sectionID) const {
        QStringList out;
        QList<TaskItem> tasks;
        for (const TaskItem& t : store.snapshot().tasks) {
            if (t.projectID() == project && t.sectionID().value_or(project) == sectionID && !t.parentID())
                tasks << t;
        }
        std::sort(tasks.begin(), tasks.end(), [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
        for (const TaskItem& t : tasks)
            out << t.content();
        return out;
    }
    void openMenuOf(const QUuid& sectionID) {
        QQuickItem* trigger = part(header(sectionID), "sectionMenu");
        ASSERT_NE(trigger, nullptr);
        page.click(trigger);
        settle();
    }
    void choose(const char* item) {
        QQuickItem* entry = test::findVisibleItem(page.root(), QString::fromLatin1(item));
        ASSERT_NE(entry, nullptr) << item;
        page.click(entry);
        settle();
    }
    // Drags the card with the mouse; `during` runs inside the drag with the
    // data the card carries (drag events are sent to the window from there).
    void dragCard(const QUuid& id, const std::function<void(QMimeData*)>& during) {
        bool ran = false;
        RowSurface::setDragLauncher([&](RowSurface&, QMimeData* data, const QImage&, QPoint) {
            ran = true;
            during(data);
            delete data;
        });
        QQuickItem* from = card(id);
        ASSERT_NE(from, nullptr);
        const QPoint start = centre(from).toPoint();
        QTest::mousePress(page.window.get(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(page.window.get(), start + QPoint(0, 4));
        QTest::mouseMove(page.window.get(), start + QPoint(0, 8));
        QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 8));
        EXPECT_TRUE(ran) << "the card started a drag";
        settle();
    }
    // Sends enter, moves and (when `drop`) a drop at `points` in the window.
    bool deliver(QMimeData* data, const QList<QPointF>& points, bool drop, const std::function<void()>& beforeDrop = {}) {
        QDragEnterEvent enter(points.first().toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page.window.get(), &enter);
        for (const QPointF& p : points) {
            QDragMoveEvent move(p.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(page.window.get(), &move);
            QCoreApplication::processEvents();
        }
        if (beforeDrop)
            beforeDrop();
        if (!drop) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(page.window.get(), &leave);
            return false;
        }
        QDropEvent dropEvent(points.last(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page.window.get(), &dropEvent);
        return dropEvent.isAccepted();
    }
};

TEST_F(BoardWindowTest, AddSectionOpensItsNameFieldAndReturnNamesIt) {
    const QUuid a = section(QStringLiteral("A"));
    section(QStringLiteral("B"));
    task(QStringLiteral("loose"));
    task(QStringLiteral("in A"), a);
    ASSERT_NO_FATAL_FAILURE(show(700));
    QQuickItem* strip = page.find("boardStrip");
    ASSERT_NE(strip, nullptr);
    QMetaObject::invokeMethod(strip, "positionViewAtEnd");
    settle();
    const double before = strip->property("contentX").toDouble();
    page.click(page.find("addSectionButton"));
    settle();
    ASSERT_THAT(sectionNames(), testing::ElementsAre("A", "B", "New section")) << "the third section";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add section"));
    const QUuid added = store.sections(project, false).last().id;
    QQuickItem* field = part(header(added), "sectionNameField");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    EXPECT_GT(strip->property("contentX").toDouble(), before) << "the board scrolls to the new column";
    page.type("Errands");
    page.key(Qt::Key_Return);
    EXPECT_THAT(sectionNames(), testing::ElementsAre("A", "B", "Errands"));
    EXPECT_FALSE(part(header(added), "sectionNameField")->isVisible()) << "Return closes the field";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Rename section"));
    model.undoToasts()->undo();
    EXPECT_EQ(rig.undoName(), QStringLiteral("Add section"));
    model.undoToasts()->undo();
    settle();
    EXPECT_THAT(sectionNames(), testing::ElementsAre("A", "B"));
}

// A screen reader finds each column as a list named after its section, with
// that section's cards in it.
TEST_F(BoardWindowTest, EachColumnIsReadAsAListNamedAfterItsSection) {
    const QUuid admin = section(QStringLiteral("Admin"));
    const QUuid filed = task(QStringLiteral("File the forms"), admin);
    const QUuid loose = task(QStringLiteral("Water the plants"));
    ASSERT_NO_FATAL_FAILURE(show());
    for (const auto& [cardID, sectionName] : {std::pair{filed, "Admin"}, std::pair{loose, "No section"}}) {
        SCOPED_TRACE(sectionName);
        QQuickItem* rowItem = part(card(cardID), "rowAccessible");
        ASSERT_NE(rowItem, nullptr);
        QAccessibleInterface* at = QAccessible::queryAccessibleInterface(rowItem);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->role(), QAccessible::ListItem);
        while (at && at->role() != QAccessible::List)
            at = at->parent();
        ASSERT_NE(at, nullptr) << "the card is in no list";
        EXPECT_EQ(at->text(QAccessible::Name), QString::fromUtf8(sectionName));
    }
}

TEST_F(BoardWindowTest, RenamingKeepsTheNameOnEscapeAndOnABlankReturn) {
    const QUuid a = section(QStringLiteral("Admin"));
    ASSERT_NO_FATAL_FAILURE(show());
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
        ASSERT_NO_FATAL_FAILURE(choose("renameSection"));
        QQuickItem* field = part(header(a), "sectionNameField");
        ASSERT_TRUE(QTest::qWaitFor([&] { return field && field->hasActiveFocus(); }));
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("Admin")) << "prefilled";
        QTest::keyClick(page.window.get(), Qt::Key_A, Qt::ControlModifier);
        page.type(key == Qt::Key_Escape ? QStringLiteral("Other") : QStringLiteral("   "));
        page.key(key);
        EXPECT_FALSE(field->isVisible()) << "closed by " << key;
        EXPECT_THAT(sectionNames(), testing::ElementsAre("Admin"));
    }
}

TEST_F(BoardWindowTest, DeleteAsksWithThreeButtonsAndBothChoicesUndo) {
    const QUuid a = section(QStringLiteral("A"));
    const QUuid inA = task(QStringLiteral("in A"), a);
    const QUuid sub = rig.addTask(QStringLiteral("sub"), inA);
    ASSERT_NO_FATAL_FAILURE(show());

    dialogs->answers = {-1};  // Escape: Cancel
    ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
    ASSERT_NO_FATAL_FAILURE(choose("deleteSection"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->shown.size() == 1; }));
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Delete \u201CA\u201D section?"));
    EXPECT_THAT(dialogs->shown[0].buttons, testing::ElementsAre("Cancel", "Keep tasks", "Delete section and tasks"));
    EXPECT_THAT(sectionNames(), testing::ElementsAre("A"));

    dialogs->answers = {1};  // Keep tasks
    ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
    ASSERT_NO_FATAL_FAILURE(choose("deleteSection"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionNames().isEmpty(); }));
    EXPECT_TRUE(rig.exists(inA));
    EXPECT_FALSE(rig.task(inA).sectionID()) << "moved to No section";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Delete section"));
    model.undoToasts()->undo();
    settle();
    EXPECT_EQ(rig.task(inA).sectionID(), a);

    dialogs->answers = {2};  // Delete section and tasks
    ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
    ASSERT_NO_FATAL_FAILURE(choose("deleteSection"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionNames().isEmpty(); }));
    EXPECT_FALSE(rig.exists(inA));
    EXPECT_FALSE(rig.exists(sub));
    model.undoToasts()->undo();
    settle();
    EXPECT_TRUE(rig.exists(sub));
    EXPECT_EQ(dialogs->unexpected, 0);
}

TEST_F(BoardWindowTest, ArchiveAsksFirstAndRestoreDoesNot) {
    const QUuid a = section(QStringLiteral("A"));
    section(QStringLiteral("B"));
    ASSERT_NO_FATAL_FAILURE(show());
    dialogs->answers = {-1};
    ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
    ASSERT_NO_FATAL_FAILURE(choose("archiveSection"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->shown.size() == 1; }));
    EXPECT_EQ(dialogs->shown[0].title, QStringLiteral("Archive \u201CA\u201D section?"));
    EXPECT_THAT(dialogs->shown[0].detail.toStdString(), testing::HasSubstr("Ctrl+Z"));
    EXPECT_THAT(sectionNames(), testing::ElementsAre("A", "B")) << "Escape archives nothing";

    dialogs->answers = {1};
    ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
    ASSERT_NO_FATAL_FAILURE(choose("archiveSection"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionNames() == QStringList{QStringLiteral("B")}; }));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Archive section"));
    EXPECT_EQ(column(a), nullptr) << "archived columns show only with completed tasks";

    model.page()->setPageCompleted(true);
    settle();
    ASSERT_NE(column(a), nullptr);
    ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
    EXPECT_FALSE(test::findVisibleItem(page.root(), QStringLiteral("moveSectionUp"))->isEnabled());
    ASSERT_NO_FATAL_FAILURE(choose("archiveSection"));
    EXPECT_EQ(dialogs->shown.size(), 2) << "restoring asks nothing";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Restore section"));
    EXPECT_THAT(sectionNames(), testing::ElementsAre("A", "B"));
}

TEST_F(BoardWindowTest, CardsDragBetweenAndWithinColumns) {
    const QUuid s = section(QStringLiteral("Doing"));
    const QUuid t = section(QStringLiteral("Done"));
    const QUuid a = task(QStringLiteral("A"), s);
    task(QStringLiteral("B"), s);
    const QUuid c = task(QStringLiteral("C"), s);
    const QUuid x = task(QStringLiteral("X"), t);
    ASSERT_NO_FATAL_FAILURE(show());

    // C onto Done, above X.
    bool slotSeen = false;
    bool faded = false;
    ASSERT_NO_FATAL_FAILURE(dragCard(c, [&](QMimeData* data) {
        EXPECT_EQ(model.boards()->draggedBoardTask(), c);
        const QPointF target = card(x)->mapToScene(QPointF(40, 5));
        EXPECT_TRUE(deliver(data, {target, target + QPointF(0, 2)}, true, [&] {
            page.settle();
            slotSeen = !page.findAll("boardLandingSlot").isEmpty();
            QQuickItem* outline = part(page.find(QStringLiteral("boardTaskCard_") + text(c)), "draggedOutline");
            // Its shape, loaded with the outline, spans the card.
            QQuickItem* drawn = outline ? part(outline, "dashedOutlineShape") : nullptr;
            faded = outline && outline->isVisible() && drawn && drawn->isVisible() && outline->width() > 0 &&
                    drawn->width() == outline->width() && drawn->height() == outline->height();
        }));
    }));
    EXPECT_TRUE(slotSeen) << "the slot opens over the column";
    EXPECT_TRUE(faded) << "the dragged card stays in place, faded and outlined";
    EXPECT_THAT(columnTitles(t), testing::ElementsAre("C", "X"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move task"));
    EXPECT_FALSE(model.boards()->draggedBoardTask());
    EXPECT_TRUE(page.findAll("boardLandingSlot").isEmpty());

    // Within Doing: B below A's middle and above... A onto the end.
    ASSERT_NO_FATAL_FAILURE(dragCard(a, [&](QMimeData* data) {
        QQuickItem* list = part(column(s), "boardColumnList");
        const QPointF end = list->mapToScene(QPointF(40, list->height() - 60));
        EXPECT_TRUE(deliver(data, {end}, true));
    }));
    EXPECT_THAT(columnTitles(s), testing::ElementsAre("B", "A"));
    model.undoToasts()->undo();
    EXPECT_THAT(columnTitles(s), testing::ElementsAre("A", "B"));
    model.undoToasts()->undo();
    EXPECT_THAT(columnTitles(s), testing::ElementsAre("A", "B", "C"));
}

TEST_F(BoardWindowTest, RefusedDropsLoseNoCard) {
    const QUuid s = section(QStringLiteral("Doing"));
    const QUuid old = section(QStringLiteral("Old"));
    const QUuid a = task(QStringLiteral("A"), s);
    const QUuid gone = task(QStringLiteral("Gone"), s);
    store.setSectionArchived(old, true);
    model.page()->setDestination(Destination::project(project));
    model.page()->setPageCompleted(true);
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NE(column(old), nullptr);
    const int steps = model.undoToasts()->undoManager()->undoCount();

    // Onto the archived column.
    ASSERT_NO_FATAL_FAILURE(dragCard(a, [&](QMimeData* data) {
        const QPointF target = part(column(old), "boardColumnList")->mapToScene(QPointF(40, 40));
        EXPECT_FALSE(deliver(data, {target}, true));
    }));
    // A task deleted during its drag.
    ASSERT_NO_FATAL_FAILURE(dragCard(gone, [&](QMimeData* data) {
        const QPointF target = part(column(s), "boardColumnList")->mapToScene(QPointF(40, 5));
        EXPECT_FALSE(deliver(data, {target}, true, [&] { store.deleteTasks({gone}); }));
    }));
    settle();
    EXPECT_EQ(model.undoToasts()->undoManager()->undoCount(), steps);
    EXPECT_EQ(rig.task(a).sectionID(), s);
    QQuickItem* stack = page.find(QStringLiteral("boardTaskCard_") + text(a));
    ASSERT_NE(stack, nullptr) << "the card is still in its column";
    EXPECT_FALSE(part(stack, "draggedOutline")->isVisible());
    EXPECT_DOUBLE_EQ(stack->childItems().first()->opacity(), 1.0) << "back at full opacity";
    EXPECT_TRUE(page.findAll("boardLandingSlot").isEmpty()) << "no slot left open";
    EXPECT_FALSE(model.boards()->boardLanding());
}

TEST_F(BoardWindowTest, AHeaderDraggedOntoAnotherReordersSections) {
    const QUuid a = section(QStringLiteral("A"));
    section(QStringLiteral("B"));
    const QUuid c = section(QStringLiteral("C"));
    ASSERT_NO_FATAL_FAILURE(show());
    QQuickItem* from = part(header(c), "sectionName");
    QQuickItem* onto = part(header(a), "sectionName");
    const QPoint start = centre(from).toPoint();
    const QPoint end = centre(onto).toPoint();
    QTest::mousePress(page.window.get(), Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(page.window.get(), start + (end - start) * i / 12);
    EXPECT_EQ(model.boards()->draggedSection(), c);
    QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, end);
    settle();
    EXPECT_THAT(sectionNames(), testing::ElementsAre("C", "A", "B"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move section"));
    EXPECT_FALSE(model.boards()->draggedSection());
}

// A header's rare parts are made when first used, each in its own header:
// the name field at the first rename, the drag picture at the first drag;
// with no card needing the owner no header makes the needs-you badge, and a
// board's headers never make the list's collapse chevron.
TEST_F(BoardWindowTest, AHeadersRarePartsAreMadeOnlyWhenUsed) {
    const QUuid a = section(QStringLiteral("A"));
    section(QStringLiteral("B"));
    const QUuid c = section(QStringLiteral("C"));
    task(QStringLiteral("Sweep the yard"), c);
    ASSERT_NO_FATAL_FAILURE(show());
    QQuickItem* board = page.find("projectBoard");
    ASSERT_NE(board, nullptr);
    const auto madeUnder = [](QQuickItem* root, const char* name) {
        int made = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            made += it->objectName() == QLatin1String(name) ? 1 : 0;
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(root);
        return made;
    };
    for (const char* name : {"sectionNameField", "sectionDragPicture", "needsYouBadge", "sectionCollapse"})
        EXPECT_EQ(madeUnder(board, name), 0) << name << " made before it was used";

    ASSERT_NO_FATAL_FAILURE(openMenuOf(a));
    ASSERT_NO_FATAL_FAILURE(choose("renameSection"));
    QQuickItem* field = part(header(a), "sectionNameField");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    page.key(Qt::Key_Escape);
    EXPECT_EQ(madeUnder(board, "sectionNameField"), 1) << "a field made in a header not renamed";

    // C's header dragged: its picture shows under the pointer, and only C made one.
    const QPoint start = centre(part(header(c), "sectionName")).toPoint();
    const QPoint end = centre(part(header(a), "sectionName")).toPoint();
    QTest::mousePress(page.window.get(), Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(page.window.get(), start + (end - start) * i / 12);
    QQuickItem* picture = part(header(c), "sectionDragPicture");
    ASSERT_NE(picture, nullptr) << "the dragged header shows no picture";
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(madeUnder(board, "sectionDragPicture"), 1);
    QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, end);
    settle();
    EXPECT_FALSE(picture->isVisible()) << "the picture stays after the drop";
    EXPECT_THAT(sectionNames(), testing::ElementsAre("C", "A", "B"));
}

// The selected card shows the line of its fields under it, whole: on a
// narrow column it wraps rather than losing its end.
TEST_F(BoardWindowTest, TheSelectedCardShowsItsFieldsLineWhole) {
    const QUuid plain = task(QStringLiteral("Plan the week"));
    const QUuid busy = taskInNarrowColumn([](TaskItem& t) {
        t.setPriority(Priority::p2);
        t.setLabels({QStringLiteral("home"), QStringLiteral("errand")});
    });
    show(1000, 700);
    const auto detailOf = [&](const QUuid& id) {
        return part(page.find(QStringLiteral("boardTaskCard_") + text(id)), "cardDetail");
    };
    const QQuickItem* unselected = detailOf(plain);
    EXPECT_TRUE(!unselected || !unselected->isVisible()) << "only under the selected card";

    model.selection()->setSelectedTask(busy);
    settle();
    QQuickItem* line = detailOf(busy);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->property("text").toString(), QStringLiteral("Priority 2 · Work · home, errand · No date"));
    EXPECT_FALSE(line->property("truncated").toBool());
    EXPECT_GE(line->property("lineCount").toInt(), 2) << "a column this narrow wraps the line";
    QQuickItem* holder = line->parentItem();
    EXPECT_GE(holder->height(), line->height()) << "the card's stack makes room for every line";
    page.shootBoth(QStringLiteral("board-selected-detail"));

    model.selection()->setSelectedTask(std::nullopt);
    settle();
    const QQuickItem* left = detailOf(busy);
    EXPECT_TRUE(!left || !left->isVisible()) << "gone with the selection";
}

// A narrow card's meta line wraps its groups (date, subtasks, labels)
// inside the card instead of running past its edge.
TEST_F(BoardWindowTest, ACardsMetaGroupsStayInsideANarrowCard) {
    const QUuid busy = taskInNarrowColumn([&](TaskItem& t) {
        t.setLabels({QStringLiteral("home"), QStringLiteral("errand"), QStringLiteral("waiting")});
        t.setDue(Due(rig.clock.adding(86400.0 * 40), true, QStringLiteral("in forty days at 7am"), false));
    });
    rig.addTask(QStringLiteral("Find the invoice"), busy);
    show(1000, 700);
    QQuickItem* cardRow = card(busy);
    ASSERT_NE(cardRow, nullptr);
    QQuickItem* meta = part(cardRow, "cardMeta");
    ASSERT_NE(meta, nullptr);
    const qreal right = cardRow->width();
    for (const char* group : {"cardDue", "cardSubtasks", "cardLabel"}) {
        QQuickItem* item = part(cardRow, group);
        ASSERT_NE(item, nullptr) << group;
        const QRectF box = item->mapRectToItem(cardRow, QRectF(0, 0, item->width(), item->height()));
        EXPECT_LE(box.right(), right + 0.5) << group << " ends inside the card";
    }
    EXPECT_GT(meta->height(), 8 + 16 + 1) << "the groups took a second line";
    QQuickItem* lastLabel = page.findAll(QStringLiteral("cardLabel")).last();
    const QRectF lastBox = lastLabel->mapRectToItem(cardRow, QRectF(0, 0, lastLabel->width(), lastLabel->height()));
    EXPECT_LE(lastBox.bottom(), cardRow->height() + 0.5) << "the card grows to hold the wrapped line";
    page.shootBoth(QStringLiteral("board-card-wrapped-meta"));
}

TEST_F(BoardWindowTest, CollectionBoardShowsGroupsAndReveals) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    QUuid last;
    for (int i = 0; i < 40; ++i)
        last = rig.addTask(QStringLiteral("Home %1").arg(i), std::nullopt, home);
    for (int i = 0; i < 3; ++i)
        rig.addTask(QStringLiteral("Work %1").arg(i), std::nullopt, project);
    const QUuid saved = model.page()->addSavedFilter(QStringLiteral("Everything"), PageViewOptions())->id;
    model.page()->setDestination(Destination::savedFilter(saved));
    model.page()->setPageLayout(ProjectLayout::board);
    page.open(model, 1000, 800);
    settle();
    ASSERT_NE(page.find("collectionBoard"), nullptr);
    const QList<QQuickItem*> headers = page.findAll("collectionHeader");
    ASSERT_GE(headers.size(), 2);
    EXPECT_NEAR(page.find(QStringLiteral("collectionColumn_") + text(home))->width(), (1000.0 - 56 - 24) / 2, 0.5)
        << "two project groups";
    QQuickItem* cards = part(page.find(QStringLiteral("collectionColumn_") + text(home)), "collectionCards");
    ASSERT_NE(cards, nullptr);
    EXPECT_DOUBLE_EQ(cards->property("contentY").toDouble(), 0);
    model.requests()->revealTask(last);
    settle();
    EXPECT_GT(cards->property("contentY").toDouble(), 0) << "the reveal scrolls to the card";
    QQuickItem* const revealed = card(last);
    ASSERT_NE(revealed, nullptr);
    // The whole card in view: its height was known when the list scrolled.
    const QRectF box = revealed->mapRectToItem(cards, QRectF(0, 0, revealed->width(), revealed->height()));
    EXPECT_GE(box.top(), -0.5);
    EXPECT_LE(box.bottom(), cards->height() + 0.5);
    page.shootBoth(QStringLiteral("board-collection"));
}

// Pictures for a person only: run when QIRO_SHOTS_DIR asks for pictures.
TEST_F(BoardWindowTest, DISABLED_Screenshots) {
    const QUuid doing = section(QStringLiteral("Doing"));
    const QUuid waiting = section(QStringLiteral("Waiting on others"));
    section(QStringLiteral("Done"));
    task(QStringLiteral("Plan the quarterly review with the whole team and the board"));
    const QUuid selected = task(QStringLiteral("Write the launch notes"), doing);
    store.update(selected, [](TaskItem& t) {
        t.setPriority(Priority::p2);
        t.setLabels({QStringLiteral("home"), QStringLiteral("errand")});
    });
    rig.addTask(QStringLiteral("Draft the outline"), selected);
    const QUuid worked = task(QStringLiteral("Compare three suppliers"), doing);
    HandoffDraft draft(QString(), QString(), 0);
    draft.flow = AgentHandoff(AgentHandoff::Working{});
    model.rows()->handoffState().setDraft(worked, draft);
    for (int i = 0; i < 30; ++i)
        task(QStringLiteral("Follow up %1").arg(i), waiting);
    model.selection()->setSelectedTask(selected);
    ASSERT_NO_FATAL_FAILURE(show(1400, 1000));
    page.shootBoth(QStringLiteral("board-project"));
    ASSERT_NO_FATAL_FAILURE(dragCard(worked, [&](QMimeData* data) {
        const QPointF target = card(selected)->mapToScene(QPointF(40, 5));
        deliver(data, {target}, false, [&] { page.settle(); page.shootBoth(QStringLiteral("board-dragging")); });
    }));
}

}  // namespace
}  // namespace qiro
