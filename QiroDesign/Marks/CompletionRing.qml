import QtQuick
import QtQuick.Controls
import QiroDesign

// A task's completion box as a control: a click (or Space or Return while it
// has focus) emits `activated`; the caller completes or reopens the task and
// passes the new `done`. The whole 24 x 24 box takes clicks whatever `size`.
// Hovering previews the check; keyboard focus draws the accent ring.
// Assistive technology reads "Complete task" / "Undo completion".
Item {
    id: ring

    enum Look { Plain, Queued, Working, Waiting, NeedsYou, Stuck }

    property int priority: 4
    property bool done: false
    property real size: 17
    property int look: CompletionRing.Plain

    signal activated()

    implicitWidth: 24
    implicitHeight: 24
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: done ? "Undo completion" : "Complete task"
    Accessible.description: done ? "Completed" : "Incomplete"
    Accessible.focusable: true
    Accessible.onPressAction: ring.activated()

    CompletionRingMark {
        objectName: "completionRingMark"
        anchors.fill: parent
        priority: ring.priority
        done: ring.done
        size: ring.size
        appearance: ring.look
        hovering: hover.hovered
        focused: ring.activeFocus
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: ring.activated()
    }

    Keys.onSpacePressed: ring.activated()
    Keys.onReturnPressed: ring.activated()
    Keys.onEnterPressed: ring.activated()

    ToolTip.text: done ? "Undo completion" : "Complete"
    ToolTip.visible: hover.hovered
    ToolTip.delay: 800
}
