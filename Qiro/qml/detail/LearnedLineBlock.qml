import QtQuick
import QiroDesign
import Qiro

// Under an assistant comment that offers a line to keep: the line, then the
// choices (About me, the brief, "Just this once"), or "Undo" once added, or
// "Not added". Each choice is one store change through the model.
Column {
    id: block

    property string commentID
    property string taskID
    readonly property var facts: { AppModel.rowInputs.rowRevision; AppModel.rowInputs.agentRevision;
                                   return AppModel.briefs.learnedLineBlock(commentID, taskID) }
    readonly property real scale: Tokens.textScale

    objectName: "learnedLineBlock"
    visible: facts.line !== undefined
    topPadding: AccountStyle.buttonSpacing
    spacing: AccountStyle.rowSpacing

    Rectangle {
        width: block.width
        implicitHeight: lineText.implicitHeight + 2 * AccountStyle.briefNoteMargin
        radius: AccountStyle.briefEditRadius
        color: Tokens.background
        TextEdit {
            id: lineText
            objectName: "learnedLineText"
            x: AccountStyle.cardPadding
            y: AccountStyle.briefNoteMargin
            width: parent.width - 2 * AccountStyle.cardPadding
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: block.facts.line !== undefined ? block.facts.line : ""
            font.pixelSize: AccountStyle.settingsBodySize * block.scale
            color: block.facts.state === "declined" ? Tokens.secondaryInk : Tokens.ink
        }
    }
    Item {
        width: block.width
        implicitHeight: Math.max(chips.implicitHeight, note.implicitHeight)
        Row {
            id: chips
            spacing: AccountStyle.buttonSpacing
            Repeater {
                model: block.facts.choices !== undefined ? block.facts.choices : []
                delegate: AnswerChip {
                    required property var modelData
                    objectName: "learnedChoice_" + modelData.action
                    title: modelData.title
                    kind: modelData.kind
                    onTriggered: AppModel.briefs.chooseLearnedLine(block.commentID, block.taskID, modelData.action)
                }
            }
        }
        Text {
            id: note
            objectName: "learnedLineNote"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, block.width - chips.width - AccountStyle.buttonSpacing))
            horizontalAlignment: block.facts.state === "declined" ? Text.AlignLeft : Text.AlignRight
            text: block.facts.note !== undefined ? block.facts.note : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: AccountStyle.rowSize * block.scale
            color: Tokens.secondaryInk
        }
    }
}
