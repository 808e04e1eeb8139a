import QtQuick
import QiroDesign

// The kit's one shadow: a soft drop shadow of `source`, a rounded rectangle
// (ContinuousRect or Rectangle; black at 0.18, blur radius 10, 3 down unless
// told otherwise). Place it beside its source with the same geometry
// (anchors.fill: source) and below it.
//
// The blurred rectangle is an image drawn once per look and stretched in nine
// slices (ShadowSlice.h), so a shadow is one textured node under any scene
// graph and loads no graphics effects.
Item {
    id: shadow

    property Item source
    property real radius: 10
    property int samples: 21
    property color color: Tokens.alpha(Tokens.constant("black", true), 0.18)
    property real horizontalOffset: 0
    property real verticalOffset: 3

    readonly property bool continuous: source instanceof ContinuousRect
    readonly property real corner: source ? source.radius : 0
    readonly property int reach: Math.max(0, Math.round(radius))

    BorderImage {
        x: -shadow.reach + Math.round(shadow.horizontalOffset)
        y: -shadow.reach + Math.round(shadow.verticalOffset)
        width: shadow.width + 2 * shadow.reach
        height: shadow.height + 2 * shadow.reach
        visible: shadow.width > 0 && shadow.height > 0
        opacity: shadow.color.a
        smooth: true
        source: ShadowSlice.source(shadow.continuous, shadow.corner, shadow.reach, shadow.samples,
                                   shadow.color, shadow.width, shadow.height)
        border.left: ShadowSlice.border(shadow.continuous, shadow.corner, shadow.reach, shadow.samples, shadow.width)
        border.right: border.left
        border.top: ShadowSlice.border(shadow.continuous, shadow.corner, shadow.reach, shadow.samples, shadow.height)
        border.bottom: border.top
    }
}
