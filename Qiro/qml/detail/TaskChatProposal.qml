import QtQuick
import QiroDesign
import Qiro

// The proposal card under a reply of the task's chat: applying or declining
// the description Kiv proposed there.
Item {
    id: slot

    property string commentID
    property string taskID
    property var proposal: ({})

    implicitHeight: card.implicitHeight + DetailStyle.confirmTop

    InstructionProposalCard {
        id: card
        y: DetailStyle.confirmTop
        width: slot.width
        proposal: slot.proposal
        onAdd: TaskChatActions.acceptProposal(slot.commentID)
        onNo: TaskChatActions.declineProposal(slot.commentID)
    }
}
