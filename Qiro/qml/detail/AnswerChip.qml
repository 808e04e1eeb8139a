import QtQuick
import QiroDesign
import Qiro

// A chip-shaped answer button: kind "plain" (hairline border) or
// "recommended" (accent wash, accent text).
Rectangle {
    id: chip

    property string title
    property string kind: "plain"

    signal triggered()

    implicitWidth: label.implicitWidth + 2 * DetailStyle.chipPaddingH
    implicitHeight: label.implicitHeight + 2 * DetailStyle.chipPaddingV
    radius: height / 2
    color: kind === "recommended" ? Tokens.accentWash : (hover.hovered ? Tokens.hairline : "transparent")
    border.width: Tokens.hairlineWidth
    border.color: kind === "recommended" ? Tokens.accent : Tokens.hairline
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: chip.triggered()
    Keys.onSpacePressed: chip.triggered()
    Keys.onReturnPressed: chip.triggered()

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.title
        textFormat: Text.PlainText
        color: chip.kind === "recommended" ? Tokens.accent : Tokens.ink
        font.pixelSize: DetailStyle.chipFontSize * Tokens.textScale
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: chip.triggered() }
}
