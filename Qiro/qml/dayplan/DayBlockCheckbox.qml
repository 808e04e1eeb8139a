import QtQuick
import QiroDesign
import Qiro

// The completion control on a task block of the day grid: a click completes,
// a hold hands the task to Kiv or takes it back, a press selects the task.
// Three quarters of its size on a 15-minute block.
Item {
    id: box

    required property string taskID
    required property string blockID
    property bool compact: false
    // Drawn in a still image of the grid: no animation.
    property bool snapshot: false
    readonly property var input: {
        AppModel.rowInputs.rowRevision
        return AppModel.rowInputs.rowInputFor(box.taskID)
    }

    objectName: "dayBlockCheckbox"
    visible: input.taskID !== ""

    HoldCompletionControl {
        anchors.centerIn: parent
        scale: box.compact ? DayPlanStyle.checkboxCompact : 1
        taskId: box.taskID
        title: box.input.content
        priority: box.input.priority
        done: box.input.done
        face: box.input.face
        attention: box.input.attention
        awaitingConnection: AppModel.handoffs.pendingConnectionTask === box.taskID
        snapshot: box.snapshot
        select: function () { AppModel.selection.selectedTask = box.taskID }
    }
}
