import QtQuick
import QiroDesign
import Qiro

// The cairn over the start column: one stone per step reached (base, middle,
// top), outlined until its step is done, then filled. Its frame runs from the
// top of the highest shown stone to the cairn's bottom (244 design points),
// all times `cairnScale`.
Item {
    id: cairn

    property int count: 0
    property var solid: [false, false, false]
    property real cairnScale: 1

    readonly property int shown: Math.max(0, Math.min(count, 3))
    readonly property real topEdge: edges.topEdge(shown)
    readonly property real side: StartStyle.cairnSquare * cairnScale

    implicitWidth: side
    implicitHeight: (StartStyle.cairnBottom - topEdge) * cairnScale

    // Reads the stones' outlines (the kit's design data) for the top edge.
    StartStoneMark {
        id: edges
        visible: false
    }

    Item {
        id: stack
        width: cairn.side
        height: cairn.side
        y: -cairn.topEdge * cairn.cairnScale

        Repeater {
            model: cairn.shown
            StartStone {
                required property int index
                objectName: "startStone"
                width: cairn.side
                height: cairn.side
                stone: index
                solid: cairn.solid[index] === true
            }
        }
    }
}
