import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// A task's completion box as a whole control: a click completes the task, a
// hold of 0.6 s hands it to Kiv (or takes it back), Space presses and holds
// from the keyboard, Return completes, Escape abandons a press. The robot
// rises under the finger while the box is held.
//
// Hosts set the task's facts and may replace `dispatch` (the default maps the
// three effects to the application model) and `select` (run when the pointer
// goes down). Every path that ends a press also ends it in the model.
FocusScope {
    id: control

    objectName: "holdCompletionControl"

    // The task shown.
    property string taskId: ""
    property string title: ""
    property int priority: 4
    property bool subtask: false
    property bool done: false
    // The robot face the host wants ("" while the task is not with Kiv).
    property string face: ""
    // "plain", "queued", "working", "waiting", "needsYou" or "stuck".
    property string appearance: "plain"
    property bool attention: false
    // The host's task waits for the owner to connect after a hold.
    property bool awaitingConnection: false
    // Rendered as a still image: no press surface, no animation.
    property bool snapshot: false
    property bool reduceMotion: AppModel.windowState.reduceMotion
    property HoldPressDriver driver: ownDriver

    // The host's meaning of a finished press: "complete", "handOff" or "takeBack".
    property var dispatch: function (effect) {
        AppModel.handoffs.runOwnershipAction(control.taskId, effect, control.reduceMotion, !control.snapshot, null)
    }
    // The host's selection of this task.
    property var select: function () {}

    readonly property bool withKiv: face !== ""
    readonly property alias glyph: glyph

    implicitWidth: HandoffStyle.boxFrame
    implicitHeight: HandoffStyle.boxFrame
    activeFocusOnTab: true

    HoldPressDriver {
        id: ownDriver
    }

    HoldCompletionGlyph {
        id: glyph
        anchors.fill: parent
        taskPriority: control.priority
        subtask: control.subtask
        done: control.done
        face: control.face
        appearance: control.appearance
        attention: control.attention
        driver: control.driver
        snapshot: control.snapshot
        dotGround: Tokens.deepBackground
    }

    PressTrackingView {
        id: surface
        objectName: "holdPressSurface"
        anchors.fill: parent
        visible: !control.snapshot
        enabled: !control.snapshot
        taskID: control.taskId
        onDown: {
            control.beginPress()
            control.select()
            control.startDriver()
        }
        onUp: control.finishPress(false)
        onCancel: control.finishPress(true)
    }

    // The focus ring, just outside the box.
    Rectangle {
        objectName: "holdFocusRing"
        anchors.fill: parent
        anchors.margins: -HandoffStyle.focusRingOutset
        radius: HandoffStyle.focusRingRadius
        color: "transparent"
        border.color: Tokens.accent
        border.width: HandoffStyle.focusRingWidth
        visible: control.activeFocus
    }

    HoverHandler {
        id: hover
        onHoveredChanged: if (!hovered) control.tipHeld = false
    }
    // A press puts the tip away until the pointer leaves: after a click it
    // would cover what the click changed.
    property bool tipHeld: false

    readonly property string toolTipText: HoldCompletionRules.toolTip(control.face)
    ToolTip.text: toolTipText
    ToolTip.visible: hover.hovered && !control.tipHeld && !control.driver.pressing && !control.snapshot
    ToolTip.delay: 800

    Accessible.role: Accessible.Button
    Accessible.name: HoldCompletionRules.accessibleName(control.done, control.title)
    Accessible.description: HoldCompletionRules.accessibleValue(control.done, control.appearance, control.face,
                                                                control.attention)
    Accessible.focusable: true
    Accessible.onPressAction: AppModel.completion.completeTask(control.taskId)

    // The named action, as an element of its own that assistive technology
    // can press (QML cannot add a named action to an item).
    Item {
        id: namedAction
        objectName: "holdNamedAction"
        width: 1
        height: 1
        Accessible.role: Accessible.Button
        Accessible.name: HoldCompletionRules.namedAction(control.done, control.face)
        Accessible.onPressAction: control.doNamedAction()
    }

    function doNamedAction() {
        AppModel.handoffs.runOwnership(control.taskId, control.done, control.withKiv, control.reduceMotion,
                                       !control.snapshot, null)
    }

    function beginPress() {
        control.tipHeld = true
        AppModel.handoffs.beginHoldPress(control.taskId, control.driver)
    }

    function startDriver() {
        control.driver.begin(HoldCompletionRules.ownershipAction(control.done, control.withKiv) === "takeBack")
    }

    // Ends the press in the driver (released, or abandoned) and in the model.
    function finishPress(cancelled) {
        if (!control.driver)
            return
        if (cancelled)
            control.driver.cancel()
        else
            control.driver.release()
        AppModel.completion.endPress(control.taskId)
    }

    Connections {
        target: control.driver
        function onEffect(name) {
            control.dispatch(name)
        }
    }

    function spaceIgnored() {
        return AppModel.capturePalette.palettePresented === true || AppModel.page.filtersPresented
                || AppModel.handoffs.pendingConnectionTask !== "" || AppModel.sidePane.openTask !== ""
    }

    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Space) {
            if (control.spaceIgnored()) {
                event.accepted = false
                return
            }
            // X11 auto-repeat sends release/press pairs: a held space is one press.
            event.accepted = true
            if (event.isAutoRepeat || control.driver.pressing)
                return
            control.beginPress()
            control.startDriver()
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            AppModel.completion.completeTask(control.taskId)
        } else if (event.key === Qt.Key_Escape) {
            if (!control.driver.pressing) {
                event.accepted = false
                return
            }
            event.accepted = true
            control.finishPress(true)
        }
    }

    Keys.onReleased: function (event) {
        if (event.key !== Qt.Key_Space)
            return
        if (control.spaceIgnored()) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (event.isAutoRepeat || !control.driver.pressing)
            return
        control.finishPress(false)
    }

    onActiveFocusChanged: {
        if (!activeFocus)
            finishPress(true)
    }
    onVisibleChanged: {
        if (!visible)
            finishPress(true)
    }
    Component.onDestruction: finishPress(true)

    // Reduce motion reaches the clip when the box appears and when it changes.
    Component.onCompleted: control.driver.clip.reduced = control.reduceMotion
    onReduceMotionChanged: control.driver.clip.reduced = control.reduceMotion

    property string shownFace: face
    onFaceChanged: {
        const old = shownFace
        shownFace = face
        if (control.snapshot)
            return
        if (old === "" && face !== "" && face !== "checked")
            control.driver.clip.wake(control.driver.now())
        else if (old !== "" && face === "" && AppModel.handoffs.handoffStateName(control.taskId) === "takenBack")
            control.driver.clip.sleep(control.driver.now())
    }

    property bool wasAwaiting: awaitingConnection
    onAwaitingConnectionChanged: {
        const was = wasAwaiting
        wasAwaiting = awaitingConnection
        if (was && !awaitingConnection && control.face === "")
            control.driver.clip.drain(control.driver.now())
    }
}
