import QtQuick
import QiroDesign

// The mark beside a board card's subtask count: a connector that drops from
// above, turns right and ends in a small ring. Drawn in a 12 × 12 frame and
// scaled to the frame its container gives it.
Canvas {
    id: glyph

    readonly property color ink: Tokens.secondaryInk

    implicitWidth: 12
    implicitHeight: 12
    renderStrategy: Canvas.Immediate
    Accessible.ignored: true

    onInkChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 12, height / 12)
        ctx.strokeStyle = ink
        ctx.lineWidth = 1.2
        ctx.lineCap = "round"
        ctx.lineJoin = "miter"
        ctx.miterLimit = 10
        ctx.beginPath()
        ctx.moveTo(3, 1.5)
        ctx.lineTo(3, 6.5)
        ctx.quadraticCurveTo(3, 8, 4.5, 8)
        ctx.lineTo(8, 8)
        ctx.ellipse(8, 6.5, 3, 3)
        ctx.stroke()
    }
}
