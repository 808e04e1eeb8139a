import QtQuick
import QiroDesign

// The box behind the kit's text inputs: the deepest background, radius 8,
// a hairline border that turns accent while the input is being edited.
ContinuousRect {
    // True while the input it frames has keyboard focus.
    property bool focused: false

    implicitWidth: 120
    implicitHeight: 32
    radius: Tokens.radiusControl
    color: Tokens.deepBackground
    borderWidth: Tokens.hairlineWidth
    borderColor: focused ? Tokens.accent : Tokens.hairline
}
