// Task rows in the real shell, reached from the sidebar and driven with the
// mouse and keys on the window:
// - holding a box raises the robot under the press (the moving glyph is made
//   only while the box is held or its clip plays); with no connection the
//   robot stays up while the prompt waits and sinks back when it is dismissed;
// - holding the box of a task Kiv has takes it back and the robot goes to sleep;
// - a hand-off that finished "done" shows its face only while the row is done;
// - a list row dragged onto a section heading moves into that section;
// - a list row dragged onto another project in the sidebar moves into it
//   (Undo puts it back); its own project and an archived one refuse it;
// - a list row dragged onto another row of its section lands there (Undo
//   puts it back), and where a drop would change nothing no line shows and
//   nothing is dropped, the drag answered on every move as the window system
//   asks;
// - the box of a row that shows Kiv's face with no open hand-off takes back
//   when held: it never hands the task off a second time;
// - a row that rows coming back with Undo push from under a still pointer
//   loses its hover and its tip at once;
// - a delete confirmation opens with the keyboard on Cancel, which Return
//   presses; Return on Delete, once Tab has moved there, deletes;
// - the row's keys rest, and a row that becomes current leaves the keyboard
//   alone, while the command bar or a connection prompt is up.
// With QIRO_SHOTS_DIR set, the held box and the drop are saved light and dark.

#include "app/support/AppTestSupport.h"
#include "app/support/ShellFixture.h"

#include "Qiro/Boards/Boards.h"
#include "Qiro/CapturePalette/CapturePalette.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Lists/TaskListModel.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Rows/RowSurface.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroCore/Store/Store.h"
#include "QiroDesign/Marks/RobotWakePose.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>
#include <QVariant>

namespace qiro::test {
namespace {

constexpr int kPatience = 5000;

class RowShellTest : public ShellFixture {
protected:
    void SetUp() override {
        shell = startReturningShell({}, kPatience);
        ASSERT_NE(shell, nullptr);
        window = shell->mainWindow();
        model = shell->model();
        store = shell->store();
    }
    void TearDown() override { RowSurface::setDragLauncher({}); }

    // A drag of `from` that ends over `onto`, run as the window system runs
    // it: enter, a move, and a drop only when the row took that move (else
    // the drag leaves). Whether the row took it, and whether it showed its
    // drop line meanwhile, come back.
    struct DragOutcome {
        bool tookMove = false;
        bool showedLine = false;
        bool dropped = false;
    };
    DragOutcome dragRow(QQuickItem* from, QQuickItem* onto) {
        DragOutcome outcome;
        RowSurface::setDragLauncher([&](RowSurface&, QMimeData* data, const QImage&, QPoint) {
            const QPoint target = centre(onto);
            QDragEnterEvent enter(target, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &enter);
            QDragMoveEvent move(target + QPoint(0, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
            outcome.tookMove = move.isAccepted();
            outcome.showedLine = onto->property("dropTargeted").toBool();
            if (outcome.tookMove) {
                QDropEvent drop(QPointF(target + QPoint(0, 1)), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &drop);
                outcome.dropped = drop.isAccepted();
            } else {
                QDragLeaveEvent leave;
                QCoreApplication::sendEvent(window, &leave);
            }
            delete data;
        });
        const QPoint start = centre(from);
        const int step = centre(onto).y() > start.y() ? 4 : -4;
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(window, start + QPoint(0, step));
        QTest::mouseMove(window, start + QPoint(0, 2 * step));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 2 * step));
        RowSurface::setDragLauncher({});
        return outcome;
    }
    // The Inbox's titles in the order the store keeps them for the page.
    QStringList inboxOrder() {
        QList<TaskItem> tasks;
        for (const TaskItem& t : store->snapshot().tasks)
            if (t.projectID() == store->inbox().id && !t.parentID())
                tasks << t;
        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
        QStringList titles;
        for (const TaskItem& t : tasks)
            titles << t.content();
        return titles;
    }

    QQuickItem* shown(const QString& name) { return findVisibleItem(window->contentItem(), name); }
    static QPoint centre(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void clickShown(const QString& name) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, kPatience)) << name.toStdString();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(item));
    }
    // The task's row on the page, once it shows.
    QQuickItem* row(const QUuid& id) {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = findTaskRow(window->contentItem(), idText(id))); },
                              kPatience);
        return found;
    }
    static QQuickItem* part(QQuickItem* row, const QString& name) { return test::findItem(row, name); }
    static QObject* input(QQuickItem* row) { return row->property("input").value<QObject*>(); }
    static QObject* clip(QQuickItem* row) {
        QObject* driver = part(row, QStringLiteral("rowBox"))->property("driver").value<QObject*>();
        return driver ? driver->property("clip").value<QObject*>() : nullptr;
    }
    static QString clipMode(QQuickItem* row) {
        QObject* c = clip(row);
        return c ? c->property("mode").toString() : QString();
    }
    // The moving glyph of the row's box; none while the box rests.
    static QQuickItem* holdGlyph(QQuickItem* row) { return part(row, QStringLiteral("rowHoldGlyph")); }
    static int countNamed(QQuickItem* item, const QString& name) {
        int n = item->objectName() == name ? 1 : 0;
        for (QQuickItem* child : item->childItems())
            n += countNamed(child, name);
        return n;
    }

    std::unique_ptr<AppShell> shell;
    QQuickWindow* window = nullptr;
    AppModel* model = nullptr;
    Store* store = nullptr;
};

TEST_F(RowShellTest, HoldingABoxRaisesTheRobotWhichSinksBackWhenTheConnectionWaitEnds) {
    const QUuid task = store->quickAdd(QStringLiteral("Call the plumber"))->id();
    store->quickAdd(QStringLiteral("Water the plants"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    QQuickItem* line = row(task);
    ASSERT_NE(line, nullptr);
    QQuickItem* box = part(line, QStringLiteral("rowBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(line, QStringLiteral("rowRestingBox"))->isVisible(); }, kPatience));
    EXPECT_EQ(countNamed(window->contentItem(), QStringLiteral("rowHoldGlyph")), 0)
        << "no row carries the hold parts at rest";

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdGlyph(line) != nullptr; }, kPatience)) << "the press makes the moving glyph";
    EXPECT_FALSE(part(line, QStringLiteral("rowRestingBox"))->isVisible());
    // Under the held press the accent ring sweeps round the dimmed box.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QVariant pose = holdGlyph(line)->property("pose");
        return pose.isValid() && pose.value<RobotWakePose>().sweep > 0.3 && pose.value<RobotWakePose>().dip > 0;
    }, kPatience));
    shoot(*shell, QStringLiteral("row-box-held"));

    // No connection: the committed hold leaves the task waiting, the robot up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->handoffs()->pendingConnectionTask() == task; }, kPatience));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    EXPECT_TRUE(input(line)->property("awaitingConnection").toBool());
    EXPECT_EQ(clipMode(line), QStringLiteral("held"));
    EXPECT_NE(holdGlyph(line), nullptr);
    QQuickItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = shown(QStringLiteral("connectionPanel"))) != nullptr; },
                                kPatience));
    shoot(*shell, QStringLiteral("row-box-awaiting-connection"));

    // Escape in the prompt ends the wait: the robot drains and the box rests again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() && panel->isAncestorOf(window->activeFocusItem()); },
                                kPatience));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->handoffs()->pendingConnectionTask(); }, kPatience));
    EXPECT_FALSE(input(line)->property("awaitingConnection").toBool());
    EXPECT_EQ(clipMode(line), QStringLiteral("drain"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdGlyph(line) == nullptr; }, kPatience)) << "the moving glyph goes";
    EXPECT_TRUE(part(line, QStringLiteral("rowRestingBox"))->isVisible());
    EXPECT_FALSE(store->task(task)->isCompleted()) << "a hold never completes";
}

TEST_F(RowShellTest, HoldingTheBoxOfATaskKivHasTakesItBackAndTheRobotGoesToSleep) {
    const QUuid task = store->quickAdd(QStringLiteral("Book the dentist"))->id();
    model->handoffs()->storeHandoffDraft(task, HandoffDraft(QString(), QString(), model->uptime()));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    QQuickItem* line = row(task);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(line, QStringLiteral("rowRobotGlyph")) != nullptr; }, kPatience))
        << "Kiv's face shows in the box";
    EXPECT_EQ(input(line)->property("face").toString(), QStringLiteral("working"));
    EXPECT_EQ(holdGlyph(line), nullptr) << "a face at rest is the still glyph";

    QQuickItem* box = part(line, QStringLiteral("rowBox"));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdGlyph(line) != nullptr; }, kPatience));
    EXPECT_TRUE(clip(line)->property("takingBack").toBool());
    // The hold commits: the task is the owner's again and the robot falls asleep.
    bool slept = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        slept = slept || (clipMode(line) == QStringLiteral("sleep") && holdGlyph(line) != nullptr);
        return !model->handoffs()->handoffDraft(task) || !model->handoffs()->handoffDraft(task)->isOpen();
    }, kPatience));
    (void)QTest::qWaitFor([&] { return (slept = slept || clipMode(line) == QStringLiteral("sleep")); }, 200);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    EXPECT_TRUE(slept) << "the take-back plays the going-to-sleep clip";
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdGlyph(line) == nullptr; }, kPatience));
    EXPECT_EQ(input(line)->property("face").toString(), QString());
    EXPECT_TRUE(part(line, QStringLiteral("rowRestingBox"))->isVisible());
    EXPECT_FALSE(model->handoffs()->pendingConnectionTask()) << "a take-back needs no connection";
}

TEST_F(RowShellTest, AHandOffFinishedDoneShowsItsFaceOnlyWhileTheRowIsDone) {
    const QUuid task = store->quickAdd(QStringLiteral("Renew the passport"))->id();
    HandoffDraft draft(QString(), QString(), model->uptime());
    draft.flow.complete();
    model->handoffs()->storeHandoffDraft(task, draft);
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    QQuickItem* line = row(task);
    ASSERT_NE(line, nullptr);
    QObject* fields = input(line);
    EXPECT_EQ(fields->property("face").toString(), QString()) << "the open task is the owner's: no done face";
    EXPECT_TRUE(part(line, QStringLiteral("rowRestingBox"))->isVisible());

    // A click completes it (pending): the done face shows.
    QQuickItem* box = part(line, QStringLiteral("rowBox"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fields->property("done").toBool(); }, kPatience));
    EXPECT_EQ(fields->property("face").toString(), QStringLiteral("done"));
    // A second click takes the completion back: the face goes with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdGlyph(line) == nullptr; }, kPatience));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fields->property("done").toBool(); }, kPatience));
    EXPECT_EQ(fields->property("face").toString(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(line, QStringLiteral("rowRestingBox"))->isVisible(); }, kPatience));
}

TEST_F(RowShellTest, AListRowDraggedOntoASectionHeadingMovesIntoThatSection) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const QUuid garden = store->addSection(home, QStringLiteral("Garden"))->id;
    const QUuid gate = store->addTask(QStringLiteral("Fix the gate"), home, std::nullopt, Priority::p4, {}).id();
    const QUuid bulbs = store->addTask(QStringLiteral("Plant bulbs"), home, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store->moveTaskToSection(bulbs, garden, 0));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("projectRow_Home")));
    QQuickItem* from = row(gate);
    ASSERT_NE(from, nullptr);
    QQuickItem* heading = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        heading = shown(QStringLiteral("listSectionHeader"));
        return heading && heading->property("title").toString() == QStringLiteral("Garden");
    }, kPatience));

    bool ran = false;
    bool accepted = false;
    std::optional<QUuid> dragged;
    RowSurface::setDragLauncher([&](RowSurface&, QMimeData* data, const QImage&, QPoint) {
        ran = true;
        dragged = model->boards()->draggedBoardTask();
        const QPoint target = centre(heading);
        QDragEnterEvent enter(target, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(target + QPoint(0, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QCoreApplication::processEvents();
        shoot(*shell, QStringLiteral("row-drag-over-section"));
        QDropEvent drop(QPointF(target + QPoint(0, 1)), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        accepted = drop.isAccepted();
        delete data;
    });
    const QPoint start = from->mapToScene(QPointF(from->width() / 2, from->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(0, 4));
    QTest::mouseMove(window, start + QPoint(0, 8));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 8));
    ASSERT_TRUE(ran) << "the row started a drag";
    EXPECT_EQ(dragged, gate) << "the drag records the dragged task";
    EXPECT_TRUE(accepted) << "the heading takes the drop";
    EXPECT_EQ(store->task(gate)->sectionID(), garden);
    EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), QStringLiteral("Move task"));
    EXPECT_FALSE(model->boards()->draggedBoardTask()) << "the drag's end forgets it";
    EXPECT_FALSE(model->sidePane()->openTask()) << "a drag is never a click";
}

// A row of a project's page dragged onto a project of the sidebar: onto
// another project it moves there, out of its section, as "Move task" with
// the toast naming the project, and Undo puts it back; onto its own project,
// or an archived one, the row there refuses the drag and nothing changes.
TEST_F(RowShellTest, AListRowDraggedOntoASidebarProjectMovesIntoThatProject) {
    const QUuid work = store->addProject(QStringLiteral("Work"), ProjectColor::sage).id;
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::blue).id;
    const QUuid attic = store->addProject(QStringLiteral("Attic"), ProjectColor::slate).id;
    store->setProjectArchived(attic, true);
    const QUuid yard = store->addSection(work, QStringLiteral("Yard"))->id;
    const QUuid gate = store->addTask(QStringLiteral("Fix the gate"), work, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store->moveTaskToSection(gate, yard, 0));
    // The new rows take their places in the sidebar on the window's next frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("projectRow_Home")) != nullptr; }, kPatience));
    window->grabWindow();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("projectRow_Work")));
    // The Archived group opens on a click.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("archivedHeader")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("projectRow_Attic")) != nullptr; }, kPatience));
    window->grabWindow();

    struct Target {
        const char* row;
        bool moves;
    };
    for (const Target target : {Target{"projectRow_Work", false}, Target{"projectRow_Attic", false},
                                Target{"projectRow_Home", true}}) {
        SCOPED_TRACE(target.row);
        QQuickItem* from = row(gate);
        ASSERT_NE(from, nullptr);
        QQuickItem* onto = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (onto = shown(QString::fromLatin1(target.row))) != nullptr; }, kPatience));
        const QString undoBefore = model->undoToasts()->undoManager()->undoActionName();
        bool ran = false;
        bool tookMove = false;
        bool outlined = false;
        bool dropped = false;
        RowSurface::setDragLauncher([&](RowSurface&, QMimeData* data, const QImage&, QPoint) {
            ran = true;
            const QPoint point = centre(onto);
            QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &enter);
            QDragMoveEvent move(point + QPoint(1, 0), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
            tookMove = move.isAccepted();
            QQuickItem* outline = test::findItem(onto, QStringLiteral("projectTaskDropOutline"));
            outlined = outline && outline->isVisible();
            if (target.moves)
                shoot(*shell, QStringLiteral("row-drag-over-project"));
            if (tookMove) {
                QDropEvent drop(QPointF(point + QPoint(1, 0)), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &drop);
                dropped = drop.isAccepted();
            } else {
                QDragLeaveEvent leave;
                QCoreApplication::sendEvent(window, &leave);
            }
            delete data;
        });
        const QPoint start = centre(from);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(window, start + QPoint(0, 4));
        QTest::mouseMove(window, start + QPoint(0, 8));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 8));
        RowSurface::setDragLauncher({});
        ASSERT_TRUE(ran) << "the row started a drag";
        EXPECT_EQ(tookMove, target.moves);
        EXPECT_EQ(outlined, target.moves) << "the project's row is outlined only where the drop would move the task";
        EXPECT_EQ(dropped, target.moves);
        EXPECT_FALSE(model->boards()->draggedBoardTask()) << "the drag's end forgets it";
        if (!target.moves) {
            EXPECT_EQ(store->task(gate)->projectID(), work);
            EXPECT_EQ(store->task(gate)->sectionID(), yard);
            EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), undoBefore);
            continue;
        }
        EXPECT_EQ(store->task(gate)->projectID(), home);
        EXPECT_EQ(store->task(gate)->sectionID(), std::nullopt);
        EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), QStringLiteral("Move task"));
        ASSERT_TRUE(model->undoToasts()->undoToast());
        EXPECT_EQ(model->undoToasts()->undoToast()->text, QStringLiteral("Moved to Home"));
        model->undoToasts()->undoManager()->undo();
        EXPECT_EQ(store->task(gate)->projectID(), work);
        EXPECT_EQ(store->task(gate)->sectionID(), yard);
    }
}

TEST_F(RowShellTest, RowsLeaveTheKeyboardAloneWhileTheBarOrAConnectionPromptIsUp) {
    const QUuid a = store->quickAdd(QStringLiteral("Call the plumber"))->id();
    const QUuid b = store->quickAdd(QStringLiteral("Water the plants"))->id();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    QQuickItem* lineA = row(a);
    QQuickItem* lineB = row(b);
    ASSERT_TRUE(lineA && lineB);
    const auto responses = [&](QQuickItem* line) {
        return part(line, QStringLiteral("rowSurface"))->property("responses").value<QObject*>();
    };
    EXPECT_TRUE(responses(lineA)->property("rowKeysEnabled").toBool());
    EXPECT_TRUE(responses(lineA)->property("boxKeysEnabled").toBool());

    // The command bar is open and has the keyboard: a row made current (a
    // reply revealing its task) does not take the keyboard from it.
    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    QQuickItem* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        field = shown(QStringLiteral("commandBarField"));
        return field && window->activeFocusItem() && field->isAncestorOf(window->activeFocusItem());
    }, kPatience));
    EXPECT_FALSE(responses(lineA)->property("rowKeysEnabled").toBool()) << "the bar blocks the row's keys";
    EXPECT_FALSE(responses(lineA)->property("boxKeysEnabled").toBool());
    model->selection()->setSelectedTask(b);
    QTest::qWait(50);
    ASSERT_NE(window->activeFocusItem(), nullptr);
    EXPECT_TRUE(field->isAncestorOf(window->activeFocusItem())) << "the bar keeps the keyboard";
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->capture()->palettePresented(); }, kPatience));
    EXPECT_TRUE(responses(lineA)->property("rowKeysEnabled").toBool());

    // A hold without a connection leaves a prompt waiting: rows' keys rest.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(part(lineA, QStringLiteral("rowBox"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->handoffs()->pendingConnectionTask() == a; }, kPatience));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(part(lineA, QStringLiteral("rowBox"))));
    EXPECT_FALSE(responses(lineB)->property("rowKeysEnabled").toBool());
    EXPECT_FALSE(responses(lineB)->property("boxKeysEnabled").toBool());
    model->handoffs()->cancelPendingConnection();
    EXPECT_TRUE(responses(lineB)->property("boxKeysEnabled").toBool());
}

TEST_F(RowShellTest, ARowDraggedWithinItsSectionLandsWhereItsLineShowsOrShowsNoLine) {
    const QUuid alpha = store->quickAdd(QStringLiteral("Alpha"))->id();
    const QUuid bravo = store->quickAdd(QStringLiteral("Bravo"))->id();
    const QUuid charlie = store->quickAdd(QStringLiteral("Charlie"))->id();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    const QStringList start{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};
    ASSERT_EQ(inboxOrder(), start);

    struct Case {
        const char* name;
        QUuid from;
        QUuid onto;
        QStringList after;  // empty: nothing is dropped and nothing moves
    };
    const QList<Case> cases = {
        {"up, onto the first row", charlie, alpha, {"Charlie", "Alpha", "Bravo"}},
        {"down, onto the last row", alpha, charlie, {"Bravo", "Alpha", "Charlie"}},
        {"onto the row right after it", alpha, bravo, {}},
        {"onto itself", bravo, bravo, {}},
    };
    for (const Case& c : cases) {
        const QString undoBefore = model->undoToasts()->undoManager()->undoActionName();
        QQuickItem* from = row(c.from);
        QQuickItem* onto = row(c.onto);
        ASSERT_TRUE(from && onto) << c.name;
        const DragOutcome outcome = dragRow(from, onto);
        if (c.after.isEmpty()) {
            EXPECT_FALSE(outcome.tookMove) << c.name;
            EXPECT_FALSE(outcome.showedLine) << c.name << ": a line where a drop changes nothing";
            EXPECT_EQ(inboxOrder(), start) << c.name;
            EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), undoBefore) << c.name << ": no step";
            continue;
        }
        EXPECT_TRUE(outcome.tookMove) << c.name << ": the row answered the drag's move";
        EXPECT_TRUE(outcome.showedLine) << c.name;
        EXPECT_TRUE(outcome.dropped) << c.name;
        EXPECT_EQ(inboxOrder(), c.after) << c.name;
        EXPECT_EQ(model->undoToasts()->undoManager()->undoActionName(), QStringLiteral("Move task")) << c.name;
        EXPECT_FALSE(onto->property("dropTargeted").toBool()) << c.name << ": the line goes with the drag";
        model->undoToasts()->undoManager()->undo();
        EXPECT_EQ(inboxOrder(), start) << c.name << ": Undo puts it back";
    }
}

TEST_F(RowShellTest, HoldingTheBoxOfARowThatShowsKivsFaceWithNoOpenHandOffTakesBack) {
    const QUuid task = store->quickAdd(QStringLiteral("Sort the receipts"))->id();
    // Kiv's working face from the task's own status, with no hand-off draft.
    store->update(task, [](TaskItem& t) { t.setStatus(TaskStatus::working); });
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    QQuickItem* line = row(task);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(input(line)->property("face").toString(), QStringLiteral("working"));
    ASSERT_FALSE(model->handoffs()->handoffDraft(task));
    QObject* responses = part(line, QStringLiteral("rowSurface"))->property("responses").value<QObject*>();
    EXPECT_EQ(responses->property("boxTip").toString(), QStringLiteral("Click to complete. Hold to take back from Kiv."));

    QQuickItem* box = part(line, QStringLiteral("rowBox"));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdGlyph(line) != nullptr; }, kPatience));
    EXPECT_TRUE(clip(line)->property("takingBack").toBool()) << "a face on the box: the hold takes back";
    QObject* driver = part(line, QStringLiteral("rowBox"))->property("driver").value<QObject*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver->property("phase").toString() == QStringLiteral("committed"); },
                                kPatience));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre(box));
    QTest::qWait(50);
    EXPECT_FALSE(model->handoffs()->pendingConnectionTask()) << "no second hand-off asks for a connection";
    EXPECT_FALSE(model->handoffs()->handoffDraft(task)) << "no second hand-off starts";
    EXPECT_FALSE(store->task(task)->isCompleted());
}

TEST_F(RowShellTest, ARowPushedFromUnderAStillPointerByUndoLosesItsHoverAndTip) {
    const QUuid alpha = store->quickAdd(QStringLiteral("Alpha"))->id();
    store->quickAdd(QStringLiteral("Bravo"));
    const QUuid charlie = store->quickAdd(QStringLiteral("Charlie"))->id();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    ASSERT_NE(row(charlie), nullptr);
    model->deletion()->deleteTasks(QStringList{idText(alpha)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findTaskRow(window->contentItem(), idText(alpha)); }, kPatience));

    // The pointer rests on Charlie's box until its tip shows.
    QQuickItem* line = row(charlie);
    QQuickItem* box = part(line, QStringLiteral("rowBox"));
    QTest::mouseMove(window, centre(box));
    QTest::mouseMove(window, centre(box) + QPoint(1, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->property("showsToolTip").toBool(); }, kPatience));
    const qreal before = line->mapToScene(QPointF()).y();

    // Undo brings Alpha back above: Charlie moves down from under the pointer.
    model->undoToasts()->undoManager()->undo();
    QQuickItem* page = findVisibleItem(window->contentItem(), QStringLiteral("listPage"));
    auto* listModel = qobject_cast<TaskListModel*>(page->property("listModel").value<QObject*>());
    ASSERT_NE(listModel, nullptr);
    listModel->refreshNow();
    QMetaObject::invokeMethod(page->property("listView").value<QObject*>(), "forceLayout");
    ASSERT_GT(line->mapToScene(QPointF()).y(), before + 10) << "Charlie moved down";
    EXPECT_FALSE(line->property("hovering").toBool()) << "the moved row keeps no hover";
    EXPECT_FALSE(line->property("showsToolTip").toBool()) << "nor its tip, now over another row";
}

TEST_F(RowShellTest, ARowLetsGoOfItsHoverAndTipWhenThePointerLeavesTheWindow) {
    const QUuid alpha = store->quickAdd(QStringLiteral("Alpha"))->id();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    QQuickItem* line = row(alpha);
    ASSERT_NE(line, nullptr);
    QQuickItem* box = part(line, QStringLiteral("rowBox"));
    QTest::mouseMove(window, centre(box));
    QTest::mouseMove(window, centre(box) + QPoint(1, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->property("showsToolTip").toBool(); }, kPatience));
    ASSERT_TRUE(line->property("hovering").toBool());

    // The pointer goes off the window, as the window system tells it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !line->property("hovering").toBool(); }, kPatience))
        << "the row keeps its hover with the pointer outside the window";
    EXPECT_FALSE(line->property("showsToolTip").toBool());
}

TEST_F(RowShellTest, ADeleteConfirmationOpensOnTheButtonReturnPresses) {
    const QUuid keep = store->quickAdd(QStringLiteral("Keep the receipts"))->id();
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("sidebarInbox")));
    ASSERT_NE(row(keep), nullptr);
    const auto confirm = [&]() -> QQuickItem* {
        model->taskActions()->confirmDeleteTask(keep);
        QQuickItem* cancel = nullptr;
        (void)QTest::qWaitFor([&] { return (cancel = shown(QStringLiteral("deleteCancel"))) != nullptr; }, kPatience);
        return cancel;
    };

    QQuickItem* cancel = confirm();
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() == cancel; }, kPatience))
        << "the keyboard starts on Cancel, the button Return presses";
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("deleteCancel")); }, kPatience));
    EXPECT_TRUE(store->task(keep)) << "Return cancelled";

    // Tab moves the keyboard to Delete: Return now does what it announces.
    cancel = confirm();
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() == cancel; }, kPatience));
    QQuickItem* remove = shown(QStringLiteral("deleteConfirm"));
    ASSERT_NE(remove, nullptr);
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() == remove; }, kPatience));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->task(keep); }, kPatience)) << "Return on Delete deletes";
}

}  // namespace
}  // namespace qiro::test
