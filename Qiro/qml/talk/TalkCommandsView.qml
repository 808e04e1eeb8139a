import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The saved commands: one row per command ("/" and its name, the sentence
// under it, Edit and Delete), then the caption, the name and sentence fields
// and Add (Save while a command is being edited). The fields live in the
// conversation state, so a half-written command survives closing the pane.
// Return in a field does nothing; only the button saves.
KivScrollView {
    id: view

    objectName: "talkCommandsView"
    implicitHeight: column.implicitHeight

    TalkCommandsModel {
        id: commands
        talk: AppModel.talkState
    }

    Column {
        id: column
        x: TalkStyle.commandsPaddingX
        width: view.availableWidth - 2 * TalkStyle.commandsPaddingX
        topPadding: TalkStyle.commandsPaddingY
        bottomPadding: TalkStyle.commandsPaddingY
        spacing: TalkStyle.commandsSpacing

        Repeater {
            model: commands.commands
            Rectangle {
                id: commandRow
                required property var modelData
                objectName: "talkCommand-" + modelData.name
                width: column.width
                height: Math.max(lines.implicitHeight, buttons.implicitHeight) + 2 * TalkStyle.commandRowPadding
                radius: TalkStyle.commandRowRadius
                color: "transparent"
                border.width: Tokens.hairlineWidth
                border.color: Tokens.hairline

                Column {
                    id: lines
                    x: TalkStyle.commandRowPadding
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 3 * TalkStyle.commandRowPadding - buttons.width
                    spacing: TalkStyle.commandLineSpacing
                    Text {
                        width: parent.width
                        text: "/" + commandRow.modelData.name
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: TalkStyle.smallFontSize * Tokens.textScale
                        color: Tokens.ink
                    }
                    Text {
                        width: parent.width
                        text: commandRow.modelData.sentence
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: TalkStyle.smallFontSize * Tokens.textScale
                        color: Tokens.secondaryInk
                    }
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.rightMargin: TalkStyle.commandRowPadding
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: TalkStyle.previewSpacing
                    KivButton {
                        objectName: "talkCommandEdit"
                        text: "Edit"
                        onClicked: TalkSheetActions.editTalkCommand(commandRow.modelData.id)
                    }
                    KivButton {
                        objectName: "talkCommandDelete"
                        text: "Delete"
                        onClicked: TalkSheetActions.deleteTalkCommand(commandRow.modelData.id)
                    }
                }
            }
        }

        Text {
            width: parent.width
            text: "A short name and the words it sends"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: TalkStyle.smallFontSize * Tokens.textScale
            color: Tokens.secondaryInk
        }
        KivTextField {
            id: nameField
            objectName: "talkCommandName"
            width: parent.width
            placeholderText: "Command name"
            text: AppModel.talkState.commandName
            onTextEdited: AppModel.talkState.commandName = text
            Keys.onReturnPressed: {}
            Keys.onEnterPressed: {}
        }
        KivTextField {
            id: sentenceField
            objectName: "talkCommandSentence"
            width: parent.width
            placeholderText: "Saved sentence"
            text: AppModel.talkState.commandSentence
            onTextEdited: AppModel.talkState.commandSentence = text
            Keys.onReturnPressed: {}
            Keys.onEnterPressed: {}
        }
        TalkTextButton {
            objectName: "talkCommandCommit"
            text: AppModel.talkState.editingCommand.length > 0 ? "Save" : "Add"
            fontSize: TalkStyle.barFontSize * Tokens.textScale
            onClicked: AppModel.talkSession.saveTalkCommand()
        }
    }
}
