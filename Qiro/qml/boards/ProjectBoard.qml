import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// A project's board: 750 high, one column per section (ProjectBoardModel
// decides which) sharing the width down to 208 points each, then the "Add
// section" button; the row scrolls sideways when it does not fit. A reveal
// scrolls to the task's column; a new section's column opens its name field
// and comes into view.
Item {
    id: board

    required property string projectID
    property string editing: ""
    readonly property alias columns: columns
    readonly property alias strip: strip

    objectName: "projectBoard"
    implicitHeight: BoardStyle.boardHeight

    ProjectBoardModel {
        id: columns
        views: AppModel.pageViews
        projectID: board.projectID
        resting: !board.visible
    }

    // Whole pixels: a card's right border at a fraction of one is lost to the clip.
    readonly property real columnWidth: Math.floor(columns.columnWidth(width, columns.count))

    ListView {
        id: strip
        objectName: "boardStrip"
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
        // Hidden, the page keeps its columns (and its scroll place); each
        // column lets go of its cards.
        model: columns

        // sectionID, name and archived come from the model's roles.
        delegate: BoardColumn {
            width: board.columnWidth
            height: strip.height
            projectID: board.projectID
            editing: board.editing
            onEditRequested: (id) => board.editing = id
            onRevealAsked: strip.positionViewAtIndex(columns.indexOf(sectionID), ListView.Contain)
        }

        footer: Item {
            width: BoardStyle.addSectionRoom
            height: strip.height
            KivButton {
                id: addButton
                objectName: "addSectionButton"
                x: BoardStyle.addSectionRoom - BoardStyle.addButtonSize
                y: BoardStyle.addButtonTop
                kind: KivButton.Bare
                glyph: "plus"
                glyphColor: Tokens.secondaryInk
                implicitWidth: BoardStyle.addButtonSize
                implicitHeight: BoardStyle.addButtonSize
                Accessible.name: "Add section"
                onClicked: board.addSection()
                KivToolTip {
                    text: "Add section"
                    visible: addButton.hovered
                }
            }
        }
    }

    function addSection() {
        const id = columns.addSection()
        if (id !== "")
            board.editing = id
    }

    onEditingChanged: {
        const at = columns.indexOf(editing)
        if (editing !== "" && at >= 0)
            KivLater.call(board, () => strip.positionViewAtIndex(columns.indexOf(board.editing), ListView.End))
    }

    function reveal() {
        const id = AppModel.viewRequests.taskReveal.id
        if (id === "")
            return
        const at = columns.columnOfTask(id)
        if (at >= 0)
            strip.positionViewAtIndex(at, ListView.Center)
    }
    Connections {
        target: AppModel.viewRequests
        function onTaskRevealChanged() { board.reveal() }
    }
    Component.onCompleted: KivLater.call(board, board.reveal)
}
