// The kit's menus in a real window: opening, nesting, the keyboard, closing
// the whole chain by a choice, by Escape or by any button inside, the order
// of dialog-opening items, and the context menu's clicks and keys.

#include "design/support/DesignTestSupport.h"

#include "QiroDesign/Controls/KivPlacement.h"

#include <QAccessible>
#include <QPointer>

#include <gmock/gmock.h>

namespace qiro {
namespace {

// A trigger with three items and a nested menu of two, plus the actions'
// record: each item writes its name and whether the menus were open then.
const QByteArray kTwoLevels = R"(
    property var log: []
    function note(name) { log = log.concat([name + (outer.open || inner.open ? " open" : " closed")]) }
    KivMenu {
        id: outer
        objectName: "outer"; x: 20; y: 20; text: "Task"
        KivMenuButton { objectName: "duplicate"; text: "Duplicate"; onTriggered: window.note("duplicate") }
        KivMenu {
            id: inner
            objectName: "inner"; text: "Move to"
            KivMenuButton { objectName: "home"; text: "Home"; onTriggered: window.note("home") }
            KivMenuButton { objectName: "delete"; text: "Delete…"; opensDialog: true; onTriggered: window.note("delete") }
        }
        KivButton { objectName: "plain"; text: "Plain"; onClicked: window.note("plain") }
    })";

class Menus : public ::testing::Test {
protected:
    bool open(const char* name) { return w.item(QString::fromLatin1(name))->property("open").toBool(); }
    QStringList log() { return w.root->property("log").toStringList(); }
    QQuickItem* item(const char* name) { return w.item(QString::fromLatin1(name)); }
    void openBoth() {
        w.click(item("outer"));
        ASSERT_TRUE(open("outer"));
        w.click(item("inner"));
        ASSERT_TRUE(open("inner"));
        ASSERT_TRUE(open("outer")) << "a nested trigger keeps the chain open";
    }

    test::KitWindow w{kTwoLevels, {800, 600}};
};

TEST_F(Menus, AChoiceTwoLevelsDeepClosesEveryMenu) {
    ASSERT_TRUE(w.ready);

    openBoth();
    w.click(item("home"));
    EXPECT_THAT(log(), ::testing::ElementsAre("home open")) << "the action runs first";
    EXPECT_FALSE(open("inner"));
    EXPECT_FALSE(open("outer"));
}

TEST_F(Menus, EscapeInTheSubmenuClosesTheChain) {
    ASSERT_TRUE(w.ready);
    // By keyboard: Down to "Move to", Return opens it, its first item gets the focus.
    w.click(item("outer"));
    EXPECT_TRUE(item("duplicate")->hasActiveFocus()) << "focus starts on item 0";
    w.key(Qt::Key_Down);
    EXPECT_TRUE(item("inner")->hasActiveFocus());
    w.key(Qt::Key_Return);
    ASSERT_TRUE(open("inner"));
    EXPECT_TRUE(test::eventually([&] { return item("home")->hasActiveFocus(); }));
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(open("inner"));
    EXPECT_FALSE(open("outer"));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Menus, ADialogItemClosesTheChainBeforeItsAction) {
    ASSERT_TRUE(w.ready);
    openBoth();
    w.click(item("delete"));
    EXPECT_FALSE(open("outer"));
    EXPECT_TRUE(test::eventually([&] { return !log().isEmpty(); }));
    EXPECT_THAT(log(), ::testing::ElementsAre("delete closed")) << "every menu closed before the action ran";
}

TEST_F(Menus, APlainButtonInAMenuClosesItAfterItsAction) {
    ASSERT_TRUE(w.ready);
    w.click(item("outer"));
    w.click(item("plain"));
    EXPECT_THAT(log(), ::testing::ElementsAre("plain open"));
    EXPECT_FALSE(open("outer"));
}

TEST_F(Menus, ArrowKeysWrapAndLeftRightMoveForward) {
    ASSERT_TRUE(w.ready);
    w.click(item("outer"));
    QQuickItem* surface = item("outer")->property("surface").value<QQuickItem*>();
    ASSERT_NE(surface, nullptr);
    auto focus = [&] { return surface->property("focusIndex").toInt(); };
    EXPECT_EQ(focus(), 0);
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Up, 2},   {Qt::Key_Down, 0}, {Qt::Key_Right, 1},
                                             {Qt::Key_Left, 2}, {Qt::Key_Up, 1},   {Qt::Key_Left, 2}};
    for (const auto& [key, index] : steps) {
        w.key(key);
        EXPECT_EQ(focus(), index) << key;
    }
    EXPECT_TRUE(item("plain")->hasActiveFocus());
    // Return presses the focused item.
    w.key(Qt::Key_Return);
    EXPECT_THAT(log(), ::testing::ElementsAre("plain open"));
}

TEST_F(Menus, TriggerKindsOutsideAndInsideAMenu) {
    ASSERT_TRUE(w.ready);
    // Nothing opened yet: no pop-over is made, yet the nested trigger already
    // knows it sits in a menu.
    EXPECT_EQ(item("outer")->property("popover").value<QObject*>(), nullptr);
    EXPECT_EQ(item("inner")->property("popover").value<QObject*>(), nullptr);
    EXPECT_EQ(item("outer")->property("kind").toInt(), 0) << "Quiet outside a menu";
    EXPECT_EQ(item("inner")->property("kind").toInt(), 3) << "Menu inside a menu";
    EXPECT_EQ(item("inner")->property("trailingGlyph").toString(), QStringLiteral("chevron.right"));
    EXPECT_EQ(item("outer")->property("trailingGlyph").toString(), QString());
    EXPECT_EQ(item("outer")->property("surface").value<QObject*>(), nullptr) << "made with the pop-over";
    // Every item stretches to the surface's width.
    w.click(item("outer"));
    EXPECT_EQ(item("duplicate")->width(), 260 - 16);
    EXPECT_EQ(item("plain")->width(), 260 - 16);
    EXPECT_EQ(item("inner")->property("kind").toInt(), 3) << "still a Menu row in the surface";
}

TEST(MenuSurface, HeightFollowsTheItemsAndAnEmptyMenuHasNoFocus) {
    test::KitWindow w(R"(
        KivMenu { objectName: "long"; text: "Long"
            Repeater { model: 20; KivMenuButton { required property int index; objectName: "item" + index
                                                  text: "Item " + index; height: 26 } } }
        KivMenu { objectName: "short"; x: 200; text: "Short"
            KivMenuButton { text: "One"; height: 26 }
            KivMenuButton { text: "Two"; height: 26 } }
        KivMenu { objectName: "empty"; x: 400; text: "Empty"; bare: true })",
                      {800, 700});
    ASSERT_TRUE(w.ready);
    auto surfaceOf = [&](const char* name) {
        w.click(w.item(QString::fromLatin1(name)));
        return w.item(QString::fromLatin1(name))->property("surface").value<QQuickItem*>();
    };
    // The items are made with the menu; the surface, made at the first
    // opening, takes them as they are (a Repeater does not make them again).
    auto* holder = w.item(QStringLiteral("long"))->property("_holder").value<QQuickItem*>();
    ASSERT_NE(holder, nullptr);
    QPointer<QQuickItem> repeated;
    for (QQuickItem* child : holder->childItems())
        if (child->objectName() == QStringLiteral("item3"))
            repeated = child;
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(w.item(QStringLiteral("long"))->property("surface").value<QObject*>(), nullptr);
    QQuickItem* tall = surfaceOf("long");
    w.settle();
    ASSERT_FALSE(repeated.isNull());
    EXPECT_EQ(w.item(QStringLiteral("item3")), repeated.data());
    EXPECT_TRUE(tall->isAncestorOf(repeated));
    EXPECT_EQ(tall->property("itemCount").toInt(), 20);
    EXPECT_EQ(tall->height(), 612) << "20 x 26 + 19 x 4 + 16, all of it: the window has room below";
    EXPECT_EQ(tall->width(), 260);
    w.key(Qt::Key_Escape);
    QQuickItem* small = surfaceOf("short");
    EXPECT_EQ(small->height(), 2 * 26 + 4 + 16);
    w.key(Qt::Key_Escape);
    EXPECT_EQ(w.item(QStringLiteral("empty"))->property("kind").toInt(), 4) << "Bare outside a menu";
    QQuickItem* none = surfaceOf("empty");
    w.key(Qt::Key_Down);
    EXPECT_EQ(none->property("focusIndex").toInt(), -1);
}

// A secondary click opens the context menu; a left click, with or without
// Control, reaches the content below it.
TEST(KivContextMenu, SecondaryClickOpensLeftClicksPassThrough) {
    test::KitWindow w(R"(
        property int presses: 0
        property var chosen: []
        Rectangle {
            objectName: "card"; x: 40; y: 40; width: 300; height: 120; color: Tokens.surface
            KivButton { objectName: "under"; anchors.centerIn: parent; text: "Under"; onClicked: window.presses++ }
            KivContextMenu {
                objectName: "context"
                KivMenuButton { objectName: "rename"; text: "Rename"; onTriggered: window.chosen = window.chosen.concat(["rename"]) }
                KivMenu { objectName: "more"; text: "More"
                    KivMenuButton { objectName: "archive"; text: "Archive"; onTriggered: window.chosen = window.chosen.concat(["archive"]) } }
            }
        })",
                      {800, 600});
    ASSERT_TRUE(w.ready);
    QQuickItem* under = w.item(QStringLiteral("under"));
    QQuickItem* context = w.item(QStringLiteral("context"));
    auto isOpen = [&] { return context->property("open").toBool(); };

    w.click(under);
    EXPECT_EQ(w.root->property("presses").toInt(), 1);
    EXPECT_FALSE(isOpen());
    w.click(under, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(w.root->property("presses").toInt(), 2) << "Control-click is no context click";
    EXPECT_FALSE(isOpen());

    w.click(under, Qt::RightButton);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(w.root->property("presses").toInt(), 2);
    // Anchored to the content's bounds, not the pointer: just below the card.
    QQuickItem* rename = w.item(QStringLiteral("rename"));
    EXPECT_GT(rename->mapToScene(QPointF(0, 0)).y(), 40 + 120);
    // A choice in its submenu closes the submenu and the context menu.
    w.click(w.item(QStringLiteral("more")));
    ASSERT_TRUE(w.item(QStringLiteral("more"))->property("open").toBool());
    w.click(w.item(QStringLiteral("archive")));
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(w.item(QStringLiteral("more"))->property("open").toBool());
    EXPECT_EQ(w.root->property("chosen").toStringList(), QStringList{QStringLiteral("archive")});
}

TEST(KivContextMenu, MenuKeyShiftF10AndTheAccessibleAction) {
    test::KitWindow w(R"(
        Rectangle {
            objectName: "card"; x: 40; y: 40; width: 300; height: 120; color: Tokens.surface
            KivButton { objectName: "inside"; anchors.centerIn: parent; text: "Inside" }
            KivContextMenu { objectName: "context"; KivMenuButton { text: "Rename" } }
        }
        KivButton { objectName: "outside"; x: 400; y: 40; text: "Outside" })",
                      {800, 600});
    ASSERT_TRUE(w.ready);
    QQuickItem* context = w.item(QStringLiteral("context"));
    auto isOpen = [&] { return context->property("open").toBool(); };

    w.item(QStringLiteral("outside"))->forceActiveFocus();
    w.key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_FALSE(isOpen()) << "only on the focused view";

    w.item(QStringLiteral("inside"))->forceActiveFocus();
    w.key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(isOpen());
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(isOpen());
    w.item(QStringLiteral("inside"))->forceActiveFocus();
    w.key(Qt::Key_Menu);
    EXPECT_TRUE(isOpen());
    w.key(Qt::Key_Escape);
    w.item(QStringLiteral("inside"))->forceActiveFocus();
    w.key(Qt::Key_F10);
    EXPECT_FALSE(isOpen()) << "F10 alone is not the menu key";

    QQuickItem* showMenu = w.item(QStringLiteral("kivContextShowMenu"));
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(showMenu);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Show menu"));
    ASSERT_NE(a11y->actionInterface(), nullptr);
    a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(isOpen());
}

TEST(KivContextMenu, TheRowFormOpensAtThePoint) {
    test::KitWindow w(R"(
        Rectangle {
            x: 40; y: 40; width: 300; height: 200; color: Tokens.surface
            KivContextMenu { objectName: "context"; atPointer: true; KivMenuButton { objectName: "rename"; text: "Rename" } }
        })",
                      {800, 600});
    ASSERT_TRUE(w.ready);
    w.clickAt({40 + 100, 40 + 50}, Qt::RightButton);
    ASSERT_TRUE(w.item(QStringLiteral("context"))->property("open").toBool());
    const QPointF first = w.item(QStringLiteral("rename"))->mapToScene(QPointF(0, 0));
    EXPECT_NEAR(first.x(), 40 + 100 + 8, 2);
    EXPECT_NEAR(first.y(), 40 + 50 + 1 + 8, 2);
}

// Items given as `laterItems` are made at the first opening, after the
// declared ones, and then behave as any item: keys, clicks, closing.
TEST(KivContextMenu, LaterItemsAreMadeAtTheFirstOpening) {
    test::KitWindow w(R"(
        property var chosen: []
        Rectangle {
            x: 40; y: 40; width: 300; height: 200; color: Tokens.surface
            KivContextMenu {
                objectName: "context"; atPointer: true
                KivMenuButton { objectName: "rename"; text: "Rename" }
                laterItems: Component {
                    Item {
                        KivMenuButton { objectName: "copy"; text: "Copy"; onTriggered: window.chosen = window.chosen.concat(["copy"]) }
                        KivMenuButton { objectName: "paste"; text: "Paste"; onTriggered: window.chosen = window.chosen.concat(["paste"]) }
                    }
                }
            }
        })",
                      {800, 600});
    ASSERT_TRUE(w.ready);
    QQuickItem* context = w.item(QStringLiteral("context"));
    EXPECT_EQ(w.item(QStringLiteral("copy")), nullptr) << "not made before the first opening";

    w.clickAt({40 + 100, 40 + 50}, Qt::RightButton);
    ASSERT_TRUE(context->property("open").toBool());
    QQuickItem* rename = w.item(QStringLiteral("rename"));
    QQuickItem* copy = w.item(QStringLiteral("copy"));
    QQuickItem* paste = w.item(QStringLiteral("paste"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(paste, nullptr);
    w.settle();  // the column places the new items in the next polish
    EXPECT_TRUE(copy->property("inMenu").toBool());
    EXPECT_DOUBLE_EQ(copy->width(), rename->width()) << "stretched as the declared items";
    EXPECT_GT(copy->mapToScene(QPointF()).y(), rename->mapToScene(QPointF()).y());
    EXPECT_GT(paste->mapToScene(QPointF()).y(), copy->mapToScene(QPointF()).y());
    // Down twice from the first item reaches "Paste"; Return takes it and closes.
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    EXPECT_FALSE(context->property("open").toBool());
    EXPECT_EQ(w.root->property("chosen").toStringList(), QStringList{QStringLiteral("paste")});

    // The second opening reuses them.
    w.clickAt({40 + 100, 40 + 50}, Qt::RightButton);
    ASSERT_TRUE(context->property("open").toBool());
    EXPECT_EQ(w.item(QStringLiteral("copy")), copy);
    w.click(copy);
    EXPECT_FALSE(context->property("open").toBool());
    EXPECT_EQ(w.root->property("chosen").toStringList(), (QStringList{QStringLiteral("paste"), QStringLiteral("copy")}));
}

// A menu never runs past the window: opened near the foot it moves up, and
// in a window shorter than its items it takes the height there is and
// scrolls, so its last item can still be reached and seen. Most items show
// only once it opens, as a task's menu works out its entries then.
TEST(KivContextMenu, StaysInsideTheWindowAndScrollsWhenTooTall) {
    test::KitWindow w(R"(
        Rectangle {
            x: 0; y: 0; width: 400; height: 300; color: Tokens.surface
            KivContextMenu {
                id: ctx
                objectName: "context"; atPointer: true
                property bool many: false
                onOpenChanged: many = true
                Repeater { model: 12; KivMenuButton { required property int index; objectName: "item" + index; visible: index < 2 || ctx.many; text: "Item " + index; height: 26 } }
            }
        })",
                      {400, 300});
    ASSERT_TRUE(w.ready);
    QQuickItem* context = w.item(QStringLiteral("context"));
    w.clickAt({100, 290}, Qt::RightButton);
    ASSERT_TRUE(context->property("open").toBool());
    w.settle();
    QQuickItem* surface = context->property("surface").value<QQuickItem*>();
    const QRectF shown = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    EXPECT_GE(shown.top(), 8 - 0.5);
    EXPECT_LE(shown.bottom(), 300 - 8 + 0.5) << "inside the window's 8-point margin";
    // Up from the first item wraps to the last, which scrolls into view.
    w.key(Qt::Key_Up);
    w.settle();
    QQuickItem* last = w.item(QStringLiteral("item11"));
    const QRectF lastShown = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
    EXPECT_TRUE(last->hasActiveFocus());
    EXPECT_LE(lastShown.bottom(), shown.bottom() + 0.5) << "the last item is seen whole";
    EXPECT_GE(lastShown.top(), shown.top() - 0.5);
}


// Where a menu opens, as a person sees it in a window of 800 x H: under its
// trigger at its full height when that fits; over the trigger when only that
// side has room; moved inside the window over the trigger when neither side
// holds it; scrolling only when the window cannot hold it. 20 items of 26
// make a menu 612 high.
TEST(MenuPlacement, FullHeightUnderOverInsideOrScrollingWhenTallerThanTheWindow) {
    struct Case {
        const char* name;
        int windowHeight;
        int triggerY;
        double top;     // the surface's top edge
        double height;  // the surface's height
    };
    const Case cases[] = {
        {"room below", 900, 20, 20 + 26 + 4, 612},
        {"room only above", 800, 700, 700 - 4 - 612, 612},
        {"neither side, more below: ends at the window's foot", 700, 330, 700 - 8 - 612, 612},
        {"neither side, more above: starts at the window's top", 700, 360, 8, 612},
        {"taller than the window: the whole height, scrolling", 500, 150, 8, 500 - 16},
    };
    for (const Case& c : cases) {
        test::KitWindow w(QByteArray(R"(
            KivMenu { objectName: "menu"; x: 40; y: )") + QByteArray::number(c.triggerY) + R"(; height: 26; text: "Task"
                Repeater { model: 20; KivMenuButton { required property int index; objectName: "item" + index
                                                      text: "Item " + index; height: 26 } } })",
                          {800, c.windowHeight});
        ASSERT_TRUE(w.ready) << c.name;
        QQuickItem* trigger = w.item(QStringLiteral("menu"));
        w.click(trigger);
        ASSERT_TRUE(trigger->property("open").toBool()) << c.name;
        w.settle();
        auto* surface = trigger->property("surface").value<QQuickItem*>();
        const QRectF shown = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
        EXPECT_NEAR(shown.height(), c.height, 0.5) << c.name;
        EXPECT_NEAR(shown.top(), c.top, 0.5) << c.name;
        EXPECT_GE(shown.top(), 8 - 0.5) << c.name;
        EXPECT_LE(shown.bottom(), c.windowHeight - 8 + 0.5) << c.name;
        // The last item is reached by the keys and seen whole, scrolling or not.
        w.key(Qt::Key_Up);
        w.settle();
        QQuickItem* last = w.item(QStringLiteral("item19"));
        const QRectF lastShown = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        EXPECT_TRUE(last->hasActiveFocus()) << c.name;
        EXPECT_LE(lastShown.bottom(), shown.bottom() + 0.5) << c.name;
        EXPECT_GE(lastShown.top(), shown.top() - 0.5) << c.name;
    }
}

// A submenu opens beside its item, clear of its parent menu: to the right,
// or to the left where the window has no room on the right; lifted so its
// first item sits level with the item, and moved up where the window's foot
// would cut it.
TEST(MenuPlacement, ASubmenuOpensBesideItsItemNeverOverItsMenu) {
    struct Case {
        const char* name;
        int triggerX;
        int triggerY;
        bool left;
    };
    const Case cases[] = {
        {"room on the right", 40, 40, false},
        {"at the window's right edge", 560, 40, true},
        {"near the window's foot", 40, 480, false},
    };
    for (const Case& c : cases) {
        test::KitWindow w(QByteArray(R"(
            KivMenu { objectName: "outer"; x: )") + QByteArray::number(c.triggerX) + "; y: " +
                              QByteArray::number(c.triggerY) + R"(; text: "Task"
                KivMenuButton { text: "Duplicate"; height: 26 }
                KivMenu { objectName: "inner"; text: "Move to"; height: 26
                    Repeater { model: 6; KivMenuButton { required property int index; text: "Project " + index
                                                         height: 26 } } } })",
                          {800, 600});
        ASSERT_TRUE(w.ready) << c.name;
        w.click(w.item(QStringLiteral("outer")));
        w.click(w.item(QStringLiteral("inner")));
        ASSERT_TRUE(w.item(QStringLiteral("inner"))->property("open").toBool()) << c.name;
        w.settle();
        auto rectOf = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        const QRectF parent = rectOf(w.item(QStringLiteral("outer"))->property("surface").value<QQuickItem*>());
        const QRectF row = rectOf(w.item(QStringLiteral("inner")));
        const QRectF sub = rectOf(w.item(QStringLiteral("inner"))->property("surface").value<QQuickItem*>());
        EXPECT_FALSE(sub.intersects(parent)) << c.name << ": never over its parent menu";
        if (c.left)
            EXPECT_NEAR(sub.right(), row.left() - 12, 0.5) << c.name;
        else
            EXPECT_NEAR(sub.left(), row.right() + 12, 0.5) << c.name;
        EXPECT_GE(sub.top(), 8 - 0.5) << c.name;
        EXPECT_LE(sub.bottom(), 600 - 8 + 0.5) << c.name;
        if (sub.bottom() < 600 - 8 - 0.5) {
            EXPECT_NEAR(sub.top(), row.top() - 8, 0.5) << c.name << ": first item level with its item";
        }
    }
}

// The placement rules alone, at their boundaries.
TEST(KivPlacementRules, Boundaries) {
    const QRectF room(8, 8, 784, 584);  // an 800 x 600 window less its margin
    // A menu that exactly fits below stays below; one point more and the room above holds it.
    const QRectF trigger(100, 300, 80, 20);
    const double below = room.bottom() - (trigger.bottom() + 4);
    EXPECT_EQ(KivPlacementRules::menu(trigger, {260, below}, room, 4), QRectF(100, 324, 260, below));
    EXPECT_EQ(KivPlacementRules::menu(trigger, {260, below + 1}, room, 4),
              QRectF(100, 296 - (below + 1), 260, below + 1));
    // Held by neither side but by the window: whole, from the roomier side (above)
    // moved inside over the trigger; taller than the room: the room, scrolling.
    EXPECT_EQ(KivPlacementRules::menu(trigger, {260, 400}, room, 4), QRectF(100, 8, 260, 400));
    EXPECT_EQ(KivPlacementRules::menu(trigger, {260, 584}, room, 4), QRectF(100, 8, 260, 584));
    EXPECT_EQ(KivPlacementRules::menu(trigger, {260, 585}, room, 4), QRectF(100, 8, 260, 584));
    // Pushed left to stay inside; wider than the room: as wide as the room.
    EXPECT_EQ(KivPlacementRules::menu({700, 100, 1, 1}, {260, 100}, room, 0).left(), 792 - 260);
    EXPECT_EQ(KivPlacementRules::menu({700, 100, 1, 1}, {900, 100}, room, 0).width(), 784);
    // A submenu: right when it fits exactly, left when one point short there.
    const QRectF item(300, 100, 244, 26);
    EXPECT_EQ(KivPlacementRules::submenu(item, {792 - 556, 100}, room, 12, 8).left(), 556);
    EXPECT_EQ(KivPlacementRules::submenu(item, {792 - 555, 100}, room, 12, 8).right(), 288);
    // Too tall for the room under its item: moved up to end at the room's foot.
    EXPECT_EQ(KivPlacementRules::submenu({300, 500, 244, 26}, {260, 300}, room, 12, 8).bottom(), 592);
    // A tag: below its control; above where the foot would cut it; centred, kept inside.
    EXPECT_EQ(KivPlacementRules::tag({100, 100, 40, 20}, 120, {60, 24}, room, 4), QRectF(90, 124, 60, 24));
    EXPECT_EQ(KivPlacementRules::tag({100, 570, 40, 20}, 120, {60, 24}, room, 4), QRectF(90, 542, 60, 24));
    EXPECT_EQ(KivPlacementRules::tag({0, 100, 20, 20}, 10, {60, 24}, room, 4).left(), 8);
}

}  // namespace
}  // namespace qiro
