import QtQuick
import QiroDesign

// A hairline between groups of a menu; never takes the keyboard.
Rectangle {
    width: parent ? parent.width : 0
    height: Tokens.hairlineWidth
    color: Tokens.hairline
    Accessible.ignored: true
}
