import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// The detail's lower area as one list: what comes above the record (the
// subtasks, Kiv's suggestions and result, handed in as `above`), "Record"
// (only with comments or conversation content), one entry per comment,
// "Kiv is reading…" while the task's chat reads, then the task conversation
// (what the owner can do next with Kiv). Only the entries in view exist, so a long
// record opens as fast as a short one. It starts at the bottom and follows
// it while the owner has not scrolled away; new entries bring it back.
ListView {
    id: record

    property TaskDetailModel details
    property string taskID
    property real indent
    property bool isSnapshot: false
    property Component above: null
    property Component avatar: null
    property Component conversation: null
    property Component answerReceipt: null
    property Component usedReceipt: null
    property Component learnedLine: null
    property Component proposalCard: null

    readonly property real innerWidth: width - 2 * DetailStyle.lowerSide
    // The item made from `above`.
    readonly property Item aboveItem: headerItem ? headerItem.aboveItem : null

    // Whether the view sits at its end and should stay there.
    property bool followsEnd: true
    property bool positioning: false
    function toBottom() {
        if (positioning)
            return
        positioning = true
        // An empty list does not place itself: the part above and the footer
        // are all there is to scroll.
        if (count > 0)
            positionViewAtEnd()
        else
            contentY = Math.max(originY, originY + contentHeight - height)
        positioning = false
        followsEnd = true
    }
    // Whether the owner is moving the view (a drag, a flick, the wheel, the bar).
    readonly property bool ownerMoves: moving || dragging || flicking || (ScrollBar.vertical && ScrollBar.vertical.pressed)

    // Scrolls just enough to show `item` (in the part above the record).
    function showItem(item) {
        if (!item)
            return
        forceLayout()
        const top = item.mapToItem(contentItem, 0, 0).y
        // Placed here on purpose: the view follows its end only if it is there.
        positioning = true
        if (top < contentY)
            contentY = top
        else if (top + item.height > contentY + height)
            contentY = Math.min(top + item.height - height, originY + contentHeight - height)
        positioning = false
        followsEnd = atYEnd
    }

    clip: true
    interactive: !isSnapshot
    boundsBehavior: Flickable.StopAtBounds
    currentIndex: -1
    keyNavigationEnabled: false
    spacing: DetailStyle.recordSpacing
    // Entries are made as they come into view, none ahead: opening at the end
    // of a long record makes only the entries it shows.
    cacheBuffer: 0
    ScrollBar.vertical: KivScrollBar { visible: !record.isSnapshot }

    onContentYChanged: {
        if (positioning)
            return
        // An empty list puts itself back at its start each time it lays out;
        // unless the owner moved it there, it goes back to its end.
        if (count === 0 && followsEnd && !ownerMoves) {
            toBottom()
            return
        }
        followsEnd = atYEnd
    }
    onContentHeightChanged: if (followsEnd) toBottom()
    onHeightChanged: if (followsEnd) toBottom()
    onCountChanged: toBottom()
    // The entries come once the view is complete: completing, it goes to its
    // start, and with them it would first fill itself there. It goes to its
    // end once they are all in (not on each step of the model's arrival).
    Component.onCompleted: {
        positioning = true
        model = Qt.binding(() => record.details ? record.details.comments : null)
        positioning = false
        toBottom()
    }

    header: Column {
        readonly property alias aboveItem: aboveLoader.item
        width: record.width
        leftPadding: DetailStyle.lowerSide
        rightPadding: DetailStyle.lowerSide
        topPadding: DetailStyle.lowerTop
        bottomPadding: record.count > 0 ? record.spacing : 0
        spacing: DetailStyle.lowerSpacing

        Loader {
            id: aboveLoader
            width: record.innerWidth
            sourceComponent: record.above
        }
        Text {
            objectName: "recordHeading"
            visible: record.details.recordHeadingShown
            x: record.indent
            text: "Record"
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.smallFontSize * Tokens.textScale
            font.weight: Font.DemiBold
        }
    }

    delegate: RecordEntry {
        required property var entryData
        width: record.width - DetailStyle.lowerSide
        leading: DetailStyle.lowerSide
        entry: entryData
        taskID: record.taskID
        avatar: record.avatar
        indent: record.indent
        answerReceipt: record.answerReceipt
        usedReceipt: record.usedReceipt
        learnedLine: record.learnedLine
        proposalCard: record.proposalCard
    }

    footer: Column {
        width: record.width
        leftPadding: DetailStyle.lowerSide
        rightPadding: DetailStyle.lowerSide
        topPadding: record.count > 0 && (reading.visible || conversationSlot.visible) ? record.spacing : 0
        bottomPadding: DetailStyle.lowerBottom
        spacing: DetailStyle.recordSpacing

        Text {
            id: reading
            objectName: "kivReading"
            visible: record.details.reading
            x: record.indent
            text: "Kiv is reading…"
            color: Tokens.secondaryInk
            font.pixelSize: DetailStyle.readingFontSize * Tokens.textScale
        }
        Loader {
            id: conversationSlot
            x: record.indent
            width: record.innerWidth - record.indent
            active: record.conversation !== null
            // No space while the conversation has nothing to show.
            visible: item !== null && (item.hasContent === undefined || item.hasContent)
            sourceComponent: record.conversation
            onLoaded: item.taskID = Qt.binding(() => record.taskID)
        }
    }
}
