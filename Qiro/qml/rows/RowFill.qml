import QtQuick
import QiroDesign

// A list line's fill (shown only while the line is selected or hovered), with
// the selection bar and the drop line, made together when the first of them
// shows and kept: the pointer or the keyboard on a line soon asks for the
// others. The bar and the line lie on the line, each at its depth. Its own
// file, so its bindings read typed inputs and are compiled.
Rectangle {
    id: fill

    // The line the bar and the drop line lie on.
    required property Item line
    required property bool selected
    required property bool hovering
    required property bool targeted
    // A card draws its own chrome: none of these show on it.
    required property bool card

    objectName: "rowFill"
    z: -2
    anchors.fill: parent
    visible: !fill.card
    color: fill.selected ? Tokens.alpha(Tokens.accent, 0.09)
                         : fill.hovering ? Tokens.surface : "transparent"

    readonly property Rectangle selectionBar: Rectangle {
        objectName: "rowSelectionBar"
        parent: fill.line
        z: -1
        visible: fill.selected && !fill.card
        width: 2
        height: fill.line.height
        color: Tokens.accent
    }
    readonly property Rectangle dropLine: Rectangle {
        objectName: "rowDropLine"
        parent: fill.line
        visible: fill.targeted && !fill.card
        width: fill.line.width
        height: 2
        color: Tokens.accent
        z: 2
    }
}
