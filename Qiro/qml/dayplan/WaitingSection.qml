import QtQuick
import QiroDesign
import Qiro

// "Waiting on you" over the rows of the tasks that need the owner; nothing
// when there are none. The section lies in the page's scroller at its full
// height, yet makes rows only for the part the scroller shows: the list
// under the header covers just that part and follows the scroller, so a
// long section costs what a screenful does to show, to hide and to drop.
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

    // The rows' height; until the list has laid rows out, each counts as a
    // plain line, so the rows in sight are made while the section is (off
    // the frame, with it) rather than all at once on the frame after.
    readonly property real rowsHeight: rows.contentHeight > 0 ? rows.contentHeight
                                                              : taskIDs.length * 40 * Tokens.textScale
    // The shown part of the rows, from the rows' top.
    readonly property real rowsTop: contentTop + header.height
    readonly property real shownFrom: Math.min(rowsHeight, Math.max(0, scroller.contentY - rowsTop))
    readonly property real shownTo: Math.max(shownFrom, Math.min(rowsHeight, scroller.contentY + scroller.height - rowsTop))

    SectionHeader {
        id: header
        width: section.width
        title: "Waiting on you"
    }

    ListView {
        id: rows
        objectName: "waitingRows"
        y: header.height + section.shownFrom
        width: section.width
        height: section.shownTo - section.shownFrom
        contentY: originY + section.shownFrom
        // The page scrolls; the list only places the rows it shows.
        interactive: false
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
            // A row the keyboard moves to (not one clicked) comes into view.
            onRowFocusedChanged: if (rowFocused && !hovering) section.reveal(index)
            onBoxFocusedChanged: if (boxFocused && !hovering) section.reveal(index)
            // Tab follows the item tree: the rows in it in the order shown.
            onIndexChanged: section.restackSoon()
            Component.onCompleted: section.restackSoon()
        }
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
