import QtQuick
import QiroDesign

// The box behind the kit's text inputs: the deepest background, radius 8,
// a hairline border that turns accent while the input is being edited.
Rectangle {
    // True while the input it frames has keyboard focus.
    property bool focused: false

    implicitWidth: 120
    implicitHeight: 32
    radius: Tokens.radiusControl
    color: Tokens.deepBackground
    border.width: Tokens.hairlineWidth
    border.color: focused ? Tokens.accent : Tokens.hairline
}
