import QtQuick
import QiroDesign
import Qiro

// One card of the assistant's settings (a connection, the instruction file):
// a mark at the leading edge in a fixed box, the title over its status line,
// the card's buttons stacked at the trailing edge (its main button, then a
// small one under it; each anchors itself to the right), and an optional line
// under it all.
// The connection cards and the instruction card share it, so they read as one
// set.
Rectangle {
    id: card

    property string title
    property string status
    property string statusName
    property string resultLine
    property string resultName
    property bool selected: false
    // Something went wrong: a p1 dot before the status, which turns to ink.
    property bool problem: false
    // The leading mark, drawn in a box of the cards' mark size.
    property Component mark: null
    // The buttons, top to bottom.
    default property alias buttons: buttonColumn.data
    signal tapped()

    width: parent ? parent.width : implicitWidth
    implicitHeight: body.implicitHeight + 2 * AccountStyle.cardPadV
    radius: Tokens.radiusCard
    color: selected ? Tokens.accentWash : Tokens.surface
    border.width: Tokens.hairlineWidth
    border.color: selected ? Tokens.accent : Tokens.hairline

    TapHandler {
        onTapped: card.tapped()
    }

    Column {
        id: body

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: AccountStyle.cardPadH
        anchors.rightMargin: AccountStyle.cardPadH
        spacing: Tokens.spacingTight * 2

        Item {
            width: parent.width
            height: Math.max(markBox.height, texts.implicitHeight, buttonColumn.implicitHeight)

            Loader {
                id: markBox
                width: AccountStyle.cardMark
                height: AccountStyle.cardMark
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: card.mark
            }
            Column {
                id: texts

                anchors.left: markBox.right
                anchors.leftMargin: Tokens.spacingGroup
                anchors.right: buttonColumn.left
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
                Item {
                    width: parent.width
                    height: statusText.implicitHeight
                    Rectangle {
                        id: problemDot
                        objectName: card.statusName + "Dot"
                        visible: card.problem
                        width: AccountStyle.statusDot
                        height: AccountStyle.statusDot
                        radius: width / 2
                        // Centred on the status's first line.
                        y: (statusMetrics.height - height) / 2
                        color: Tokens.destructive
                    }
                    FontMetrics {
                        id: statusMetrics
                        font: statusText.font
                    }
                    Text {
                        id: statusText
                        objectName: card.statusName
                        x: card.problem ? problemDot.width + Tokens.spacingTight : 0
                        width: parent.width - x
                        text: card.status
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: card.problem ? Tokens.ink : Tokens.secondaryInk
                        font.pixelSize: Tokens.fontSizeBody * Tokens.textScale
                    }
                }
            }
            Column {
                id: buttonColumn

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: AccountStyle.cardButtonGap
            }
        }
        Text {
            objectName: card.resultName
            visible: text.length > 0
            width: parent.width
            leftPadding: markBox.width + Tokens.spacingGroup
            text: card.resultLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.secondaryInk
            font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
        }
    }
}
