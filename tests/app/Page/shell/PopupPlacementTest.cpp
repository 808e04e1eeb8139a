// Menus and help tags in the real window: a task's menu (from a row and from
// the pane's "…") shows all its items down to "Delete" when the window has the
// room, opening upwards near the window's foot; "Move to" opens beside its
// item, never over the menu; a row's tag never covers the row being read;
// the filters panel stays under the Filters button of the layout on screen.

#include "app/Page/shell/PagesShell.h"
#include "Qiro/SidePane/SidePane.h"



#include <gmock/gmock.h>
#include <QRectF>

namespace qiro {
namespace {

class PopupPlacementTest : public test::PagesShell {
protected:
    // The open menu surface holding `itemName`.
    QQuickItem* surfaceOf(const QString& itemName) {
        QQuickItem* it = waitFor(itemName);
        for (QQuickItem* s = it; s; s = s->parentItem())
            if (s->property("kivMenuSurface").toBool() && s->property("focusIndex").isValid())
                return s;
        return nullptr;
    }
    // Every item of the menu is on screen, whole: the menu did not cut itself short.
    void expectWholeMenu(const QString& lastItem, const char* what) {
        settle();
        QQuickItem* surface = surfaceOf(lastItem);
        ASSERT_NE(surface, nullptr) << what;
        const QRectF panel = onScreen(surface);
        const QRectF last = onScreen(item(lastItem));
        EXPECT_LE(last.bottom(), panel.bottom() + 0.5) << what << ": \"Delete\" is seen without scrolling";
        EXPECT_GE(last.top(), panel.top() - 0.5) << what;
        EXPECT_GE(panel.top(), 8 - 0.5) << what;
        EXPECT_LE(panel.bottom(), window->height() - 8 + 0.5) << what;
    }
};

TEST_F(PopupPlacementTest, ATasksMenuShowsEveryItemAndOpensUpwardsNearTheFoot) {
    store->addProject(QStringLiteral("Home"), ProjectColor::sage);
    const QList<QUuid> ids = addTasks(14);
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(ids.first()), nullptr);

    // Near the top: under the pointer, all of it.
    const QRectF first = onScreen(row(ids.first()));
    clickAt(first.center().toPoint(), Qt::RightButton);
    expectWholeMenu(QStringLiteral("menu_delete"), "first row");
    const QRectF below = onScreen(surfaceOf(QStringLiteral("menu_delete")));
    EXPECT_GE(below.top(), first.center().y()) << "opens down from the pointer";
    key(Qt::Key_Escape);

    // Near the foot: over the pointer, all of it.
    QQuickItem* low = nullptr;
    for (const QUuid& id : ids)
        if (QQuickItem* r = row(id); r && onScreen(r).bottom() < window->height() - 60)
            low = r;
    ASSERT_NE(low, nullptr);
    const QRectF lowRect = onScreen(low);
    ASSERT_GT(lowRect.center().y(), window->height() / 2.0);
    clickAt(lowRect.center().toPoint(), Qt::RightButton);
    expectWholeMenu(QStringLiteral("menu_delete"), "low row");
    EXPECT_LE(onScreen(surfaceOf(QStringLiteral("menu_delete"))).bottom(), lowRect.center().y() + 0.5)
        << "opens up from the pointer";

    // "Move to" beside its item, clear of the menu.
    const QRectF menu = onScreen(surfaceOf(QStringLiteral("menu_delete")));
    click(waitFor(QStringLiteral("menuMoveTo")));
    QQuickItem* choice = waitFor(QStringLiteral("moveChoice_Home"));
    ASSERT_NE(choice, nullptr);
    settle();
    const QRectF sub = onScreen(surfaceOf(QStringLiteral("moveChoice_Home")));
    EXPECT_FALSE(sub.intersects(menu)) << "beside the menu, not over it";
    // The menu opened mid-window: no room for the submenu on its right.
    const QRectF moveTo = onScreen(item(QStringLiteral("menuMoveTo")));
    if (moveTo.right() + 12 + 260 <= window->width() - 8)
        EXPECT_NEAR(sub.left(), moveTo.right() + 12, 0.5);
    else
        EXPECT_NEAR(sub.right(), moveTo.left() - 12, 0.5);
}

TEST_F(PopupPlacementTest, ThePanesMoreMenuShowsEveryItem) {
    const QList<QUuid> ids = addTasks(3);
    go(QStringLiteral("sidebarInbox"));
    ASSERT_NE(row(ids.first()), nullptr);
    click(test::findVisibleItem(row(ids.first()), QStringLiteral("rowTitle")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sidePane()->paneShown(); }, 5000));
    QQuickItem* more = waitFor(QStringLiteral("moreButton"));
    ASSERT_NE(more, nullptr);
    waitStill(more);
    click(more);
    expectWholeMenu(QStringLiteral("menu_activity"), "the pane's menu");
    EXPECT_GE(onScreen(surfaceOf(QStringLiteral("menu_activity"))).top(), onScreen(more).bottom())
        << "under its button";
}

TEST_F(PopupPlacementTest, ARowsTagNeverCoversTheRowBeingRead) {
    const QList<QUuid> ids = addTasks(6);
    go(QStringLiteral("sidebarInbox"));
    QQuickItem* target = row(ids.at(3));
    ASSERT_NE(target, nullptr);
    // The completion box has a tag ("Complete…"): hover it.
    QQuickItem* box = test::findVisibleItem(target, QStringLiteral("rowBox"));
    ASSERT_NE(box, nullptr);
    const QPoint at = onScreen(box).center().toPoint();
    QTest::mouseMove(window, at - QPoint(0, 20));
    QTest::mouseMove(window, at);
    QQuickItem* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        tip = test::findVisibleItem(target, QStringLiteral("rowToolTip"));
        QObject* tag = tip ? tip->property("tag").value<QObject*>() : nullptr;
        return tag && tag->property("opened").toBool();
    }, 5000));
    settle();
    auto* tag = tip->property("tag").value<QObject*>();
    QQuickItem* shown = tag->property("contentItem").value<QQuickItem*>()->parentItem();
    const QRectF tagRect = onScreen(shown);
    const QRectF rowRect = onScreen(target);
    EXPECT_FALSE(tagRect.intersects(rowRect.adjusted(0, 0.5, 0, -0.5))) << "the row stays readable";
    EXPECT_GE(tagRect.top(), rowRect.bottom()) << "under it, not over the row above";
}

TEST_F(PopupPlacementTest, TheFiltersPanelFollowsItsButtonWhenTheLayoutMovesIt) {
    addTasks(2);
    go(QStringLiteral("sidebarInbox"));
    // The list stops at its readable width and a board spans the window, so
    // the Filters button moves with the layout (the list's header stays made).
    const auto underItsButton = [&](const char* what) {
        QQuickItem* panel = waitFor(QStringLiteral("filtersPanel"));
        ASSERT_NE(panel, nullptr) << what;
        waitStill(panel);
        const QRectF button = onScreen(item(QStringLiteral("filtersButton")));
        const QRectF shown = onScreen(panel);
        // Its right edge on the button's, unless the window's margin holds it in.
        EXPECT_NEAR(shown.right(), button.right(), 8) << what;
        EXPECT_GT(shown.top(), button.bottom()) << what;
    };
    click(waitFor(QStringLiteral("filtersButton")));
    ASSERT_NO_FATAL_FAILURE(underItsButton("the list's"));
    const double listButton = onScreen(item(QStringLiteral("filtersButton"))).right();

    click(waitFor(QStringLiteral("layout_board")));
    ASSERT_NO_FATAL_FAILURE(underItsButton("the board's"));
    ASSERT_GT(onScreen(item(QStringLiteral("filtersButton"))).right(), listButton + 100) << "the button moved";

    click(waitFor(QStringLiteral("layout_list")));
    ASSERT_NO_FATAL_FAILURE(underItsButton("the list's again"));
}

}  // namespace
}  // namespace qiro
