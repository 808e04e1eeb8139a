import QtQuick
import QiroDesign
import Qiro

// Under the brief: Kiv's proposed edit with Add/Change and No, "Reading…"
// while a request runs, or the last reply. Texts from the model are plain text.
Column {
    id: message

    readonly property var edit: AppModel.briefs.briefEdit
    readonly property bool hasEdit: edit.why !== undefined
    readonly property real scale: Tokens.textScale

    objectName: "briefMessage"

    component MessageRow: Item {
        property string text
        width: parent ? parent.width : 0
        implicitHeight: rowText.implicitHeight + 2 * AccountStyle.briefMessagePadV
        Rectangle {
            width: parent.width
            height: Tokens.hairlineWidth
            color: Tokens.hairline
        }
        Text {
            id: rowText
            x: AccountStyle.briefMessagePadH
            y: AccountStyle.briefMessagePadV
            width: parent.width - 2 * AccountStyle.briefMessagePadH
            text: parent.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.briefMessageSize * Tokens.textScale
            color: Tokens.secondaryInk
        }
    }

    Item {
        objectName: "briefEditCard"
        visible: message.hasEdit
        width: message.width
        implicitHeight: visible ? card.implicitHeight + 2 * AccountStyle.briefMessagePadV : 0
        Accessible.role: Accessible.Grouping
        Accessible.name: "Kiv's edit to the Brief"
        Rectangle {
            width: parent.width
            height: Tokens.hairlineWidth
            color: Tokens.hairline
        }
        Column {
            id: card
            x: AccountStyle.briefMessagePadH
            y: AccountStyle.briefMessagePadV
            width: parent.width - 2 * AccountStyle.briefMessagePadH
            spacing: AccountStyle.buttonSpacing
            Text {
                width: parent.width
                text: message.hasEdit ? message.edit.why : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: AccountStyle.briefMessageSize * message.scale
                color: Tokens.secondaryInk
            }
            Rectangle {
                width: parent.width
                height: Math.min(AccountStyle.briefEditMaxHeight, proposal.implicitHeight)
                radius: AccountStyle.briefEditRadius
                color: Tokens.background
                clip: true
                Flickable {
                    anchors.fill: parent
                    contentHeight: proposal.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    Column {
                        id: proposal
                        x: AccountStyle.cardPadding
                        width: parent.width - 2 * AccountStyle.cardPadding
                        topPadding: AccountStyle.briefNoteMargin
                        bottomPadding: AccountStyle.briefNoteMargin
                        spacing: AccountStyle.chipSpacing
                        TextEdit {
                            objectName: "briefEditOld"
                            visible: message.hasEdit && message.edit.old.length > 0
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            text: message.hasEdit ? message.edit.old : ""
                            font.pixelSize: AccountStyle.briefMessageSize * message.scale
                            font.strikeout: true
                            color: Tokens.secondaryInk
                        }
                        TextEdit {
                            objectName: "briefEditAdd"
                            visible: message.hasEdit && message.edit.add.length > 0
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            text: message.hasEdit ? message.edit.add : ""
                            font.pixelSize: AccountStyle.briefMessageSize * message.scale
                            color: Tokens.ink
                        }
                    }
                }
            }
            Row {
                spacing: AccountStyle.buttonSpacing
                AnswerChip {
                    objectName: "briefEditAccept"
                    title: message.hasEdit && message.edit.old.length > 0 ? "Change" : "Add"
                    kind: "recommended"
                    onTriggered: AppModel.briefs.acceptBriefEdit()
                }
                AnswerChip {
                    objectName: "briefEditDecline"
                    title: "No"
                    onTriggered: AppModel.briefs.declineBriefEdit()
                }
            }
        }
    }
    MessageRow {
        objectName: "briefReading"
        visible: !message.hasEdit && AppModel.briefs.briefReading
        text: "Reading…"
    }
    MessageRow {
        objectName: "briefReply"
        visible: !message.hasEdit && !AppModel.briefs.briefReading && AppModel.briefs.briefReply.length > 0
        text: AppModel.briefs.briefReply
    }
}
