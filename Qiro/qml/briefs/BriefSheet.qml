import QtQuick
import QiroDesign
import Qiro

// The body of a brief in the pane: the editor with its corner note, the About
// me conflict hint, the assistant's message or proposed edit, a hairline and
// what Kiv may do and cost. One sheet per project: another project's brief
// makes a new one.
Item {
    id: sheet

    property string projectID
    readonly property real scale: Tokens.textScale
    readonly property string cornerNote: { AppModel.rowInputs.rowRevision; return AppModel.briefs.briefCornerNote(projectID) }
    readonly property string hint: { AppModel.rowInputs.rowRevision; return AppModel.briefs.briefHint(projectID) }

    objectName: "briefSheet"

    Column {
        id: lower
        anchors.bottom: parent.bottom
        width: parent.width
        Text {
            objectName: "briefHint"
            visible: sheet.hint.length > 0
            x: AccountStyle.briefMessagePadH
            width: parent.width - 2 * AccountStyle.briefMessagePadH
            topPadding: AccountStyle.briefNoteMargin
            bottomPadding: AccountStyle.briefNoteMargin
            text: sheet.hint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AccountStyle.detailSize * sheet.scale
            color: Tokens.secondaryInk
        }
        BriefMessage { width: parent.width }
        Rectangle {
            width: parent.width
            height: Tokens.hairlineWidth
            color: Tokens.hairline
        }
        BriefAccess { width: parent.width }
    }

    Item {
        id: editor
        anchors.top: parent.top
        anchors.bottom: lower.top
        width: parent.width
        // The view rebuilds the field for another project.
        Repeater {
            model: [sheet.projectID]
            delegate: BriefField {
                required property string modelData
                width: editor.width
                height: editor.height
                projectID: modelData
            }
        }
        Text {
            objectName: "briefCornerNote"
            visible: sheet.cornerNote.length > 0
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: AccountStyle.briefNoteMargin
            text: sheet.cornerNote
            textFormat: Text.PlainText
            font.pixelSize: AccountStyle.briefNoteSize * sheet.scale
            color: Tokens.faintInk
        }
    }
}
