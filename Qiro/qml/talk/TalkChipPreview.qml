import QtQuick
import QiroDesign
import Qiro

// The preview card of the chip the pointer rests on (or the keyboard walk
// selected): title, project and due words, the task's state and "Click to
// jump". It takes no input: the pointer and clicks pass through to what lies
// below.
Item {
    id: preview

    property TalkTranscriptModel transcript
    readonly property var card: {
        AppModel.rowInputs.rowRevision
        const id = AppModel.talkState.preview
        return id.length > 0 && transcript ? transcript.previewCard(id) : ({})
    }
    readonly property bool shown: card.title !== undefined

    objectName: "talkChipPreview"
    visible: shown
    enabled: false
    implicitWidth: box.width + TalkStyle.previewLeading
    implicitHeight: box.height + TalkStyle.previewBottom
    Accessible.ignored: true

    Rectangle {
        id: box
        x: TalkStyle.previewLeading
        width: TalkStyle.previewWidth * Tokens.textScale + 2 * TalkStyle.previewPadding
        height: lines.implicitHeight + 2 * TalkStyle.previewPadding
        radius: TalkStyle.previewRadius
        color: Tokens.surface
        border.width: Tokens.hairlineWidth
        border.color: Tokens.hairline

        Column {
            id: lines
            x: TalkStyle.previewPadding
            y: TalkStyle.previewPadding
            width: box.width - 2 * TalkStyle.previewPadding
            spacing: TalkStyle.previewSpacing

            component Line: Text {
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: TalkStyle.smallFontSize * Tokens.textScale
                color: Tokens.secondaryInk
            }
            Line { objectName: "previewTitle"; text: preview.card.title || ""; color: Tokens.ink }
            Line { objectName: "previewPlace"; text: preview.card.place || "" }
            Line { objectName: "previewState"; text: preview.card.state || "" }
            Line { text: "Click to jump" }
        }
    }
}
