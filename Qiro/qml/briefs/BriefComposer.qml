import QtQuick
import QiroDesign
import Qiro

// The message field at the foot of the brief pane. Return sends the words to
// Kiv about this brief; Return in an empty field accepts the edit shown;
// Escape closes the pane. The Inbox has no brief, so no composer either.
Item {
    id: composer

    property string projectID
    readonly property real scale: Tokens.textScale
    readonly property bool isInbox: projectID === AppModel.inboxProjectID()
    readonly property string placeholder: "Message Kiv about this Brief"

    objectName: "briefComposer"
    visible: !isInbox
    implicitHeight: isInbox ? 0 : Math.max(DetailStyle.composerRowMin,
                                           DetailStyle.composerTop + field.height + DetailStyle.composerFieldBottom)

    function send() {
        AppModel.briefs.submitBriefMessage(edit.text, composer.projectID)
        if (edit.text.trim().length > 0)
            edit.clear()
    }
    Connections {
        target: AppModel.viewRequests
        function onPaneFocusRequestChanged() { if (!composer.isInbox) edit.forceActiveFocus() }
    }

    Rectangle {
        width: parent.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }
    RobotGlyph {
        id: glyph
        x: DetailStyle.composerLeading
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DetailStyle.composerGlyphBottom
        width: DetailStyle.composerGlyph
        height: DetailStyle.composerGlyph
        face: RobotGlyph.Awake
        priority: 4
        size: DetailStyle.composerGlyph
        ink: Tokens.accent
        dotGround: Tokens.deepBackground
        Accessible.ignored: true
    }
    Item {
        id: field
        anchors.left: glyph.right
        anchors.leftMargin: DetailStyle.composerSpacing
        anchors.right: hint.left
        anchors.rightMargin: DetailStyle.composerSpacing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DetailStyle.composerFieldBottom
        height: Math.min(DetailStyle.composerMax * composer.scale,
                         Math.max(DetailStyle.composerMin * composer.scale, edit.contentHeight))
        TextEdit {
            id: edit
            objectName: "briefComposerField"
            width: parent.width
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            activeFocusOnTab: true
            color: Tokens.ink
            selectionColor: Tokens.accentWash
            selectedTextColor: Tokens.ink
            font.pixelSize: DetailStyle.bodyFontSize * composer.scale
            Accessible.role: Accessible.EditableText
            Accessible.name: composer.placeholder
            Keys.onPressed: (event) => {
                const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                if (enter && (event.modifiers & Qt.ShiftModifier)) {
                    edit.insert(edit.cursorPosition, "\n")
                    event.accepted = true
                } else if (enter) {
                    composer.send()
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    AppModel.sidePane.closePane()
                    event.accepted = true
                }
            }
            Text {
                visible: edit.length === 0
                text: composer.placeholder
                textFormat: Text.PlainText
                font: edit.font
                color: Tokens.secondaryInk
            }
        }
    }
    Text {
        id: hint
        anchors.right: parent.right
        anchors.rightMargin: DetailStyle.composerTrailing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DetailStyle.composerHintBottom
        visible: edit.length === 0
        text: "Esc"
        textFormat: Text.PlainText
        font.pixelSize: AccountStyle.detailSize * composer.scale
        color: Tokens.secondaryInk
        Accessible.ignored: true
    }
    Glyph {
        anchors.right: parent.right
        anchors.rightMargin: DetailStyle.composerTrailing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DetailStyle.composerHintBottom
        visible: edit.length > 0
        name: "return"
        size: AccountStyle.detailSize * composer.scale
        color: Tokens.secondaryInk
    }
}
