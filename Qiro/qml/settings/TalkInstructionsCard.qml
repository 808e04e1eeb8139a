import QtQuick
import QiroDesign
import Qiro

// The assistant's instruction file, in the connection cards' shape: "Edit"
// opens talk-instructions.md (made with the default voice when missing) in the
// desktop's editor; "Reset to default" writes the default voice over it.
SettingsCard {
    id: card

    objectName: "talkInstructionsCard"
    title: "Kiv instructions"
    status: "Your voice and preferences"
    mark: Component {
        Item {
            Glyph {
                anchors.centerIn: parent
                name: "text.document"
                size: AccountStyle.cardMarkGlyph
                color: Tokens.secondaryInk
            }
        }
    }

    // As a connection card: the main button, and the small one under it.
    KivButton {
        objectName: "talkInstructionsEdit"
        anchors.right: parent.right
        text: "Edit"
        onClicked: AppModel.settingsPage.editTalkInstructions()
    }
    KivButton {
        objectName: "talkInstructionsReset"
        anchors.right: parent.right
        kind: KivButton.Bare
        font.pixelSize: AccountStyle.detailSize * Tokens.textScale
        text: "Reset to default"
        onClicked: AppModel.settingsPage.resetTalkInstructions()
    }
}
