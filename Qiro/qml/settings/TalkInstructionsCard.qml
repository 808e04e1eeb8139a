import QtQuick
import QiroDesign
import Qiro

// The assistant's instruction file, as a card of the connection group:
// "Edit" opens talk-instructions.md (made with the default voice when
// missing) in the desktop's editor; "Reset to default" writes the default
// voice over it. A file that cannot be made, read or used shows the
// file-error dialog.
SettingsCard {
    id: card

    objectName: "talkInstructionsCard"
    title: qsTr("Kiv instructions")
    status: qsTr("Your voice and preferences")

    mark: Rectangle {
        width: 28
        height: 28
        radius: Tokens.radiusControl
        color: Tokens.accentWash
        Glyph {
            anchors.centerIn: parent
            name: "text.document"
            size: 16
            color: Tokens.accent
        }
    }
    buttons: [
        KivButton {
            objectName: "talkInstructionsReset"
            kind: KivButton.Quiet
            text: qsTr("Reset to default")
            focusPolicy: Qt.NoFocus
            onClicked: AppModel.resetTalkInstructions()
        },
        KivButton {
            objectName: "talkInstructionsEdit"
            kind: KivButton.Filled
            text: qsTr("Edit")
            focusPolicy: Qt.NoFocus
            onClicked: AppModel.editTalkInstructions()
        }
    ]
}
