import QtQuick
import QiroDesign
import Qiro

// "Waiting on you" over the rows of the tasks that need the owner; nothing
// when there are none. The section lies in the page's scroller at its full
// height, yet makes rows only for the part the scroller shows, so a long
// section costs what a screenful does to show, to hide and to drop.
Item {
    id: section

    property var taskIDs: []
    // The page's scroller and where the section's top lies in its content.
    required property Flickable scroller
    property real contentTop: 0

    objectName: "waitingSection"
    visible: taskIDs.length > 0
    implicitHeight: visible ? header.height + rowsHeight : 0
    height: implicitHeight

    // The rows' height. Until the list has laid rows out, each counts as a
    // plain line, so the rows in sight are made while the section is (off
    // the frame, with it) rather than all at once on the frame after; then
    // the list's own, a turn behind it: the list's height follows it, and
    // a new height changes the list's estimate of the rows it has not made.
    property real rowsHeight: taskIDs.length * 40 * Tokens.textScale
    function takeRowsHeight() {
        if (rows.contentHeight > 0)
            section.rowsHeight = rows.contentHeight
    }
    readonly property real rowsTop: contentTop + header.height

    SectionHeader {
        id: header
        width: section.width
        title: "Waiting on you"
    }

    ListView {
        id: rows
        objectName: "waitingRows"
        y: header.height
        width: section.width
        height: section.rowsHeight
        onContentHeightChanged: KivLater.call(section, section.takeRowsHeight)
        // The list stands at its full height in the page, which scrolls
        // it; its display margins reach in from its ends to the part the
        // page shows, and only the rows there are made.
        interactive: false
        displayMarginBeginning: -Math.floor(Math.max(0, Math.min(height, section.scroller.contentY - section.rowsTop)))
        displayMarginEnd: -Math.floor(Math.max(0, Math.min(height, section.rowsTop + height - section.scroller.contentY
                                                                        - section.scroller.height)))
        // Made only as they come into sight: nothing is being made for a
        // place the rows may no longer have when the tasks change.
        cacheBuffer: 0
        // No current row: the list would keep it made wherever the page is.
        currentIndex: -1
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        model: section.taskIDs
        delegate: TaskRow {
            required property string modelData
            required property int index
            width: rows.width
            taskID: modelData
            showProject: true
            // A row Tab reaches comes into view (not one clicked).
            onRowFocusedChanged: if (rowFocused && section.tabbedTo(surface)) section.reveal(index)
            onBoxFocusedChanged: if (boxFocused && section.tabbedTo(surface)) section.reveal(index)
            // Tab follows the item tree: the rows in it in the order shown.
            onIndexChanged: section.restackSoon()
            Component.onCompleted: section.restackSoon()
        }
    }

    function tabbedTo(surface) {
        return surface.focusReason === Qt.TabFocusReason || surface.focusReason === Qt.BacktabFocusReason
    }
    function restackSoon() { KivLater.call(section, section.restack) }
    function restack() { ListVisualOrder.restack(rows) }

    // Scrolls the page so the row at `index` shows whole, clear of the
    // floating Talk bar, with a little of its neighbours: the row Tab goes
    // to next is then made and in the tree.
    function reveal(index) {
        const row = rows.itemAtIndex(index)
        if (!row)
            return
        const peek = 8
        const clearance = TalkStyle.pageClearance(Tokens.textScale) + AppModel.sidePane.sheetClearance
        const room = scroller.height - clearance
        const top = section.rowsTop + row.y - rows.originY
        const bottom = top + row.height
        if (top - peek < scroller.contentY)
            scroller.contentY = Math.max(scroller.originY, top - peek)
        else if (bottom + peek > scroller.contentY + room)
            scroller.contentY = Math.min(scroller.originY + scroller.contentHeight - scroller.height,
                                         top - peek, bottom + peek - room)
        rows.forceLayout()
        section.restack()
    }
}
