import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The board of a page that is not a project's: one column per group of the
// page's tasks (CollectionBoardModel), as wide as max((W - 56 - 24 (n - 1)) /
// min(n, 4), 240). Cards show their project; nothing is dropped here. A
// reveal scrolls to the task's card.
Item {
    id: board

    readonly property alias groups: groups
    readonly property alias strip: strip

    objectName: "collectionBoard"

    CollectionBoardModel {
        id: groups
        views: AppModel.pageViews
        resting: !board.visible
    }

    // Whole pixels: a card's right border at a fraction of one is lost to the clip.
    readonly property real columnWidth: Math.floor(groups.columnWidth(width, groups.count))

    // Hidden, the page lets go of its columns.
    ModelWhileShown {
        view: strip
        model: groups
    }

    ListView {
        id: strip
        objectName: "collectionStrip"
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: BoardStyle.boardPadding
        rightMargin: BoardStyle.boardPadding
        spacing: BoardStyle.columnSpacing
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        currentIndex: -1
        keyNavigationEnabled: false
        T.ScrollBar.horizontal: KivScrollBar {}

        delegate: Item {
            id: group
            required property string groupID
            required property string title
            required property int count
            required property var taskIDs
            readonly property alias list: cardList

            objectName: "collectionColumn_" + groupID
            width: board.columnWidth
            height: strip.height

            SectionHeader {
                id: heading
                objectName: "collectionHeader"
                width: parent.width
                title: group.title
                detail: String(group.count)
            }

            ListView {
                id: cardList
                objectName: "collectionCards"
                y: heading.height + BoardStyle.groupStackSpacing
                width: parent.width
                height: parent.height - y
                clip: true
                reuseItems: true
                spacing: BoardStyle.cardSpacing
                boundsBehavior: Flickable.StopAtBounds
                model: group.taskIDs
                currentIndex: -1
                keyNavigationEnabled: false
                delegate: BoardTaskCard {
                    required property string modelData
                    width: cardList.width
                    height: implicitHeight
                    taskID: modelData
                    showProject: true
                }
                footer: Item {
                    width: cardList.width
                    height: BoardStyle.bottomSpacer + AppModel.sidePane.sheetClearance
                }
            }
        }
    }

    function reveal() {
        const id = AppModel.viewRequests.taskReveal.id
        if (id === "")
            return
        const at = groups.columnOfTask(id)
        if (at < 0)
            return
        strip.positionViewAtIndex(at, ListView.Center)
        const column = strip.itemAtIndex(at)
        if (column) {
            const row = column.taskIDs.indexOf(id)
            if (row >= 0)
                column.list.positionViewAtIndex(row, ListView.Center)
        }
    }
    Connections {
        target: AppModel.viewRequests
        function onTaskRevealChanged() { board.reveal() }
    }
    Component.onCompleted: KivLater.call(board, board.reveal)
}
