import QtQuick
import QiroDesign
import Qiro

// The web sources an answer used: a button "Sources · site · site" that opens
// a numbered list of links (title, site, arrow). Addresses open only through
// the app's link rules (https, http, mailto, kiv); titles are shown as plain
// text. Nothing without sources. Starts closed each time it is made.
Item {
    id: block

    // [{number, title, site, url}] in the answer's order.
    property var sources: []
    property bool sourcesExpanded: false

    objectName: "researchSources"
    visible: sources.length > 0
    implicitHeight: visible ? rows.y + rows.implicitHeight : 0

    Item {
        id: button
        y: TaskChatStyle.sourcesTop
        objectName: "sourcesButton"
        width: block.width
        height: buttonRow.implicitHeight
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: buttonText.text
        Accessible.description: block.sourcesExpanded ? "Open" : "Closed"
        Accessible.onPressAction: block.sourcesExpanded = !block.sourcesExpanded
        Keys.onSpacePressed: block.sourcesExpanded = !block.sourcesExpanded
        Keys.onReturnPressed: block.sourcesExpanded = !block.sourcesExpanded
        TapHandler { onTapped: block.sourcesExpanded = !block.sourcesExpanded }

        Row {
            id: buttonRow
            width: parent.width
            spacing: TaskChatStyle.sourceButtonSpacing
            Text {
                id: buttonText
                width: Math.min(implicitWidth, buttonRow.width - chevron.width - buttonRow.spacing)
                anchors.verticalCenter: parent.verticalCenter
                text: "Sources · " + block.sources.map(s => s.site).join(" · ")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Tokens.secondaryInk
                font.pixelSize: TaskChatStyle.sourceSmallFontSize * Tokens.textScale
            }
            Glyph {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: TaskChatStyle.sourceSmallFontSize * Tokens.textScale
                color: Tokens.secondaryInk
                rotation: block.sourcesExpanded ? 90 : 0
            }
        }
        Rectangle {
            anchors.fill: parent
            visible: button.activeFocus
            color: "transparent"
            border.color: Tokens.accent
            border.width: Tokens.hairlineWidth
        }
    }

    Column {
        id: rows
        y: button.y + button.height
        width: block.width
            Repeater {
            model: block.sourcesExpanded ? block.sources : []
            delegate: Item {
                id: row
                required property var modelData
                objectName: "sourceRow_" + modelData.number
                width: block.width
                height: Math.max(TaskChatStyle.sourceRowHeight, rowContent.implicitHeight)
                Accessible.role: Accessible.Link
                Accessible.name: modelData.title
                Accessible.onPressAction: AppModel.taskActions.openLink(modelData.url)
                TapHandler { onTapped: AppModel.taskActions.openLink(row.modelData.url) }

                Rectangle {
                    width: parent.width
                    height: Tokens.hairlineWidth
                    color: Tokens.hairline
                }
                Row {
                    id: rowContent
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: TaskChatStyle.sourceRowSpacing
                    Text {
                        width: TaskChatStyle.sourceNumberWidth
                        anchors.verticalCenter: parent.verticalCenter
                        text: Number(row.modelData.number).toLocaleString(Qt.locale(), "f", 0)
                        textFormat: Text.PlainText
                        color: Tokens.secondaryInk
                        font.pixelSize: TaskChatStyle.sourceSmallFontSize * Tokens.textScale
                    }
                    Text {
                        objectName: "sourceTitle"
                        width: rowContent.width - TaskChatStyle.sourceNumberWidth - site.width - arrow.width
                               - 3 * rowContent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Tokens.ink
                        font.pixelSize: TaskChatStyle.sourceTitleFontSize * Tokens.textScale
                    }
                    Text {
                        id: site
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.site
                        textFormat: Text.PlainText
                        color: Tokens.secondaryInk
                        font.pixelSize: TaskChatStyle.sourceSmallFontSize * Tokens.textScale
                    }
                    Glyph {
                        id: arrow
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.up.right"
                        size: TaskChatStyle.sourceSmallFontSize * Tokens.textScale
                        color: Tokens.secondaryInk
                    }
                }
            }
        }
    }
}
