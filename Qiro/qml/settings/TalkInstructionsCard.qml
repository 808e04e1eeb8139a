import QtQuick
import QiroDesign
import Qiro

// The assistant's instruction file: "Edit" opens talk-instructions.md (made
// with the default voice when missing) in the desktop's editor; "Reset to
// default" writes the default voice over it.
Rectangle {
    id: card

    objectName: "talkInstructionsCard"
    implicitHeight: row.implicitHeight + 2 * AccountStyle.cardPadding
    radius: AccountStyle.cardRadius
    color: "transparent"
    border.width: Tokens.hairlineWidth
    border.color: Tokens.hairline

    Row {
        id: row
        x: AccountStyle.cardPadding
        y: AccountStyle.cardPadding
        width: card.width - 2 * AccountStyle.cardPadding
        spacing: AccountStyle.cardPadding
        Glyph {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            name: "text.document"
            size: AccountStyle.rowSize
            color: Tokens.secondaryInk
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - glyph.width - editButton.width - resetButton.width - 3 * row.spacing)
            spacing: AccountStyle.kivLineSpacing
            Text {
                width: parent.width
                text: "Kiv instructions"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AccountStyle.rowSize
                color: Tokens.ink
            }
            Text {
                width: parent.width
                text: "Your voice and preferences"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AccountStyle.detailSize
                color: Tokens.secondaryInk
            }
        }
        KivButton {
            id: editButton
            objectName: "talkInstructionsEdit"
            anchors.verticalCenter: parent.verticalCenter
            text: "Edit"
            onClicked: AppModel.editTalkInstructions()
        }
        KivButton {
            id: resetButton
            objectName: "talkInstructionsReset"
            anchors.verticalCenter: parent.verticalCenter
            text: "Reset to default"
            onClicked: AppModel.resetTalkInstructions()
        }
    }
}
