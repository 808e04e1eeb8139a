import QtQuick
import QiroDesign
import Qiro

// One landing position of a column: an open slot (54 high with 3 above and
// below) while its mark is open, nothing otherwise. Each gap watches only
// its own mark, so a move of the landing redraws two gaps.
Item {
    id: gap

    property BoardLandingMark mark: null
    readonly property bool open: mark !== null && mark.open

    objectName: "boardLandingGap"
    implicitHeight: open ? BoardStyle.slotHeight + 2 * BoardStyle.slotMargin : 0

    // The slot is made when the gap first opens, and kept (reused cards
    // open and close theirs often).
    PartOnUse {
        host: gap
        keep: true
        active: gap.open
        sourceComponent: Rectangle {
            objectName: "boardLandingSlot"
            visible: gap.open
            y: BoardStyle.slotMargin
            width: gap.width
            height: BoardStyle.slotHeight
            radius: BoardStyle.slotRadius
            color: Tokens.selectionTint
            border.color: Tokens.accent
            border.width: BoardStyle.slotBorder
        }
    }
}
