import QtQuick
import QiroDesign
import Qiro

// The pane's close button: an xmark in secondary ink whose whole square
// takes clicks; a kit button, so Tab reaches it and Space presses it. Esc is
// handled by the pane around it.
KivButton {
    id: button

    kind: KivButton.Bare
    implicitWidth: DetailStyle.closeBox
    implicitHeight: DetailStyle.closeBox
    Accessible.name: "Close"

    contentItem: Item {
        Glyph {
            anchors.centerIn: parent
            name: "xmark"
            size: DetailStyle.closeGlyph * Tokens.textScale
            color: button.hovered ? Tokens.ink : Tokens.secondaryInk
        }
    }
    KivToolTip { visible: button.hovered; text: "Close · Esc" }
}
