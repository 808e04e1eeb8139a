// A part made on use: made into its host while active, dropped (hidden at
// once, deleted on the next turn) when it stops unless kept, replaced when
// its component changes, never made twice when its own making asks again,
// and made once a late host arrives.

#include "QiroDesign/Design.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace qiro {
namespace {

class PartOnUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        installDesign(engine);
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import QiroDesign
Item {
    id: root
    property int made: 0
    property string word: "first"
    Item { id: box; objectName: "box"; width: 40 }
    Item { id: otherBox; objectName: "otherBox" }
    Component {
        id: plain
        Rectangle { objectName: "plain"; property string said: root.word; Component.onCompleted: root.made++ }
    }
    Component {
        id: other
        Rectangle { objectName: "other"; Component.onCompleted: root.made++ }
    }
    // Its making turns the slot off.
    Component {
        id: shy
        Item { objectName: "shy"; Component.onCompleted: { root.made++; slot.active = false } }
    }
    // Its making asks for another shape.
    Component {
        id: fickle
        Item { objectName: "fickle"; Component.onCompleted: { root.made++; slot.sourceComponent = other } }
    }
    // Its making moves the slot to another host while still wanted.
    Component {
        id: restless
        Item { objectName: "restless"; Component.onCompleted: { root.made++; slot.host = otherBox } }
    }
    function use(name) { slot.sourceComponent = ({plain: plain, other: other, shy: shy, fickle: fickle, restless: restless})[name] }
    PartOnUse {
        id: slot
        objectName: "slot"
        sourceComponent: plain
    }
    readonly property bool holds: slot.item !== null
    // Written in place, as rows write theirs: made in this file's context.
    PartOnUse {
        objectName: "inline"
        host: box
        active: slot.active
        sourceComponent: Rectangle { objectName: "inlinePart"; width: box.width / 2 }
    }
})",
                          QUrl(QStringLiteral("qrc:/qiro-tests/PartOnUse.qml")));
        root.reset(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        slot = root->findChild<QObject*>(QStringLiteral("slot"));
        box = root->findChild<QQuickItem*>(QStringLiteral("box"));
        otherBox = root->findChild<QQuickItem*>(QStringLiteral("otherBox"));
        ASSERT_TRUE(slot && box && otherBox);
    }

    QQuickItem* item() const { return slot->property("item").value<QQuickItem*>(); }
    int made() const { return root->property("made").toInt(); }
    // Set as a host's bindings set them.
    void set(const char* name, const QVariant& value) { slot->setProperty(name, value); }
    void use(const char* shape) { QMetaObject::invokeMethod(root.get(), "use", Q_ARG(QVariant, QString::fromLatin1(shape))); }
    void turn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QObject* slot = nullptr;
    QQuickItem* box = nullptr;
    QQuickItem* otherBox = nullptr;
};

TEST_F(PartOnUseTest, MadeIntoItsHostWhileActiveAndDroppedAfter) {
    set("host", QVariant::fromValue(box));
    EXPECT_EQ(item(), nullptr) << "nothing is made before it is used";
    EXPECT_EQ(made(), 0);

    set("active", true);
    QPointer<QQuickItem> part = item();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->objectName(), QStringLiteral("plain"));
    EXPECT_EQ(part->parentItem(), box);
    EXPECT_EQ(part->parent(), box);
    EXPECT_EQ(part->property("said").toString(), QStringLiteral("first")) << "made in its component's context";
    root->setProperty("word", QStringLiteral("second"));
    EXPECT_EQ(part->property("said").toString(), QStringLiteral("second"));

    // The inline part resolves the file's ids, so it lives in the file's context.
    auto* inlinePart = root->findChild<QObject*>(QStringLiteral("inline"))->property("item").value<QQuickItem*>();
    ASSERT_NE(inlinePart, nullptr);
    EXPECT_EQ(inlinePart->parentItem(), box);
    EXPECT_EQ(inlinePart->width(), 20);

    set("active", false);
    EXPECT_EQ(item(), nullptr);
    ASSERT_FALSE(part.isNull()) << "deleted only when the event loop turns";
    EXPECT_FALSE(part->isVisible()) << "hidden at once";
    turn();
    EXPECT_TRUE(part.isNull());

    set("active", true);
    EXPECT_NE(item(), nullptr);
    EXPECT_EQ(made(), 2) << "made again after it was dropped";
}

TEST_F(PartOnUseTest, AKeptPartOutlivesItsUse) {
    set("host", QVariant::fromValue(box));
    set("keep", true);
    set("active", true);
    QPointer<QQuickItem> part = item();
    ASSERT_NE(part, nullptr);
    set("active", false);
    turn();
    EXPECT_EQ(item(), part.data());
    ASSERT_FALSE(part.isNull());
    set("active", true);
    EXPECT_EQ(item(), part.data());
    EXPECT_EQ(made(), 1);
}

TEST_F(PartOnUseTest, ANewComponentReplacesTheMadePart) {
    set("host", QVariant::fromValue(box));
    set("keep", true);
    set("active", true);
    QPointer<QQuickItem> first = item();
    ASSERT_NE(first, nullptr);
    use("other");
    ASSERT_NE(item(), nullptr);
    EXPECT_EQ(item()->objectName(), QStringLiteral("other"));
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    turn();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(made(), 2);

    // Inactive, a new component makes nothing.
    set("keep", false);
    set("active", false);
    use("plain");
    EXPECT_EQ(item(), nullptr);
    EXPECT_EQ(made(), 2);
}

// What a part's making asks of its slot is done once the making ends.
TEST_F(PartOnUseTest, AskedAgainWhileMakingWaitsForTheMakingToEnd) {
    struct Case {
        const char* shape;
        const char* expected;  // the part held after, "" for none
        int made;
    };
    const Case cases[] = {
        {"restless", "restless", 1},  // still wanted: kept, not made twice
        {"shy", "", 1},               // no longer wanted: dropped
        {"fickle", "other", 2},       // another shape asked for: replaced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        set("active", false);
        root->setProperty("made", 0);
        set("host", QVariant::fromValue(box));
        use(c.shape);
        turn();
        testsupport::LogCapture log;
        set("active", true);
        EXPECT_EQ(item() ? item()->objectName() : QString(), QString::fromLatin1(c.expected));
        EXPECT_EQ(made(), c.made);
        if (item()) {
            EXPECT_EQ(item()->parentItem(), box) << "made where the slot was when it began";
        }
        for (const auto& line : log.lines())
            ADD_FAILURE() << line.message.toStdString();
        // Only the held part is left once the loop turns.
        turn();
        int parts = 0;
        for (QQuickItem* child : box->childItems())
            parts += child->objectName() == QString::fromLatin1(c.shape) || child->objectName() == QStringLiteral("other");
        EXPECT_EQ(parts, item() ? 1 : 0);
    }
}

TEST_F(PartOnUseTest, APartDestroyedElsewhereReadsAsNone) {
    set("host", QVariant::fromValue(box));
    set("keep", true);
    set("active", true);
    ASSERT_TRUE(root->property("holds").toBool());
    delete item();
    EXPECT_EQ(item(), nullptr);
    EXPECT_FALSE(root->property("holds").toBool()) << "what reads the part hears it go";
}

// A part given a sibling to go before takes its place there among the
// host's children (where a positioner and the reading order find it), and
// goes last when that sibling lies elsewhere.
TEST_F(PartOnUseTest, APartGoesBeforeTheSiblingItIsGiven) {
    const QList<QQuickItem*> earlier = box->childItems();
    auto* const label = new QQuickItem(box);
    auto* const stranger = new QQuickItem(otherBox);
    set("host", QVariant::fromValue(box));

    const struct {
        const char* name;
        QQuickItem* before;
        bool beforeLabel;
    } cases[] = {
        {"before a sibling", label, true},
        {"before an item in another host", stranger, false},
        {"before nothing", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set("before", QVariant::fromValue(c.before));
        set("active", true);
        QQuickItem* const part = item();
        ASSERT_NE(part, nullptr);
        const QList<QQuickItem*> children = box->childItems();
        if (c.beforeLabel)
            EXPECT_EQ(children.indexOf(part) + 1, children.indexOf(label));
        else
            EXPECT_GT(children.indexOf(part), children.indexOf(label));
        EXPECT_EQ(stranger->parentItem(), otherBox);
        set("active", false);
        turn();
    }
    EXPECT_EQ(box->childItems().mid(0, earlier.size()), earlier) << "the host's other children keep their order";
}

TEST_F(PartOnUseTest, AHostSetLateGetsThePart) {
    set("active", true);
    EXPECT_EQ(item(), nullptr) << "no host, no part";
    EXPECT_EQ(made(), 0);
    set("host", QVariant::fromValue(otherBox));
    ASSERT_NE(item(), nullptr);
    EXPECT_EQ(item()->parentItem(), otherBox);
    EXPECT_EQ(made(), 1);
}

}  // namespace
}  // namespace qiro
