// A list page in the real window, as a person and a screen reader use it:
// - the inline add at the foot of a long list stays in view while task
//   after task is typed into it;
// - with a task open in the pane, Tab from the list walks into the pane's
//   header (project chip, More, Close) and on, and Shift+Tab walks the same
//   path back;
// - the row the keyboard is on is the focused, selected element; rows of a
//   page left behind leave the tree; after rows come back with Undo the
//   tree reads in the order the list shows;
// - once a line becomes a task or Escape closes the add line, Ctrl+Z undoes
//   the last data change, and the closed line lets the list's keys work.

#include "Qiro/Completion/Completion.h"
#include "Qiro/Deletion/TaskDeletion.h"
#include "Qiro/Base/IdText.h"
#include "app/Page/shell/PagesShell.h"

#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Sidebar/Sidebar.h"
#include "Qiro/UndoToasts/UndoToasts.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>

#include <gmock/gmock.h>
#include <QRectF>

namespace qiro {
namespace {

class ListShellTest : public test::PagesShell {
protected:
    void TearDown() override { QAccessible::setActive(false); }

    QQuickItem* list() const { return item(QStringLiteral("pageList")); }
    // The part of the list a person sees: its view, less the band the
    // command bar floats over.
    QRectF visibleList() const {
        QQuickItem* view = list();
        const QRectF whole = onScreen(view);
        return whole.adjusted(0, 0, 0, -view->property("bottomMargin").toReal());
    }
    // The row's element for assistive technology.
    static QAccessibleInterface* element(QQuickItem* row) {
        return QAccessible::queryAccessibleInterface(test::findItem(row, QStringLiteral("rowAccessible")));
    }
    // The names of the list items in the accessibility tree under `root`,
    // in tree order, as a screen reader walks it.
    static void listItems(QAccessibleInterface* root, QStringList& names, int depth = 0) {
        if (!root || depth > 40)
            return;
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface* child = root->child(i);
            if (!child)
                continue;
            if (child->role() == QAccessible::ListItem)
                names << child->text(QAccessible::Name).section(u'.', 0, 0);
            listItems(child, names, depth + 1);
        }
    }
    QStringList treeRows() const {
        QStringList names;
        listItems(QAccessible::queryAccessibleInterface(window), names);
        return names;
    }
    // The titles of the rows on screen, top to bottom.
    QStringList shownRows() const {
        QList<std::pair<qreal, QString>> rows;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
            if (!it->isVisible())
                return;
            if (it->objectName() == QStringLiteral("taskRow"))
                rows.append({onScreen(it).top(), store->task(*idFromText(it->property("taskID").toString()))
                                                     ->content()});
            for (QQuickItem* child : it->childItems())
                walk(child);
        };
        walk(window->contentItem());
        std::sort(rows.begin(), rows.end());
        QStringList titles;
        for (const auto& r : rows)
            titles << r.second;
        return titles;
    }
    // What has the keyboard, by the name a test gives it.
    QString focusName() const {
        for (QQuickItem* it = window->activeFocusItem(); it; it = it->parentItem()) {
            const QString name = it->objectName();
            if (name == QStringLiteral("taskRow") || name == QStringLiteral("projectChip")
                || name == QStringLiteral("parentCrumb") || name == QStringLiteral("moreButton")
                || name == QStringLiteral("detailClose") || name == QStringLiteral("composerField")
                || name == QStringLiteral("commandBarClosed") || name == QStringLiteral("sidebarColumn"))
                return name;
        }
        return QStringLiteral("elsewhere");
    }
};

// The completion box's tip reads the same on a row and in the pane, and a
// press puts it away: after a click it would lie over the rows below.
TEST_F(ListShellTest, TheBoxTipReadsAlikeEverywhereAndGoesOnPress) {
    const QString said = QStringLiteral("Click to complete. Hold to give to Kiv.");
    const QList<QUuid> ids = addTasks(4);
    go(QStringLiteral("sidebarInbox"));
    QQuickItem* first = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first = row(ids.first())) != nullptr; }, 5000));
    settle();
    const auto openTip = [&]() -> QObject* {
        QObject* open = nullptr;
        for (const QUuid& id : ids) {
            QQuickItem* r = row(id);
            QQuickItem* tip = r ? test::findItem(r, QStringLiteral("rowToolTip")) : nullptr;
            QObject* tag = tip ? tip->property("tag").value<QObject*>() : nullptr;
            if (tip && tip->isVisible() && tag && tag->property("opened").toBool())
                open = tip;
        }
        return open;
    };
    const QPoint box = onScreen(test::findItem(first, QStringLiteral("rowBox"))).center().toPoint();
    QTest::mouseMove(window, box - QPoint(0, 30));
    QTest::mouseMove(window, box);
    QObject* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = openTip()) != nullptr; }, 5000)) << "no tip over the box";
    EXPECT_EQ(tip->property("text").toString(), said);

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openTip() == nullptr; }, 5000)) << "the tip stays while pressed";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, box);
    const auto completing = [&](const QUuid& id) {
        return store->task(id)->isCompleted() || model->completion()->isPendingCompletion(id);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return completing(ids.first()); }, 5000)) << "the click completes the task";
    QTest::qWait(1500);  // longer than a tip's delay
    EXPECT_EQ(openTip(), nullptr) << "a tip came back after the click, over the rows below";
    shoot(*shell, QStringLiteral("box-tip-after-click"));

    // The pane's box says the same.
    model->sidePane()->openTaskInPane(ids.at(1));
    QQuickItem* paneBox = waitFor(QStringLiteral("detailCompletionBox"));
    ASSERT_NE(paneBox, nullptr);
    EXPECT_EQ(paneBox->property("toolTipText").toString(), said);
    waitStill(paneBox);
    const auto paneTip = [&] { return QQmlProperty(paneBox, QStringLiteral("ToolTip.visible"), qmlContext(paneBox)).read().toBool(); };
    const QPoint paneAt = onScreen(paneBox).center().toPoint();
    QTest::mouseMove(window, paneAt - QPoint(0, 30));
    QTest::mouseMove(window, paneAt);
    ASSERT_TRUE(QTest::qWaitFor(paneTip, 5000)) << "no tip over the pane's box";
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, paneAt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !paneTip(); }, 5000));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, paneAt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completing(ids.at(1)); }, 5000));
    settle();
    EXPECT_FALSE(paneTip()) << "the pane's tip came back after the click";
}

TEST_F(ListShellTest, TheAddLineStaysInViewWhileManyTasksAreAddedInARow) {
    window->resize(1000, 620);
    addTasks(12, QStringLiteral("Shelf the box"));
    go(QStringLiteral("sidebarInbox"));
    QQuickItem* add = waitFor(QStringLiteral("inlineAddButton"));
    ASSERT_NE(add, nullptr);
    // The line at the foot: brought into view by the list, as Ctrl+N does.
    key(Qt::Key_N, Qt::ControlModifier);
    QQuickItem* field = waitFor(QStringLiteral("inlineAddField"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));

    for (int i = 1; i <= 14; ++i) {
        const QString title = QStringLiteral("Label the jar %1").arg(QChar(u'A' + i - 1));
        type(title);
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->property("text").toString().isEmpty(); }, 3000)) << title.toStdString();
        waitStill(field);
        const QRectF at = onScreen(field);
        EXPECT_TRUE(visibleList().contains(at))
            << "after add " << i << " the field is at " << at.top() << ".." << at.bottom() << ", the list shows "
            << visibleList().top() << ".." << visibleList().bottom();
        EXPECT_TRUE(field->hasActiveFocus()) << "after add " << i;
    }
    int added = 0;
    for (const TaskItem& t : store->snapshot().tasks)
        added += t.content().startsWith(QStringLiteral("Label the jar ")) ? 1 : 0;
    EXPECT_EQ(added, 14);
}

// Once a line became a task, or Escape closed the add line, that typing is
// over: Ctrl+Z undoes the last data change, and the closed line lets the
// list's keys work again.
TEST_F(ListShellTest, CtrlZAfterTheAddLineAddsOrClosesUndoesTheLastChange) {
    const QUuid work = store->addProject(QStringLiteral("Work"), ProjectColor::blue, std::nullopt).id;
    const auto titles = [&] {
        QStringList shown;
        for (const TaskItem& t : store->snapshot().tasks)
            shown << t.content();
        shown.sort();
        return shown;
    };
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(waitFor(QStringLiteral("inlineAddButton")), nullptr);
    key(Qt::Key_N, Qt::ControlModifier);
    QQuickItem* field = waitFor(QStringLiteral("inlineAddField"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
    for (const QString& title : {QStringLiteral("Shelf the box"), QStringLiteral("Label the jar")}) {
        type(title);
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->property("text").toString().isEmpty(); }, 3000));
    }
    ASSERT_EQ(titles(), QStringList({"Label the jar", "Shelf the box"}));

    // In the open, empty line: the last add goes, and its title does not come back into the field.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(titles(), QStringList({"Shelf the box"}));
    EXPECT_EQ(field->property("text").toString(), QString());

    type(QStringLiteral("Half typed"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->isVisible(); }, 3000));
    // The list's keys work again: Down puts the keyboard on a row.
    key(Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusName() == QStringLiteral("taskRow"); }, 3000))
        << "the keyboard is on " << focusName().toStdString();

    model->sidebar()->toggleProjectArchived(idText(work));
    ASSERT_TRUE(store->project(work)->isArchived());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(store->project(work)->isArchived());
    EXPECT_EQ(field->property("text").toString(), QString());

    // Opened again, the line has no typing of before to undo.
    key(Qt::Key_N, Qt::ControlModifier);
    field = waitFor(QStringLiteral("inlineAddField"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(titles(), QStringList());
    EXPECT_EQ(field->property("text").toString(), QString());
}

TEST_F(ListShellTest, TabWalksIntoThePaneHeaderAndShiftTabWalksTheSamePathBack) {
    const QUuid home = store->addProject(QStringLiteral("Home"), ProjectColor::sage).id;
    const QList<QUuid> chores = addTasks(3, QStringLiteral("Chore"), home);
    const QUuid step = store->addTask(QStringLiteral("Sand the door"), home, std::nullopt, Priority::p4, {}).id();
    ASSERT_TRUE(store->setParent(step, chores.first()));
    go(QStringLiteral("projectRow_Home"));
    ASSERT_NE(row(step), nullptr);
    click(row(step));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->openTask() == step; }, 3000));
    QQuickItem* chip = waitFor(QStringLiteral("projectChip"));
    ASSERT_NE(chip, nullptr);
    waitStill(chip);
    ASSERT_EQ(focusName(), QStringLiteral("taskRow"));

    QStringList forward{focusName()};
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Tab);
        forward << focusName();
    }
    // The header's controls in reading order come first, right after the list.
    EXPECT_EQ(forward.mid(0, 5).join(QStringLiteral(" > ")).toStdString(),
              "taskRow > projectChip > parentCrumb > moreButton > detailClose");
    EXPECT_TRUE(forward.contains(QStringLiteral("composerField"))) << forward.join(QStringLiteral(" > ")).toStdString();

    QStringList backward{focusName()};
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        backward << focusName();
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward) << "back: " << backward.join(QStringLiteral(" > ")).toStdString();
}

TEST_F(ListShellTest, TheKeyboardsRowIsTheFocusedSelectedElementAndTheTreeFollowsTheList) {
    QAccessible::setActive(true);
    const QList<QUuid> inbox = addTasks(4, QStringLiteral("Errand"));
    const QUuid garden = store->addProject(QStringLiteral("Garden"), ProjectColor::sage).id;
    const QUuid elsewhere = store->addTask(QStringLiteral("Mow the lawn"), garden, std::nullopt, Priority::p4, {}).id();
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(inbox.first()), nullptr);

    // The keyboard on a row: its element is focused and selected, the others neither.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(model->selection()->selectedTask(), inbox.at(1));
    for (const QUuid& id : inbox) {
        const QAccessible::State state = element(row(id))->state();
        const bool current = id == inbox.at(1);
        EXPECT_EQ(bool(state.focused), current) << store->task(id)->content().toStdString();
        EXPECT_EQ(bool(state.selected), current) << store->task(id)->content().toStdString();
    }

    // Rows come back above with Undo: the tree reads in the list's order.
    model->deletion()->deleteTasks(QStringList{idText(inbox.at(0)), idText(inbox.at(1))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row(inbox.at(0)); }, 3000));
    settle();
    model->undoToasts()->undoManager()->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(inbox.at(0)) != nullptr; }, 3000));
    QTest::qWait(50);
    settle();
    EXPECT_EQ(treeRows(), shownRows()) << "tree: " << treeRows().join(QStringLiteral(", ")).toStdString();

    // Another list page: the Inbox's rows (their cells kept for reuse) leave the tree.
    go(QStringLiteral("projectRow_Garden"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(elsewhere) != nullptr; }, 3000));
    settle();
    const QStringList tree = treeRows();
    for (const QUuid& id : inbox)
        EXPECT_FALSE(tree.contains(store->task(id)->content())) << store->task(id)->content().toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("Mow the lawn"))) << tree.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace qiro
