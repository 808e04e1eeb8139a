// The list keyboard map in a real window over the Inbox: one table of state
// (multi-selection, selected task, focused row, open pane, filters panel,
// focused text field, open pop-up) by key, giving the effect or letting the
// key pass; the Escape sequence; the reveal of a row the list has not built;
// every key passing while any feature the map uses is unset.

#include "app/support/ModelRig.h"
#include "app/support/PageWindow.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/FieldEdits/FieldEdits.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Lists/ListKeys.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Rows/RowSurface.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/UndoToasts/UndoToasts.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Base/Destination.h"

#include <QClipboard>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <QSet>
#include <QUrl>
#include <QVariant>

namespace qiro {
namespace {

using test::ModelRig;
using test::PageWindow;

struct State {
    QList<int> multi;               // multi-selection, by task index
    std::optional<int> selected = {};  // selected task
    std::optional<int> focused = {};   // the row with the keyboard
    std::optional<int> pane = {};      // the task open in the pane
    bool filters = false;           // filters panel open
    bool textField = false;         // the inline add field has the keyboard
    bool popup = false;             // a pop-up has the keyboard
};

struct Case {
    const char* name;
    State state;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool consumed;
    std::function<void(ModelRig&, const QList<QUuid>&)> effect;  // checked after the key
};

// The Inbox with four tasks in a window.
struct Scene {
    ModelRig rig{test::listPageOptions()};
    Store& store = *rig.store;
    AppModel& model = *rig.model;
    PageWindow page;
    QList<QUuid> ids;
    std::unique_ptr<QObject> popup;

    Scene() {
        for (const char* title : {"One", "Two", "Three", "Four"})
            ids << rig.addTask(QString::fromLatin1(title));
        model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
        page.open(model);
    }
    ~Scene() {
        popup.reset();
        page.window.reset();
    }

    ListKeys* keys() const { return page.window->findChild<ListKeys*>(); }
    QQuickItem* row(int index) const {
        for (QQuickItem* r : page.findAll("taskRow")) {
            if (r->property("taskID").toString() == idText(ids.at(index)))
                return r;
        }
        return nullptr;
    }
    void apply(const State& s) {
        model.page()->setFiltersPresented(false);
        model.sidePane()->setOpenTask(std::nullopt);
        model.selection()->setSelectedTask(std::nullopt);
        if (s.pane)
            model.sidePane()->setOpenTask(ids.at(*s.pane));
        model.selection()->setSelectedTask(s.selected ? std::optional(ids.at(*s.selected)) : std::nullopt);
        QSet<QUuid> multi;
        for (int i : s.multi)
            multi.insert(ids.at(i));
        model.selection()->setSelectedTasks(multi);
        page.find("pageList")->forceActiveFocus();
        if (s.focused) {
            QMetaObject::invokeMethod(row(*s.focused), "focusRow");
            // A row taking the keyboard selects its task; the state names the selection.
            model.selection()->setSelectedTask(s.selected ? std::optional(ids.at(*s.selected)) : std::nullopt);
        }
        if (s.textField) {
            page.click(page.find("inlineAddButton"));
            EXPECT_TRUE(page.find("inlineAddField")->hasActiveFocus());
        }
        if (s.popup)
            openPopup();
        model.page()->setFiltersPresented(s.filters);
        page.settle();
    }
    void openPopup() {
        QQmlComponent component(page.engine.get());
        component.setData("import QtQuick\nimport QtQuick.Templates as T\nT.Popup { focus: true; width: 40; height: 40; "
                          "contentItem: Item { focus: true } }",
                          QUrl());
        popup.reset(component.create());
        ASSERT_NE(popup, nullptr) << component.errorString().toStdString();
        popup->setProperty("parent", QVariant::fromValue<QObject*>(page.root()));
        QMetaObject::invokeMethod(popup.get(), "open");
        page.settle();
        EXPECT_FALSE(page.window->activeFocusItem() == page.find("pageList"));
    }
};

// T, V and L open the task in the pane with its field line asked for at one field.
void expectFieldEdit(ModelRig& r, const QUuid& id, const char* kind) {
    EXPECT_EQ(r.model->sidePane()->openTask(), id);
    ASSERT_TRUE(r.model->fieldEdits()->fieldEditRequest().has_value());
    EXPECT_EQ(r.model->fieldEdits()->fieldEditRequest()->taskID, id);
    EXPECT_EQ(r.model->fieldEdits()->fieldEditRequest()->kindName(), QString::fromLatin1(kind));
}

class ListKeysTest : public ::testing::Test {
protected:
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    ModelRig& rig = scene->rig;
    AppModel& model = scene->model;
    PageWindow& page = scene->page;
    QList<QUuid>& ids = scene->ids;
    ListKeys* keys() const { return scene->keys(); }
    void apply(const State& s) { scene->apply(s); }
};

TEST_F(ListKeysTest, TheKeyMap) {
    using M = Qt::KeyboardModifier;
    const auto priorities = [](QList<int> p2) {
        return [p2](ModelRig& r, const QList<QUuid>& ids) {
            for (int i = 0; i < ids.size(); ++i)
                EXPECT_EQ(r.task(ids.at(i)).priority(), p2.contains(i) ? Priority::p2 : Priority::p4) << i;
        };
    };
    const auto nothing = [](ModelRig& r, const QList<QUuid>& ids) {
        for (const QUuid& id : ids) {
            EXPECT_EQ(r.task(id).priority(), Priority::p4);
            EXPECT_FALSE(r.model->completion()->isPendingCompletion(id));
        }
    };
    const QList<Case> cases{
        {"2 sets the multi-selection, not the focused row", {{0, 1, 2}, 3, 3}, Qt::Key_2, {}, true, priorities({0, 1, 2})},
        {"2 sets the selected task", {{}, 1, std::nullopt}, Qt::Key_2, {}, true, priorities({1})},
        {"2 sets the focused row without a selection", {{}, std::nullopt, 2}, Qt::Key_2, {}, true, priorities({2})},
        {"1 with no target passes", {}, Qt::Key_1, {}, false, nothing},
        {"E completes", {{}, 1, std::nullopt}, Qt::Key_E, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) {
             EXPECT_TRUE(r.model->completion()->isPendingCompletion(ids.at(1)));
         }},
        {"Shift+E passes", {{}, 1, std::nullopt}, Qt::Key_E, M::ShiftModifier, false, nothing},
        {"E with the keypad flag still completes", {{}, 2, std::nullopt}, Qt::Key_E, M::KeypadModifier, true,
         [](ModelRig& r, const QList<QUuid>& ids) {
             EXPECT_TRUE(r.model->completion()->isPendingCompletion(ids.at(2)));
         }},
        {"Delete asks to delete the targets", {{1, 2}, std::nullopt, std::nullopt}, Qt::Key_Delete, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) {
             EXPECT_EQ(r.model->deletion()->bulkDeleteRequest(), (QSet<QUuid>{ids.at(1), ids.at(2)}));
         }},
        {"Backspace too", {{}, 3, std::nullopt}, Qt::Key_Backspace, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) { EXPECT_EQ(r.model->deletion()->bulkDeleteRequest(), QSet<QUuid>{ids.at(3)}); }},
        {"T opens the task at its date field", {{}, 2, std::nullopt}, Qt::Key_T, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) { expectFieldEdit(r, ids.at(2), "date"); }},
        {"V opens the task at its project", {{}, 1, std::nullopt}, Qt::Key_V, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) { expectFieldEdit(r, ids.at(1), "project"); }},
        {"L opens the task at its labels", {{}, 3, std::nullopt}, Qt::Key_L, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) { expectFieldEdit(r, ids.at(3), "label"); }},
        {"Shift+T passes", {{}, 2, std::nullopt}, Qt::Key_T, M::ShiftModifier, false, nothing},
        {"Down selects the first", {}, Qt::Key_Down, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) { EXPECT_EQ(r.model->selection()->selectedTask(), ids.at(0)); }},
        {"Up selects the last", {}, Qt::Key_Up, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) { EXPECT_EQ(r.model->selection()->selectedTask(), ids.at(3)); }},
        {"Shift+Down extends", {{}, 1, std::nullopt}, Qt::Key_Down, M::ShiftModifier, true,
         [](ModelRig& r, const QList<QUuid>& ids) {
             EXPECT_EQ(r.model->selection()->selectedTasks(), (QSet<QUuid>{ids.at(1), ids.at(2)}));
         }},
        // The selection moves off the focused row while the pane is open (else the row it lands on takes the keyboard).
        {"Return opens the selected task from another row", {{}, 1, 2, 0}, Qt::Key_Return, {}, true,
         [](ModelRig& r, const QList<QUuid>& ids) { EXPECT_EQ(r.model->sidePane()->openTask(), ids.at(1)); }},
        {"Return on the selected task's own row passes to it", {{}, 2, 2}, Qt::Key_Return, {}, false, nothing},
        {"Tab with the pane shown asks for the pane", {{}, std::nullopt, std::nullopt, 1}, Qt::Key_Tab, {}, true,
         [](ModelRig& r, const QList<QUuid>&) { EXPECT_EQ(r.model->requests()->paneFocusRequest(), 1); }},
        {"Tab without a pane passes", {}, Qt::Key_Tab, {}, false, nothing},
        {"Ctrl+A selects the page", {}, Qt::Key_A, M::ControlModifier, true,
         [](ModelRig& r, const QList<QUuid>& ids) { EXPECT_EQ(r.model->selection()->selectedTasks().size(), ids.size()); }},
        {"Ctrl+] indents", {{}, 1, std::nullopt}, Qt::Key_BracketRight, M::ControlModifier, true,
         [](ModelRig& r, const QList<QUuid>& ids) {
             EXPECT_EQ(r.task(ids.at(1)).parentID(), ids.at(0));
             EXPECT_EQ(r.undoName(), QStringLiteral("Indent task"));
         }},
        {"Ctrl+] without a task is still taken", {}, Qt::Key_BracketRight, M::ControlModifier, true, nothing},
        {"Ctrl+D duplicates", {{}, 0, std::nullopt}, Qt::Key_D, M::ControlModifier, true,
         [](ModelRig& r, const QList<QUuid>&) {
             EXPECT_EQ(r.store->snapshot().tasks.size(), 5);
             EXPECT_EQ(r.undoName(), QStringLiteral("Duplicate task"));
         }},
        {"Ctrl+Down moves the task down", {{}, 0, std::nullopt}, Qt::Key_Down, M::ControlModifier, true,
         [](ModelRig& r, const QList<QUuid>& ids) {
             EXPECT_EQ(r.model->pageTaskOrder().mid(0, 2), (QList<QUuid>{ids.at(1), ids.at(0)}));
         }},
        {"Ctrl+Shift+C copies the link", {{}, 3, std::nullopt}, Qt::Key_C, M::ControlModifier | M::ShiftModifier, true,
         [](ModelRig& r, const QList<QUuid>& ids) {
             ASSERT_FALSE(r.clipboard->links.isEmpty());
             EXPECT_EQ(r.clipboard->links.last(), QUrl("kiv://task/" + idText(ids.at(3))));
         }},
        {"Alt+2 passes", {{}, 1, std::nullopt}, Qt::Key_2, M::AltModifier, false, nothing},
        {"Meta+Down passes", {}, Qt::Key_Down, M::MetaModifier, false,
         [](ModelRig& r, const QList<QUuid>&) { EXPECT_FALSE(r.model->selection()->selectedTask()); }},
        {"Ctrl+Alt+Down passes", {{}, 0, std::nullopt}, Qt::Key_Down, M::ControlModifier | M::AltModifier, false,
         [](ModelRig& r, const QList<QUuid>& ids) { EXPECT_EQ(r.model->pageTaskOrder().first(), ids.at(0)); }},
        {"the filters panel takes Escape", {{}, 1, std::nullopt, std::nullopt, true}, Qt::Key_Escape, {}, true,
         [](ModelRig& r, const QList<QUuid>&) { EXPECT_FALSE(r.model->page()->filtersPresented()); }},
        {"with the filters panel open a digit passes", {{}, 1, std::nullopt, std::nullopt, true}, Qt::Key_2, {}, false,
         nothing},
        {"a focused text field gets the digit", {{}, 1, std::nullopt, std::nullopt, false, true}, Qt::Key_2, {}, false,
         nothing},
        {"a focused text field gets Down", {{}, 1, std::nullopt, std::nullopt, false, true}, Qt::Key_Down, {}, false,
         [](ModelRig& r, const QList<QUuid>& ids) { EXPECT_EQ(r.model->selection()->selectedTask(), ids.at(1)); }},
        {"an open pop-up gets the keys", {{}, 1, std::nullopt, std::nullopt, false, false, true}, Qt::Key_2, {}, false,
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene fresh;  // every case on a page of its own
        ListKeys* map = fresh.keys();
        ASSERT_NE(map, nullptr);
        fresh.apply(c.state);
        QKeyEvent probe(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(map->handleKey(&probe, false), c.consumed);
        fresh.page.key(c.key, c.modifiers);
        c.effect(fresh.rig, fresh.ids);
    }
}

TEST_F(ListKeysTest, TabFromTheComposerMovesPastTheRows) {
    // A composer placed just before the rows in the Tab chain.
    QQmlComponent component(page.engine.get());
    component.setData("import QtQuick\nTextEdit { width: 100; height: 20; activeFocusOnTab: true; "
                      "readonly property bool listKeysComposer: true }",
                      QUrl());
    std::unique_ptr<QQuickItem> composer(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(composer, nullptr) << component.errorString().toStdString();
    QQuickItem* firstRow = scene->row(0);
    ASSERT_NE(firstRow, nullptr);
    composer->setParentItem(firstRow->parentItem());
    composer->stackBefore(firstRow);
    const auto isRow = [](QQuickItem* item) {
        return qobject_cast<RowSurface*>(item) || qobject_cast<RowSurface*>(item->parentItem());
    };
    ASSERT_TRUE(isRow(composer->nextItemInFocusChain(true))) << "the plain chain goes to a row";

    model.sidePane()->setOpenTask(ids.at(3));
    ASSERT_TRUE(model.sidePane()->paneShown());
    composer->forceActiveFocus();
    page.key(Qt::Key_Tab);
    QQuickItem* focused = page.window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, composer.get());
    EXPECT_FALSE(isRow(focused)) << focused->metaObject()->className();

    // Without the pane the map leaves Tab to the composer.
    model.sidePane()->setOpenTask(std::nullopt);
    ASSERT_FALSE(model.sidePane()->paneShown());
    composer->forceActiveFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_FALSE(keys()->handleKey(&tab, false));
    composer->setParentItem(nullptr);
}

TEST_F(ListKeysTest, EscapeClearsTheSelectionThenClosesThePaneThenPasses) {
    apply(State{{0, 1}, 1, std::nullopt, 2});
    ListKeys* map = keys();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    page.key(Qt::Key_Escape);
    EXPECT_TRUE(model.selection()->selectedTasks().isEmpty());
    EXPECT_TRUE(model.sidePane()->paneShown());
    page.key(Qt::Key_Escape);
    EXPECT_FALSE(model.sidePane()->paneShown());
    EXPECT_FALSE(map->handleKey(&escape, false));
}

TEST_F(ListKeysTest, EveryKeyPassesWhileAFeatureIsUnset) {
    apply(State{{}, 0});
    ListKeys* map = keys();
    ASSERT_NE(map, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    ASSERT_TRUE(map->handleKey(&down, false));
    for (const char* input : {"page", "capture", "handoffs", "completion", "activity", "accountMenu", "deletion",
                              "sidePane", "selection", "store", "pageEdits", "fieldEdits", "requests", "taskActions"}) {
        SCOPED_TRACE(input);
        const QVariant feature = map->property(input);
        // The page hands each one over.
        ASSERT_NE(feature.value<QObject*>(), nullptr);
        QSignalSpy changed(map, &ListKeys::inputsChanged);
        // A null pointer of the property's own type.
        ASSERT_TRUE(map->setProperty(input, QVariant(feature.metaType())));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(map->handleKey(&down, false));
        page.key(Qt::Key_Down);
        EXPECT_EQ(model.selection()->selectedTask(), ids.at(0));
        ASSERT_TRUE(map->setProperty(input, feature));
        EXPECT_TRUE(map->handleKey(&down, false));
    }
    page.key(Qt::Key_Down);
    EXPECT_EQ(model.selection()->selectedTask(), ids.at(1));
}

TEST_F(ListKeysTest, KeysActOnlyOnTasksOfThisPage) {
    const QUuid elsewhere = rig.addTask("Elsewhere", std::nullopt, rig.addProject("Work"));
    page.settle();
    // A selection that still names a task of another page (as one made
    // before the page changed would).
    model.selection()->setSelectedTasks({elsewhere, ids.at(0)});
    page.find("pageList")->forceActiveFocus();
    page.key(Qt::Key_1);
    EXPECT_EQ(rig.task(elsewhere).priority(), Priority::p4);
    EXPECT_EQ(rig.task(ids.at(0)).priority(), Priority::p1);
}

TEST_F(ListKeysTest, ARowTheListHasNotBuiltIsRevealedAndFocused) {
    for (int i = 0; i < 200; ++i)
        rig.addTask(QStringLiteral("Filler %1").arg(i));
    page.open(model, 700, 400);
    const QUuid last = model.pageTaskOrder().last();
    ASSERT_EQ(page.find("pageList")->property("count").toInt() > 0, true);
    page.find("pageList")->forceActiveFocus();
    QSignalSpy reveals(model.requests(), &ViewRequests::taskRevealChanged);
    QTest::keyClick(page.window.get(), Qt::Key_Up);
    EXPECT_EQ(model.selection()->selectedTask(), last);
    EXPECT_EQ(reveals.count(), 1) << "the row was not built: the page is asked to reveal it";
    EXPECT_EQ(model.requests()->taskReveal()->id, last);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* focus = qobject_cast<RowSurface*>(page.window->activeFocusItem());
        return focus && focus->responses() && focus->responses()->taskID == idText(last);
    }));
}

// Ctrl+], Ctrl+[ and Ctrl+D take the very steps of the task menu's Indent,
// Outdent and Duplicate: the same tasks afterwards under the same Undo name,
// and Undo brings back the same tasks.
TEST_F(ListKeysTest, StructureKeysTakeTheMenusSteps) {
    struct Gesture {
        const char* action;
        int key;
        bool fromSubtask;  // the second task starts under the first
    };
    const auto tasks = [](const Store& store) {
        QStringList lines;
        for (const TaskItem& task : store.snapshot().tasks) {
            const std::optional<TaskItem> parent = task.parentID() ? store.task(*task.parentID()) : std::nullopt;
            lines << task.content() + QStringLiteral(" < ") + (parent ? parent->content() : QString());
        }
        lines.sort();
        return lines;
    };
    for (const Gesture& g : {Gesture{"indent", Qt::Key_BracketRight, false}, Gesture{"outdent", Qt::Key_BracketLeft, true},
                             Gesture{"duplicate", Qt::Key_D, true}}) {
        SCOPED_TRACE(g.action);
        QStringList after[2], undone[2];
        QString name[2];
        for (const bool byKey : {false, true}) {
            Scene fresh;
            if (g.fromSubtask) {
                ASSERT_TRUE(fresh.store.indent(fresh.ids.at(1)));
            }
            fresh.page.settle();
            const QStringList before = tasks(fresh.store);
            if (byKey) {
                fresh.apply(State{{}, 1});
                fresh.page.key(g.key, Qt::ControlModifier);
            } else {
                fresh.model.taskActions()->runTaskMenuAction(idText(fresh.ids.at(1)), QString::fromLatin1(g.action));
            }
            after[byKey] = tasks(fresh.store);
            name[byKey] = fresh.rig.undoName();
            EXPECT_NE(after[byKey], before) << "byKey " << byKey;
            fresh.model.undoToasts()->undoManager()->undo();
            undone[byKey] = tasks(fresh.store);
            EXPECT_EQ(undone[byKey], before) << "byKey " << byKey;
        }
        EXPECT_EQ(after[1], after[0]);
        EXPECT_EQ(name[1], name[0]);
        EXPECT_FALSE(name[0].isEmpty());
    }
}

}  // namespace
}  // namespace qiro
