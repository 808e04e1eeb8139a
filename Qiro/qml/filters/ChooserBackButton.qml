import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QiroDesign

// Back to the panel's main page: a chevron and the page's title in accent.
T.AbstractButton {
    id: back

    property string title: "Filters"

    objectName: "chooserBackButton"
    implicitWidth: label.implicitWidth + NavigationStyle.backPadLeading + NavigationStyle.backPadTrailing
    implicitHeight: label.implicitHeight + 2 * NavigationStyle.backPadV
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: "Back to " + title
    ToolTip.text: "Back to " + title
    ToolTip.visible: hovered
    ToolTip.delay: 600

    background: Rectangle {
        radius: NavigationStyle.backRadius
        color: Tokens.dark ? Tokens.hairline : Tokens.surface
        border.width: back.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }
    contentItem: Item {
        Row {
            id: label
            x: NavigationStyle.backPadLeading
            anchors.verticalCenter: parent.verticalCenter
            spacing: NavigationStyle.backSpacing
            Item {
                width: NavigationStyle.backChevronBox
                height: NavigationStyle.backChevronBox
                anchors.verticalCenter: parent.verticalCenter
                Glyph {
                    anchors.centerIn: parent
                    name: "chevron.left"
                    size: NavigationStyle.backFont
                    color: Tokens.accent
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: back.title
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.backFont * Tokens.textScale
                font.weight: Font.Medium
                color: Tokens.accent
            }
        }
    }
}
