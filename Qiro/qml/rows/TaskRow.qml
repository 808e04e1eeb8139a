import QtQuick
import QiroDesign
import Qiro

// One task anywhere in the program: a list line (or a board card) drawn from
// its TaskRowInput, with the row surface over it for the mouse, keys, focus,
// hovering, tooltips, the menu and dragging. Everything the row does goes
// through AppModel.
//
// List line: at least 40 high (32 for a subtask) over a hairline; hover
// fills with the surface colour; selection is an accent wash at 9 % with a
// 2-point accent bar; a drop target shows a 2-point accent line on top.
Item {
    id: row

    required property string taskID
    property bool showProject: false
    property string title: ""
    property bool boardCard: false
    property bool calendarRail: false
    property bool isSnapshot: false
    // The ids of the tasks shown beside this one, read when something is dropped.
    property var peers: function() { return [] }

    readonly property RowMark mark: AppModel.rowMark(taskID)
    readonly property taskRowInput input: {
        AppModel.rowRevision
        AppModel.rowFocusToken
        row.mark ? row.mark.current : false
        return AppModel.rowInputFor(row.taskID, row.showProject, row.title, row.boardCard, row.calendarRail)
    }

    property bool hovering: false
    property bool dropTargeted: false
    property bool rowFocused: false
    property bool boxFocused: false

    readonly property bool selected: input.marked || (!input.selecting && (input.current || rowFocused))
    readonly property bool keysBlocked: AppModel.openTask !== "" || AppModel.filtersPresented
    // One rule for the box, its tip and the menu: take back only from an open hand-off.
    readonly property bool takesBack: !input.done && input.withOrlo
    readonly property real scale_: Tokens.textScale
    readonly property alias surface: surface
    readonly property alias menu: menu

    objectName: "taskRow_" + taskID
    z: input.editing ? 1 : 0
    implicitHeight: Math.max(input.child ? 32 : 40, titleText.implicitHeight + (input.child ? 8 : 16))
    height: implicitHeight

    Accessible.role: Accessible.ListItem
    Accessible.name: input.summary
    Accessible.selected: input.marked

    // MARK: The line's frame

    Rectangle {
        objectName: "rowFill"
        anchors.fill: parent
        color: row.selected ? Tokens.alpha(Tokens.accent, 0.09)
                            : row.hovering ? Tokens.surface : "transparent"
    }
    Rectangle {
        objectName: "rowLanding"
        anchors.fill: parent
        visible: row.input.landing !== ""
        color: Tokens.selectionTint
        opacity: 0
        SequentialAnimation on opacity {
            id: landingWash
            running: false
            NumberAnimation { to: 1; duration: 150 }
            NumberAnimation { to: 0; duration: 1100 }
        }
        Connections {
            target: row
            function onInputChanged() {
                if (row.input.landing !== "" && !Tokens.reduceMotion)
                    landingWash.restart()
            }
        }
    }
    Rectangle {
        objectName: "rowSelectionBar"
        visible: row.selected
        width: 2
        height: parent.height
        color: Tokens.accent
    }
    Rectangle {
        objectName: "rowDropLine"
        visible: row.dropTargeted
        width: parent.width
        height: 2
        color: Tokens.accent
        z: 2
    }
    Rectangle {
        objectName: "rowHairline"
        anchors.bottom: parent.bottom
        width: parent.width
        height: Tokens.hairlineWidth
        color: Tokens.hairline
    }

    // MARK: Content

    RowBox {
        id: box
        objectName: "rowBox"
        x: 10
        y: row.input.child ? 4 : 8
        input: row.input
        pressing: driver.pressing
        focused: row.boxFocused
        takesBack: row.takesBack
        onActivate: AppModel.completeTask(row.taskID)
    }

    Text {
        id: titleText
        objectName: "rowTitle"
        x: 44
        y: row.input.child ? 4 + 1.5 * row.scale_ : 8 + 1.5 * row.scale_
        width: trailing.x - x - 10
        // Struck through on a done list line (never on a card), as part of the text.
        text: row.input.done && !row.input.boardCard ? "<s>" + RowText.rich(row.input.shownTitle) + "</s>"
                                                     : RowText.rich(row.input.shownTitle)
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        maximumLineCount: row.calendarRail ? 2 : 100
        elide: Text.ElideRight
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(fontInfo.pixelSize * 1.2 + 3 * row.scale_)
        font.pixelSize: 14 * row.scale_
        color: row.input.done ? Tokens.secondaryInk : Tokens.ink
        linkColor: Tokens.accent
        onLinkActivated: (link) => AppModel.openLink(link)
    }

    Row {
        id: trailing
        objectName: "rowTrailing"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: row.input.child ? 4 + 3 : 8 + 3
        spacing: 6
        height: 18

        ProjectDot {
            objectName: "rowProjectDot"
            visible: row.showProject && row.input.hasProjectColor
            projectColor: row.input.projectColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "rowProjectName"
            visible: row.showProject && row.input.hasProjectColor && row.input.dueLabel === ""
            text: row.input.projectName
            textFormat: Text.PlainText
            font.pixelSize: 12 * row.scale_
            color: Tokens.secondaryInk
            anchors.verticalCenter: parent.verticalCenter
        }
        Glyph {
            visible: row.input.dueLabel !== "" && row.input.recurs
            name: "repeat"
            size: 12
            color: Tokens.secondaryInk
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Repeats"
        }
        Text {
            objectName: "rowDueLabel"
            visible: row.input.dueLabel !== ""
            text: row.input.dueLabel
            textFormat: Text.PlainText
            font.pixelSize: 12 * row.scale_
            color: row.input.overdue ? Tokens.forPriority(1, Tokens.dark) : Tokens.secondaryInk
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // MARK: Behaviour

    HoldPressDriver {
        id: driver
        onEffect: (kind) => {
            if (kind === "complete")
                AppModel.completeTask(row.taskID)
            else if (kind === "handOff") {
                if (!row.input.done)
                    AppModel.handOffTask(row.taskID, Tokens.reduceMotion, !row.isSnapshot, driver.clip)
            } else if (kind === "takeBack")
                AppModel.takeBackHandoff(row.taskID)
        }
    }

    function endPress() {
        driver.cancel()
        AppModel.endPress(row.taskID)
    }

    RowSurface {
        id: surface
        objectName: "rowSurface"
        anchors.fill: parent
        visible: !row.input.editing && !row.isSnapshot
        enabled: visible
        Accessible.ignored: true

        responses: RowResponses {
            taskID: row.input.taskID
            title: row.input.content
            done: row.input.done
            child: row.input.child
            boardCard: row.input.boardCard
            current: row.input.current
            focusToken: row.input.focusToken
            drag: row.calendarRail ? "lifted" : row.input.reorderable ? "reorder" : "none"
            hasLift: row.calendarRail && row.input.boardCard
            liftDate: row.input.dueLabel
            dark: Tokens.dark
            boxTip: row.takesBack ? "Click to complete. Hold to take back from Kiv."
                                  : "Click to complete. Hold to hand to Kiv."
            projectTip: row.showProject ? row.input.projectName : ""
            trailingLabel: row.input.dueLabel
            hasEscape: true
            hasModifiedClick: true
            rowKeysEnabled: !row.input.editing && !row.keysBlocked
            boxKeysEnabled: !row.keysBlocked
            drop: function(ids) { return AppModel.dropOnRow(row.taskID, ids, row.peers()) }
            structureDrop: function(ids, step) { return AppModel.structureDropOnRow(row.taskID, ids, step) }

            onBoxDown: {
                AppModel.beginHoldPress(row.taskID, driver)
                if (AppModel.openTask === "")
                    AppModel.selectedTask = row.taskID
                driver.begin(row.takesBack)
            }
            onBoxUp: {
                driver.release()
                AppModel.endPress(row.taskID)
            }
            onBoxCancel: row.endPress()
            onEscape: row.endPress()
            onModifiedClick: (modifiers) => {
                AppModel.rowClicked(row.taskID, modifiers, row.calendarRail)
                surface.focusRow()
            }
            onHover: (inside) => row.hovering = inside
            onRowFocus: (focused) => {
                row.rowFocused = focused
                if (focused)
                    AppModel.selectedTask = row.taskID
                else
                    row.endPress()
            }
            onBoxFocus: (focused) => row.boxFocused = focused
            onTargeted: (targeted) => row.dropTargeted = targeted
            onAppeared: (inWindow) => { if (!inWindow) row.endPress() }
            onBecameCurrent: {
                if (!row.input.editing && AppModel.openTask === "" && !AppModel.filtersPresented)
                    surface.focusRow()
            }
            onOpen: AppModel.openTaskInPane(row.taskID)
            onBoxActivate: AppModel.completeTask(row.taskID)
            onMenuRequested: (x, y) => menu.openAt(x, y)
        }
    }

    KivToolTip {
        objectName: "rowToolTip"
        parent: row
        visible: row.hovering && surface.toolTipText !== ""
        text: surface.toolTipText
        x: Math.min(surface.toolTipPoint.x, row.width - implicitWidth)
        y: -implicitHeight - 4
    }

    TaskRowMenu {
        id: menu
        objectName: "taskRowMenu"
        taskID: row.taskID
    }
}
