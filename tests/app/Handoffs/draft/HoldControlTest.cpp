// The hold completion control in a window, driven with the mouse and keys:
// click, hold and release; dragging out and back; releasing outside; the box
// removed mid-press; Space with auto-repeat, Return, Escape and Tab; the
// words for assistive technology and the tooltip; face changes starting the
// wake or sleep; the still-image mode. Time moves only on the model's manual
// scheduler, which the control's driver shares.

#include "app/Handoffs/model/HandoffRig.h"
#include "Qiro/Handoffs/Handoffs.h"
#include "app/support/AppTestSupport.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoffs/HoldPressDriver.h"
#include "Qiro/Handoffs/PressTrackingView.h"
#include "Qiro/Page/Page.h"
#include "Qiro/SidePane/SidePane.h"
#include "QiroDesign/Design.h"
#include "QiroDesign/Tokens.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QAccessible>
#include <QQmlProperty>
#include <QQmlContext>
#include <QTimer>

#include <gmock/gmock.h>

namespace qiro {
namespace {

using test::findItem;

const char* kWindow = R"(import QtQuick
import QiroDesign
import Qiro
Window {
    width: 240
    height: 120
    color: Tokens.background
    property alias control: control
    property var effects: []
    property int selections: 0
    Item {
        objectName: "other"
        x: 150; y: 20; width: 40; height: 40
        activeFocusOnTab: true
    }
    HoldCompletionControl {
        id: control
        objectName: "control"
        x: 40; y: 40
        focus: true
        select: function () { selections = selections + 1 }
    }
}
)";

class HoldControlTest : public test::HandoffFixture {
protected:
    QUuid task = rig.addTask(QStringLiteral("Call the plumber"));
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* control = nullptr;
    QQuickItem* surface = nullptr;
    HoldPressDriver* driver = nullptr;

    void SetUp() override {
        engine = std::make_unique<QQmlEngine>();
        installDesign(*engine);
        AppModel::attach(*engine, model);
        QQmlComponent component(engine.get());
        component.setData(kWindow, QUrl(QStringLiteral("qrc:/test/HoldWindow.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        control = findItem(window->contentItem(), QStringLiteral("control"));
        ASSERT_NE(control, nullptr);
        control->setProperty("taskId", idText(task));
        control->setProperty("title", QStringLiteral("Call the plumber"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        control->forceActiveFocus();
        surface = findItem(control, QStringLiteral("holdPressSurface"));
        ASSERT_NE(surface, nullptr);
        driver = control->property("driver").value<HoldPressDriver*>();
        ASSERT_NE(driver, nullptr);
    }
    void TearDown() override { window.reset(); }

    static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
    QPoint centre() const { return control->mapToScene(QPointF(12, 12)).toPoint(); }
    QPoint at(double x, double y) const { return control->mapToScene(QPointF(x, y)).toPoint(); }
    // The control's default dispatch reaches the model: the results show there.
    bool pending() const { return model.completion()->pendingCompletions().contains(task); }
    QString state() const { return model.handoffs()->handoffStateName(idText(task)); }
    void press(QPoint p) { QTest::mousePress(window.get(), Qt::LeftButton, {}, p); }
    void release(QPoint p) { QTest::mouseRelease(window.get(), Qt::LeftButton, {}, p); }
    void move(QPoint p) { QTest::mouseMove(window.get(), p); }
    void key(QEvent::Type type, int k, bool autoRepeat = false) {
        QKeyEvent event(type, k, Qt::NoModifier, k == Qt::Key_Space ? QStringLiteral(" ") : QString(), autoRepeat);
        QCoreApplication::sendEvent(window.get(), &event);
    }
    int selections() const { return window->property("selections").toInt(); }
};

TEST_F(HoldControlTest, AClickCompletesAndSelectsFirst) {
    press(centre());
    EXPECT_EQ(model.completion()->pressedTask(), task);
    EXPECT_EQ(selections(), 1);
    EXPECT_TRUE(model.completion()->cancelHold());
    rig.advance(0.1);
    release(centre());
    EXPECT_TRUE(pending());
    EXPECT_FALSE(model.completion()->pressedTask());
    EXPECT_FALSE(model.completion()->cancelHold());
}

TEST_F(HoldControlTest, AHoldHandsOffWhileHeldAndTheRobotRises) {
    QQuickItem* robot = findItem(control, QStringLiteral("holdRobotGlyph"));
    ASSERT_NE(robot, nullptr);
    press(centre());
    rig.advance(0.3);
    EXPECT_EQ(driver->clip()->mode(), HoldWakeClip::Mode::press);
    EXPECT_TRUE(robot->isVisible());
    EXPECT_TRUE(robot->property("wake").isValid()) << "the robot draws the clip's pose";
    rig.advance(0.3);
    EXPECT_EQ(state(), QStringLiteral("working")) << "delivered at 0.6 s, before the release";
    release(centre());
    EXPECT_FALSE(pending());
    EXPECT_EQ(runs->started, QList<QUuid>{task});

    // Holding the box of a task with Kiv takes it back.
    control->setProperty("face", QStringLiteral("working"));
    press(centre());
    rig.advance(0.7);
    release(centre());
    EXPECT_EQ(state(), QStringLiteral("takenBack"));
}

TEST_F(HoldControlTest, DraggingOutCancelsAndComingBackDoesNotResume) {
    press(centre());
    move(at(30, 12));
    EXPECT_FALSE(surface->property("pressed").toBool());
    EXPECT_FALSE(model.completion()->pressedTask());
    move(centre());
    rig.advance(0.1);
    release(centre());
    rig.advance(1);
    EXPECT_FALSE(pending());
    EXPECT_EQ(state(), QString());
}

TEST_F(HoldControlTest, ReleasingOutsideOrOnTheFarEdgeCancels) {
    for (const QPoint p : {at(40, 40), at(24, 12), at(12, 24)}) {
        press(centre());
        release(p);
        EXPECT_FALSE(pending());
        EXPECT_FALSE(model.completion()->pressedTask());
    }
    auto* view = qobject_cast<PressTrackingView*>(surface);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->containsPoint({23.9, 23.9}));
    EXPECT_FALSE(view->containsPoint({24, 10}));
    EXPECT_FALSE(view->containsPoint({10, 24}));
}

TEST_F(HoldControlTest, TheBoxRemovedMidPressCancelsAndEndsThePress) {
    press(centre());
    ASSERT_EQ(model.completion()->pressedTask(), task);
    control->setVisible(false);
    EXPECT_FALSE(model.completion()->pressedTask());
    rig.advance(1);
    EXPECT_EQ(state(), QString());

    control->setVisible(true);
    press(centre());
    QSignalSpy cancels(surface, SIGNAL(cancel()));
    delete control;
    control = nullptr;
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_FALSE(model.completion()->pressedTask());
    rig.advance(1);
    EXPECT_EQ(state(), QString());
}

TEST_F(HoldControlTest, SpaceHoldsThroughAutoRepeatWithoutSelecting) {
    key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(model.completion()->pressedTask(), task);
    for (int i = 0; i < 5; ++i) {
        rig.advance(0.1);
        key(QEvent::KeyRelease, Qt::Key_Space, true);
        key(QEvent::KeyPress, Qt::Key_Space, true);
    }
    EXPECT_TRUE(driver->isPressing()) << "a repeat is not a release";
    rig.advance(0.2);
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(state(), QStringLiteral("working"));
    EXPECT_EQ(selections(), 0);
    EXPECT_FALSE(model.completion()->pressedTask());

    // A short tap of Space completes.
    model.handoffs()->storeHandoffDraft(task, std::nullopt);
    key(QEvent::KeyPress, Qt::Key_Space);
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(pending());
}

TEST_F(HoldControlTest, SpaceIsLeftAloneWhileSomethingElseHasTheOwner) {
    const std::function<void(bool)> setups[] = {
        [&](bool on) { model.page()->setFiltersPresented(on); },
        [&](bool on) { model.sidePane()->setOpenTask(on ? std::optional(task) : std::nullopt); },
        [&](bool on) { model.handoffs()->setPendingConnectionTask(on ? std::optional(task) : std::nullopt); },
    };
    for (const auto& setup : setups) {
        setup(true);
        key(QEvent::KeyPress, Qt::Key_Space);
        key(QEvent::KeyRelease, Qt::Key_Space);
        EXPECT_FALSE(driver->isPressing());
        EXPECT_FALSE(pending());
        setup(false);
    }
    // Return still completes.
    model.page()->setFiltersPresented(true);
    key(QEvent::KeyPress, Qt::Key_Return);
    EXPECT_TRUE(pending());
}

TEST_F(HoldControlTest, EscapeAndTabAwayAbandonThePress) {
    key(QEvent::KeyPress, Qt::Key_Space);
    rig.advance(0.1);
    key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(driver->isPressing());
    EXPECT_FALSE(model.completion()->pressedTask());
    key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(pending());

    key(QEvent::KeyPress, Qt::Key_Space);
    key(QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_FALSE(control->hasActiveFocus());
    EXPECT_FALSE(driver->isPressing());
    EXPECT_FALSE(model.completion()->pressedTask());
    rig.advance(1);
    EXPECT_EQ(state(), QString());
}

TEST_F(HoldControlTest, AccessibleWordsAndTheToolTip) {
    struct Case {
        bool done;
        const char* face;
        const char* appearance;
        bool attention;
        const char* name;
        const char* value;
        const char* action;
        const char* tip;
    };
    const Case cases[] = {
        {false, "", "plain", false, "Complete Call the plumber", "Task", "Give to Kiv",
         "Click to complete. Hold to give to Kiv."},
        {false, "", "plain", true, "Complete Call the plumber", "Unread", "Give to Kiv",
         "Click to complete. Hold to give to Kiv."},
        {false, "working", "working", true, "Complete Call the plumber", "With Kiv", "Take back from Kiv",
         "Click to complete. Hold to take back from Kiv."},
        {false, "", "waiting", true, "Complete Call the plumber", "Kiv is waiting", "Give to Kiv",
         "Click to complete. Hold to give to Kiv."},
        {true, "working", "waiting", false, "Undo completion of Call the plumber", "Completed", "Undo completion",
         "Click to complete. Hold to take back from Kiv."},
    };
    QQuickItem* named = findItem(control, QStringLiteral("holdNamedAction"));
    ASSERT_NE(named, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->setProperty("done", c.done);
        control->setProperty("face", QString::fromLatin1(c.face));
        control->setProperty("appearance", QString::fromLatin1(c.appearance));
        control->setProperty("attention", c.attention);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(QAccessible::Name), QString::fromLatin1(c.name));
        EXPECT_EQ(box->text(QAccessible::Description), QString::fromLatin1(c.value));
        EXPECT_EQ(box->role(), QAccessible::Button);
        QAccessibleInterface* action = QAccessible::queryAccessibleInterface(named);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(QAccessible::Name), QString::fromLatin1(c.action));
        EXPECT_EQ(control->property("toolTipText").toString(), QString::fromLatin1(c.tip));
    }
}

TEST_F(HoldControlTest, TheAccessibleActionsCompleteAndHandOff) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(box && box->actionInterface());
    box->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(pending());
    model.completion()->completeTask(task);  // back out of the hold
    ASSERT_FALSE(pending());
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(findItem(control, QStringLiteral("holdNamedAction")));
    ASSERT_TRUE(named && named->actionInterface());
    named->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(state(), QStringLiteral("working")) << "Give to Kiv";
    control->setProperty("face", QStringLiteral("working"));
    named->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(state(), QStringLiteral("takenBack")) << "Take back from Kiv";
}

TEST_F(HoldControlTest, AFaceChangeStartsTheWakeOrTheSleepAndAStillImageStartsNothing) {
    HoldWakeClip* clip = driver->clip();
    control->setProperty("face", QStringLiteral("checked"));
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::idle) << "absent to checked: no wake";
    control->setProperty("face", QString());
    control->setProperty("face", QStringLiteral("working"));
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::wake);
    QQuickItem* glyph = findItem(control, QStringLiteral("holdCompletionGlyph"));
    EXPECT_TRUE(glyph->property("animating").toBool());
    rig.advance(1);
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::idle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !glyph->property("animating").toBool(); }));

    // Face gone with a working draft: no sleep; with a taken-back draft: sleep.
    model.handoffs()->storeHandoffDraft(task, HandoffDraft({}, {}, 0));
    control->setProperty("face", QString());
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::idle);
    control->setProperty("face", QStringLiteral("working"));
    rig.advance(1);
    model.handoffs()->modifyHandoffDraft(task, [](HandoffDraft& d) { d.flow.takeBack(); });
    control->setProperty("face", QString());
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::sleep);
    rig.advance(1);

    control->setProperty("snapshot", true);
    control->setProperty("face", QStringLiteral("working"));
    EXPECT_EQ(clip->mode(), HoldWakeClip::Mode::idle);
    EXPECT_FALSE(surface->isVisible()) << "no press surface in a still image";
    press(centre());
    rig.advance(1);
    release(centre());
    EXPECT_EQ(state(), QStringLiteral("takenBack"));
    EXPECT_FALSE(pending());
}

TEST_F(HoldControlTest, TheBoxDrawsTheRingTheRobotAndTheirSizes) {
    QQuickItem* glyph = findItem(control, QStringLiteral("holdCompletionGlyph"));
    QQuickItem* ring = findItem(control, QStringLiteral("holdCompletionRing"));
    QQuickItem* robot = findItem(control, QStringLiteral("holdRobotGlyph"));
    control->setProperty("appearance", QStringLiteral("working"));
    EXPECT_TRUE(ring->isVisible());
    EXPECT_FALSE(robot->isVisible());
    EXPECT_EQ(ring->property("size").toReal(), 17);
    control->setProperty("subtask", true);
    EXPECT_EQ(ring->property("size").toReal(), 14);
    // Held: the robot rises out of the ring's box.
    press(centre());
    rig.advance(0.3);
    EXPECT_TRUE(robot->isVisible());
    EXPECT_EQ(glyph->property("displayedFace").toString(), QString());
    release(centre());
    // Done with a face shows done; without, checked.
    control->setProperty("done", true);
    control->setProperty("face", QStringLiteral("working"));
    EXPECT_EQ(glyph->property("displayedFace").toString(), QStringLiteral("done"));
    control->setProperty("face", QString());
    EXPECT_EQ(glyph->property("displayedFace").toString(), QStringLiteral("checked"));
}

TEST_F(HoldControlTest, FiveHundredIdleBoxesRunNoFrameTimeline) {
    QQmlComponent component(engine.get());
    component.setData(R"(import QtQuick
import Qiro
Grid {
    columns: 25
    Repeater { model: 500; HoldCompletionControl { taskId: "box" + index } }
})",
                      QUrl(QStringLiteral("qrc:/test/Boxes.qml")));
    std::unique_ptr<QObject> grid(component.create(qmlContext(window->contentItem())));
    ASSERT_TRUE(grid) << component.errorString().toStdString();
    qobject_cast<QQuickItem*>(grid.get())->setParentItem(window->contentItem());
    int glyphs = 0;
    int running = 0;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("holdCompletionGlyph")) {
            ++glyphs;
            running += item->property("animating").toBool() ? 1 : 0;
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(qobject_cast<QQuickItem*>(grid.get()));
    EXPECT_EQ(glyphs, 500);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(grid->findChildren<QTimer*>().size(), 0);
}

}  // namespace
}  // namespace qiro
