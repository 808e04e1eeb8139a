import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QiroDesign
import Qiro

// The card through which the owner reviews what Kiv produced for a task:
// accept it, edit and save a draft reply (sent as an e-mail on accept), or
// dismiss it. The host (the task conversation or the task detail) creates it
// with the task's id and a copy of the result (`AppModel.handoffs.resultCard(taskId)`)
// and shows it while the task has a result without a hand-off outcome; the
// card never removes itself. Every change goes through the model.
Item {
    id: card

    objectName: "resultSection"

    // The task whose result is shown.
    property string taskId: ""
    // The result as handed in: {kind, title, note, body, primaryLabel,
    // recipient, hasHandoff} (AppModel.handoffs.resultCard).
    property var result: ({})
    // View state: the body is being edited, and the text being edited.
    property bool editing: false
    property string draft: ""

    readonly property bool isDraftReply: card.result.kind === "draft"
    // Re-read with the model's hand-off state.
    readonly property bool showsPrimaryAction: {
        AppModel.rowInputs.agentRevision
        AppModel.rowInputs.rowRevision
        return AppModel.handoffs.resultShowsPrimaryAction(card.taskId, card.result.hasHandoff === true)
    }

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 2 * HandoffStyle.cardInsetV

    function dismiss() {
        AppModel.handoffs.dismissTaskResult(card.taskId)
    }
    function toggleEditing() {
        if (card.editing)
            AppModel.handoffs.saveTaskResultDraft(card.taskId, card.draft)
        else
            card.draft = card.result.body || ""
        card.editing = !card.editing
    }
    function accept() {
        const wasEditing = card.editing
        card.editing = false
        AppModel.handoffs.acceptTaskResult(card.taskId, card.result, wasEditing, card.draft)
    }

    ContinuousRect {
        anchors.fill: parent
        radius: HandoffStyle.cardRadius
        color: Tokens.background
        borderColor: Tokens.hairline
        borderWidth: Tokens.hairlineWidth
    }

    ColumnLayout {
        id: column
        x: HandoffStyle.cardInsetH
        y: HandoffStyle.cardInsetV
        width: card.width - 2 * HandoffStyle.cardInsetH
        spacing: HandoffStyle.cardSpacing

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "resultTitle"
                text: card.result.title || ""
                textFormat: Text.PlainText
                color: Tokens.accent
                font.pixelSize: HandoffStyle.cardTitleSize * Tokens.textScale
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignVCenter
            }
            Item {
                Layout.fillWidth: true
            }
            KivButton {
                objectName: "resultDismiss"
                kind: KivButton.Bare
                glyph: "xmark"
                glyphSize: HandoffStyle.dismissGlyphSize
                glyphColor: Tokens.faintInk
                Accessible.name: "Dismiss"
                Layout.alignment: Qt.AlignVCenter
                onClicked: card.dismiss()
                KivToolTip {
                    text: "Dismiss"
                    visible: parent.hovered
                }
            }
        }

        Text {
            objectName: "resultNote"
            Layout.fillWidth: true
            visible: (card.result.note || "") !== ""
            text: card.result.note || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: HandoffStyle.lineSize * Tokens.textScale
        }

        // The body: sanitised rich text (no HTML of its own, no images, safe
        // links only) while viewing; a plain growing field while editing.
        TextEdit {
            objectName: "resultBody"
            Layout.fillWidth: true
            visible: !card.editing
            readOnly: true
            selectByMouse: true
            text: AppModel.handoffs.resultBodyText(card.result.body || "")
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            color: Tokens.ink
            selectionColor: Tokens.accentWash
            font.pixelSize: HandoffStyle.bodySize * Tokens.textScale
            onLinkActivated: (link) => AppModel.taskActions.openLink(link)
            HoverHandler {
                cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
            }
        }
        TextEdit {
            id: bodyField
            objectName: "resultDraftField"
            Layout.fillWidth: true
            visible: card.editing
            text: card.draft
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            color: Tokens.ink
            selectionColor: Tokens.accentWash
            selectByMouse: true
            font.pixelSize: HandoffStyle.bodySize * Tokens.textScale
            Accessible.name: "Draft reply"
            onTextChanged: if (card.editing) card.draft = text
            onVisibleChanged: if (visible) forceActiveFocus()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: HandoffStyle.actionSpacing

            AbstractButton {
                id: primary
                objectName: "resultPrimary"
                visible: card.showsPrimaryAction
                text: card.result.primaryLabel || "Done"
                leftPadding: HandoffStyle.primaryInsetH
                rightPadding: HandoffStyle.primaryInsetH
                topPadding: HandoffStyle.buttonInsetV
                bottomPadding: HandoffStyle.buttonInsetV
                Accessible.name: text
                Layout.alignment: Qt.AlignVCenter
                contentItem: Text {
                    text: primary.text
                    textFormat: Text.PlainText
                    color: Tokens.deepBackground
                    font.pixelSize: HandoffStyle.lineSize * Tokens.textScale
                    font.weight: Font.DemiBold
                }
                background: ContinuousRect {
                    radius: HandoffStyle.buttonRadius
                    color: Tokens.accent
                    opacity: primary.down ? 0.8 : 1
                }
                onClicked: card.accept()
            }
            AbstractButton {
                id: edit
                objectName: "resultEdit"
                visible: card.isDraftReply
                text: card.editing ? "Save" : "Edit"
                leftPadding: HandoffStyle.editInsetH
                rightPadding: HandoffStyle.editInsetH
                topPadding: HandoffStyle.buttonInsetV
                bottomPadding: HandoffStyle.buttonInsetV
                Accessible.name: text
                Layout.alignment: Qt.AlignVCenter
                contentItem: Text {
                    text: edit.text
                    textFormat: Text.PlainText
                    color: Tokens.ink
                    font.pixelSize: HandoffStyle.lineSize * Tokens.textScale
                }
                background: ContinuousRect {
                    radius: HandoffStyle.buttonRadius
                    color: edit.down ? Tokens.hairline : "transparent"
                    borderColor: Tokens.hairline
                    borderWidth: Tokens.hairlineWidth
                }
                onClicked: card.toggleEditing()
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
