import QtQuick
import QiroDesign
import Qiro

// One message of the transcript, as presented against the live store: the
// owner's words in a bubble at the trailing edge, Kiv's as plain text at the
// leading edge; then its chips, its task rows (with Choose while the message's
// pick is waiting), the deleted tasks dimmed, the entity rows, the waiting
// change's controls or the outcome line, "Show all N" and Undo. Every text is
// plain, selectable where it is the message's own, and never cut.
Column {
    id: message

    required property string messageId
    required property bool owner
    required property string text
    required property var chipIds
    required property var rowIds
    required property var deletedRows
    required property var entities
    required property bool showsConfirm
    required property var proposal
    required property bool chooses
    required property string outcome
    required property int showAllCount
    required property bool showsUndo
    required property bool canUndo
    property TalkTranscriptModel transcript

    readonly property real scale: Tokens.textScale
    readonly property real fontSize: TalkStyle.barFontSize * scale

    // The list reuses a block for other messages as it scrolls (making one
    // is most of a frame): the words of either kind, chips, task rows and
    // entity rows it has made stay, hidden where the message has none or
    // fewer, so the next message only fills them in.
    property bool ownerWordsMade: owner && text.length > 0
    property bool replyWordsMade: !owner && text.length > 0
    property int chipSlots: chipIds.length
    property int rowSlots: rowIds.length
    property int entitySlots: entities.length
    onOwnerChanged: keepWords()
    onTextChanged: keepWords()
    onChipIdsChanged: chipSlots = Math.max(chipSlots, chipIds.length)
    onRowIdsChanged: rowSlots = Math.max(rowSlots, rowIds.length)
    onEntitiesChanged: entitySlots = Math.max(entitySlots, entities.length)
    function keepWords() {
        ownerWordsMade = ownerWordsMade || (owner && text.length > 0)
        replyWordsMade = replyWordsMade || (!owner && text.length > 0)
    }
    // A block waiting in the reuse pool is out of view, culled by the list
    // (hiding it would re-run every binding that reads visibility when it
    // comes back); it gives up the keyboard as a block that goes would.
    ListView.onPooled: {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === message) {
                Window.activeFocusItem.focus = false
                return
            }
        }
    }
    // What a hidden entity row reads.
    readonly property var noEntity: ({ id: "", kind: "", title: "", detail: "", symbol: "", opens: false })

    objectName: "talkMessage-" + messageId
    spacing: TalkStyle.messageSpacing

    // 1. The words; only the forms the block has shown are made.
    Loader {
        active: message.ownerWordsMade
        visible: message.owner && message.text.length > 0
        sourceComponent: ownerWords
    }
    Loader {
        active: message.replyWordsMade
        visible: !message.owner && message.text.length > 0
        sourceComponent: replyWords
    }
    Component {
        id: ownerWords
        Item {
            width: message.width
            height: bubble.height
            Text {
                id: measure
                visible: false
                text: message.owner ? message.text : ""
                textFormat: Text.PlainText
                font.pixelSize: message.fontSize
            }
            Rectangle {
                id: bubble
                anchors.right: parent.right
                width: Math.min(measure.implicitWidth + 1, message.width - 2 * TalkStyle.bubblePaddingX)
                       + 2 * TalkStyle.bubblePaddingX
                height: ownerText.contentHeight + 2 * TalkStyle.bubblePaddingY
                radius: TalkStyle.bubbleRadius
                color: Tokens.raisedFill
                TextEdit {
                    id: ownerText
                    objectName: "talkOwnerText"
                    x: TalkStyle.bubblePaddingX
                    y: TalkStyle.bubblePaddingY
                    width: bubble.width - 2 * TalkStyle.bubblePaddingX
                    text: message.owner ? message.text : ""
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: message.fontSize
                    color: Tokens.secondaryInk
                    selectionColor: Tokens.alpha(Tokens.accent, 0.3)
                    selectedTextColor: Tokens.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
    Component {
        id: replyWords
        TextEdit {
            id: reply
            objectName: "talkReplyText"
            width: message.width
            text: message.owner ? "" : message.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: message.fontSize
            color: Tokens.ink
            selectionColor: Tokens.alpha(Tokens.accent, 0.3)
            selectedTextColor: Tokens.ink
            // A screen reader reads Kiv's answer like any other text.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            TextLineSpacing {
                document: reply.textDocument
                spacing: TalkStyle.replyLineSpacing
            }
        }
    }

    // 2. The chips.
    Loader {
        width: message.width
        active: message.chipSlots > 0
        visible: message.chipIds.length > 0
        sourceComponent: FlowLayout {
            spacing: TalkStyle.chipSpacing
            Repeater {
                model: message.chipSlots
                TalkChip {
                    required property int index
                    visible: index < message.chipIds.length
                    taskID: index < message.chipIds.length ? message.chipIds[index] : ""
                    transcript: message.transcript
                }
            }
        }
    }

    // 3. The task rows.
    Repeater {
        model: message.rowSlots
        Item {
            id: taskLine
            required property int index
            readonly property string modelData: index < message.rowIds.length ? message.rowIds[index] : ""
            objectName: "talkRow-" + modelData
            visible: modelData.length > 0
            width: message.width
            height: row.height

            Rectangle {
                anchors.fill: parent
                color: AppModel.talkState.selected === taskLine.modelData
                       ? Tokens.alpha(Tokens.accent, TalkStyle.selectionOpacity) : "transparent"
            }
            TaskRow {
                id: row
                taskID: taskLine.modelData
                showProject: true
                width: parent.width - (choose.active ? choose.width + TalkStyle.taskRowSpacing
                                                       + TalkStyle.chooseTrailing : 0)
            }
            // Made only while the message's pick waits.
            Loader {
                id: choose
                active: message.chooses
                visible: active
                anchors.right: parent.right
                anchors.rightMargin: TalkStyle.chooseTrailing
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: TalkTextButton {
                    objectName: "talkChoose-" + taskLine.modelData
                    text: "Choose"
                    Accessible.name: { AppModel.rowInputs.rowRevision; return "Choose " + (message.transcript ? message.transcript.chipLook(taskLine.modelData).title || "" : "") }
                    onClicked: TalkSheetActions.choosePendingTask(taskLine.modelData)
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: Tokens.hairlineWidth
                color: Tokens.hairline
            }
        }
    }

    // 4. The deleted tasks, from their copies; they take no input.
    Repeater {
        model: message.deletedRows
        Item {
            required property var modelData
            objectName: "talkDeleted-" + modelData.id
            width: message.width
            height: Math.max(TalkStyle.deletedRowHeight, deletedTitle.implicitHeight)
            opacity: TalkStyle.deletedOpacity
            enabled: false
            RestingBoxGlyph {
                id: deletedBox
                x: TalkStyle.chooseTrailing
                anchors.verticalCenter: parent.verticalCenter
                width: TalkStyle.barGlyph
                height: TalkStyle.barGlyph
                checked: modelData.done
                priority: modelData.priority
                size: TalkStyle.barGlyph - 1
            }
            Text {
                id: deletedTitle
                anchors.left: deletedBox.right
                anchors.leftMargin: TalkStyle.taskRowSpacing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: message.fontSize
                font.strikeout: true
                color: Tokens.ink
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: Tokens.hairlineWidth
                color: Tokens.hairline
            }
        }
    }

    // 5. The projects, sections and other things the message touched.
    Repeater {
        model: message.entitySlots
        Item {
            id: entity
            required property int index
            readonly property var modelData: index < message.entities.length ? message.entities[index]
                                                                              : message.noEntity
            visible: index < message.entities.length
            width: message.width
            height: Math.max(entityTexts.implicitHeight, openButton.implicitHeight) + 2 * TalkStyle.entityPaddingY

            Glyph {
                id: entityGlyph
                anchors.verticalCenter: parent.verticalCenter
                name: entity.modelData.symbol
                size: TalkStyle.entityGlyph * message.scale
                color: Tokens.secondaryInk
            }
            Column {
                id: entityTexts
                anchors.left: entityGlyph.right
                anchors.leftMargin: TalkStyle.entitySpacing
                anchors.right: openButton.active ? openButton.left : parent.right
                anchors.rightMargin: openButton.active ? TalkStyle.entitySpacing : 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: TalkStyle.commandLineSpacing
                Text {
                    width: parent.width
                    text: entity.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: message.fontSize
                    color: Tokens.ink
                }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: entity.modelData.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: TalkStyle.smallFontSize * message.scale
                    color: Tokens.secondaryInk
                }
            }
            // Made only for a project that still exists.
            Loader {
                id: openButton
                active: entity.modelData.opens === true
                visible: active
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: TalkTextButton {
                    objectName: "talkOpenProject-" + entity.modelData.id
                    text: "Open"
                    onClicked: AppModel.page.showProject(entity.modelData.id)
                }
            }
        }
    }

    // 6. The waiting change's controls, else the outcome; made only when shown.
    Loader {
        width: message.width
        active: message.showsConfirm || message.proposal.question !== undefined
        visible: active
        sourceComponent: PendingChangeControls {
            proposal: message.proposal
        }
    }
    Loader {
        width: message.width
        active: message.outcome.length > 0
        visible: active
        sourceComponent: Text {
            objectName: "talkOutcome"
            text: message.outcome
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: TalkStyle.smallFontSize * message.scale
            color: Tokens.secondaryInk
            Accessible.role: Accessible.StaticText
            Accessible.name: "Outcome: " + text
        }
    }

    // 7. "Show all N" and 8. Undo.
    Loader {
        active: message.showAllCount > 0 || message.showsUndo
        visible: active
        sourceComponent: Row {
            spacing: TalkStyle.barSpacing * 2
            TalkTextButton {
                objectName: "talkShowAll"
                visible: message.showAllCount > 0
                text: "Show all " + message.showAllCount
                onClicked: TalkSheetActions.showAllTalkTasks(message.messageId)
            }
            TalkTextButton {
                objectName: "talkUndo"
                visible: message.showsUndo
                enabled: message.canUndo
                text: "Undo"
                onClicked: TalkSheetActions.undoTalkMessage(message.messageId)
            }
        }
    }
}
