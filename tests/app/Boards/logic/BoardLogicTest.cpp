// The board's rules in C++: which columns a project board shows, column
// widths, landing-gap numbering, landing over recorded frames with the two
// marks it flips, drops into the full task order (hidden tasks included),
// the refused drops that must change nothing, autoscroll, section moves and
// drops, the menu's disabling, and the card's detail line.

#include "app/support/ModelRig.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/Boards/BoardCardText.h"
#include "Qiro/Boards/BoardColumnModel.h"
#include "Qiro/Boards/BoardDrop.h"
#include "Qiro/Boards/BoardGeometry.h"
#include "Qiro/Boards/BoardPageOrder.h"
#include "Qiro/Boards/BoardSizes.h"
#include "Qiro/Boards/CollectionBoardModel.h"
#include "Qiro/Boards/ProjectBoardModel.h"
#include "Qiro/Boards/SectionRules.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Page/Page.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Snapshot.h"
#include "Qiro/PageViews/PageViews.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <QHash>
#include <QRectF>

namespace qiro {
namespace {

using test::ModelRig;

QString text(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

TEST(BoardSizes, ColumnWidths) {
    struct Case {
        double width;
        int columns;
        double project;
    };
    for (const Case& c : QList<Case>{{1200, 3, (1200.0 - 98 - 48) / 3}, {800, 4, 208}, {400, 0, 302}, {300, 1, 208}})
        EXPECT_DOUBLE_EQ(BoardSizes::projectColumnWidth(c.width, c.columns), c.project) << c.width << " " << c.columns;
    EXPECT_NEAR(BoardSizes::projectColumnWidth(1200, 3), 351.33, 0.01);
    struct Group {
        int groups;
        double width;
    };
    for (const Group& g : QList<Group>{{1, 944}, {2, 460}, {4, 240}, {6, 240}, {0, 944}})
        EXPECT_DOUBLE_EQ(BoardSizes::collectionColumnWidth(1000, g.groups), g.width) << g.groups;
}

TEST(BoardSizes, GapIndicesSkipTheDraggedCard) {
    // Cards A B C D with C (position 2) dragged: gaps above A, B, D carry 0, 1, 2; the end gap 3.
    EXPECT_EQ(BoardSizes::gapIndex(0, 2), 0);
    EXPECT_EQ(BoardSizes::gapIndex(1, 2), 1);
    EXPECT_EQ(BoardSizes::gapIndex(3, 2), 2);
    EXPECT_EQ(BoardSizes::endIndex(4, 2), 3);
    // Without a dragged card in the column, positions are the indices.
    EXPECT_EQ(BoardSizes::gapIndex(3, std::nullopt), 3);
    EXPECT_EQ(BoardSizes::endIndex(4, std::nullopt), 4);
}

TEST(BoardSizes, SlotShift) {
    EXPECT_FALSE(BoardSizes::slotShift(false, 0, 2, true)) << "no drag";
    EXPECT_FALSE(BoardSizes::slotShift(true, std::nullopt, 2, false)) << "no landing";
    EXPECT_EQ(BoardSizes::slotShift(true, 1, 2, true), 60.0) << "landing above the card";
    EXPECT_EQ(BoardSizes::slotShift(true, 2, 2, true), 60.0) << "landing right above it";
    EXPECT_EQ(BoardSizes::slotShift(true, 3, 2, true), 0.0) << "landing below it";
    EXPECT_EQ(BoardSizes::slotShift(true, std::nullopt, 2, true), 0.0) << "landing in another column";
}

TEST(BoardGeometryTest, FramesStayThoseOfTheLayoutWithoutASlot) {
    BoardGeometry geometry;
    const QUuid a = QUuid::createUuid();
    geometry.record(a, QRectF(0, 100, 200, 40), std::nullopt);
    geometry.record(a, QRectF(0, 160, 200, 40), 60.0);
    EXPECT_EQ(geometry.frames().value(a), QRectF(0, 100, 200, 40)) << "a shifted report keeps the first frame";
    const QUuid b = QUuid::createUuid();
    geometry.record(b, QRectF(0, 220, 200, 40), 60.0);
    EXPECT_EQ(geometry.frames().value(b), QRectF(0, 160, 200, 40)) << "a first shifted frame is moved up";
    geometry.forget(a);
    EXPECT_FALSE(geometry.frames().contains(a));
}

TEST(BoardGeometryTest, AutoscrollStepsFromTheEdgeAndStopsAtTheTop) {
    QQuickItem flickable;
    flickable.setHeight(400);
    flickable.setProperty("contentHeight", 2000.0);
    flickable.setProperty("contentY", 20.0);
    BoardGeometry geometry;
    QList<double> lands;
    QObject::connect(&geometry, &BoardGeometry::scrolled, [&](double y) { lands << y; });
    geometry.startAutoscroll(44);  // 24 below the visible top
    EXPECT_FALSE(geometry.autoscrolling()) << "no Flickable known: no autoscroll";
    geometry.setFlickable(&flickable);
    geometry.startAutoscroll(20 + 48);  // 48 inside: no step
    EXPECT_FALSE(geometry.autoscrolling());
    geometry.startAutoscroll(44);
    ASSERT_TRUE(geometry.autoscrolling());
    EXPECT_TRUE(geometry.autoscrollPass());
    EXPECT_DOUBLE_EQ(flickable.property("contentY").toDouble(), 13) << "24 pt in gives -7";
    EXPECT_THAT(lands, testing::ElementsAre(37.0)) << "re-lands with the pointer kept over the same content";
    EXPECT_TRUE(geometry.autoscrollPass());
    EXPECT_DOUBLE_EQ(flickable.property("contentY").toDouble(), 6);
    EXPECT_TRUE(geometry.autoscrollPass());
    EXPECT_DOUBLE_EQ(flickable.property("contentY").toDouble(), 0) << "stops at 0";
    EXPECT_FALSE(geometry.autoscrollPass()) << "nothing more to scroll";
    EXPECT_FALSE(geometry.autoscrolling());

    flickable.setProperty("contentY", 1600.0);  // the end: 2000 - 400
    geometry.startAutoscroll(1600 + 390);
    EXPECT_FALSE(geometry.autoscrollPass()) << "stops at the end";
    geometry.startAutoscroll(1600 + 390);
    ASSERT_TRUE(geometry.autoscrolling());
    geometry.setFlickable(nullptr);
    EXPECT_FALSE(geometry.autoscrolling()) << "the column going away cancels it";
}

class BoardTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    QUuid project = rig.addProject(QStringLiteral("Work"));

    QUuid section(const QString& name) {
        return store.addSection(project, name, std::nullopt)->id;
    }
    QUuid task(const QString& title, std::optional<QUuid> sectionID = std::nullopt) {
        const QUuid id = rig.addTask(title, std::nullopt, project);
        if (sectionID)
            store.update(id, [&](TaskItem& t) { t.setSectionID(*sectionID); });
        return id;
    }
    ProjectSection sectionNamed(const QUuid& id) {
        for (const ProjectSection& s : store.sectionsIncludingNone(project, true)) {
            if (s.id == id)
                return s;
        }
        ADD_FAILURE() << "no section";
        return {};
    }
    QStringList titles(const QUuid& sectionID) {
        QStringList out;
        // The column is kept while its tasks are read: `shown` refers into it.
        const BoardColumnTasks column = model.projector().boardColumn(sectionNamed(sectionID));
        for (const TaskItem& t : column.shown())
            out << t.content();
        return out;
    }
    QStringList columnNames() {
        QStringList out;
        for (const ProjectSection& s : ProjectBoardModel::columnSections(model.pageViews()->sources(), project))
            out << s.name;
        return out;
    }
    void openBoard() {
        model.page()->setDestination(Destination::project(project));
        model.page()->setPageLayout(ProjectLayout::board);
    }
};

TEST_F(BoardTest, ColumnSections) {
    openBoard();
    EXPECT_THAT(columnNames(), testing::ElementsAre("No section")) << "a project without sections";
    const QUuid a = section(QStringLiteral("A"));
    const QUuid b = section(QStringLiteral("B"));
    EXPECT_THAT(columnNames(), testing::ElementsAre("A", "B")) << "an empty placeholder goes";
    const QUuid loose = task(QStringLiteral("loose"));
    EXPECT_THAT(columnNames(), testing::ElementsAre("No section", "A", "B")) << "a task without section brings it back";
    store.deleteTasks({loose});
    task(QStringLiteral("in A"), a);
    store.setSectionArchived(b, true);
    EXPECT_THAT(columnNames(), testing::ElementsAre("A"));
    model.page()->setPageCompleted(true);
    EXPECT_THAT(columnNames(), testing::ElementsAre("A", "B")) << "archived columns while completed tasks show";
}

TEST_F(BoardTest, LandingOverRecordedFramesFlipsTwoMarks) {
    openBoard();
    const QUuid s = section(QStringLiteral("S"));
    const QList<QUuid> ids{task(QStringLiteral("A"), s), task(QStringLiteral("B"), s), task(QStringLiteral("C"), s)};
    const QUuid other = task(QStringLiteral("Other"));
    QHash<QUuid, QRectF> frames;
    for (int i = 0; i < 3; ++i)
        frames.insert(ids[i], QRectF(0, 48.0 * i, 200, 40));  // middles at 20, 68, 116
    const ProjectSection column = sectionNamed(s);
    const QList<TaskItem> shown = model.projector().boardColumn(column).shown();
    model.boards()->setDraggedBoardTask(other);
    BoardLandingMark* at0 = model.boards()->landingMark(s, 0);
    BoardLandingMark* at2 = model.boards()->landingMark(s, 2);
    EXPECT_EQ(model.boards()->landingMark(s, 0), at0) << "one mark per position";
    QSignalSpy opened0(at0, &BoardLandingMark::openChanged);
    struct Case {
        double y;
        std::int64_t index;
    };
    for (const Case& c : QList<Case>{{5, 0}, {90, 2}, {200, 3}, {68, 2}}) {
        BoardDrop::land(*model.pageViews(), column, shown, frames, c.y);
        ASSERT_TRUE(model.boards()->boardLanding());
        EXPECT_EQ(model.boards()->boardLanding()->index, c.index) << c.y;
    }
    EXPECT_TRUE(at2->open());
    EXPECT_FALSE(at0->open());
    EXPECT_EQ(opened0.count(), 2) << "opened once and closed once";
    // Dragging B within the column: B is skipped.
    model.boards()->setDraggedBoardTask(ids[1]);
    BoardDrop::land(*model.pageViews(), column, shown, frames, 90);
    EXPECT_EQ(model.boards()->boardLanding()->index, 1);
    model.boards()->setDraggedBoardTask(std::nullopt);
    EXPECT_FALSE(model.boards()->boardLanding()) << "the drag end clears the landing";
    EXPECT_FALSE(at2->open());
}

TEST_F(BoardTest, DropsLandInTheFullOrderWithOneUndo) {
    openBoard();
    const QUuid s = section(QStringLiteral("S"));
    const QUuid t = section(QStringLiteral("T"));
    const QUuid a = task(QStringLiteral("A"), s);
    const QUuid hidden = task(QStringLiteral("hidden"), s);
    const QUuid b = task(QStringLiteral("B"), s);
    const QUuid after = task(QStringLiteral("after"), s);
    const QUuid moving = task(QStringLiteral("moving"), t);
    store.update(hidden, [](TaskItem& x) { x.setPriority(Priority::p4); });
    store.update(after, [](TaskItem& x) { x.setPriority(Priority::p4); });
    for (const QUuid& id : {a, b, moving})
        store.update(id, [](TaskItem& x) { x.setPriority(Priority::p1); });
    model.page()->setPagePriorities({Priority::p1});
    ASSERT_THAT(titles(s), testing::ElementsAre("A", "B"));
    const ProjectSection column = sectionNamed(s);
    const auto fullOrder = [&] {
        QStringList out;
        const BoardColumnTasks tasks = model.projector().boardColumn(column);  // all() refers into it
        for (const TaskItem& x : tasks.all())
            out << x.content();
        return out;
    };

    // Before B (shown index 1): just before B, after the hidden task.
    model.boards()->setDraggedBoardTask(moving);
    model.boards()->setBoardLanding(BoardLanding{s, 1});
    EXPECT_TRUE(BoardDrop::perform(*model.pageViews(), column, model.projector().boardColumn(column).shown()));
    EXPECT_THAT(fullOrder(), testing::ElementsAre("A", "hidden", "moving", "B", "after"));
    EXPECT_FALSE(model.boards()->boardLanding()) << "a successful move clears the landing";
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move task"));
    model.undoToasts()->undo();
    EXPECT_EQ(rig.task(moving).sectionID(), t) << "one Undo puts it back";

    // No landing: just after the last shown card, not after the hidden one behind it.
    model.boards()->setDraggedBoardTask(moving);
    EXPECT_TRUE(BoardDrop::perform(*model.pageViews(), column, model.projector().boardColumn(column).shown()));
    EXPECT_THAT(fullOrder(), testing::ElementsAre("A", "hidden", "B", "moving", "after"));
}

TEST_F(BoardTest, RefusedDropsChangeNothingAndRegisterNothing) {
    openBoard();
    const QUuid s = section(QStringLiteral("S"));
    const QUuid archivedSection = section(QStringLiteral("Old"));
    store.setSectionArchived(archivedSection, true);
    const QUuid card = task(QStringLiteral("card"));
    const QUuid sub = rig.addTask(QStringLiteral("sub"), card);
    const QUuid elsewhere = rig.addProject(QStringLiteral("Home"));
    const QUuid foreign = rig.addTask(QStringLiteral("foreign"), std::nullopt, elsewhere);
    const QUuid gone = task(QStringLiteral("gone"));
    const int steps = model.undoToasts()->undoManager()->undoCount();

    struct Case {
        const char* name;
        QUuid dragged;
        ProjectSection column;
        std::function<void()> before;
    };
    const QList<Case> cases{
        {"an archived column", card, sectionNamed(archivedSection), {}},
        {"a column of another project", foreign, sectionNamed(s), {}},
        {"the task deleted during the drag", gone, sectionNamed(s), [&] { store.deleteTasks({gone}); }},
        {"a subtask row", sub, sectionNamed(s), {}},
        {"the store refusing (the section went)", card, sectionNamed(s), [&] { store.deleteSection(s, false); }},
    };
    for (const Case& c : cases) {
        const Snapshot before = store.snapshot();
        model.boards()->setDraggedBoardTask(c.dragged);
        model.boards()->setBoardLanding(BoardLanding{c.column.id, 0});
        if (c.before)
            c.before();
        const Snapshot ready = store.snapshot();
        EXPECT_FALSE(BoardDrop::perform(*model.pageViews(), c.column, {})) << c.name;
        EXPECT_EQ(store.snapshot().tasks, ready.tasks) << c.name;
        EXPECT_EQ(model.undoToasts()->undoManager()->undoCount(), steps) << c.name;
        EXPECT_TRUE(model.boards()->boardLanding()) << c.name << ": the landing stays until the drag ends";
        model.boards()->setDraggedBoardTask(std::nullopt);
        EXPECT_FALSE(model.boards()->boardLanding());
        Q_UNUSED(before);
    }
}

TEST_F(BoardTest, ColumnModelAppliesDifferencesAndNumbersGaps) {
    openBoard();
    const QUuid s = section(QStringLiteral("S"));
    const QUuid a = task(QStringLiteral("A"), s);
    const QUuid b = task(QStringLiteral("B"), s);
    const QUuid c = task(QStringLiteral("C"), s);
    BoardColumnModel column;
    column.setViews(model.pageViews());
    column.setProjectID(text(project));
    column.setSectionID(text(s));
    ASSERT_EQ(column.ids(), QStringList({text(a), text(b), text(c)}));
    QSignalSpy resets(&column, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&column, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&column, &QAbstractItemModel::rowsRemoved);

    model.boards()->setDraggedBoardTask(b);
    column.refresh();
    const auto role = [&](int row, int r) { return column.data(column.index(row), r); };
    EXPECT_EQ(role(0, BoardColumnModel::LandingIndexRole).toInt(), 0);
    EXPECT_TRUE(role(1, BoardColumnModel::DraggingRole).toBool());
    EXPECT_EQ(role(2, BoardColumnModel::LandingIndexRole).toInt(), 1) << "the gap below the dragged card";
    EXPECT_EQ(column.endIndex(), 2);
    EXPECT_EQ(column.count(), 3) << "the dragged card stays in its column";

    const QUuid d = task(QStringLiteral("D"), s);
    store.deleteTasks({a});
    column.refresh();
    EXPECT_EQ(column.ids(), QStringList({text(b), text(c), text(d)}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(removes.count(), 1);
}

TEST_F(BoardTest, PageOrderFollowsTheColumns) {
    openBoard();
    const QUuid s = section(QStringLiteral("S"));
    const QUuid t = section(QStringLiteral("T"));
    const QUuid t1 = task(QStringLiteral("t1"), t);
    const QUuid s1 = task(QStringLiteral("s1"), s);
    const QUuid child = rig.addTask(QStringLiteral("child"), s1);
    const QUuid loose = task(QStringLiteral("loose"));
    EXPECT_THAT(model.pageTaskOrder(), testing::ElementsAre(loose, s1, child, t1));
    EXPECT_THAT(BoardPageOrder::taskOrder(model.pageViews()->sources()), testing::ElementsAre(loose, s1, child, t1));
}

TEST_F(BoardTest, CollectionBoardGroups) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    rig.addTask(QStringLiteral("w"), std::nullopt, project);
    rig.addTask(QStringLiteral("h"), std::nullopt, home);
    const QUuid today = rig.addTask(QStringLiteral("today"), [&](TaskItem& t) {
        t.setDue(Due(rig.clock, false, QStringLiteral("today"), false));
    });
    const auto titlesOf = [&] {
        QStringList out;
        for (const TaskGroup& g : CollectionBoardModel::groups(model.pageViews()->sources()))
            out << g.title;
        return out;
    };
    model.page()->setDestination(Destination::fixed(Destination::Kind::today));
    model.page()->setPageLayout(ProjectLayout::board);
    EXPECT_THAT(titlesOf(), testing::Contains(QStringLiteral("Today"))) << "Today groups by date";
    model.page()->setPageGrouping(PageViewOptions::Grouping::priority);
    EXPECT_THAT(titlesOf(), testing::ElementsAre("Priority 4"));
    CollectionBoardModel board;
    board.setViews(model.pageViews());
    EXPECT_EQ(board.count(), 1);
    EXPECT_EQ(board.columnOfTask(text(today)), 0);
    EXPECT_EQ(board.columnOfTask(text(QUuid::createUuid())), -1);
}

TEST_F(BoardTest, SectionMovesCountOnlyUnarchivedSections) {
    const QUuid a = section(QStringLiteral("A"));
    const QUuid old = section(QStringLiteral("Old"));
    const QUuid b = section(QStringLiteral("B"));
    const QUuid c = section(QStringLiteral("C"));
    store.setSectionArchived(old, true);
    struct Case {
        QUuid section;
        bool up;
        bool down;
    };
    for (const Case& k : QList<Case>{{a, false, true}, {b, true, true}, {c, true, false}, {old, false, false}}) {
        EXPECT_EQ(model.boards()->canMoveSection(text(k.section), -1), k.up) << sectionNamed(k.section).name.toStdString();
        EXPECT_EQ(model.boards()->canMoveSection(text(k.section), 1), k.down) << sectionNamed(k.section).name.toStdString();
    }
    model.boards()->moveSectionBy(text(b), -1);
    QStringList names;
    for (const ProjectSection& s : store.sections(project, false))
        names << s.name;
    EXPECT_THAT(names, testing::ElementsAre("B", "A", "C"));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move section"));
}

TEST_F(BoardTest, SectionDrops) {
    const QUuid a = section(QStringLiteral("A"));
    const QUuid b = section(QStringLiteral("B"));
    const QUuid c = section(QStringLiteral("C"));
    const auto names = [&] {
        QStringList out;
        for (const ProjectSection& s : store.sections(project, false))
            out << s.name;
        return out;
    };
    struct Case {
        QUuid dragged;
        QUuid target;
        QStringList expected;
    };
    for (const Case& k : QList<Case>{{c, a, {"C", "A", "B"}}, {a, c, {"B", "C", "A"}}, {a, b, {"B", "A", "C"}}}) {
        // Back to A, B, C.
        store.reorderSection(a, 0);
        store.reorderSection(b, 1);
        model.boards()->beginSectionDrag(text(k.dragged));
        EXPECT_TRUE(model.boards()->dropSectionOnto(text(k.target)));
        EXPECT_EQ(names(), k.expected);
        EXPECT_FALSE(model.boards()->draggedSection()) << "cleared by a successful drop";
    }

    const QUuid archived = section(QStringLiteral("Archived"));
    store.setSectionArchived(archived, true);
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid foreign = store.addSection(home, QStringLiteral("Elsewhere"), std::nullopt)->id;
    struct Refusal {
        const char* name;
        QString dragged;
        QString target;
    };
    for (const Refusal& r : QList<Refusal>{{"onto itself", text(a), text(a)},
                                           {"onto another project", text(a), text(foreign)},
                                           {"onto the placeholder", text(a), text(project)},
                                           {"onto an archived section", text(a), text(archived)},
                                           {"an archived section", text(archived), text(b)},
                                           {"the placeholder", text(project), text(b)}}) {
        const QStringList before = names();
        model.boards()->beginSectionDrag(r.dragged);
        EXPECT_FALSE(model.boards()->acceptsSectionDrop(r.target)) << r.name;
        EXPECT_FALSE(model.boards()->dropSectionOnto(r.target)) << r.name;
        EXPECT_EQ(names(), before) << r.name;
    }
    model.boards()->beginSectionDrag(text(a));
    store.deleteSection(a, false);
    EXPECT_FALSE(model.boards()->acceptsSectionDrop(text(b))) << "a section that no longer exists";
}

TEST(BoardCardTextTest, DetailLines) {
    TaskItem task;
    task.setPriority(Priority::p2);
    task.setLabels({QStringLiteral("home"), QStringLiteral("errand")});
    task.setDue(Due(Instant{800'000'000}, true, QStringLiteral("tomorrow 6pm"), false));
    EXPECT_EQ(BoardCardText::detailLine(task, QStringLiteral("Work")),
              QStringLiteral("Priority 2 \u00B7 Work \u00B7 home, errand \u00B7 tomorrow 6pm"));
    TaskItem bare;
    bare.setPriority(Priority::p2);
    EXPECT_EQ(BoardCardText::detailLine(bare, QStringLiteral("Work")),
              QStringLiteral("Priority 2 \u00B7 Work \u00B7 No labels \u00B7 No date"));
}

}  // namespace
}  // namespace qiro
