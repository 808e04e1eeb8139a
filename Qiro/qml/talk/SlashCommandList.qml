import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The slash commands that match the bar's words: "/" and the name, the
// sentence under it on one line; the highlighted row carries an accent wash.
// A click runs the row's command (the highlight stays). Without a match,
// "No command called " and the words.
Item {
    id: slash

    property FloatingCommandBarModel barModel
    readonly property var entries: barModel ? barModel.slashEntries : []
    readonly property real scale: Tokens.textScale

    objectName: "slashCommandList"
    implicitHeight: barModel ? barModel.slashListHeight : 0
    clip: true

    ListView {
        id: rows
        anchors.fill: parent
        visible: slash.entries.length > 0
        model: slash.entries
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: KivScrollBar {}
        delegate: T.AbstractButton {
            id: entry
            required property var modelData
            required property int index
            objectName: "slashRow-" + modelData.name
            width: ListView.view.width
            implicitHeight: lines.implicitHeight + 2 * TalkStyle.slashRowPaddingY
            leftPadding: TalkStyle.slashRowPaddingX
            rightPadding: TalkStyle.slashRowPaddingX
            topPadding: TalkStyle.slashRowPaddingY
            bottomPadding: TalkStyle.slashRowPaddingY
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: "/" + modelData.name
            onClicked: slash.barModel.runSlashEntry(modelData.name)
            background: Rectangle {
                color: entry.index === slash.barModel.selection
                       ? Tokens.alpha(Tokens.accent, TalkStyle.selectionOpacity) : "transparent"
            }
            contentItem: Column {
                id: lines
                spacing: TalkStyle.slashLineSpacing
                Text {
                    width: entry.availableWidth
                    text: "/" + entry.modelData.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: TalkStyle.barFontSize * slash.scale
                    color: Tokens.ink
                }
                Text {
                    width: entry.availableWidth
                    text: entry.modelData.sentence
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: TalkStyle.slashSentenceFontSize
                    color: Tokens.secondaryInk
                }
            }
        }
    }
    Text {
        objectName: "slashNoMatch"
        visible: slash.entries.length === 0
        x: TalkStyle.slashRowPaddingX
        y: TalkStyle.slashRowPaddingX
        width: parent.width - 2 * TalkStyle.slashRowPaddingX
        text: "No command called " + (slash.barModel ? slash.barModel.text : "")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: TalkStyle.barFontSize * slash.scale
        color: Tokens.secondaryInk
    }
}
