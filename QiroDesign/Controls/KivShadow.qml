import QtQuick
import Qt5Compat.GraphicalEffects
import QiroDesign

// The kit's one shadow: a soft drop shadow of `source` (black at 0.18,
// radius 10, 3 down unless told otherwise). Place it beside its source with
// the same geometry and below it, or as its own layer effect. The software
// scene graph cannot draw it, so there it draws nothing.
DropShadow {
    horizontalOffset: 0
    verticalOffset: 3
    radius: 10
    samples: 21
    color: Tokens.alpha(Tokens.constant("black", true), 0.18)
    transparentBorder: true
    visible: GraphicsInfo.api !== GraphicsInfo.Software
}
