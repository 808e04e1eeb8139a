import QtQuick
import QtQuick.Templates as T
import QiroDesign

// The kit's help tag: a small raised label (12, ink on the surface colour,
// hairline border) that appears after a delay. Every ToolTip of the program
// is this one (through the kit's style).
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    margins: 6
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.pixelSize: 12 * Tokens.textScale
        color: Tokens.ink
        wrapMode: Text.Wrap
    }

    background: ContinuousRect {
        color: Tokens.surface
        borderColor: Tokens.hairline
        borderWidth: Tokens.hairlineWidth
        radius: Tokens.radiusRow
    }
}
