import QtQuick
import QiroDesign
import Qiro

// The give step: the start task as a live task row (hold its box to give it
// to Kiv), the demo over the box until any box is first pressed, and the
// hint lines while the task can still be given. The task is selected 60 ms
// after the row shows.
Column {
    id: give

    objectName: "startGiveRow"

    required property StartPageModel facts
    property bool pressed: false

    spacing: StartStyle.giveSpacing

    Connections {
        target: AppModel.completion
        function onPressedTaskChanged() {
            if (AppModel.completion.pressedTask !== "")
                give.pressed = true
        }
    }

    Timer {
        id: select
        interval: StartStyle.selectAfterMs
        running: true
        onTriggered: AppModel.selection.selectedTask = give.facts.taskID
    }
    Connections {
        target: give.facts
        function onTaskIDChanged() { select.restart() }
    }

    Item {
        width: give.width
        height: row.height
        TaskRow {
            id: row
            width: parent.width
            taskID: give.facts.taskID
            showProject: false
        }
        Loader {
            active: give.facts.giveable && !give.pressed
            sourceComponent: StartDemo {}
        }
    }

    Repeater {
        model: give.facts.hints
        Text {
            required property string modelData
            required property int index
            objectName: "startHint"
            width: give.width
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: index === 0 ? Tokens.ink : Tokens.secondaryInk
            font.pixelSize: StartStyle.lineSize
            font.weight: index === 0 ? Font.Medium : Font.Normal
        }
    }
}
