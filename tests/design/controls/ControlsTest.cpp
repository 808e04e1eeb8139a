// The kit's buttons, fields, toggle, segmented and select controls in a real
// window: looks read back from pixels (fill table, focus border, disabled
// opacity) and behaviour driven with the mouse and the keyboard.

#include "design/support/DesignTestSupport.h"

#include <QAccessible>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::blend;
using test::near;

QColor alpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}

// The fill table and borders of the regular kinds, state by state.
TEST(KivButtonLook, FillAndBorderByKindAndState) {
    test::KitWindow w(R"(
        Column {
            x: 20; y: 20; spacing: 12
            Repeater {
                model: [["quiet", KivButton.Quiet], ["filled", KivButton.Filled],
                        ["destructive", KivButton.Destructive], ["menu", KivButton.Menu]]
                Row {
                    required property var modelData
                    spacing: 12
                    Repeater {
                        model: ["normal", "hovered", "pressed", "focused", "disabled"]
                        KivButton {
                            required property string modelData
                            objectName: parent.modelData[0] + "." + modelData
                            width: 110
                            text: "Save"
                            kind: parent.modelData[1]
                            drawHovered: modelData === "hovered" || modelData === "pressed"
                            drawPressed: modelData === "pressed"
                            drawFocused: modelData === "focused"
                            enabled: modelData !== "disabled"
                        }
                    }
                }
            }
        })",
                      {700, 260});
    ASSERT_TRUE(w.ready);
    for (const bool dark : {false, true}) {
        w.tokens().setDark(dark);
        const QImage frame = w.grab();
        Tokens& t = w.tokens();
        const QColor page = t.deepBackground();
        struct Row {
            const char* name;
            QColor fill;
            QColor border;
        };
        const QColor clear = Qt::transparent;
        const Row rows[] = {
            {"quiet.normal", t.surface(), t.hairline()},
            {"quiet.hovered", t.surface(), t.hairline()},  // hover shows only on menu rows
            {"quiet.pressed", alpha(t.accent(), 0.22), t.hairline()},
            {"quiet.focused", t.surface(), t.accent()},
            {"filled.normal", alpha(t.accent(), 0.14), t.hairline()},
            {"filled.pressed", alpha(t.accent(), 0.22), t.hairline()},
            {"destructive.normal", t.surface(), t.hairline()},
            {"menu.normal", clear, clear},
            {"menu.hovered", alpha(t.accent(), 0.10), clear},
            {"menu.pressed", alpha(t.accent(), 0.22), clear},
            {"menu.focused", clear, t.accent()},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (dark ? " dark" : " light"));
            QQuickItem* button = w.item(QString::fromLatin1(row.name));
            ASSERT_NE(button, nullptr);
            const QPoint left = button->mapToScene(QPointF(0, button->height() / 2)).toPoint();
            EXPECT_TRUE(near(frame.pixel(left + QPoint(4, 0)), blend(row.fill, page), 3))
                << QColor(frame.pixel(left + QPoint(4, 0))).name().toStdString();
            // A clear border shows the fill at the edge.
            const QColor edge = row.border.alpha() > 0 ? row.border : row.fill;
            EXPECT_TRUE(near(frame.pixel(left), blend(edge, page), 40))
                << QColor(frame.pixel(left)).name().toStdString();
        }
        // A disabled filled button keeps its look at 0.45, border included.
        QQuickItem* disabled = w.item(QStringLiteral("filled.disabled"));
        const QPoint left = disabled->mapToScene(QPointF(0, disabled->height() / 2)).toPoint();
        const QRgb fill = blend(alpha(t.accent(), 0.14 * 0.45), page);
        EXPECT_TRUE(near(frame.pixel(left + QPoint(4, 0)), fill, 3));
        EXPECT_DOUBLE_EQ(disabled->opacity(), 0.45);
    }
}

// Text colour: red for the destructive kind and for a destructive role.
TEST(KivButtonLook, DestructiveKindOrRoleDrawsRedText) {
    test::KitWindow w(R"(
        KivButton { objectName: "role"; text: "Delete"; role: KivButton.RoleDestructive }
        KivButton { objectName: "kind"; y: 40; text: "Delete"; kind: KivButton.Destructive }
        KivButton { objectName: "plain"; y: 80; text: "Keep" })");
    ASSERT_TRUE(w.ready);
    const QColor red = w.tokens().destructive();
    EXPECT_EQ(w.item(QStringLiteral("role"))->property("textColor").value<QColor>(), red);
    EXPECT_EQ(w.item(QStringLiteral("kind"))->property("textColor").value<QColor>(), red);
    EXPECT_EQ(w.item(QStringLiteral("plain"))->property("textColor").value<QColor>(), w.tokens().ink());
}

// Keyboard focus (and only keyboard focus) draws the accent border.
TEST(KivButtonFocus, TabDrawsTheAccentBorderAClickDoesNot) {
    test::KitWindow w(R"(
        KivButton { objectName: "first"; x: 20; y: 20; width: 100; text: "First" }
        KivButton { objectName: "second"; x: 20; y: 70; width: 100; text: "Second" })");
    ASSERT_TRUE(w.ready);
    QQuickItem* first = w.item(QStringLiteral("first"));
    QQuickItem* second = w.item(QStringLiteral("second"));
    const QPoint edge = second->mapToScene(QPointF(0, second->height() / 2)).toPoint();
    const QRgb hairline = w.tokens().hairline().rgb();
    const QRgb accent = w.tokens().accent().rgb();

    w.click(second);
    EXPECT_TRUE(second->hasActiveFocus());
    EXPECT_TRUE(near(w.pixel(edge), hairline, 40)) << "a click gives focus without the border";

    first->forceActiveFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Tab);
    EXPECT_TRUE(second->hasActiveFocus());
    EXPECT_TRUE(near(w.pixel(edge), accent, 40));
}

TEST(KivToggle, FlipsFromAnywhereOnItsRowAndReadsAsACheckbox) {
    test::KitWindow w(R"(
        KivToggle { objectName: "toggle"; x: 20; y: 20; width: 300; text: "Show completed" })");
    ASSERT_TRUE(w.ready);
    QQuickItem* toggle = w.item(QStringLiteral("toggle"));
    const QPointF origin = toggle->mapToScene(QPointF(0, toggle->height() / 2));
    const qreal spots[] = {10, 150, 283};  // the label, the gap, the switch
    bool expected = false;
    for (const qreal x : spots) {
        w.clickAt((origin + QPointF(x, 0)).toPoint());
        expected = !expected;
        EXPECT_EQ(toggle->property("checked").toBool(), expected) << x;
    }
    // The switch keeps 34 x 20 at the right edge whatever the label.
    QQuickItem* track = w.item(QStringLiteral("kivToggleTrack"));
    EXPECT_EQ(track->width(), 34);
    EXPECT_EQ(track->height(), 20);
    EXPECT_EQ(track->x() + track->width(), toggle->width());
    QQuickItem* knob = w.item(QStringLiteral("kivToggleKnob"));
    ASSERT_TRUE(toggle->property("checked").toBool());
    EXPECT_EQ(knob->x(), 34 - 14 - 3) << "on: the knob at the right end";

    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::CheckBox);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Show completed"));
    EXPECT_TRUE(a11y->state().checkable);
    EXPECT_TRUE(a11y->state().checked);
    toggle->setProperty("checked", false);
    EXPECT_FALSE(a11y->state().checked);
    EXPECT_EQ(knob->x(), 3) << "off: the knob at the left end";
}

// The arrow keys step through the segments with wrap-around (Left as Up,
// Right as Down); a click sets the value even when it is already chosen.
TEST(KivSegmented, ArrowsWrapAndClicksChoose) {
    test::KitWindow w(R"(
        property int chosenCount: 0
        KivSegmented {
            x: 20; y: 20; width: 300
            title: "Text size"
            selection: "b"
            choices: [{value: "a", title: "A"}, {value: "b", title: "B"}, {value: "c", title: "C"}]
            onChosen: window.chosenCount++
        })");
    ASSERT_TRUE(w.ready);
    QQuickItem* control = w.item(QStringLiteral("kiv.segmented.Text size"));
    ASSERT_NE(control, nullptr) << "the identifier keeps the title's space";
    control->forceActiveFocus(Qt::TabFocusReason);
    auto selection = [&] { return control->property("selection").toString(); };

    struct Step {
        Qt::Key key;
        const char* then;
    };
    const Step steps[] = {{Qt::Key_Left, "a"}, {Qt::Key_Left, "c"}, {Qt::Key_Right, "a"},
                          {Qt::Key_Down, "b"}, {Qt::Key_Right, "c"}, {Qt::Key_Right, "a"}, {Qt::Key_Up, "c"}};
    for (const Step& step : steps) {
        w.key(step.key);
        EXPECT_EQ(selection(), QString::fromLatin1(step.then)) << step.key;
    }
    // No matching choice: Down takes the second, Up the last.
    control->setProperty("selection", QStringLiteral("z"));
    w.key(Qt::Key_Right);
    EXPECT_EQ(selection(), QStringLiteral("b"));
    control->setProperty("selection", QStringLiteral("z"));
    w.key(Qt::Key_Left);
    EXPECT_EQ(selection(), QStringLiteral("c"));

    // Clicking the chosen segment chooses it again.
    const int before = w.root->property("chosenCount").toInt();
    w.clickAt(control->mapToScene(QPointF(control->width() * 5 / 6, control->height() / 2)).toPoint());
    EXPECT_EQ(selection(), QStringLiteral("c"));
    EXPECT_EQ(w.root->property("chosenCount").toInt(), before + 1);
}

TEST(KivSegmented, OneOrNoChoices) {
    test::KitWindow w(R"(
        KivSegmented { title: "One"; selection: 7; choices: [{value: 5, title: "Five"}] }
        KivSegmented { y: 50; title: "None"; selection: 7; choices: [] })");
    ASSERT_TRUE(w.ready);
    QQuickItem* one = w.item(QStringLiteral("kiv.segmented.One"));
    one->forceActiveFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Up);
    EXPECT_EQ(one->property("selection").toInt(), 5);
    w.key(Qt::Key_Right);
    EXPECT_EQ(one->property("selection").toInt(), 5);
    QQuickItem* none = w.item(QStringLiteral("kiv.segmented.None"));
    none->forceActiveFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Down);
    EXPECT_EQ(none->property("selection").toInt(), 7);
}

TEST(KivSelect, ShowsTheChoiceAndChoosesFromItsMenu) {
    test::KitWindow w(R"(
        KivSelect {
            objectName: "select"; x: 20; y: 20; width: 200
            title: "First day of week"
            selection: 9
            choices: [{value: 1, title: "Sunday"}, {value: 2, title: "Monday"}]
        })");
    ASSERT_TRUE(w.ready);
    QQuickItem* select = w.item(QStringLiteral("select"));
    EXPECT_EQ(select->property("text").toString(), QStringLiteral("First day of week"));
    w.click(select);
    ASSERT_TRUE(select->property("open").toBool());
    QQuickItem* monday = w.item(QStringLiteral("kiv.select.choice.Monday"));
    ASSERT_NE(monday, nullptr);
    EXPECT_EQ(monday->property("trailingGlyph").toString(), QString()) << "no checkmark without a match";
    w.click(monday);
    EXPECT_EQ(select->property("selection").toInt(), 2);
    EXPECT_EQ(select->property("text").toString(), QStringLiteral("Monday"));
    EXPECT_FALSE(select->property("open").toBool()) << "choosing closes the menu";
    w.click(select);
    EXPECT_EQ(monday->property("trailingGlyph").toString(), QStringLiteral("checkmark"));
    // Choosing the checked row again writes the same value and closes.
    w.click(monday);
    EXPECT_EQ(select->property("selection").toInt(), 2);
    EXPECT_FALSE(select->property("open").toBool());
}

TEST(KivTextField, BorderTurnsAccentWhileEditingAndTextStaysPlain) {
    test::KitWindow w(R"(
        KivTextField { objectName: "field"; x: 20; y: 20; width: 200; text: "<b>bold?</b>" }
        KivTextField { objectName: "other"; x: 20; y: 80; width: 200; enabled: false })");
    ASSERT_TRUE(w.ready);
    QQuickItem* field = w.item(QStringLiteral("field"));
    const QPoint edge = field->mapToScene(QPointF(0, field->height() / 2)).toPoint();
    EXPECT_TRUE(near(w.pixel(edge), w.tokens().hairline().rgb(), 40));
    w.click(field);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(near(w.pixel(edge), w.tokens().accent().rgb(), 40));
    w.key(Qt::Key_End);
    w.type(QStringLiteral("x"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("<b>bold?</b>x"));
    EXPECT_DOUBLE_EQ(w.item(QStringLiteral("other"))->opacity(), 0.45);
}

// The help tag's pop-up is made the first time it is to show, then placed
// centred under its item (never over it, so the item stays readable), over
// it only where the window's foot leaves no room, or centred where `centreX`
// says; the style's attached ToolTip is the same tag.
TEST(KivToolTip, MadeWhenFirstShownAndPlacedUnderItsItem) {
    test::KitWindow w(R"(
        property bool tipShown: false
        property bool placedShown: false
        property bool footShown: false
        KivButton {
            objectName: "button"; x: 200; y: 200; text: "Close"
            KivToolTip { objectName: "tip"; visible: window.tipShown; text: "Close · Esc" }
            KivToolTip { objectName: "placed"; visible: window.placedShown; text: "Here"; centreX: 3 }
        }
        KivButton {
            objectName: "foot"; x: 200; y: 570; text: "Last"
            KivToolTip { objectName: "footTip"; visible: window.footShown; text: "At the foot" }
        }
        )",
                      {800, 600});
    ASSERT_TRUE(w.ready);
    QQuickItem* button = w.item(QStringLiteral("button"));
    QQuickItem* tip = w.item(QStringLiteral("tip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("tag").value<QObject*>(), nullptr) << "nothing is made while it is hidden";
    EXPECT_EQ(tip->width(), 0) << "the declaration takes no room";

    const auto shownRect = [&](QObject* tag) {
        auto* popupItem = tag->property("contentItem").value<QQuickItem*>()->parentItem();
        EXPECT_NE(popupItem, nullptr);
        w.settle();
        return popupItem ? popupItem->mapRectToScene(QRectF(0, 0, popupItem->width(), popupItem->height())) : QRectF();
    };
    const auto itemRect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };

    w.root->setProperty("tipShown", true);
    QObject* tag = tip->property("tag").value<QObject*>();
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tag->property("opened").toBool(); }));
    const QRectF shown = shownRect(tag);
    const QRectF item = itemRect(button);
    EXPECT_NEAR(shown.center().x(), item.center().x(), 1) << "centred on its item";
    EXPECT_NEAR(shown.top(), item.bottom() + 4, 1) << "4 under it";
    EXPECT_EQ(tag->property("leftPadding").toDouble(), 8);
    EXPECT_EQ(tag->property("contentItem").value<QQuickItem*>()->property("text").toString(),
              QStringLiteral("Close · Esc"));
    EXPECT_GT(tip->implicitWidth(), 0) << "the tag's size, for callers that place it";

    w.root->setProperty("tipShown", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tag->property("visible").toBool(); }));
    w.root->setProperty("tipShown", true);
    EXPECT_EQ(tip->property("tag").value<QObject*>(), tag) << "made once";

    QQuickItem* placed = w.item(QStringLiteral("placed"));
    w.root->setProperty("placedShown", true);
    QObject* placedTag = placed->property("tag").value<QObject*>();
    ASSERT_NE(placedTag, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return placedTag->property("opened").toBool(); }));
    EXPECT_NEAR(shownRect(placedTag).center().x(), item.left() + 3, 1);

    QQuickItem* foot = w.item(QStringLiteral("foot"));
    w.root->setProperty("footShown", true);
    QObject* footTag = w.item(QStringLiteral("footTip"))->property("tag").value<QObject*>();
    ASSERT_NE(footTag, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return footTag->property("opened").toBool(); }));
    EXPECT_NEAR(shownRect(footTag).bottom(), itemRect(foot).top() - 4, 1) << "over it: no room under it";

    // The style's ToolTip (what an attached ToolTip shows): the kit's tag.
    QQmlComponent probe(&w.engine);
    probe.setData("import QtQuick\nimport QtQuick.Controls\nToolTip {}", QUrl());
    std::unique_ptr<QObject> styleTip(probe.create());
    ASSERT_NE(styleTip, nullptr) << probe.errorString().toStdString();
    EXPECT_EQ(styleTip->property("leftPadding").toDouble(), 8);
    EXPECT_EQ(styleTip->property("contentItem").value<QQuickItem*>()->property("textFormat").toInt(),
              int(Qt::PlainText));
}

}  // namespace
}  // namespace qiro
