import QtQuick
import QtQuick.Shapes

// DashedOutline's shape: the outline it is made for gives the look and the size.
Shape {
    id: shape

    objectName: "dashedOutlineShape"
    required property Item outline
    readonly property color color: outline.color
    readonly property real lineWidth: outline.lineWidth
    readonly property real radius: outline.radius
    readonly property real dash: outline.dash
    readonly property real gap: outline.gap

    readonly property real inset: lineWidth / 2
    readonly property real r: Math.max(0, Math.min(radius - inset, width / 2 - inset, height / 2 - inset))

    ShapePath {
        strokeColor: shape.color
        strokeWidth: shape.lineWidth
        fillColor: "transparent"
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        strokeStyle: shape.dash > 0 ? ShapePath.DashLine : ShapePath.SolidLine
        // The pattern counts in line widths.
        dashPattern: [shape.dash / shape.lineWidth, shape.gap / shape.lineWidth]
        startX: shape.inset + shape.r
        startY: shape.inset

        PathLine { x: shape.width - shape.inset - shape.r; y: shape.inset }
        PathArc { x: shape.width - shape.inset; y: shape.inset + shape.r; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: shape.width - shape.inset; y: shape.height - shape.inset - shape.r }
        PathArc { x: shape.width - shape.inset - shape.r; y: shape.height - shape.inset; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: shape.inset + shape.r; y: shape.height - shape.inset }
        PathArc { x: shape.inset; y: shape.height - shape.inset - shape.r; radiusX: shape.r; radiusY: shape.r }
        PathLine { x: shape.inset; y: shape.inset + shape.r }
        PathArc { x: shape.inset + shape.r; y: shape.inset; radiusX: shape.r; radiusY: shape.r }
    }
}
