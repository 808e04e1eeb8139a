import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QiroDesign

// The plus of a section's add button: 24 x 24, the whole square takes clicks.
T.AbstractButton {
    id: button

    property string tip

    objectName: "sidebarAddGlyph"
    implicitWidth: NavigationStyle.addGlyphBox
    implicitHeight: NavigationStyle.addGlyphBox
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip

    hoverEnabled: true
    ToolTip.text: button.tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 600

    contentItem: Item {
        Glyph {
            anchors.centerIn: parent
            name: "plus"
            size: NavigationStyle.addGlyph
            color: Tokens.secondaryInk
            opacity: button.down ? 0.6 : 1
        }
    }
    background: Rectangle {
        radius: NavigationStyle.rowRadius
        color: "transparent"
        border.width: button.visualFocus ? Tokens.hairlineWidth : 0
        border.color: Tokens.accent
    }
}
