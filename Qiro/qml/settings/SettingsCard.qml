import QtQuick
import QiroDesign
import Qiro

// One card of the assistant's settings: a 28-point mark, a title over a
// status line, buttons at the trailing edge and an optional line below.
// The connection cards and the instruction card share it, so the cards of
// the group read as one set.
Rectangle {
    id: card

    // The mark at the leading edge (28 by 28).
    property alias mark: markSlot.data
    // The buttons at the trailing edge.
    property alias buttons: buttonRow.data
    property string title
    property string status
    property string resultLine
    property bool selected: false
    // Names the status and result lines for tests ("connectionStatus0").
    property string statusName
    property string resultName

    width: parent ? parent.width : implicitWidth
    implicitHeight: body.implicitHeight + 2 * Tokens.pageInset * 0.6
    radius: Tokens.radiusCard
    color: Tokens.surface
    border.width: selected ? 2 * Tokens.hairlineWidth : Tokens.hairlineWidth
    border.color: selected ? Tokens.accent : Tokens.hairline

    Column {
        id: body

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Tokens.pageInset * 0.6
        anchors.rightMargin: Tokens.pageInset * 0.6
        spacing: Tokens.spacingTight * 2

        Item {
            width: parent.width
            height: Math.max(markSlot.height, texts.implicitHeight, buttonRow.implicitHeight)

            Item {
                id: markSlot

                width: 28
                height: 28
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                id: texts

                anchors.left: markSlot.right
                anchors.leftMargin: Tokens.spacingGroup
                anchors.right: buttonRow.left
                anchors.rightMargin: Tokens.spacingGroup
                anchors.verticalCenter: parent.verticalCenter
                spacing: Tokens.spacingTight

                Text {
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Tokens.ink
                    font.pixelSize: Tokens.fontSizeRow * Tokens.textScale
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: card.statusName
                    width: parent.width
                    text: card.status
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Tokens.secondaryInk
                    font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
                }
            }
            Row {
                id: buttonRow

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Tokens.spacingLabel
            }
        }
        Text {
            objectName: card.resultName
            visible: text.length > 0
            width: parent.width
            leftPadding: markSlot.width + Tokens.spacingGroup
            text: card.resultLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
        }
    }
}
