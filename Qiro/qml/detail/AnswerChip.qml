import QtQuick
import QiroDesign
import Qiro

// A chip-shaped answer button: kind "plain" (hairline border),
// "recommended" (accent wash, accent text), "solid" (stronger accent fill)
// or "primary" (the solid chip as the step's main action). `wide` chips are
// stretched by their host; the others keep their natural width. A disabled
// chip is dimmed and does nothing.
Rectangle {
    id: chip

    property string title
    property string kind: "plain"
    property bool wide: false

    signal triggered()

    readonly property bool strong: kind === "solid" || kind === "primary"
    readonly property real padH: strong ? DetailStyle.chipPaddingH + 4 : DetailStyle.chipPaddingH

    function trigger() {
        if (chip.enabled)
            chip.triggered()
    }

    implicitWidth: label.implicitWidth + 2 * padH
    implicitHeight: label.implicitHeight + 2 * DetailStyle.chipPaddingV
    radius: height / 2
    opacity: enabled ? 1 : 0.45
    color: {
        if (strong)
            return hover.hovered && enabled ? Tokens.alpha(Tokens.accent, 0.30) : Tokens.alpha(Tokens.accent, 0.22)
        if (kind === "recommended")
            return Tokens.accentWash
        return hover.hovered && enabled ? Tokens.hairline : "transparent"
    }
    border.width: activeFocus ? 2 * Tokens.hairlineWidth : Tokens.hairlineWidth
    border.color: kind === "plain" && !activeFocus ? Tokens.hairline : Tokens.accent
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: kind === "recommended" || kind === "primary" ? "Return also chooses this" : ""
    Accessible.onPressAction: chip.trigger()
    Keys.onSpacePressed: chip.trigger()
    Keys.onReturnPressed: chip.trigger()

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.title
        textFormat: Text.PlainText
        color: chip.kind === "plain" ? Tokens.ink : Tokens.accent
        font.pixelSize: DetailStyle.chipFontSize * Tokens.textScale
        font.weight: chip.strong ? Font.DemiBold : chip.kind === "recommended" ? Font.Medium : Font.Normal
    }
    HoverHandler { id: hover; cursorShape: chip.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { onTapped: chip.trigger() }
}
