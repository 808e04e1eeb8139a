import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro
import "../components/ListReveal.js" as ListReveal

// One column of a project board: the section's header, then its cards with a
// landing gap above each (none above the dragged card) and one after the
// last, the "Add task" line (not in archived sections) and 80 points of room.
// The card list is the column's drop target; the decisions are C++'s
// (BoardColumnModel, BoardDrop). Cards report their frames in the list's
// content coordinates for the landing.
Item {
    id: column

    required property string sectionID
    required property string projectID
    required property string name
    required property bool archived
    property string editing: ""
    signal editRequested(string sectionID)
    // A card was asked to come into view: the column shows it, the board the column.
    signal revealAsked()
    readonly property alias cards: cards
    readonly property alias list: list

    objectName: "boardColumn_" + sectionID

    BoardColumnModel {
        id: cards
        views: AppModel.pageViews
        sectionID: column.sectionID
        projectID: column.projectID
        resting: !column.visible
    }

    SectionControls {
        id: header
        width: parent.width
        sectionID: column.sectionID
        projectID: column.projectID
        name: column.name
        archived: column.archived
        count: cards.count
        compact: true
        needsYou: cards.needsYou
        editing: column.editing
        onEditRequested: (id) => column.editRequested(id)
    }

    ListView {
        id: list
        objectName: "boardColumnList"
        // Read as a list of cards named after its section ("No section" too).
        Accessible.role: Accessible.List
        Accessible.name: column.name
        y: header.height + BoardStyle.columnStackSpacing
        width: parent.width
        height: parent.height - y
        clip: true
        reuseItems: true
        spacing: BoardStyle.cardSpacing
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        keyNavigationEnabled: false
        T.ScrollIndicator.vertical: null

        Component.onCompleted: cards.geometry.flickable = list
        Component.onDestruction: cards.geometry.flickable = null

        delegate: Item {
            id: cell

            required property int index
            required property string taskID
            required property int landingIndex
            required property bool dragging
            property bool pooled: false

            width: list.width
            height: gap.height + card.height
            visible: !pooled

            function report() {
                if (!pooled && taskID !== "")
                    cards.recordFrame(taskID, cell.y + gap.height, cell.width, card.height, cell.landingIndex)
            }
            onYChanged: report()
            onHeightChanged: report()
            ListView.onPooled: { pooled = true; cards.forgetFrame(taskID) }
            ListView.onReused: { pooled = false; report() }
            Component.onDestruction: cards.forgetFrame(taskID)

            BoardLandingGap {
                id: gap
                width: parent.width
                height: implicitHeight
                mark: cell.dragging ? null : AppModel.boards.landingMark(column.sectionID, cell.landingIndex)
            }
            BoardTaskCard {
                id: card
                y: gap.height
                width: parent.width
                height: implicitHeight
                taskID: cell.taskID
                dragging: cell.dragging
                onRevealAsked: {
                    ListReveal.contain(list, cell.index)
                    column.revealAsked()
                }
            }
        }

        footer: Column {
            width: list.width
            spacing: 0
            BoardLandingGap {
                width: parent.width
                height: implicitHeight
                mark: AppModel.boards.landingMark(column.sectionID, cards.endIndex)
            }
            InlineAdd {
                id: add
                visible: !column.archived
                width: parent.width
                listModel: cards
                rowIndex: 0
                onOpenRequested: editing = true
                onCloseRequested: editing = false
            }
            Item {
                width: parent.width
                height: BoardStyle.bottomSpacer + AppModel.sidePane.sheetClearance
            }
        }
    }

    // Hidden with its page, the column lets go of its cards.
    ModelWhileShown {
        view: list
        model: cards
    }

    // Card drags arrive as plain-text drags; only the model's drag state counts.
    DropArea {
        id: drops
        objectName: "boardColumnDrop"
        x: list.x
        y: list.y
        width: list.width
        height: list.height
        keys: ["text/plain"]
        onEntered: (drag) => drag.accepted = cards.dragMoved(drag.y + list.contentY - list.originY)
        onPositionChanged: (drag) => drag.accepted = cards.dragMoved(drag.y + list.contentY - list.originY)
        onExited: cards.dragExited()
        onDropped: (drop) => {
            if (cards.dropped())
                drop.acceptProposedAction()
        }
    }

    Connections {
        target: AppModel.viewRequests
        function onTaskRevealChanged() { column.reveal() }
    }
    Component.onCompleted: KivLater.call(column, column.reveal)

    function reveal() {
        const id = AppModel.viewRequests.taskReveal.id
        const at = cards.indexOf(id)
        if (id !== "" && at >= 0)
            list.positionViewAtIndex(at, ListView.Contain)
    }
}
