import QtQuick
import QiroDesign
import Qiro

// Quiet lines under a description being edited: how much of a long one Kiv
// reads, and, while the task is with Kiv, the line of About me or the brief
// it contradicts. Nothing (and no space) otherwise.
Column {
    id: hints

    property string taskID
    // The description as it stands in the editor.
    property string text

    objectName: "descriptionHints"
    spacing: TaskChatStyle.hintSpacing
    visible: context.hints.length > 0

    TaskContextModel {
        id: context
        store: AppModel.store
        rows: AppModel.rowInputs
        handoffs: AppModel.handoffs
        sidePane: AppModel.sidePane
        taskID: hints.taskID
        text: hints.text
    }

    Repeater {
        model: context.hints
        delegate: Text {
            required property string modelData
            width: hints.width
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: TaskChatStyle.readsFontSize * Tokens.textScale
        }
    }
}
