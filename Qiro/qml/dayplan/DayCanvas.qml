import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro
import "qrc:/qt/qml/QiroDesign/Controls/KivOnUse.js" as KivOnUse

// The hour grid of the day page: the one live DayGridView, fed by the page
// on every update, and its companions (the resize lip, the drag proxy of a
// task block, the checkbox and input files, the context menu). While the
// page is drawn as a still image (`snapshot`) a fresh grid that takes no
// input stands in for the live one. The checkbox, the input and the menu
// are loaded at their first use: an empty day needs none of them.
Item {
    id: canvas

    required property DayPageModel pageModel
    property bool snapshot: false
    // The page's Flickable: a gesture near its top or bottom edge scrolls it.
    property Item scroller: null
    readonly property alias grid: grid
    readonly property Item stillGrid: still.item

    objectName: "dayCanvas"
    implicitHeight: DayPlanStyle.canvasHeight

    // The context menu, made at its first opening.
    property T.Popup menu: null

    function showMenu(x, y, entries) {
        if (!canvas.menu)
            canvas.menu = KivOnUse.make(Qt.createComponent("DayGridMenu.qml"), canvas, {grid: grid})
        if (!canvas.menu)
            return
        canvas.menu.entries = entries
        canvas.menu.gap = 0
        canvas.menu.openUnder(Qt.rect(x, y, 1, 1))
    }

    DayGridView {
        id: grid
        objectName: "dayGrid"
        anchors.fill: parent
        visible: !canvas.snapshot
        enabled: !canvas.snapshot
        dark: Tokens.dark
        focus: true
        lip: lipItem
        dragProxy: proxyItem
        scroller: canvas.scroller
        checkboxSource: Qt.resolvedUrl("DayBlockCheckbox.qml")
        editorSource: Qt.resolvedUrl("DayTaskInput.qml")
        Accessible.role: Accessible.Grouping
        Accessible.name: "Day grid"
        Accessible.description: "Day grid. Drag empty time to add a task. Shift-drag creates a placeholder. Up and Down choose a time; Return adds a task, Shift+Return a placeholder. Ctrl+P converts the selected block."

        onMenuRequested: (x, y, entries) => canvas.showMenu(x, y, entries)
        onDropRequested: proxyItem.Drag.drop()
        onRevealRequested: (x, y, w, h) => canvas.revealRequested(y, h)
    }

    signal revealRequested(real y, real height)

    // The grid reached with Tab is ringed: until Up or Down shows the time
    // cursor, nothing else says the keys are here.
    Rectangle {
        objectName: "dayGridFocusRing"
        anchors.fill: grid
        // Clear of the hour labels at the grid's edge.
        anchors.margins: -DayPlanStyle.toggleRadius
        visible: grid.tabFocused
        radius: 2 * DayPlanStyle.toggleRadius
        color: "transparent"
        border.width: Tokens.hairlineWidth
        border.color: Tokens.focusRing
    }

    // The still grid: made afresh for the snapshot, the page's values and
    // the blocks' boxes only, no input.
    Loader {
        id: still
        anchors.fill: parent
        active: canvas.snapshot
        sourceComponent: DayGridView {
            objectName: "dayGridStill"
            dark: Tokens.dark
            checkboxSource: Qt.resolvedUrl("DayBlockCheckbox.qml")
            checkboxProperties: ({snapshot: true})
            enabled: false
            activeFocusOnTab: false
            Accessible.ignored: true
            Component.onCompleted: canvas.pageModel.updateGrid(this)
            Connections {
                target: canvas.pageModel
                function onPlanChanged() { canvas.pageModel.updateGrid(parent) }
            }
        }
    }

    Connections {
        target: canvas.pageModel
        function onPlanChanged() { canvas.pageModel.updateGrid(grid) }
        function onTickChanged() { canvas.pageModel.updateGrid(grid) }
    }
    Component.onCompleted: canvas.pageModel.updateGrid(grid)

    // The lip at the bottom edge of a block about to be resized.
    Rectangle {
        id: lipItem
        objectName: "dayResizeLip"
        property bool ghost: false
        property bool shown: false
        property bool animated: false
        radius: DayPlanStyle.lipRadius
        color: Tokens.alpha(ghost ? Tokens.secondaryInk : Tokens.accent, DayPlanStyle.lipOpacity)
        opacity: shown ? 1 : 0
        enabled: false
        Behavior on opacity {
            enabled: lipItem.animated && !Tokens.reduceMotion
            NumberAnimation { duration: DayPlanStyle.lipDuration; easing.type: Easing.InOutQuad }
        }
    }

    // What a task block's drag moves: its selection-tinted frame, shown
    // while the grid shows no landing (off the grid, on the way to the To
    // place list); over the grid the landing, with its time, stands for it.
    Rectangle {
        id: proxyItem
        objectName: "dayBlockDragProxy"
        property point grab
        visible: grid.dragging && !grid.landingShown
        radius: DayPlanStyle.lipRadius
        color: Tokens.selectionTint
        border.width: Tokens.hairlineWidth
        border.color: Tokens.accent
        opacity: 0.9
        z: 10
        Drag.active: grid.dragging
        Drag.dragType: Drag.Internal
        Drag.keys: ["com.fernwick.qiro.day-block"]
        Drag.hotSpot.x: grab.x
        Drag.hotSpot.y: grab.y
    }
}
