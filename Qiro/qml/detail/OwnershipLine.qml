import QtQuick
import QiroDesign
import Qiro

// Whose the task is: while Kiv works on it (not paused), the working words
// with the elapsed time, ticking once a second, and Stop; before the owner's
// first hand-off, on a task Kiv has nothing to do with, the hint how to hand
// it over; otherwise nothing.
Item {
    id: line

    property string taskID
    property int tick: 0
    readonly property string working: { tick; AppModel.rowInputs.rowRevision; return AppModel.taskDetail.workingLine(taskID) }
    readonly property bool hinted: { AppModel.rowInputs.rowRevision; return working === "" && AppModel.taskDetail.isPlainlyYours(taskID) && AppModel.taskDetail.hasNeverHandedOff() }

    visible: working !== "" || hinted
    implicitHeight: visible ? (working !== "" ? workingRow.implicitHeight + DetailStyle.workingTop : hint.implicitHeight) : 0

    Timer {
        interval: 1000
        repeat: true
        running: line.working !== "" && line.visible
        onTriggered: line.tick += 1
    }

    Text {
        id: hint
        objectName: "ownershipHint"
        visible: line.hinted
        width: parent.width
        wrapMode: Text.Wrap
        text: "Yours. Ask Kiv below to change it, or hold the box to hand it over."
        textFormat: Text.PlainText
        color: Tokens.secondaryInk
        font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
    }

    Row {
        id: workingRow
        visible: line.working !== ""
        y: DetailStyle.workingTop
        width: parent.width
        spacing: DetailStyle.workingSpacing
        Text {
            objectName: "workingWords"
            width: parent.width - stop.width - parent.spacing
            text: line.working
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
        }
        KivButton {
            id: stop
            objectName: "stopKiv"
            kind: KivButton.Bare
            Accessible.name: "Stop Kiv"
            onClicked: AppModel.handoffs.takeBackHandoff(line.taskID, false)
            contentItem: Text {
                text: "Stop"
                textFormat: Text.PlainText
                color: Tokens.accent
                font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
                font.weight: Font.Medium
            }
        }
    }
}
