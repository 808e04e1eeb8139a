import QtQuick
import QiroDesign
import Qiro

// A list line's hairline (a card has none): over the fill and the selection
// bar, under the content. Made with it, the box's resting glyph (which only
// a line shows): a line has both from the start. Its own file, so its
// bindings read typed inputs and are compiled.
Rectangle {
    id: hairline

    required property TaskRowFields input
    // The line's completion box, where the resting glyph lies, and whether
    // the box rests (shows the glyph).
    required property Item lineBox
    required property bool resting

    objectName: "rowHairline"
    z: -0.5
    anchors.bottom: parent.bottom
    width: parent.width
    height: Tokens.hairlineWidth
    color: Tokens.hairline

    readonly property RestingBoxGlyph restingBox: RestingBoxGlyph {
        objectName: "rowRestingBox"
        parent: hairline.lineBox
        anchors.centerIn: parent
        visible: hairline.resting
        width: 24
        height: 24
        checked: hairline.input.done
        priority: hairline.input.priority
        size: hairline.input.child ? 14 : 17
    }
}
