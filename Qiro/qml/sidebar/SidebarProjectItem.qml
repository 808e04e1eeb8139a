import QtQuick
import QiroDesign
import Qiro
import "qrc:/qt/qml/QiroDesign/Controls/KivOnUse.js" as KivOnUse

// One project row as the sidebar places it (favourites, the tree and the
// Archived group alike): the landing wash behind it, the row, the drop mark
// over it; a drag source and a drop target for the project drag, a drop
// target for a task row; its menu once the model is interactive.
Item {
    id: item

    required property Item sidebar
    required property string projectID
    required property string name
    required property string colorName
    required property string countText
    required property int depth
    required property bool hasChildren
    required property bool collapsed

    readonly property bool selected: AppModel.page.destination.kind === "project" && AppModel.page.destination.id === projectID
    property string dragToken
    // The menu (a SidebarMenu) once opened; kept.
    property Item menu: null

    objectName: "projectRow_" + name
    width: parent ? parent.width : 0
    implicitHeight: row.implicitHeight

    // A project just made scrolls into view, its row made first if need be.
    function revealIfAsked() {
        if (item.sidebar.revealPending === item.projectID && item.visible)
            KivLater.call(item, function () {
                if (item.sidebar.revealPending === item.projectID)
                    item.sidebar.reveal(item)
            })
    }
    Connections {
        target: item.sidebar
        function onRevealPendingChanged() { item.revealIfAsked() }
    }
    Component.onCompleted: revealIfAsked()

    // Each landing (a new landingID) makes a fresh wash.
    Repeater {
        model: AppModel.viewRequests.landedProject === item.projectID ? [AppModel.viewRequests.landingID] : []
        LandingWash {
            width: item.width
            height: item.height
        }
    }

    SidebarProjectRow {
        id: row
        anchors.fill: parent
        name: item.name
        colorName: item.colorName
        countText: item.countText
        selected: item.selected
        depth: item.depth
        hasChildren: item.hasChildren
        collapsed: item.collapsed
        onToggled: AppModel.sidebar.toggleProjectCollapsed(item.projectID)
        onActivated: AppModel.page.showProject(item.projectID)
    }

    ProjectDropMark {
        anchors.fill: parent
        plan: item.sidebar.projectLanding
        target: item.projectID
    }

    // The drag: an internal drag of the project type; targets read the
    // project from AppModel.sidebar.draggedProject, never from the drag itself.
    Item {
        id: dragProxy
        width: item.width
        height: item.height
        Drag.keys: ["com.fernwick.qiro.project"]
        Drag.hotSpot.x: dragHandler.centroid.pressPosition.x
        Drag.hotSpot.y: dragHandler.centroid.pressPosition.y
        Accessible.ignored: true
    }
    DragHandler {
        id: dragHandler
        target: dragProxy
        onActiveChanged: {
            if (active) {
                item.dragToken = AppModel.sidebar.beginProjectDrag(item.projectID)
                dragProxy.Drag.start(Qt.MoveAction)
            } else {
                dragProxy.Drag.drop()
                AppModel.sidebar.endProjectDrag(item.dragToken)
                dragProxy.x = 0
                dragProxy.y = 0
            }
        }
    }

    DropArea {
        objectName: "projectDropArea"
        anchors.fill: parent
        keys: ["com.fernwick.qiro.project"]
        function planAt(drag) {
            return AppModel.sidebar.projectDropPlan(item.projectID, drag.x, drag.y)
        }
        onEntered: (drag) => {
            const plan = planAt(drag)
            item.sidebar.projectLanding = plan
            drag.accepted = plan.valid
        }
        onPositionChanged: (drag) => {
            const plan = planAt(drag)
            item.sidebar.projectLanding = plan
            drag.accepted = plan.valid
        }
        onExited: item.sidebar.projectLanding = null
        onDropped: (drop) => {
            const moved = AppModel.sidebar.dropProject(item.projectID, drop.x, drop.y)
            item.sidebar.projectLanding = null
            if (moved)
                drop.acceptProposedAction()
        }
    }

    // A task row dropped here moves the task into this project. Rows drag
    // their task's id as plain text; the model reads the dragged task from
    // AppModel.boards.draggedBoardTask, never from the drag.
    DropArea {
        id: taskDrop
        objectName: "projectTaskDropArea"
        anchors.fill: parent
        keys: ["text/plain"]
        property bool taking: false
        onEntered: (drag) => {
            taking = AppModel.sidebar.acceptsTaskOnProject(item.projectID)
            drag.accepted = taking
        }
        onPositionChanged: (drag) => drag.accepted = taking
        onExited: taking = false
        onDropped: (drop) => {
            taking = false
            if (AppModel.sidebar.dropTaskOnProject(item.projectID))
                drop.acceptProposedAction()
        }
    }
    // The same outline a project dropped inside this one shows.
    ContinuousRect {
        objectName: "projectTaskDropOutline"
        anchors.fill: parent
        visible: taskDrop.taking && taskDrop.containsDrag
        radius: NavigationStyle.dropRadius
        color: "transparent"
        borderColor: Tokens.accent
        borderWidth: Tokens.hairlineWidth
        Accessible.ignored: true
    }

    // Secondary click, Shift+F10 and the Menu key; only once interactive.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        enabled: AppModel.windowState.isInteractive
        onPressed: (mouse) => item.openMenu(mouse.x, mouse.y)
    }
    KivContextKeys {
        target: row.nameButton
        onRequested: if (AppModel.windowState.isInteractive) item.openMenu(row.width / 2, row.height / 2)
    }

    // Makes the menu at its first opening: named here, its file and the
    // kit's menu files would load with the first row.
    function openMenu(x, y) {
        if (!item.menu) {
            const made = KivOnUse.make(Qt.createComponent("SidebarMenu.qml"), item,
                                       { projectID: Qt.binding(() => item.projectID) })
            if (!made)
                return
            made.chosen.connect((key) => item.sidebar.runProjectItem(key, item.projectID, item.name))
            made.colorChosen.connect((colorName) => AppModel.sidebar.setProjectColor(item.projectID, colorName))
            item.menu = made
        }
        item.menu.openAt(x, y)
    }
}
