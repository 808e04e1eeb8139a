import QtQuick
import QiroDesign
import Qiro

// The last piece of a task's Record: what the owner can do next with Kiv on
// this task. The "looked" line of a waiting run; the answers to a question
// (Kiv's suggested one stands out, as Return in an empty message box takes
// it too); Copy or Not yet for a ready draft; going past the spending limit;
// keeping watch over a run that found nothing new. Nothing, and no space,
// when there is nothing to offer.
Column {
    id: conversation

    property string taskID
    // Read by the record: no space while there is nothing to offer.
    readonly property bool hasContent: followUps.hasContent

    objectName: "taskConversation"
    spacing: TaskChatStyle.conversationSpacing

    TaskFollowUpsModel {
        id: followUps
        store: AppModel.store
        rows: AppModel.rowInputs
        handoffs: AppModel.handoffs
        completion: AppModel.completion
        taskID: conversation.taskID
    }

    Text {
        objectName: "conversationLooked"
        visible: text !== ""
        width: conversation.width
        text: followUps.lookedLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.secondaryInk
        font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
    }

    Text {
        objectName: "conversationPrompt"
        visible: text !== ""
        width: conversation.width
        text: followUps.prompt
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.ink
        font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
    }

    Flow {
        objectName: "conversationChoices"
        visible: followUps.choices.length > 0
        width: conversation.width
        spacing: DetailStyle.chipSpacingWide
        Repeater {
            model: followUps.choices
            delegate: AnswerChip {
                required property var modelData
                required property int index
                objectName: "conversationChoice" + index
                width: Math.min(implicitWidth, conversation.width)
                title: modelData.title
                kind: modelData.kind
                onTriggered: followUps.choose(index)
            }
        }
    }

    Flow {
        visible: followUps.readyDraft || followUps.atLimit || followUps.keepWatching
        width: conversation.width
        spacing: DetailStyle.chipSpacingWide
        AnswerChip {
            objectName: "conversationCopyReady"
            visible: followUps.readyDraft
            kind: "solid"
            title: "Copy"
            onTriggered: AppModel.handoffs.runHandoffFollowUp("copyReady", conversation.taskID)
        }
        AnswerChip {
            objectName: "conversationDeclineReady"
            visible: followUps.readyDraft
            title: "Not yet"
            onTriggered: AppModel.handoffs.runHandoffFollowUp("declineReady", conversation.taskID)
        }
        AnswerChip {
            objectName: "conversationKeepGoing"
            visible: followUps.atLimit
            width: Math.min(implicitWidth, conversation.width)
            kind: "solid"
            title: followUps.keepGoingLabel
            onTriggered: AppModel.handoffs.runHandoffFollowUp("continueAtLimit", conversation.taskID)
        }
        AnswerChip {
            objectName: "conversationKeepWatching"
            visible: followUps.keepWatching
            title: "Keep watching"
            onTriggered: AppModel.handoffs.runHandoffFollowUp("keepWatching", conversation.taskID)
        }
    }
}
