// The roadmap in a real window: bars moved and stretched with the mouse,
// Escape, Ctrl+Z and the inline Undo line (one "Change dates" step that
// restores dates and blocks together or refuses as a whole), the gutter's
// undated link, the arrow keys and Return, a filtered page's bands, and
// screenshots with QIRO_SHOTS_DIR.

#include "app/support/ModelRig.h"
#include "app/support/PageWindow.h"

#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Roadmap/SimpleTimelineGrid.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Shell/UndoKeyRouter.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QAccessible>
#include <QLocale>
#include <QQuickWindow>

#include <cmath>

#include <gmock/gmock.h>
#include <QHash>
#include <QRectF>

namespace qiro {
namespace {

using test::ModelRig;
using test::PageWindow;

QString text(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class RoadmapWindowTest : public ::testing::Test {
protected:
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    PageWindow page;
    std::unique_ptr<UndoKeyRouter> router;
    QUuid project = rig.addProject(QStringLiteral("Launch"));
    const CivilCalendar& calendar = store.calendar();
    Instant today = calendar.startOfDay(store.now());

    Instant day(int offset) const { return calendar.addingDays(today, offset); }
    QUuid dated(const QString& title, int start, int end, std::optional<QUuid> in = std::nullopt) {
        return rig.addTask(title, [&](TaskItem& t) {
            t.setProjectID(in.value_or(project));
            t.setStartDate(day(start));
            t.setDue(Due(day(end), false, {}, false));
        });
    }
    void show(const Destination& destination, int width = 1300) {
        model.page()->setDestination(destination);
        model.page()->setPageLayout(ProjectLayout::roadmap);
        page.open(model, width, 900);
        router = std::make_unique<UndoKeyRouter>(*page.window, *model.undoToasts()->undoManager());
        settle();
        ASSERT_NE(grid(), nullptr);
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            page.settle();
    }
    SimpleTimelineGrid* grid() const { return qobject_cast<SimpleTimelineGrid*>(page.find("timelineGrid")); }
    // A content point of the timeline in window coordinates.
    QPoint at(QPointF content) const {
        return grid()->mapToScene(content - grid()->scrollPosition()).toPoint();
    }
    QRectF bar(const QUuid& id) const { return grid()->barRect(text(id)); }
    void drag(QPointF from, double dx, bool release = true) {
        QTest::mousePress(page.window.get(), Qt::LeftButton, Qt::NoModifier, at(from));
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(page.window.get(), at(from + QPointF(dx * i / 4, 0)));
        if (release)
            QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, at(from + QPointF(dx, 0)));
        settle();
    }
    RoadmapSpan span(const QUuid& id) const { return *RoadmapSpan::forTask(rig.task(id), calendar); }
};

TEST_F(RoadmapWindowTest, BarsMoveAndStretchByWholeDaysAndUndoInline) {
    const QUuid a = dated(QStringLiteral("Write the brief"), 2, 4);
    dated(QStringLiteral("Book the venue"), 6, 6);
    ASSERT_NO_FATAL_FAILURE(show(Destination::project(project)));
    EXPECT_EQ(grid()->scrollPosition().x(), 12 * 7) << "first shown 14 days before today";
    const QRectF r = bar(a);
    ASSERT_FALSE(r.isNull());
    EXPECT_DOUBLE_EQ(r.width(), 36);

    // The middle moves the whole bar: 24 points are 2 days.
    drag(r.center(), 24);
    EXPECT_EQ(span(a), (RoadmapSpan{day(4), day(6)}));
    EXPECT_EQ(rig.undoName(), QStringLiteral("Change dates"));
    EXPECT_TRUE(grid()->showsUndo());
    const QRectF undo = grid()->undoRect();
    ASSERT_FALSE(undo.isNull());
    EXPECT_DOUBLE_EQ(undo.top(), bar(a).bottom() + 2) << "under the bar";

    // The inline line undoes through the application's Undo.
    QTest::mouseClick(page.window.get(), Qt::LeftButton, Qt::NoModifier, at(undo.topLeft() + QPointF(20, 9)));
    settle();
    EXPECT_EQ(span(a), (RoadmapSpan{day(2), day(4)}));
    EXPECT_FALSE(grid()->showsUndo());

    // The end edge stretches: 3 points inside the end, 36 points right.
    drag(QPointF(bar(a).right() - 3, bar(a).center().y()), 36);
    EXPECT_EQ(span(a), (RoadmapSpan{day(2), day(7)}));
    // Ctrl+Z from the keyboard undoes it and the line goes.
    page.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(span(a), (RoadmapSpan{day(2), day(4)}));
    EXPECT_FALSE(grid()->showsUndo());

    // Start edge: 3 points right of the start, 12 left.
    drag(QPointF(bar(a).left() + 3, bar(a).center().y()), -12);
    EXPECT_EQ(span(a), (RoadmapSpan{day(1), day(4)}));
    EXPECT_TRUE(grid()->showsUndo());
    // Anything newer registered takes the line away.
    model.sidebar()->renameProject(project, QStringLiteral("Launch day"));
    settle();
    EXPECT_FALSE(grid()->showsUndo());
}

// A screen reader finds the timeline as "Roadmap" and, within it, each bar
// on screen by its task and days, where the bar is drawn.
TEST_F(RoadmapWindowTest, AssistiveTechnologyReadsEachBarOnScreenWithItsDays) {
    const QUuid brief = dated(QStringLiteral("Write the brief"), 2, 4);
    const QUuid venue = dated(QStringLiteral("Book the venue"), 6, 6);
    dated(QStringLiteral("Plan next year"), 400, 402);
    ASSERT_NO_FATAL_FAILURE(show(Destination::project(project)));
    QAccessibleInterface* timeline = QAccessible::queryAccessibleInterface(grid());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->text(QAccessible::Name), QStringLiteral("Roadmap"));

    const auto dayText = [&](int offset) {
        const CivilDate d = calendar.date(day(offset));
        return QLocale().toString(QDate(d.year, d.month, d.day), QStringLiteral("MMM d"));
    };
    const QHash<QString, QUuid> expected{
        {QStringLiteral("Write the brief, ") + dayText(2) + QStringLiteral(" to ") + dayText(4), brief},
        {QStringLiteral("Book the venue, ") + dayText(6), venue},
    };
    // As a screen reader walks it: the count, then child by child, each child
    // read after the others were asked for.
    QList<QAccessible::Id> children;
    for (int i = 0; i < timeline->childCount(); ++i)
        children << QAccessible::uniqueId(timeline->child(i));
    QStringList names;
    for (const QAccessible::Id id : children) {
        QAccessibleInterface* bar = QAccessible::accessibleInterface(id);
        ASSERT_NE(bar, nullptr) << "a bar handed out earlier is gone";
        const QString name = bar->text(QAccessible::Name);
        names << name;
        if (!expected.contains(name))
            continue;
        // Where the bar is drawn, on the screen.
        const QRectF drawn = grid()->mapRectToScene(this->bar(expected.value(name)).translated(-grid()->scrollPosition()));
        EXPECT_TRUE(bar->rect().contains(page.window->mapToGlobal(drawn.center().toPoint()))) << name.toStdString();
        EXPECT_NEAR(bar->rect().width(), drawn.width(), 1) << name.toStdString();
    }
    EXPECT_THAT(names, ::testing::UnorderedElementsAreArray(expected.keys())) << "the bar a year ahead is off screen";
}

TEST_F(RoadmapWindowTest, EscapeCancelsAndAReleaseInPlaceChangesNothing) {
    const QUuid a = dated(QStringLiteral("Ship"), 1, 3);
    ASSERT_NO_FATAL_FAILURE(show(Destination::project(project)));
    const int steps = model.undoToasts()->undoManager()->undoCount();
    drag(bar(a).center(), 40, false);
    EXPECT_TRUE(grid()->dragging());
    page.key(Qt::Key_Escape);
    EXPECT_FALSE(grid()->dragging());
    QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, at(bar(a).center() + QPointF(40, 0)));
    settle();
    EXPECT_EQ(span(a), (RoadmapSpan{day(1), day(3)}));
    drag(bar(a).center(), 5);
    EXPECT_EQ(span(a), (RoadmapSpan{day(1), day(3)})) << "5 points are no day";
    EXPECT_EQ(model.undoToasts()->undoManager()->undoCount(), steps);
}

// A bar held near the right edge scrolls the timeline on, faster nearer the
// edge, and the proposal follows the pointer's new day; moving back into the
// middle, Escape or a release stops it. Passes are stepped, not waited for.
TEST_F(RoadmapWindowTest, ABarDraggedToAnEdgeScrollsTheTimeline) {
    const QUuid a = dated(QStringLiteral("Write the brief"), 2, 4);
    ASSERT_NO_FATAL_FAILURE(show(Destination::project(project)));
    const QRectF r = bar(a);
    const double startX = grid()->scrollPosition().x();
    const QPointF press = grid()->mapToScene(r.center() - grid()->scrollPosition());
    QTest::mousePress(page.window.get(), Qt::LeftButton, Qt::NoModifier, press.toPoint());
    // 12 points inside the right edge, then 4: each pass scrolls by the same
    // step while the pointer holds still, a larger one nearer the edge.
    const auto holdAt = [&](double inside) {
        const double x = grid()->mapToScene(QPointF(grid()->width() - inside, 0)).x();
        QTest::mouseMove(page.window.get(), QPoint(int(std::lround(x)), int(press.y())));
    };
    holdAt(12);
    ASSERT_TRUE(grid()->dragging());
    ASSERT_TRUE(grid()->autoscrolling());
    ASSERT_TRUE(grid()->autoscrollPass());
    const double step = grid()->scrollPosition().x() - startX;
    EXPECT_GT(step, 0);
    EXPECT_LT(step, 14);
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(grid()->autoscrollPass());
    EXPECT_NEAR(grid()->scrollPosition().x() - startX, 16 * step, 0.01);
    holdAt(4);
    const double near = grid()->scrollPosition().x();
    ASSERT_TRUE(grid()->autoscrollPass());
    EXPECT_GT(grid()->scrollPosition().x() - near, step) << "faster nearer the edge";
    const double scrolled = grid()->scrollPosition().x() - startX;
    // Back in the middle: the scrolling stops; the release lands on the day under the pointer.
    QTest::mouseMove(page.window.get(), QPoint(int(press.x() + 24), int(press.y())));
    EXPECT_FALSE(grid()->autoscrolling());
    QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(int(press.x() + 24), int(press.y())));
    settle();
    const int days = int(std::lround((24 + scrolled) / 12));
    EXPECT_EQ(span(a), (RoadmapSpan{day(2 + days), day(4 + days)}));

    // The left edge is the gutter's: held there, the view scrolls back; Escape stops it.
    const QPointF again = grid()->mapToScene(bar(a).center() - grid()->scrollPosition());
    QTest::mousePress(page.window.get(), Qt::LeftButton, Qt::NoModifier, again.toPoint());
    const double gutterEdge = grid()->mapToScene(QPointF(190 + 6, 0)).x();
    QTest::mouseMove(page.window.get(), QPoint(int(gutterEdge), int(again.y())));
    ASSERT_TRUE(grid()->autoscrolling());
    const double before = grid()->scrollPosition().x();
    ASSERT_TRUE(grid()->autoscrollPass());
    EXPECT_LT(grid()->scrollPosition().x(), before);
    page.key(Qt::Key_Escape);
    EXPECT_FALSE(grid()->autoscrolling());
    EXPECT_FALSE(grid()->dragging());
    QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(int(gutterEdge), int(again.y())));
}

TEST_F(RoadmapWindowTest, AConflictingUndoIsRefusedWhole) {
    const QUuid a = dated(QStringLiteral("Print"), 2, 2);
    const DayBlock block(QUuid::createUuid(), day(2), DaySpan{9 * 60, 10 * 60}, DayBlock::Kind::task(a));
    ASSERT_TRUE(store.placeBlock(block));
    ASSERT_NO_FATAL_FAILURE(show(Destination::project(project)));
    drag(bar(a).center(), 12);
    ASSERT_EQ(span(a), (RoadmapSpan{day(3), day(3)}));
    // Something outside Undo changes the task after the move.
    store.update(a, [](TaskItem& t) { t.setContent(QStringLiteral("Print the flyers")); });
    settle();
    const Snapshot before = store.snapshot();
    QTest::mouseClick(page.window.get(), Qt::LeftButton, Qt::NoModifier,
                      at(grid()->undoRect().topLeft() + QPointF(20, 9)));
    settle();
    EXPECT_EQ(span(a), (RoadmapSpan{day(3), day(3)})) << "refused: no date goes back alone";
    EXPECT_EQ(store.snapshot().dayBlocks, before.dayBlocks) << "and no block";
}

TEST_F(RoadmapWindowTest, TheUndatedLinkOpensTheProjectAsAList) {
    dated(QStringLiteral("Dated"), 1, 1);
    rig.addTask(QStringLiteral("Someday"), std::nullopt, project);
    rig.addTask(QStringLiteral("Sometime"), std::nullopt, project);
    ASSERT_NO_FATAL_FAILURE(show(Destination::fixed(Destination::Kind::upcoming)));
    ASSERT_EQ(grid()->links().size(), 1);
    const QRectF link = grid()->links().first().second;
    QTest::mouseClick(page.window.get(), Qt::LeftButton, Qt::NoModifier, at(link.topLeft() + QPointF(10, 8)));
    settle();
    EXPECT_EQ(model.page()->destination(), Destination::project(project));
    EXPECT_EQ(store.project(project)->layout, ProjectLayout::list);
}

TEST_F(RoadmapWindowTest, ArrowKeysWalkTheBarsAndReturnOpens) {
    const QUuid first = dated(QStringLiteral("First"), 1, 1);
    const QUuid second = dated(QStringLiteral("Second"), 3, 4);
    const QUuid other = rig.addProject(QStringLiteral("Home"));
    const QUuid third = dated(QStringLiteral("Third"), 2, 2, other);
    ASSERT_NO_FATAL_FAILURE(show(Destination::fixed(Destination::Kind::upcoming)));
    QTest::mouseClick(page.window.get(), Qt::LeftButton, Qt::NoModifier, at(QPointF(grid()->scrollPosition().x() + 600, 700)));
    ASSERT_TRUE(grid()->hasActiveFocus());
    page.key(Qt::Key_Up);
    EXPECT_EQ(model.selection()->selectedTask(), third) << "Up with nothing selected takes the last";
    page.key(Qt::Key_Down);
    EXPECT_EQ(model.selection()->selectedTask(), third) << "Down on the last stays";
    page.key(Qt::Key_Up);
    page.key(Qt::Key_Up);
    EXPECT_EQ(model.selection()->selectedTask(), first);
    page.key(Qt::Key_Down);
    EXPECT_EQ(model.selection()->selectedTask(), second);
    page.key(Qt::Key_Return);
    EXPECT_EQ(model.sidePane()->openTask(), second);
}

TEST_F(RoadmapWindowTest, AFilteredPageShowsOnlyProjectsWithMatches) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid garden = rig.addProject(QStringLiteral("Garden"));
    const QUuid a = dated(QStringLiteral("Launch p1"), 1, 1);
    dated(QStringLiteral("Home p4"), 1, 1, home);
    const QUuid g = dated(QStringLiteral("Garden p1"), 2, 2, garden);
    for (const QUuid& id : {a, g})
        store.update(id, [](TaskItem& t) { t.setPriority(Priority::p1); });
    ASSERT_NO_FATAL_FAILURE(show(Destination::fixed(Destination::Kind::upcoming)));
    EXPECT_EQ(grid()->bandCount(), 3);
    model.page()->setPagePriorities({Priority::p1});
    settle();
    ASSERT_EQ(grid()->groups().size(), 2);
    EXPECT_EQ(grid()->groups()[0].project.id, project);
    EXPECT_EQ(grid()->groups()[1].project.id, garden);
}

// Upcoming lists only what lies ahead but its roadmap shows past dates too.
// Opened and switched to the roadmap in one turn from a roadmap page, the
// timeline takes its first day from the roadmap's tasks, not from the list
// the page showed for a moment: a bar left of the axis could not be reached.
TEST_F(RoadmapWindowTest, APageOpenedAndSwitchedInOneTurnAnchorsOnItsRoadmap) {
    const QUuid ahead = dated(QStringLiteral("Ahead"), 5, 6);
    ASSERT_NO_FATAL_FAILURE(show(Destination::project(project)));
    const QUuid other = rig.addProject(QStringLiteral("Archive work"));
    const QUuid old = dated(QStringLiteral("Long ago"), -60, -59, other);
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    model.page()->setPageLayout(ProjectLayout::roadmap);
    settle();
    ASSERT_NE(grid(), nullptr);
    EXPECT_TRUE(grid()->projectID().isEmpty());
    EXPECT_EQ(grid()->anchor(), day(-67)) << "the earliest bar's day minus 7";
    EXPECT_EQ(grid()->scrollPosition().x(), 12 * (67 - 14)) << "14 days before today";
    ASSERT_FALSE(bar(old).isNull());
    EXPECT_EQ(bar(old).left(), 190 + 12 * 7) << "right of the gutter, where scrolling reaches it";
    EXPECT_EQ(bar(ahead).left(), 190 + 12 * (67 + 5));
}

// The line under a band runs on one level through the gutter and the grid:
// the rows a person sees drawn in the gutter are the rows drawn right of it.
TEST_F(RoadmapWindowTest, TheGuttersBandLineContinuesTheGridsLine) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    dated(QStringLiteral("Write the brief"), 2, 4);
    dated(QStringLiteral("Review"), 5, 6);
    dated(QStringLiteral("Paint the fence"), 3, 3, home);
    ASSERT_NO_FATAL_FAILURE(show(Destination::fixed(Destination::Kind::upcoming)));
    ASSERT_EQ(grid()->bandCount(), 2);
    const QImage shot = page.window->grabWindow();
    const QRgb ground = Tokens::theme(Tokens::Theme::DeepBackground, false).rgb();
    // The rows of one column that differ from the ground, below the header.
    const auto drawnRows = [&](double contentX) {
        QList<int> rows;
        const QPointF origin = grid()->scrollPosition();
        const int x = at(QPointF(origin.x() + contentX, 0)).x();
        const int top = at(QPointF(0, origin.y() + 40)).y();
        const int bottom = at(QPointF(0, origin.y() + 400)).y();
        for (int y = top; y < bottom; ++y)
            if (shot.pixel(x, y) != ground)
                rows << y;
        return rows;
    };
    const QList<int> gutter = drawnRows(12);
    const QList<int> grid = drawnRows(190 + 6);
    ASSERT_FALSE(gutter.isEmpty());
    EXPECT_EQ(gutter, grid);
}

// The roadmap opens two weeks back: a bar that began earlier keeps its title
// in sight at the gutter's edge, never cut there mid-word.
TEST_F(RoadmapWindowTest, TitlesOfBarsThatBeganEarlierStartAtTheGuttersEdge) {
    struct Case {
        const char* title;
        int start, end;
        bool inside;  // the title inside its bar (else beside its end)
    };
    const Case cases[] = {
        {"Migrate the billing system to the new provider", -40, 40, true},
        {"Quarterly review of supplier contracts", -40, -13, false},
        {"Plan the offsite", -3, 8, true},
    };
    QHash<QUuid, Case> byID;
    QList<QUuid> ids;
    for (const Case& c : cases) {
        ids << dated(QString::fromLatin1(c.title), c.start, c.end);
        byID.insert(ids.last(), c);
    }
    ASSERT_NO_FATAL_FAILURE(show(Destination::project(project)));
    const double edge = grid()->scrollPosition().x() + 190;
    int seen = 0;
    for (const TimelineBar& bar : grid()->bars()) {
        const Case c = byID.value(bar.task.id());
        SCOPED_TRACE(c.title);
        ASSERT_FALSE(bar.label.isNull()) << "no title laid out";
        EXPECT_GE(bar.label.left(), edge) << "the title starts behind the gutter";
        EXPECT_EQ(bar.outside, !c.inside);
        if (c.inside)
            EXPECT_LE(bar.label.right(), bar.rect.right()) << "inside its bar";
        else
            EXPECT_GE(bar.label.left(), bar.rect.right()) << "beside its bar's end";
        ++seen;
    }
    EXPECT_EQ(seen, 3);
    // A bar wholly in sight keeps its title at its own start.
    const QRectF offsite = bar(ids.last());
    for (const TimelineBar& b : grid()->bars())
        if (b.rect == offsite)
            EXPECT_NEAR(b.label.left(), offsite.left() + 8, 0.5);
    page.shootBoth(QStringLiteral("roadmap-opened-titles"));
}

TEST_F(RoadmapWindowTest, AnEmptyPageAndScreenshots) {
    ASSERT_NO_FATAL_FAILURE(show(Destination::fixed(Destination::Kind::upcoming)));
    EXPECT_EQ(grid()->bandCount(), 0);
    page.shootBoth(QStringLiteral("roadmap-empty"));
    if (qEnvironmentVariableIsEmpty("QIRO_SHOTS_DIR"))
        return;
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    for (int i = 0; i < 40; ++i) {
        const QUuid id = dated(QStringLiteral("Milestone %1 with a longer title").arg(i), i - 10, i - 10 + i % 6,
                               i % 3 ? project : home);
        store.update(id, [&](TaskItem& t) { t.setPriority(Priority(1 + i % 4)); });
    }
    rig.addTask(QStringLiteral("Undated"), std::nullopt, home);
    settle();
    page.shootBoth(QStringLiteral("roadmap-bands"));
    const QUuid moved = dated(QStringLiteral("Move me"), 3, 5);
    settle();
    drag(bar(moved).center(), 36);
    drag(bar(moved).center(), 48, false);
    page.shootBoth(QStringLiteral("roadmap-dragging"));
    page.key(Qt::Key_Escape);
    QTest::mouseRelease(page.window.get(), Qt::LeftButton, Qt::NoModifier, at(bar(moved).center()));
}

}  // namespace
}  // namespace qiro
