import QtQuick
import QiroDesign
import Qiro

// The controls of the change that waits for the owner, on the message that
// asks about it: Confirm and Cancel, or the proposal card (the proposed text
// with its accept button and "No") when the change is an instruction edit.
// The message view shows them only while the change is the current one.
Item {
    id: controls

    property var proposal: ({})
    readonly property bool proposes: proposal.question !== undefined

    implicitWidth: proposes ? card.implicitWidth : buttons.implicitWidth
    implicitHeight: proposes ? card.implicitHeight : buttons.implicitHeight

    Row {
        id: buttons
        visible: !controls.proposes
        spacing: TalkStyle.barSpacing
        TalkTextButton {
            objectName: "talkConfirm"
            text: "Confirm"
            onClicked: TalkSheetActions.confirmPending()
        }
        TalkTextButton {
            objectName: "talkCancel"
            text: "Cancel"
            onClicked: TalkSheetActions.cancelPending()
        }
    }

    Rectangle {
        id: card
        objectName: "talkProposalCard"
        visible: controls.proposes
        width: controls.width
        implicitWidth: column.implicitWidth + 2 * TalkStyle.commandRowPadding
        implicitHeight: column.implicitHeight + 2 * TalkStyle.commandRowPadding
        height: implicitHeight
        radius: TalkStyle.commandRowRadius
        color: "transparent"
        border.width: Tokens.hairlineWidth
        border.color: Tokens.hairline

        Column {
            id: column
            x: TalkStyle.commandRowPadding
            y: TalkStyle.commandRowPadding
            width: card.width - 2 * TalkStyle.commandRowPadding
            spacing: TalkStyle.previewSpacing
            Text {
                width: parent.width
                text: controls.proposal.question || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: TalkStyle.smallFontSize * Tokens.textScale
                color: Tokens.secondaryInk
            }
            TextEdit {
                width: parent.width
                visible: text.length > 0
                text: controls.proposal.text || ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: TalkStyle.barFontSize * Tokens.textScale
                color: Tokens.ink
                selectionColor: Tokens.alpha(Tokens.accent, 0.3)
                selectedTextColor: Tokens.ink
            }
            Row {
                spacing: TalkStyle.barSpacing
                TalkTextButton {
                    objectName: "talkProposalAccept"
                    text: controls.proposal.accept || ""
                    onClicked: TalkSheetActions.confirmPending()
                }
                TalkTextButton {
                    objectName: "talkProposalNo"
                    text: "No"
                    onClicked: TalkSheetActions.declinePendingProposal()
                }
            }
        }
    }
}
