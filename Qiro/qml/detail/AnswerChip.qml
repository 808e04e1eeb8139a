import QtQuick
import QiroDesign
import Qiro

// A chip that answers Kiv in one click. Kinds: "plain" (surface, hairline
// edge), "recommended" (accent wash and edge, accent text, return mark),
// "solid" (accent fill, the page's ink on it) and "primary" (solid with the
// return mark). The title wraps to two lines at most when the host narrows the
// chip; a `wide` chip is stretched by its host and centres its title. The chip
// binds no key: the host decides what Return chooses; recommended and primary
// chips only say so to assistive technology. A disabled chip is dimmed.
Rectangle {
    id: chip

    property string title
    property string kind: "plain"
    property bool wide: false

    signal triggered()

    readonly property bool strong: kind === "solid" || kind === "primary"
    readonly property bool returns: kind === "recommended" || kind === "primary"
    readonly property real padH: strong ? TaskChatStyle.chipStrongPaddingH : TaskChatStyle.chipPaddingH
    readonly property color ink: strong ? Tokens.deepBackground : kind === "recommended" ? Tokens.accent : Tokens.ink
    readonly property real markWidth: returns ? mark.width + TaskChatStyle.chipSpacing : 0

    function trigger() {
        if (chip.enabled)
            chip.triggered()
    }

    implicitWidth: Math.ceil(label.implicitWidth) + markWidth + 2 * padH
    implicitHeight: Math.max(label.height, mark.height) + 2 * TaskChatStyle.chipPaddingV
    radius: TaskChatStyle.chipRadius
    opacity: enabled ? 1 : 0.45
    color: strong ? Tokens.accent
                  : kind === "recommended" ? Tokens.alpha(Tokens.accent, TaskChatStyle.chipWashOpacity) : Tokens.surface
    border.width: activeFocus ? 2 * Tokens.hairlineWidth : strong ? 0 : Tokens.hairlineWidth
    border.color: activeFocus ? (strong ? Tokens.ink : Tokens.accent)
                              : kind === "recommended" ? Tokens.alpha(Tokens.accent, TaskChatStyle.chipEdgeOpacity)
                                                       : Tokens.hairline
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: returns ? "Return also chooses this" : ""
    Accessible.onPressAction: chip.trigger()
    Keys.onSpacePressed: chip.trigger()
    Keys.onReturnPressed: chip.trigger()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: TaskChatStyle.chipSpacing
        Text {
            id: label
            objectName: "answerChipTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, chip.width - 2 * chip.padH - chip.markWidth))
            text: chip.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            color: chip.ink
            font.pixelSize: TaskChatStyle.chipFontSize * Tokens.textScale
            font.weight: chip.strong ? Font.DemiBold : chip.kind === "recommended" ? Font.Medium : Font.Normal
        }
        Glyph {
            id: mark
            objectName: "answerChipReturn"
            visible: chip.returns
            anchors.verticalCenter: parent.verticalCenter
            name: "return"
            size: TaskChatStyle.chipGlyphSize * Tokens.textScale
            color: chip.ink
        }
    }
    HoverHandler { cursorShape: chip.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { onTapped: chip.trigger() }
}
