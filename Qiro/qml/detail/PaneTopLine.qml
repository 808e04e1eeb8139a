import QtQuick
import QiroDesign
import Qiro

// The title line of the brief and slash panes: an optional project dot, the
// title in secondary ink and Close, over a hairline.
Item {
    id: line

    property color dot: "transparent"
    property bool hasDot: false
    property string title

    signal close()

    implicitHeight: Math.max(DetailStyle.topLineMinHeight, row.implicitHeight)
                    + DetailStyle.headerTop + DetailStyle.topLineBottom

    Row {
        id: row
        x: DetailStyle.headerLeading
        y: DetailStyle.headerTop
        width: parent.width - DetailStyle.headerLeading - DetailStyle.headerTrailing
        height: Math.max(DetailStyle.topLineMinHeight, implicitHeight)
        spacing: DetailStyle.topLineSpacing

        Rectangle {
            visible: line.hasDot
            anchors.verticalCenter: parent.verticalCenter
            width: DetailStyle.projectDot
            height: DetailStyle.projectDot
            radius: width / 2
            color: line.dot
        }
        Text {
            objectName: "paneTopLineTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - close.width - row.spacing - (line.hasDot ? DetailStyle.projectDot + row.spacing : 0)
            text: line.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
        }
        CloseButton {
            id: close
            anchors.verticalCenter: parent.verticalCenter
            onClicked: line.close()
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }
}
