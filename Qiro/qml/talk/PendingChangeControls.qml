import QtQuick
import QiroDesign
import Qiro

// The controls of the change that waits for the owner, on the message that
// asks about it: Confirm and Cancel, or the proposal card (the proposed words
// with the proposal's verb and "No") when the change is an instruction edit.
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

    InstructionProposalCard {
        id: card
        objectName: "talkProposalCard"
        visible: controls.proposes
        width: controls.width
        proposal: controls.proposal
        onAdd: TalkSheetActions.confirmPending()
        onNo: TalkSheetActions.declinePendingProposal()
    }
}
