// Real task rows in an offscreen window over a real model, driven with the
// mouse and keys: clicks, selection, focus, the box press and hold, Escape,
// the menu and its commands, drops, and the look in light and dark. With
// QIRO_SHOTS_DIR set the window is saved as PNGs.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "Qiro/Base/IdText.h"
#include "app/support/AppTestSupport.h"
#include "app/support/ModelRig.h"

#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Page/Page.h"
#include "Qiro/HandoffState/HandoffState.h"
#include "Qiro/Rows/RowInputs.h"
#include "Qiro/Rows/RowSurface.h"
#include "Qiro/Rows/TaskRowFields.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/TaskResult.h"
#include "Qiro/WindowState/WindowState.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <QSet>
#include <QUrl>

namespace qiro {
namespace {

using test::findItem;
using test::ModelRig;

QString text(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class TaskRowTest : public ::testing::Test {
protected:
    void TearDown() override {
        RowSurface::setDragLauncher({});
        window.reset();
    }

    void open(const QList<QUuid>& ids, int width = 640, int height = 360, bool cards = false) {
        QStringList list;
        for (const QUuid& id : ids)
            list << text(id);
        rig.page->order = ids;
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, model);
        QQmlComponent component(engine.get());
        component.setData(QStringLiteral(R"(import QtQuick
import QiroDesign
import Qiro
Window {
    id: host
    property var ids: []
    property bool cards: false
    property bool showProject: true
    property Component cellRow: Component {
        TaskRow {
            readonly property Item cell: parent ? parent.parent : null
            width: (cell?.width ?? 0)
            taskID: (cell?.taskID ?? "")
            showProject: host.showProject
        }
    }
    width: %1
    height: %2
    color: Tokens.pageBg
    ListView {
        objectName: "list"
        anchors.fill: parent
        anchors.topMargin: 24
        model: host.ids
        reuseItems: true
        delegate: %3
    }
    TaskDeleteSheet {}
})")
                              .arg(width)
                              .arg(height)
                              .arg(delegate)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/RowsWindow.qml")));
        QObject* root = component.create();
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(root));
        window->setProperty("cards", cards);
        window->setProperty("ids", list);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return madeRows().contains(text(ids.first())); }));
    }

    // Each made row's fields, by task (a card's row bears the card's name).
    QHash<QString, TaskRowFields*> madeRows() const {
        QHash<QString, TaskRowFields*> made;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            for (auto* fields : item->findChildren<TaskRowFields*>(Qt::FindDirectChildrenOnly))
                made.insert(fields->taskID(), fields);
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(window->contentItem());
        return made;
    }

    QQuickItem* row(const QUuid& id) const {
        return test::findTaskRow(window->contentItem(), text(id));
    }
    QQuickItem* part(const QUuid& id, const char* name) const {
        QQuickItem* r = row(id);
        return r ? findItem(r, QString::fromLatin1(name)) : nullptr;
    }
    // Rare parts are made when they first show: none made counts as hidden.
    bool shows(const QUuid& id, const char* name) const {
        QQuickItem* p = part(id, name);
        return p && p->isVisible();
    }
    QPoint at(QQuickItem* item, QPointF local) const {
        return item->mapToScene(local).toPoint();
    }
    void clickRow(const QUuid& id, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(window.get(), Qt::LeftButton, modifiers, at(row(id), {200, 20}));
    }
    // Menus of other rows hold the same names: only a visible one counts.
    QQuickItem* visibleMenuItem(const QString& name) const {
        return test::findVisibleItem(window->contentItem(), name);
    }
    void clickItem(QQuickItem* item) {
        // A pop-up may still be moving into place: click where it settles.
        QPointF last(-1, -1);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QPointF now = item->mapToScene(QPointF(0, 0));
            const bool still = now == last;
            last = now;
            return still;
        })) << "the item never settled";
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                          at(item, {item->width() / 2, item->height() / 2}));
    }
    bool menuOpen(const QUuid& id) const {
        QQuickItem* menu = part(id, "taskRowMenu");
        return menu && menu->property("open").toBool();
    }
    void rightClick(const QUuid& id) {
        QTest::mouseClick(window.get(), Qt::RightButton, Qt::NoModifier, at(row(id), {200, 20}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menuOpen(id); }));
        // Opened: the surface has put the keys on its first item.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* first = visibleMenuItem(QStringLiteral("menuSelect"));
            return first && first->hasActiveFocus();
        }));
    }
    QColor pixel(QQuickItem* item, QPointF local) const {
        const QImage image = window->grabWindow();
        return image.pixelColor(at(item, local));
    }
    void saveShot(const QString& name) { test::saveWindowShot(*window, name); }

    // The rows' delegate: a bare row, or the board's card around one.
    QString delegate = QStringLiteral(R"(TaskRow {
            required property string modelData
            width: ListView.view.width
            taskID: modelData
            showProject: host.showProject
            boardCard: host.cards
            peers: function() { return host.ids }
        })");
    // A list page's cell: the row comes from a shared component, through a
    // loader, and reads its task from the cell it lands in.
    static QString loadedCell() {
        return QStringLiteral(R"(Item {
            id: cell
            required property string modelData
            readonly property string taskID: modelData
            width: ListView.view.width
            height: loader.height
            Loader { id: loader; sourceComponent: host.cellRow }
        })");
    }
    static QString boardTaskCard() {
        return QStringLiteral(R"(BoardTaskCard {
            required property string modelData
            width: ListView.view.width
            taskID: modelData
            showProject: true
        })");
    }

    ModelRig rig{test::ownHandoffStateOptions()};
    AppModel& model = *rig.model;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(TaskRowTest, LineGeometryAndFills) {
    const QUuid a = rig.addTask(QStringLiteral("Call the plumber"));
    const QUuid sub = rig.addTask(QStringLiteral("Ask about Tuesday"), a);
    const QUuid b = rig.addTask(QStringLiteral("Renew the passport"));
    ASSERT_NO_FATAL_FAILURE(open({a, sub, b}));
    EXPECT_EQ(row(a)->height(), 40);
    EXPECT_EQ(row(sub)->height(), 32);
    Tokens* t = tokens(*engine);
    for (bool dark : {false, true}) {
        t->setDark(dark);
        QTest::qWait(0);
        EXPECT_EQ(pixel(row(b), {300, 39.2}), t->hairline()) << "hairline, dark " << dark;
        // Selection: an accent wash at 9 % with a 2-point accent bar.
        model.selection()->setSelectedTask(a);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows(a, "rowSelectionBar"); }));
        EXPECT_EQ(pixel(row(a), {0.5, 20}), t->accent());
        EXPECT_EQ(pixel(row(a), {0.5, 39.2}), t->hairline()) << "the bar runs under the hairline";
        const QColor wash = pixel(row(a), {300, 20});
        EXPECT_NE(wash, t->deepBackground()) << "the wash tints the row";
        model.selection()->setSelectedTask(std::nullopt);
    }
}

// Lists show thousands of rows: a plain task's line is a handful of items,
// and its rare parts (selection bar, focus ring, assistant glyph, trailing
// labels) are made when they first show.
TEST_F(TaskRowTest, APlainLineIsAHandfulOfItemsAndItsRarePartsComeOnUse) {
    const std::function<int(QQuickItem*)> count = [&](QQuickItem* item) {
        int n = 1;
        for (QQuickItem* child : item->childItems())
            n += count(child);
        return n;
    };
    const QUuid a = rig.addTask(QStringLiteral("Water the plants"));
    const QUuid b = rig.addTask(QStringLiteral("Sweep the porch"));
    ASSERT_NO_FATAL_FAILURE(open({a, b}));
    const int plain = count(row(a));
    EXPECT_LT(plain, 12) << "items in a plain list row";
    EXPECT_EQ(part(a, "rowSelectionBar"), nullptr);
    EXPECT_EQ(part(a, "rowRobotGlyph"), nullptr);
    EXPECT_EQ(part(a, "rowTrailing"), nullptr);
    model.selection()->setSelectedTask(a);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(a, "rowSelectionBar"); }));
    model.selection()->setSelectedTask(b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(b, "rowSelectionBar"); }));
    EXPECT_FALSE(shows(a, "rowSelectionBar")) << "a bar made once hides with the selection";
    std::printf("[ items ] plain list row: %d\n", plain);
}

// A board shows hundreds of cards: a plain card is its chrome, box, title and
// accessible surface; the lines under its title, the note and the meta line's
// groups (due, subtasks, labels, project) are made for a card that shows them,
// the labels as one text.
TEST_F(TaskRowTest, APlainCardIsAFewItemsAndItsMetaComesOnUse) {
    const std::function<int(QQuickItem*)> count = [&](QQuickItem* item) {
        int n = 1;
        for (QQuickItem* child : item->childItems())
            n += count(child);
        return n;
    };
    const QUuid plain = rig.addTask(QStringLiteral("Water the plants"));
    const QUuid busy = rig.addTask(QStringLiteral("Paint the fence"), [&](TaskItem& t) {
        t.setLabels({QStringLiteral("home"), QStringLiteral("<b>bold</b> & co")});
    });
    ASSERT_NO_FATAL_FAILURE(open({plain, busy}, 360, 360, true));
    const int card = count(row(plain));
    EXPECT_LT(card, 18) << "items in a plain board card";
    // The box's glyph is made once, though making it runs the bindings that choose it.
    int glyphs = 0;
    for (QQuickItem* child : part(plain, "rowBox")->childItems())
        glyphs += child->objectName() == QStringLiteral("rowRobotGlyph");
    EXPECT_EQ(glyphs, 1);
    for (const char* rare : {"cardDetails", "cardNote", "cardMeta", "cardDue", "cardSubtasks", "cardLabel", "cardProject",
                             "rowFill", "rowHairline"})
        EXPECT_EQ(part(plain, rare), nullptr) << rare;
    // A card with labels makes its meta line, the two labels as one text
    // that shows the markup-like name as it was typed.
    ASSERT_TRUE(shows(busy, "cardMeta"));
    int labelTexts = 0;
    const std::function<void(QQuickItem*)> countLabels = [&](QQuickItem* item) {
        labelTexts += item->objectName() == QStringLiteral("cardLabel");
        for (QQuickItem* child : item->childItems())
            countLabels(child);
    };
    countLabels(row(busy));
    EXPECT_EQ(labelTexts, 1);
    const QString labels = part(busy, "cardLabel")->property("text").toString();
    EXPECT_TRUE(labels.contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt;"))) << labels.toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("<b>"))) << labels.toStdString();
    EXPECT_EQ(part(busy, "cardDue"), nullptr) << "no due, no due group";
    std::printf("[ items ] plain board card: %d\n", card);
}

// A card's groups come and go with the task: one that comes later takes its
// place among those shown (the due before the labels, the note over the
// meta line), where it is drawn and where it is read.
TEST_F(TaskRowTest, ACardsLaterGroupsTakeTheirPlaces) {
    const QUuid task = rig.addTask(QStringLiteral("Paint the fence"), [&](TaskItem& t) {
        t.setLabels({QStringLiteral("home")});
    });
    ASSERT_NO_FATAL_FAILURE(open({task}, 360, 360, true));
    ASSERT_TRUE(shows(task, "cardLabel"));
    ASSERT_EQ(part(task, "cardDue"), nullptr);
    const qreal plainHeight = row(task)->height();

    rig.store->update(task, [&](TaskItem& t) { t.setDue(Due(rig.clock, false, QStringLiteral("today"), false)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(task, "cardDue"); }));
    QQuickItem* const due = part(task, "cardDue");
    QQuickItem* const labels = part(task, "cardLabel");
    ASSERT_EQ(due->parentItem(), labels->parentItem());
    const QList<QQuickItem*> groups = due->parentItem()->childItems();
    EXPECT_LT(groups.indexOf(due), groups.indexOf(labels));
    QTRY_VERIFY_WITH_TIMEOUT(due->mapToScene({}).x() < labels->mapToScene({}).x(), 5000);

    rig.store->update(task, [&](TaskItem& t) {
        TaskResult result;
        result.handoffStopped = true;
        t.setResult(result);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(task, "cardNote"); }));
    QQuickItem* const note = part(task, "cardNote");
    QQuickItem* const meta = part(task, "cardMeta");
    ASSERT_EQ(note->parentItem(), meta->parentItem());
    const QList<QQuickItem*> lines = note->parentItem()->childItems();
    EXPECT_LT(lines.indexOf(note), lines.indexOf(meta));
    QTRY_VERIFY_WITH_TIMEOUT(note->mapToScene({0, note->height()}).y() < meta->mapToScene({}).y(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(row(task)->height() >= plainHeight + note->height(), 5000);
}

// A made row works its input out once, though its request's bindings (the
// task, the project shown, the card form) land after the first reads; and
// what it shows once made is the task's, not an empty row.
TEST_F(TaskRowTest, AMadeRowWorksItsInputOutOnce) {
    const QUuid a = rig.addTask(QStringLiteral("Water the plants"));
    const QUuid b = rig.addTask(QStringLiteral("Paint the fence"), [&](TaskItem& t) {
        t.setLabels({QStringLiteral("home")});
    });
    const QString bareRow = delegate;
    struct Case {
        const char* name;
        QString delegate;
        bool cards;
    };
    for (const Case& c : {Case{"list row", bareRow, false}, Case{"loaded list row", loadedCell(), false},
                          Case{"bare card", bareRow, true},
                          Case{"board card", boardTaskCard(), true}}) {
        window.reset();
        engine.reset();
        delegate = c.delegate;
        ASSERT_NO_FATAL_FAILURE(open({a, b}, 360, 360, c.cards));
        ASSERT_TRUE(QTest::qWaitFor([&] { return madeRows().size() == 2; })) << c.name;
        const QHash<QString, TaskRowFields*> made = madeRows();
        for (const auto& [id, title] : {std::pair{a, "Water the plants"}, std::pair{b, "Paint the fence"}}) {
            TaskRowFields* fields = made.value(text(id));
            ASSERT_NE(fields, nullptr);
            EXPECT_EQ(fields->builds(), 1) << c.name << ": " << title;
            EXPECT_EQ(fields->shownTitle(), QString::fromUtf8(title)) << c.name;
            EXPECT_EQ(fields->projectName(), QStringLiteral("Inbox")) << c.name;
            EXPECT_TRUE(fields->showProject()) << c.name;
            EXPECT_EQ(fields->boardCard(), c.cards) << c.name;
        }
        if (c.cards) {
            auto* card = qobject_cast<QQuickItem*>(made.value(text(b))->parent());
            EXPECT_NE(findItem(card, QStringLiteral("cardLabel")), nullptr) << c.name;
        }
    }
}

// A line shown for another task (a reused cell) whose trailing label differs
// lays its title out once, at the width it keeps: the title never holds the
// old words while the label beside it moves its edge, nor the new words at
// the old edge.
TEST_F(TaskRowTest, ALineShownForAnotherTaskLaysItsTitleOutAtTheWidthItKeeps) {
    const auto dueToday = [&](TaskItem& t) { t.setDue(Due(rig.clock, false, QStringLiteral("today"), false)); };
    const QUuid plain = rig.addTask(QStringLiteral("Water the plants"));
    const QUuid due = rig.addTask(QStringLiteral("Renew the passport"), dueToday);
    const CivilCalendar& calendar = rig.store->calendar();
    const QUuid dueToo = rig.addTask(QStringLiteral("Call the plumber"), [&](TaskItem& t) {
        t.setDue(Due(calendar.addingDays(calendar.startOfDay(rig.store->now()), 3), false, QString(), false));
    });
    struct Case {
        const char* name;
        QUuid from;
        QUuid to;
    };
    for (const Case& c : {Case{"a label comes", plain, due}, Case{"the label goes", due, plain},
                          Case{"the label changes", due, dueToo}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        engine.reset();
        ASSERT_NO_FATAL_FAILURE(open({c.from}));
        window->setProperty("showProject", false);
        QQuickItem* line = row(c.from);
        ASSERT_NE(line, nullptr);
        QQuickItem* title = findItem(line, QStringLiteral("rowTitle"));
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return title->isVisible() && title->width() > 0; }));
        const qreal widthBefore = title->width();
        // The words the title held each time its width moved.
        QStringList heldAtResize;
        QObject::connect(title, &QQuickItem::widthChanged, title,
                         [&] { heldAtResize << title->property("text").toString(); });
        line->setProperty("taskID", text(c.to));
        TaskRowFields* fields = madeRows().value(text(c.to));
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(title->property("text").toString(), fields->shownTitle());
        EXPECT_NE(title->width(), widthBefore) << "the label beside the title moved its edge";
        ASSERT_FALSE(heldAtResize.isEmpty());
        for (const QString& held : heldAtResize)
            EXPECT_TRUE(held.isEmpty()) << "laid out as \"" << held.toStdString() << "\" at a width it did not keep";
    }
}

TEST_F(TaskRowTest, ClicksSelectOpenToggleAndExtend) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    const QUuid c = rig.addTask(QStringLiteral("c"));
    ASSERT_NO_FATAL_FAILURE(open({a, b, c}));
    clickRow(a);
    EXPECT_EQ(model.selection()->selectedTask(), a);
    EXPECT_EQ(model.sidePane()->openTask(), a);
    EXPECT_TRUE(part(a, "rowSurface")->hasActiveFocus());
    clickRow(c, Qt::ShiftModifier);
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{a, b, c}));
    clickRow(b, Qt::ControlModifier);
    EXPECT_EQ(model.selection()->selectedTasks(), (QSet<QUuid>{a, c}));
    // Ctrl+click never opens the menu.
    EXPECT_FALSE(menuOpen(b));
}

TEST_F(TaskRowTest, TabReachesTheRowThenItsBoxAndKeysAct) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    ASSERT_NO_FATAL_FAILURE(open({a, b}));
    window->requestActivate();
    QQuickItem* surface = part(a, "rowSurface");
    QQuickItem* boxKeys = part(a, "rowBoxKeys");
    ASSERT_TRUE(surface && boxKeys);
    surface->forceActiveFocus();
    EXPECT_EQ(model.selection()->selectedTask(), a) << "focus selects the row";
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_TRUE(boxKeys->hasActiveFocus());
    EXPECT_TRUE(shows(a, "rowBoxFocusRing"));
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_TRUE(part(b, "rowSurface")->hasActiveFocus());
    // Return opens.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(model.sidePane()->openTask(), b);
    model.sidePane()->setOpenTask(std::nullopt);
    // Space: press and release quickly completes (pending).
    QTest::keyPress(window.get(), Qt::Key_Space);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_TRUE(model.completion()->isPendingCompletion(b));
}

TEST_F(TaskRowTest, HoldingSpaceHandsOverAndEscapeCancels) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    ASSERT_NO_FATAL_FAILURE(open({a}));
    part(a, "rowSurface")->forceActiveFocus();
    QTest::keyPress(window.get(), Qt::Key_Space);
    EXPECT_EQ(model.completion()->pressedTask(), a);
    // Auto-repeat presses change nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(window.get(), &repeat);
    rig.advance(0.7);
    // Without a connection the hand-off waits for one.
    EXPECT_EQ(model.handoffs()->pendingConnectionTask(), a);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_FALSE(model.completion()->isPendingCompletion(a)) << "a committed hold is no click";
    EXPECT_FALSE(model.completion()->pressedTask());
    model.handoffs()->cancelPendingConnection();
    // Escape abandons a press: no completion, no hand-off.
    QTest::keyPress(window.get(), Qt::Key_Space);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    rig.advance(1);
    QTest::keyRelease(window.get(), Qt::Key_Space);
    EXPECT_FALSE(model.handoffs()->pendingConnectionTask());
    EXPECT_FALSE(model.completion()->isPendingCompletion(a));
}

TEST_F(TaskRowTest, ClickingTheBoxCompletesAndPressingOffItCancels) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    ASSERT_NO_FATAL_FAILURE(open({a}));
    QQuickItem* r = row(a);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, at(r, {22, 20}));
    EXPECT_TRUE(model.completion()->isPendingCompletion(a));
    EXPECT_FALSE(model.sidePane()->openTask()) << "a box press never clicks the row";
    model.completion()->completeTask(a);  // take it back
    ASSERT_FALSE(model.completion()->isPendingCompletion(a));
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, at(r, {22, 20}));
    QTest::mouseMove(window.get(), at(r, {60, 20}));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, at(r, {60, 20}));
    EXPECT_FALSE(model.completion()->isPendingCompletion(a));
}

TEST_F(TaskRowTest, MenusFollowTheTask) {
    const QUuid openTask = rig.addTask(QStringLiteral("open"));
    const QUuid done = rig.addTask(QStringLiteral("done"));
    rig.store->complete(done);
    const QUuid weekly = rig.addTask(QStringLiteral("weekly"), [&](TaskItem& t) {
        t.setDue(Due(rig.clock, false, QStringLiteral("every week"), true));
    });
    const QUuid handed = rig.addTask(QStringLiteral("handed"));
    HandoffDraft draft(QString(), QString(), 0);
    draft.flow = AgentHandoff(AgentHandoff::Working{});
    model.rows()->handoffState().setDraft(handed, draft);
    ASSERT_NO_FATAL_FAILURE(open({openTask, done, weekly, handed}, 640, 560));
    struct Case {
        QUuid id;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {openTask, {"menu_open", "menu_complete", "menu_handOff", "menu_addSubtask", "menu_indent"},
         {"menu_completeRepeating", "menu_takeBack", "menu_outdent"}},
        {done, {"menu_open", "menu_copyLink", "menu_delete"},
         {"menu_complete", "menu_handOff", "menu_addSubtask", "menu_indent"}},
        {weekly, {"menu_complete", "menu_completeRepeating", "menu_completeForever"}, {}},
        {handed, {"menu_takeBack"}, {"menu_handOff"}},
    };
    for (const Case& c : cases) {
        rightClick(c.id);
        for (const QString& name : c.shown)
            EXPECT_TRUE(visibleMenuItem(name)) << name.toStdString();
        for (const QString& name : c.hidden)
            EXPECT_FALSE(visibleMenuItem(name)) << name.toStdString();
        QTest::keyClick(window.get(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menuOpen(c.id); }));
    }
}

TEST_F(TaskRowTest, ScheduleTomorrowFromTheMenuThenUndo) {
    const QUuid a = rig.addTask(QStringLiteral("pay rent"), [&](TaskItem& t) {
        t.setDue(Due(rig.clock, false, QStringLiteral("today"), false));
    });
    ASSERT_NO_FATAL_FAILURE(open({a}, 900, 560));
    const Instant before = rig.task(a).due()->date;
    rightClick(a);
    QQuickItem* schedule = visibleMenuItem(QStringLiteral("menuSchedule"));
    ASSERT_TRUE(schedule);
    clickItem(schedule);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* first = visibleMenuItem(QStringLiteral("menu_schedule:today"));
        return first && first->hasActiveFocus();
    }));
    saveShot(QStringLiteral("rows-menu-light"));
    // Down to "Tomorrow" and choose it with Return.
    QTest::keyClick(window.get(), Qt::Key_Down);
    ASSERT_TRUE(visibleMenuItem(QStringLiteral("menu_schedule:tomorrow"))->hasActiveFocus());
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menuOpen(a); }));
    const CivilCalendar& calendar = rig.store->calendar();
    EXPECT_EQ(calendar.date(rig.task(a).due()->date).dayNumber(), calendar.date(before).dayNumber() + 1);
    EXPECT_EQ(rig.undoName(), QStringLiteral("Schedule task"));
    model.undoToasts()->undo();
    EXPECT_EQ(rig.task(a).due()->date, before);
}

TEST_F(TaskRowTest, ShiftF10OpensTheMenuAndDeleteAsksAfterItClosed) {
    const QUuid a = rig.addTask(QStringLiteral("Old receipts"));
    // Tall enough for the whole menu: "Delete" is its last item.
    ASSERT_NO_FATAL_FAILURE(open({a}, 640, 760));
    part(a, "rowSurface")->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuOpen(a); }));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* first = visibleMenuItem(QStringLiteral("menuSelect"));
        return first && first->hasActiveFocus();
    }));
    // Up from the first item wraps to the last, "Delete"; Return chooses it.
    QTest::keyClick(window.get(), Qt::Key_Up);
    ASSERT_TRUE(visibleMenuItem(QStringLiteral("menu_delete"))->hasActiveFocus());
    QTest::keyClick(window.get(), Qt::Key_Return);
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        sheet = visibleMenuItem(QStringLiteral("deleteCancel"));
        return sheet != nullptr;
    }));
    EXPECT_FALSE(menuOpen(a)) << "the confirmation opens after the menu closed";
    clickItem(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visibleMenuItem(QStringLiteral("deleteCancel")); }));
    EXPECT_TRUE(rig.exists(a)) << "cancelled";
    EXPECT_FALSE(model.undoToasts()->undoManager()->canUndo());
}

// Drops arrive as drag events on the window while a reorder drag of a row runs.
TEST_F(TaskRowTest, DroppingARowOnAnotherMovesItAndShowsTheDropLine) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    const QUuid c = rig.addTask(QStringLiteral("c"));
    model.page()->setDestination(Destination::fixed(Destination::Kind::upcoming));
    model.windowState()->noteFirstFrame();
    rig.advance(0.2);
    ASSERT_NO_FATAL_FAILURE(open({a, b, c}));
    bool lineSeen = false;
    bool accepted = false;
    RowSurface::setDragLauncher([&](RowSurface&, QMimeData* data, const QImage& image, QPoint) {
        EXPECT_EQ(data->text(), text(c));
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(640, 40)) << "the row's own picture";
        const QPointF target = row(a)->mapToScene(QPointF(200, 20));
        QDragEnterEvent enter(target.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        lineSeen = shows(a, "rowDropLine");
        QDropEvent drop(target, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        accepted = drop.isAccepted();
        delete data;
    });
    QQuickItem* from = row(c);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, at(from, {200, 20}));
    QTest::mouseMove(window.get(), at(from, {200, 23}));
    QTest::mouseMove(window.get(), at(from, {200, 26}));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, at(from, {200, 26}));
    EXPECT_TRUE(lineSeen);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(shows(a, "rowDropLine"));
    EXPECT_FALSE(RowSurface::reorderActive());
    EXPECT_LT(rig.task(c).childOrder(), rig.task(a).childOrder());
    EXPECT_EQ(rig.undoName(), QStringLiteral("Move task"));
    EXPECT_FALSE(model.sidePane()->openTask()) << "a drag is never a click";
}

TEST_F(TaskRowTest, TabPassesOverRowsRightOfTheContent) {
    const QUuid a = rig.addTask(QStringLiteral("a"));
    const QUuid b = rig.addTask(QStringLiteral("b"));
    const QUuid c = rig.addTask(QStringLiteral("c"));
    ASSERT_NO_FATAL_FAILURE(open({a, b, c}));
    window->requestActivate();
    // b is laid out past the window's right edge (a board column scrolled away).
    row(b)->setX(window->width() + 10);
    part(a, "rowBoxKeys")->forceActiveFocus();
    QSignalSpy selections(model.selection(), &Selection::selectedTaskChanged);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(c, "rowSurface")->hasActiveFocus(); })) << "b's row and box are skipped";
    EXPECT_EQ(model.selection()->selectedTask(), c);
    EXPECT_EQ(selections.count(), 1) << "the skipped row never took the selection";
    QTest::keyClick(window.get(), Qt::Key_Backtab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(a, "rowBoxKeys")->hasActiveFocus(); }));
    // Back inside the content it is reachable again.
    row(b)->setX(0);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(b, "rowSurface")->hasActiveFocus(); }));
}

TEST_F(TaskRowTest, NamedAccessibilityActionsOnlyWhileAccessibilityIsInUse) {
    const QUuid a = rig.addTask(QStringLiteral("Call Dad"));
    ASSERT_NO_FATAL_FAILURE(open({a}));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(part(a, "rowAccessible"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(part(a, "rowBoxAccessible"));
    ASSERT_TRUE(element && element->actionInterface());
    ASSERT_TRUE(box && box->actionInterface());
    EXPECT_EQ(element->role(), QAccessible::ListItem);
    EXPECT_EQ(element->text(QAccessible::Name),
              QStringLiteral("Call Dad. Priority 4 · Inbox · No labels · No date"));
    EXPECT_TRUE(element->actionInterface()->actionNames().isEmpty()) << "accessibility not in use: no actions";

    struct Active {
        Active() { QAccessible::setActive(true); }
        ~Active() { QAccessible::setActive(false); }
    } active;
    const auto names = [&] { return element->actionInterface()->actionNames(); };
    EXPECT_EQ(names(), (QStringList{"Select task", "Edit title", "Open task conversation", "Give to Kiv",
                                    "Show task menu"}));
    element->actionInterface()->doAction(QStringLiteral("Select task"));
    EXPECT_TRUE(model.selection()->isSelected(idText(a)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return names().value(0) == QStringLiteral("Deselect task"); }));
    EXPECT_TRUE(element->state().selected);
    element->actionInterface()->doAction(QStringLiteral("Deselect task"));
    EXPECT_FALSE(model.selection()->isSelected(idText(a)));
    element->actionInterface()->doAction(QStringLiteral("Open task conversation"));
    EXPECT_EQ(model.sidePane()->openTask(), a);
    model.sidePane()->setOpenTask(std::nullopt);
    element->actionInterface()->doAction(QStringLiteral("Give to Kiv"));
    EXPECT_EQ(model.handoffs()->pendingConnectionTask(), a) << "without a connection the hand-off waits for one";
    model.handoffs()->cancelPendingConnection();
    element->actionInterface()->doAction(QStringLiteral("Show task menu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuOpen(a); }));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menuOpen(a); }));

    // The box: one element with its label, value, press and one named action.
    EXPECT_EQ(box->role(), QAccessible::Button);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Complete Call Dad"));
    EXPECT_EQ(box->text(QAccessible::Description), QStringLiteral("Task"));
    EXPECT_EQ(box->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), "Give to Kiv"}));
    box->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(model.completion()->isPendingCompletion(a)) << "pressed: completing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return names().value(3) == QStringLiteral("Undo completion"); }));
    EXPECT_EQ(box->text(QAccessible::Description), QStringLiteral("Completed"));
    EXPECT_EQ(box->actionInterface()->actionNames().value(1), QStringLiteral("Undo completion"));
    element->actionInterface()->doAction(QStringLiteral("Undo completion"));
    EXPECT_FALSE(model.completion()->isPendingCompletion(a))
        << "the ownership action of a done task takes the completion back";
    EXPECT_FALSE(rig.store->task(a)->isCompleted());
}

TEST_F(TaskRowTest, BoardCardFormDrawsTheCardAndItsLines) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid a = rig.addTask(QStringLiteral("Paint the fence"), [&](TaskItem& t) {
        t.setDue(Due(rig.clock, false, {}, false));
        t.setLabels({QStringLiteral("garden")});
        t.setProjectID(home);
    });
    for (int i = 0; i < 5; ++i) {
        const QUuid sub = rig.addTask(QStringLiteral("Step %1").arg(i), a);
        if (i < 3)
            rig.store->complete(sub);
    }
    const QUuid done = rig.addTask(QStringLiteral("Buy brushes"));
    rig.store->complete(done);
    ASSERT_NO_FATAL_FAILURE(open({a, done}, 360, 360, true));
    Tokens* t = tokens(*engine);

    EXPECT_TRUE(shows(a, "cardChrome"));
    EXPECT_FALSE(shows(a, "rowHairline")) << "no list line chrome on a card";
    EXPECT_FALSE(shows(a, "rowFill"));
    EXPECT_FALSE(shows(a, "rowTrailing"));
    QQuickItem* subtasks = part(a, "cardSubtasks");
    ASSERT_TRUE(subtasks && subtasks->isVisible());
    EXPECT_EQ(part(a, "cardSubtasksText")->property("text").toString(), QStringLiteral("3/5"));
    const QList<QQuickItem*> labels = {part(a, "cardLabel")};
    ASSERT_TRUE(labels.first());
    EXPECT_EQ(labels.first()->property("text").toString(), QStringLiteral("garden"));
    EXPECT_EQ(part(a, "cardDueLabel")->property("text").toString(), QStringLiteral("Today"));
    EXPECT_EQ(part(a, "cardDueLabel")->property("color").value<QColor>(), t->accent()) << "Today in accent";
    EXPECT_GE(row(a)->height(), 13 + 20 + 13);
    EXPECT_FALSE(part(done, "rowTitle")->property("text").toString().contains("<s>")) << "no strike on a card";

    for (bool dark : {false, true}) {
        t->setDark(dark);
        QTest::qWait(0);
        // An open card of the owner's: the card fill, inside its border.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pixel(row(a), {row(a)->width() - 6, 6}) == t->cardYoursFill(); }))
            << "dark " << dark;
        // A done card has no fill: the page shows through.
        EXPECT_EQ(pixel(row(done), {row(done)->width() - 6, 6}), t->deepBackground()) << "dark " << dark;
    }
    model.selection()->setSelectedTask(a);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(a, "cardRing"); }));
    EXPECT_EQ(pixel(row(a), {row(a)->width() / 2, 0.8}), t->accent()) << "the selection ring";
    saveShot(QStringLiteral("cards-dark"));
    t->setDark(false);
    QTest::qWait(50);
    saveShot(QStringLiteral("cards-light"));
}

// Pictures for a person only: run when QIRO_SHOTS_DIR asks for pictures.
TEST_F(TaskRowTest, DISABLED_Screenshots) {
    const QUuid home = rig.addProject(QStringLiteral("Home"));
    const QUuid overdue = rig.addTask(QStringLiteral("Pay the **electricity** bill"), [&](TaskItem& t) {
        t.setDue(Due(Instant{rig.clock.secondsSince2001 - 2 * 86400}, false, {}, false));
        t.setPriority(Priority::p1);
    });
    const QUuid done = rig.addTask(QStringLiteral("Book the dentist"));
    rig.store->complete(done);
    const QUuid withFace = rig.addTask(QStringLiteral("Compare prices for a new kettle"), std::nullopt, home);
    HandoffDraft draft(QString(), QString(), 0);
    draft.flow = AgentHandoff(AgentHandoff::Working{});
    model.rows()->handoffState().setDraft(withFace, draft);
    const QUuid sub = rig.addTask(QStringLiteral("Measure the shelf"), withFace);
    const QUuid selected = rig.addTask(QStringLiteral("A very long title that needs to wrap onto a second line because "
                                                      "it says a lot about the errand and the shop"),
                                       std::nullopt, home);
    const QUuid target = rig.addTask(QStringLiteral("Water the tomatoes"), [&](TaskItem& t) {
        t.setDue(Due(rig.clock, true, {}, true));
        t.setPriority(Priority::p2);
    });
    QList<QUuid> ids{overdue, done, withFace, sub, selected, target};
    for (int i = 0; i < 10000; ++i)
        ids << rig.addTask(QStringLiteral("Crowded task %1").arg(i));
    ASSERT_NO_FATAL_FAILURE(open(ids, 720, 560));
    model.selection()->setSelectedTask(selected);
    // The drop line as a drag over the row shows it.
    row(target)->setProperty("dropTargeted", true);
    for (bool dark : {false, true}) {
        tokens(*engine)->setDark(dark);
        QTest::qWait(50);
        saveShot(dark ? QStringLiteral("rows-dark") : QStringLiteral("rows-light"));
    }
    // Hovered row.
    QTest::mouseMove(window.get(), at(row(done), {300, 20}));
    QTest::qWait(50);
    saveShot(QStringLiteral("rows-hover-dark"));
    rightClick(withFace);
    QTest::qWait(50);
    saveShot(QStringLiteral("rows-menu-dark"));
}

}  // namespace
}  // namespace qiro
