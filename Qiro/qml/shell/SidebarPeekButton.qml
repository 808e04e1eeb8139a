import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The button that shows the sidebar over the page while it is away, and
// hides it again: the sidebar symbol, with "Sidebar" beside it when
// `showsTitle`. It does not take the keyboard on a click, so the list keeps it.
T.AbstractButton {
    id: button

    property bool showsTitle: false
    readonly property string helpText: AppModel.sidePane.sidebarPeek ? "Hide sidebar" : "Show sidebar"

    implicitWidth: Math.max(NavigationStyle.peekMinSize, label.implicitWidth)
    implicitHeight: Math.max(NavigationStyle.peekMinSize, label.implicitHeight)
    focusPolicy: Qt.TabFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: helpText

    onClicked: AppModel.sidePane.sidebarPeek = !AppModel.sidePane.sidebarPeek

    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: NavigationStyle.peekSpacing

            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "sidebar.left"
                size: NavigationStyle.peekFont * Tokens.textScale
                color: button.hovered ? Tokens.ink : Tokens.secondaryInk
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.showsTitle
                text: "Sidebar"
                textFormat: Text.PlainText
                font.pixelSize: NavigationStyle.peekFont * Tokens.textScale
                color: button.hovered ? Tokens.ink : Tokens.secondaryInk
            }
        }
    }

    background: Rectangle {
        radius: Tokens.radiusRow
        color: button.down ? Tokens.sidebarRowBgPressed : "transparent"
        border.width: button.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }

    KivToolTip {
        visible: button.hovered
        text: button.helpText
    }
}
