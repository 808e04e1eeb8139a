import QtQuick
import QiroDesign
import Qiro

// The pane's close button: an xmark in secondary ink whose whole square
// takes clicks. Esc is handled by the pane around it.
Item {
    id: button

    signal clicked()

    implicitWidth: DetailStyle.closeBox
    implicitHeight: DetailStyle.closeBox
    Accessible.role: Accessible.Button
    Accessible.name: "Close"
    Accessible.onPressAction: button.clicked()

    Glyph {
        anchors.centerIn: parent
        name: "xmark"
        size: DetailStyle.closeGlyph * Tokens.textScale
        color: hover.hovered ? Tokens.ink : Tokens.secondaryInk
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: button.clicked() }
    KivToolTip { visible: hover.hovered; text: "Close · Esc" }
}
