import QtQuick
import QiroDesign

// Where a dragged project would land on this row: a bar along the top
// (before) or bottom (after) edge, or an outline around it (inside). Draws
// nothing for another row's plan and never takes clicks or drops.
Item {
    id: mark

    // The sidebar's current landing ({valid, target, placement}) or null.
    property var plan: null
    property string target

    readonly property string placement: plan && plan.valid && plan.target === target ? plan.placement : ""

    objectName: "projectDropMark"
    enabled: false
    Accessible.ignored: true

    ContinuousRect {
        objectName: "projectDropOutline"
        anchors.fill: parent
        visible: mark.placement === "inside"
        radius: NavigationStyle.dropRadius
        color: "transparent"
        borderColor: Tokens.accent
        borderWidth: Tokens.hairlineWidth
    }
    Rectangle {
        objectName: "projectDropBar"
        width: parent.width
        height: NavigationStyle.dropBar
        visible: mark.placement === "before" || mark.placement === "after"
        y: mark.placement === "after" ? parent.height - height : 0
        color: Tokens.accent
    }
}
