import QtQuick
import QtQuick.Templates as T
import QiroDesign

// A group that shows or hides its content under a chevron row: "chevron.right"
// while collapsed, "chevron.down" while expanded, the content indented 16.
// A click anywhere on the row toggles `expanded`. The title's look, the
// row's padding and the spacing are the caller's (a sidebar group is quieter
// than a settings group); the chevron, the indent and the row's behaviour
// are the kit's.
Column {
    id: group

    property string title
    property bool expanded: false
    property color titleColor: Tokens.ink
    property real titleSize: 13
    property real contentSpacing: 8
    default property alias content: body.data
    readonly property alias header: header

    spacing: 8

    T.AbstractButton {
        id: header
        objectName: "kivDisclosureHeader"
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                        implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                         implicitContentHeight + topPadding + bottomPadding)
        width: group.width
        padding: 2
        focusPolicy: Qt.StrongFocus
        text: group.title

        Accessible.role: Accessible.Button
        Accessible.name: group.title
        Accessible.description: group.expanded ? "Expanded" : "Collapsed"

        onClicked: group.expanded = !group.expanded

        contentItem: Row {
            spacing: 6

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: group.expanded ? "chevron.down" : "chevron.right"
                size: 11
                color: Tokens.secondaryInk
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: group.title
                textFormat: Text.PlainText
                font.pixelSize: group.titleSize * Tokens.textScale
                color: group.titleColor
            }
        }

        background: Rectangle {
            radius: Tokens.radiusRow
            color: "transparent"
            border.width: header.visualFocus ? Tokens.hairlineWidth : 0
            border.color: Tokens.accent
        }
    }

    Column {
        id: body
        x: 16
        width: group.width - 16
        visible: group.expanded
        spacing: group.contentSpacing
    }
}
