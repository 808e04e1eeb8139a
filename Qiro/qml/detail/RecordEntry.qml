import QtQuick
import QiroDesign
import Qiro

// One comment of the record: author and time, the body (model text through
// the safe renderer: only https, http, mailto and kiv links open), a draft
// block shown verbatim, then the task chat's pieces: Confirm and Cancel under
// the comment its waiting change names, and Undo of Kiv's change. The
// answer's sources, its used receipt, learned lines and proposals are slots.
//
// The body is drawn by a plain Text (styled text only where the comment has
// markup: the renderer's tags need no text document per body); the selectable
// editor takes its place once the pointer comes over it, so a long record
// does not build a text editor per comment.
Row {
    id: entry

    property var entry
    property string taskID
    property Component avatar: null
    // The record's own margin on the left; the entry ends that far from the right.
    property real leading: 0
    // Without an avatar the text still starts in the detail's text column.
    property real indent: 0
    property Component answerReceipt: null
    property Component usedReceipt: null
    property Component learnedLine: null
    property Component proposalCard: null

    objectName: "recordEntry_" + entry.entry.id
    readonly property bool hasExtras: entry.entry.hasDraft || entry.entry.confirms || entry.entry.hasUndo
                                      || (answerReceipt !== null && entry.entry.hasReceipt === true)
                                      || (usedReceipt !== null && entry.entry.hasAnswer === true)
                                      || (proposalCard !== null && entry.entry.hasProposal === true)
                                      || (learnedLine !== null && entry.entry.hasLearned === true)
    spacing: avatarSlot.item ? DetailStyle.recordAvatarSpacing : 0
    leftPadding: leading + (avatarSlot.item ? 0 : indent)

    Loader {
        id: avatarSlot
        active: entry.avatar !== null
        sourceComponent: entry.avatar
        onLoaded: item.agent = entry.entry.agent
    }

    Column {
        width: entry.width - entry.leftPadding - (avatarSlot.item ? avatarSlot.width + entry.spacing : 0)
        spacing: DetailStyle.recordEntrySpacing

        Text {
            objectName: "recordHeader"
            text: entry.entry.header
            textFormat: Text.PlainText
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
        }
        Item {
            id: body
            visible: entry.entry.hasBody
            width: parent.width
            height: bodyEditor.item ? bodyEditor.item.height : bodyText.height
            // Once the pointer has been over the body the editor stays, so a
            // selection outlives the hover.
            property bool selectable: false

            Text {
                id: bodyText
                objectName: "recordBody"
                visible: !bodyEditor.item
                width: parent.width
                text: entry.entry.rich ? entry.entry.body : entry.entry.plain
                textFormat: entry.entry.rich ? Text.StyledText : Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.ink
                font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
                Accessible.name: entry.entry.plain
                onLinkActivated: (link) => AppModel.taskActions.openLink(link)
            }
            Loader {
                id: bodyEditor
                width: parent.width
                active: body.selectable
                sourceComponent: TextEdit {
                    objectName: "recordBodyEditor"
                    width: body.width
                    readOnly: true
                    selectByMouse: true
                    text: bodyText.text
                    textFormat: entry.entry.rich ? TextEdit.RichText : TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: Tokens.ink
                    font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
                    Accessible.name: entry.entry.plain
                    onLinkActivated: (link) => AppModel.taskActions.openLink(link)
                }
            }
            HoverHandler {
                onHoveredChanged: if (hovered) body.selectable = true
            }
        }
        // The pieces few comments have (a draft, Kiv's receipts, Confirm and
        // Cancel, a proposal, Undo, a learned line) are made only under the
        // comments that have one: a long record would otherwise build a
        // handful of empty slots per entry.
        Loader {
            objectName: "recordExtras"
            width: parent.width
            active: entry.hasExtras
            visible: active
            sourceComponent: Column {
                spacing: DetailStyle.recordEntrySpacing

                // The draft, shown verbatim.
                Loader {
                    objectName: "recordDraftSlot"
                    active: entry.entry.hasDraft
                    visible: active
                    width: parent.width
                    sourceComponent: Item {
                        objectName: "recordDraft"
                        height: draftColumn.implicitHeight
                        // The rule along the draft's leading edge.
                        Rectangle {
                            y: DetailStyle.draftTop
                            width: DetailStyle.draftRule
                            height: parent.height - y
                            color: Tokens.hairline
                        }
                        Column {
                            id: draftColumn
                            width: parent.width
                            leftPadding: DetailStyle.draftLeading
                            topPadding: DetailStyle.draftTop
                            spacing: DetailStyle.draftSpacing
                            Text {
                                visible: entry.entry.draftTo !== ""
                                width: draftColumn.width - draftColumn.leftPadding
                                text: "To " + entry.entry.draftTo
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Tokens.secondaryInk
                                font.pixelSize: DetailStyle.readingFontSize * Tokens.textScale
                            }
                            TextEdit {
                                width: draftColumn.width - draftColumn.leftPadding
                                readOnly: true
                                selectByMouse: true
                                text: entry.entry.draft
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.Wrap
                                color: Tokens.ink
                                font.pixelSize: DetailStyle.bodyFontSize * Tokens.textScale
                            }
                        }
                    }
                }
                // What the answer kept on this entry was built from: its sources.
                Loader {
                    objectName: "recordAnswerReceipt"
                    width: parent.width
                    active: entry.answerReceipt !== null && entry.entry.hasReceipt === true
                    visible: active
                    sourceComponent: entry.answerReceipt
                    onLoaded: item.sources = Qt.binding(() => entry.entry.receiptSources)
                }
                // What Kiv read and used for the answer.
                Loader {
                    objectName: "recordUsedReceipt"
                    width: parent.width
                    active: entry.usedReceipt !== null && entry.entry.hasAnswer === true
                    visible: active && item !== null && item.shows
                    sourceComponent: entry.usedReceipt
                    onLoaded: {
                        item.commentID = Qt.binding(() => entry.entry.id)
                        item.taskID = Qt.binding(() => entry.taskID)
                        item.includesRunDetails = Qt.binding(() => entry.entry.latestAnswer === true)
                    }
                }
                // The task chat's pieces are made only while they show.
                Loader {
                    objectName: "recordConfirmSlot"
                    active: entry.entry.confirms
                    visible: active
                    sourceComponent: Row {
                        objectName: "recordConfirm"
                        topPadding: DetailStyle.confirmTop
                        spacing: DetailStyle.confirmSpacing
                        KivButton {
                            objectName: "recordConfirmButton"
                            text: "Confirm"
                            onClicked: AppModel.taskDetail.answerTaskToolPending("confirm", entry.taskID)
                        }
                        KivButton {
                            objectName: "recordCancelButton"
                            text: "Cancel"
                            onClicked: AppModel.taskDetail.answerTaskToolPending("cancel", entry.taskID)
                        }
                    }
                }
                // Kiv's proposed description, to apply or decline.
                Loader {
                    objectName: "recordProposalSlot"
                    width: parent.width
                    active: entry.proposalCard !== null && entry.entry.hasProposal === true
                    visible: active
                    sourceComponent: entry.proposalCard
                    onLoaded: {
                        item.commentID = Qt.binding(() => entry.entry.id)
                        item.taskID = Qt.binding(() => entry.taskID)
                        item.proposal = Qt.binding(() => entry.entry.proposal)
                    }
                }
                Loader {
                    objectName: "recordUndoSlot"
                    active: entry.entry.hasUndo
                    visible: active
                    sourceComponent: KivButton {
                        objectName: "recordUndo"
                        enabled: entry.entry.canUndo
                        text: "Undo"
                        Accessible.name: "Undo Kiv's change"
                        onClicked: AppModel.taskDetail.undoTaskChatChange(entry.entry.id)
                    }
                }
                Loader {
                    objectName: "recordLearnedLine"
                    width: parent.width
                    active: entry.learnedLine !== null && entry.entry.hasLearned === true
                    sourceComponent: entry.learnedLine
                    onLoaded: {
                        item.commentID = Qt.binding(() => entry.entry.id)
                        item.taskID = Qt.binding(() => entry.taskID)
                    }
                }
            }
        }
    }
}
