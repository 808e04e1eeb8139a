import QtQuick
import QiroDesign
import Qiro
import "../components/ListReveal.js" as ListReveal
import "qrc:/qt/qml/QiroDesign/Controls/KivOnUse.js" as KivOnUse

// One task anywhere in the program: a list line (or a board card) drawn from
// its TaskRowInput, with the row surface over it for the mouse, keys, focus,
// hovering, tooltips, the menu and dragging. Everything the row does goes
// through AppModel.
//
// List line: at least 40 high (32 for a subtask) over a hairline; hover
// fills with the surface colour; selection is an accent wash at 9 % with a
// 2-point accent bar; a drop target shows a 2-point accent line on top.
//
// Board card (`boardCard`): the card chrome of its state (BoardCardSurface)
// with the box, the title, the hand-off note and the meta line (due,
// subtasks, labels, project). A host gives it `taskID`, `boardCard: true`,
// `showProject`, `peers` and a width; the card's height is its own.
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
    // The list holding the row and the row's index there (for revealInList).
    property var listView: null
    property int rowIndex: -1

    // Everything the row draws (see `fields` at the end).
    readonly property alias input: fields
    // The title's text, where the editor lies while it is edited.
    readonly property alias titleLine: titleText

    property bool hovering: false
    property bool dropTargeted: false
    property bool rowFocused: false
    property bool boxFocused: false

    readonly property bool selected: input.marked || (!input.selecting && (input.current || rowFocused))
    // The row's keys rest while the capture palette, the filters panel or a
    // connection prompt is up, or a task is open in the side pane.
    readonly property bool keysBlocked: AppModel.sidePane.openTask !== "" || AppModel.page.filtersPresented
                                        || AppModel.capturePalette.palettePresented || AppModel.handoffs.pendingConnectionTask !== ""
    // The row's ownership action and the menu take back only from an open
    // hand-off (decided by the hand-offs); the box's hold (with its tip and
    // its named action) takes back whenever the box shows Kiv's face on an
    // open task, so a face never invites a second hand-off of the same task.
    readonly property bool boxTakesBack: input.boxTakesBack
    readonly property real scale_: Tokens.textScale
    readonly property alias surface: surface

    // The list keys and tests find rows by this name and `taskID`; the row
    // has the keyboard when its surface (or the surface's box keys) has it.
    objectName: "taskRow"
    z: input.editing ? 1 : 0
    // While the title is edited in place, the editor's height stands for the title's.
    readonly property real titleHeight: titleEditor.item ? Math.max(titleText.implicitHeight,
                                                                    titleEditor.item.height - 2 * DetailStyle.titlePadding)
                                                         : titleText.implicitHeight
    // A card's lines under the title, and the left edge of a list line's
    // trailing labels (the row's right inset while it has none).
    readonly property real cardDetailsHeight: row.boardCard ? (cardLines.item ? cardLines.item.height : 0) + 1.5 * row.scale_ : 0
    readonly property real trailingX: trailing.item ? trailing.item.x : row.width - 10
    implicitHeight: row.boardCard
                    ? 13 + Math.max(box.height, titleHeight + row.cardDetailsHeight) + 13
                    : Math.max(input.child ? 32 : 40, titleHeight + (input.child ? 8 : 16))
    height: implicitHeight

    // The row is one element named with its summary; its named actions
    // (only while accessibility is in use) follow the row's state.
    readonly property string ownershipAction: HoldCompletionRules.ownershipActionName(
                                                  HoldCompletionRules.ownershipAction(input.done, input.withOrlo))

    // Leaves the title editing ("Edit title"); after Return or Escape the
    // keyboard goes back to the row, after a click elsewhere it stays there.
    function endTitleEdit(refocus) {
        if (AppModel.selection.editingTask === row.taskID)
            AppModel.selection.editingTask = ""
        if (refocus)
            surface.focusRow()
    }

    function runOwnership() {
        AppModel.handoffs.runOwnership(row.taskID, row.input.done, row.input.withOrlo, Tokens.reduceMotion,
                                       !row.isSnapshot)
    }

    // The box's hand-off: the robot wakes in the box as the task goes to Kiv.
    function handOff() {
        driver.clip.reduced = Tokens.reduceMotion
        AppModel.handoffs.handOffTask(row.taskID, Tokens.reduceMotion, !row.isSnapshot, row.isSnapshot ? null : driver.clip)
    }
    // The box's take-back: a robot that had the task goes to sleep in the box.
    function takeBack() {
        const wasOpen = row.input.withOrlo
        AppModel.handoffs.takeBackHandoff(row.taskID)
        if (wasOpen && !row.isSnapshot) {
            driver.clip.reduced = Tokens.reduceMotion
            driver.clip.sleep(driver.now())
        }
    }

    function runAccessibleAction(action) {
        switch (action) {
        case "Select task":
        case "Deselect task":
            AppModel.selection.toggleSelection(row.taskID)
            break
        case "Edit title":
            AppModel.taskActions.editTaskTitle(row.taskID)
            break
        case "Open task conversation":
            AppModel.sidePane.openTaskInPane(row.taskID)
            break
        case "Show task menu":
            surface.showMenu(40, 20)
            break
        default:
            if (action === row.ownershipAction)
                row.runOwnership()
        }
    }

    // MARK: The line's frame
    //
    // A plain line's frame is its hairline; the rest (the fill, the landing
    // wash, the selection bar, the drop line, a card's chrome) is made when
    // it first shows. The frame's parts join the row after its content:
    // their `z` keeps them under it, in the order below.

    // The landing wash, made only while the row has just landed somewhere.
    PartOnUse {
        host: row
        active: row.input.landing !== "" && !row.boardCard
        sourceComponent: Rectangle {
            objectName: "rowLanding"
            z: -1
            anchors.fill: parent
            color: Tokens.selectionTint
            opacity: 0
            SequentialAnimation on opacity {
                id: landingWash
                running: false
                NumberAnimation { to: 1; duration: 150 }
                NumberAnimation { to: 0; duration: 1100 }
            }
            function wash() {
                if (!Tokens.reduceMotion)
                    landingWash.restart()
            }
            Component.onCompleted: wash()
            Connections {
                target: row.input
                function onChanged() {
                    if (row.input.landing !== "")
                        wash()
                }
            }
        }
    }
    // The fill, the selection bar and the drop line, made together when the
    // first of them shows and kept (RowFill).
    PartOnUse {
        host: row
        keep: true
        active: (row.selected || row.hovering || row.dropTargeted) && !row.boardCard
        sourceComponent: RowFill {
            line: row
            selected: row.selected
            hovering: row.hovering
            targeted: row.dropTargeted
            card: row.boardCard
        }
    }
    // A list line's hairline and the box's resting glyph (RowHairline).
    PartOnUse {
        host: row
        active: !row.boardCard
        sourceComponent: RowHairline {
            input: row.input
            lineBox: box
            resting: box.resting
        }
    }

    PartOnUse {
        id: cardChrome
        host: row
        active: row.boardCard
        sourceComponent: BoardCardSurface {
            objectName: "cardChrome"
            z: -1
            anchors.fill: parent
            cardState: row.input.cardState
            selected: row.selected
            targeted: row.dropTargeted
            snapshot: row.isSnapshot
        }
    }

    // MARK: Content

    RowBox {
        id: box
        objectName: "rowBox"
        x: row.boardCard ? 13 : 10
        y: row.boardCard ? 13 : row.input.child ? 4 : 8
        input: row.input
        // On a card the box's dot sits on the card's fill (clear fills show the page).
        dotGround: cardChrome.item && (cardChrome.item as BoardCardSurface).fill.a > 0 ? (cardChrome.item as BoardCardSurface).fill
                                                                              : Tokens.deepBackground
        driver: driver
        snapshot: row.isSnapshot
        focused: row.boxFocused
        onActivate: AppModel.completion.completeTask(row.taskID)
        onAccessibleAction: (action) => {
            // The row's own take-back and hand-off play the robot's clip.
            if (action === "takeBack")
                row.takeBack()
            else if (action === "handOff")
                row.handOff()
            else
                AppModel.handoffs.runOwnershipAction(row.taskID, action)
        }
    }

    Text {
        id: titleText
        objectName: "rowTitle"
        x: row.boardCard ? box.x + box.width + 10 : 44
        y: (row.boardCard ? 13 : row.input.child ? 4 : 8) + 1.5 * row.scale_
        width: row.boardCard ? row.width - x - 15 : row.trailingX - x - 10
        // Struck through on a done list line, styled or plain (TaskRowFields).
        text: row.input.titleText
        textFormat: row.input.titleStyled ? Text.StyledText : Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: row.calendarRail ? 2 : 100
        elide: Text.ElideRight
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(font.pixelSize * 1.2 + 3 * row.scale_)
        font.pixelSize: 14 * row.scale_
        font.weight: row.boardCard ? Font.Medium : Font.Normal
        // The editor takes its place while the title is edited.
        opacity: titleEditor.item ? 0 : 1
        // On a card the ink eases with the card's state (BoardCardSurface).
        color: cardChrome.item ? (cardChrome.item as BoardCardSurface).titleInk : row.input.done ? Tokens.secondaryInk : Tokens.ink
        linkColor: Tokens.accent
        onLinkActivated: (link) => AppModel.taskActions.openLink(link)
    }

    // "Edit title": the title edited in place, its words kept as title words
    // and added words read as fields; Return or leaving commits, Escape
    // restores. A long title wraps and the row grows with the editor, which
    // is loaded at the row's first edit (RowTitleEditor).
    PartOnUse {
        id: titleEditor
        host: row
        active: row.input.editing && !row.isSnapshot
        function load() {
            if (active && !sourceComponent)
                sourceComponent = KivOnUse.ready(Qt.createComponent("RowTitleEditor.qml", Component.PreferSynchronous, row))
        }
        onActiveChanged: load()
        Component.onCompleted: load()
    }

    // The list line's trailing labels, made for a line that has one (RowTrailing).
    PartOnUse {
        id: trailing
        host: row
        keep: true
        active: !row.boardCard && (row.input.dueLabel !== "" || (row.showProject && row.input.hasProjectColor))
        sourceComponent: RowTrailing {
            input: row.input
        }
    }

    // The card's lines under the title: the hand-off note and the meta line;
    // made for a card that has either (they are most of a row's cost, and a
    // list line never shows them), and kept while a note fades out.
    PartOnUse {
        id: cardLines
        host: row
        keep: true
        active: row.boardCard && (row.input.note !== "" || row.input.dueLabel !== "" || row.input.subtasks !== ""
                                  || row.input.labels.length > 0 || (row.showProject && row.input.hasProjectColor))
        sourceComponent: Item {
            id: cardDetails
            objectName: "cardDetails"
            x: titleText.x
            y: titleText.y + titleText.height
            width: titleText.width
            // The note over the meta line, 2 apart; either may be absent.
            height: cardDetails.noteHeight + (cardDetails.noteHeight > 0 && cardDetails.metaHeight > 0 ? 2 : 0)
                    + cardDetails.metaHeight
            readonly property real noteHeight: cardNote.item ? cardNote.item.height : 0
            readonly property real metaHeight: cardMeta.item ? cardMeta.item.height : 0
            // Set by the note itself: whether any of it shows (it fades out
            // after its text is gone). Read from the note's own `item`, the
            // part's activity would loop through its making.
            property bool noteOnScreen: false

            readonly property bool hasMeta: row.input.dueLabel !== "" || row.input.subtasks !== ""
                                            || row.input.labels.length > 0
                                            || (row.showProject && row.input.hasProjectColor)

            // Made while the card has a note, and kept while it fades out.
            PartOnUse {
                id: cardNote
                host: cardDetails
                // Read before the meta line, even when it comes later.
                before: cardMeta.item
                active: row.input.note !== "" || cardDetails.noteOnScreen
                sourceComponent: Text {
                    objectName: "cardNote"
                    width: parent.width
                    visible: opacity > 0
                    // Fades in from nothing, as it did before it was made on use.
                    opacity: 0
                    Component.onCompleted: opacity = Qt.binding(() => row.input.note !== "" ? 1 : 0)
                    onOpacityChanged: cardDetails.noteOnScreen = opacity > 0
                    height: 16 * row.scale_
                    verticalAlignment: Text.AlignVCenter
                    text: row.input.note
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12 * row.scale_
                    color: cardChrome.item ? cardChrome.item.noteInk
                                           : row.input.cardState === "needsYou" ? Tokens.accent : Tokens.secondaryInk
                    Behavior on opacity {
                        enabled: !Tokens.reduceMotion && !row.isSnapshot
                        NumberAnimation { duration: 150; easing.type: Easing.InOutQuad }
                    }
                }
            }

            PartOnUse {
                id: cardMeta
                host: cardDetails
                active: cardDetails.hasMeta
                sourceComponent: cardMetaLine
            }
        }
    }

    // The card's meta line: each group made for a card that has it, the
    // labels as one text.
    Component {
        id: cardMetaLine
        Item {
            id: cardMetaItem
            objectName: "cardMeta"
            width: parent.width
            // Under the card's note, when it has one (the part lies in cardDetails).
            y: parent && parent.noteHeight > 0 ? parent.noteHeight + 2 : 0
            height: 8 + Math.max(16 * row.scale_, metaLeading.implicitHeight)

            // The groups wrap onto a second line on a narrow card rather
            // than running past its edge.
            Flow {
                id: metaLeading
                y: 8
                width: parent.width
                spacing: 4

                // Each group is a part of the Flow, put before the groups
                // after it that are already there.
                PartOnUse {
                    id: dueGroupPart
                    host: metaLeading
                    before: subtasksPart.item || labelsPart.item
                    active: row.input.dueLabel !== ""
                    // The repeat mark (made when shown) 3 before the label, 8 after it.
                    sourceComponent: Item {
                        id: dueGroup
                        objectName: "cardDue"
                        implicitWidth: dueLabel.x + dueLabel.implicitWidth + 8
                        height: 16 * row.scale_
                        readonly property color ink: row.input.overdue || row.input.priority === 1 ? Tokens.cardOverdue
                                                     : row.input.dueLabel === "Today" ? Tokens.accent
                                                     : Tokens.secondaryInk
                        Text {
                            id: dueLabel
                            objectName: "cardDueLabel"
                            x: repeatMark.item ? repeatMark.item.width + 3 : 0
                            text: row.input.dueLabel
                            textFormat: Text.PlainText
                            font.pixelSize: 12 * row.scale_
                            color: parent.ink
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        PartOnUse {
                            id: repeatMark
                            host: dueGroup
                            before: dueLabel
                            active: row.input.recurs
                            sourceComponent: Glyph {
                                name: "repeat"
                                size: 12
                                color: dueGroup.ink
                                anchors.verticalCenter: parent.verticalCenter
                                Accessible.name: "Repeats"
                            }
                        }
                    }
                }
                PartOnUse {
                    id: subtasksPart
                    host: metaLeading
                    before: labelsPart.item
                    active: row.input.subtasks !== ""
                    sourceComponent: Row {
                        objectName: "cardSubtasks"
                        spacing: 4
                        rightPadding: 8
                        height: 16 * row.scale_
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Subtasks " + row.input.subtasks
                        BoardSubtaskGlyph {
                            width: 12
                            height: 12
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "cardSubtasksText"
                            text: row.input.subtasks
                            textFormat: Text.PlainText
                            font.pixelSize: 12 * row.scale_
                            color: Tokens.secondaryInk
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                // Every label in one text: the names escaped (a label is
                // plain text, never markup), an em space (12 at the labels'
                // size) between them, and each name kept whole on a line.
                PartOnUse {
                    id: labelsPart
                    host: metaLeading
                    active: row.input.labels.length > 0
                    sourceComponent: Text {
                        objectName: "cardLabel"
                        // Never wider than the card: a long run of labels wraps.
                        width: Math.min(implicitWidth, metaLeading.width)
                        text: RowText.labelRun(row.input.labels)
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12 * row.scale_
                        color: Tokens.cardSuccess
                        rightPadding: 8
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 16 * row.scale_
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            PartOnUse {
                host: cardMetaItem
                active: row.showProject && row.input.hasProjectColor && row.input.projectName !== ""
                sourceComponent: Row {
                    objectName: "cardProject"
                    anchors.right: parent.right
                    y: 8
                    // The project gives way to the leading groups.
                    width: Math.min(implicitWidth, Math.max(0, parent.width - metaLeading.implicitWidth - 12))
                    height: 16 * row.scale_
                    spacing: 5
                    clip: true
                    Rectangle {
                        width: 6
                        height: 6
                        radius: 3
                        color: Tokens.forProject(row.input.projectColor)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: row.input.projectName
                        textFormat: Text.PlainText
                        font.pixelSize: 12 * row.scale_
                        color: Tokens.secondaryInk
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }

    // The element stands for the row: selected as the row is drawn
    // selected, focused while the row's surface has the keyboard, and out of
    // the tree while hidden (a row of a page left behind, waiting for reuse).
    AccessibleActions {
        objectName: "rowAccessible"
        anchors.fill: parent
        Accessible.role: Accessible.ListItem
        Accessible.ignored: !visible
        name: row.input.summary
        selected: row.selected
        focused: row.rowFocused
        actionNames: [row.input.marked ? "Deselect task" : "Select task", "Edit title", "Open task conversation",
                      row.ownershipAction, "Show task menu"]
        onTriggered: (action) => row.runAccessibleAction(action)
    }

    // MARK: Behaviour

    HoldPressDriver {
        id: driver
        onEffect: (kind) => {
            if (kind === "complete")
                AppModel.completion.completeTask(row.taskID)
            else if (kind === "handOff") {
                if (!row.input.done)
                    row.handOff()
            } else if (kind === "takeBack")
                row.takeBack()
        }
    }
    // A wait for a connection that ends without a hand-off lets the raised robot sink back.
    readonly property bool awaitingConnection: input.awaitingConnection
    onAwaitingConnectionChanged: {
        if (!awaitingConnection && input.face === "" && driver.active && driver.clip.mode === "held")
            driver.clip.drain(driver.now())
    }

    // A host that scrolls in its own way (a board's column and its row of
    // columns) follows this to bring the row into view.
    signal revealAsked()
    // Scrolls the row into its list's view (the list keys call it).
    function revealInList() {
        if (row.listView && row.rowIndex >= 0)
            ListReveal.contain(row.listView, row.rowIndex)
        row.revealAsked()
    }
    function focusRow() { surface.focusRow() }

    function endPress() {
        driver.cancel()
        AppModel.completion.endPress(row.taskID)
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
            boxTip: row.boxTakesBack ? "Click to complete. Hold to take back from Kiv."
                                  : "Click to complete. Hold to give to Kiv."
            projectTip: row.showProject ? row.input.projectName : ""
            trailingLabel: row.input.dueLabel
            hasEscape: true
            hasModifiedClick: true
            // A press under way keeps its keys: the Space that started a hold
            // ends it even when the hold itself brought up a connection prompt.
            rowKeysEnabled: !row.input.editing && (!row.keysBlocked || driver.pressing)
            boxKeysEnabled: !row.keysBlocked || driver.pressing
            drop: function(ids) { return AppModel.taskActions.dropOnRow(row.taskID, ids, row.peers()) }
            peers: row.peers
            structureDrop: function(ids, step) { return AppModel.taskActions.structureDropOnRow(row.taskID, ids, step) }

            onBoxDown: {
                driver.clip.reduced = Tokens.reduceMotion
                AppModel.handoffs.beginHoldPress(row.taskID, driver)
                if (AppModel.sidePane.openTask === "")
                    AppModel.selection.selectedTask = row.taskID
                driver.begin(row.boxTakesBack)
            }
            onBoxUp: {
                driver.release()
                AppModel.completion.endPress(row.taskID)
            }
            onBoxCancel: row.endPress()
            onEscape: {
                row.endPress()
                // Escape on the row whose hold waits for a connection drops the prompt.
                if (AppModel.handoffs.pendingConnectionTask === row.taskID)
                    AppModel.handoffs.cancelPendingConnection()
            }
            onModifiedClick: (modifiers) => {
                AppModel.taskActions.rowClicked(row.taskID, modifiers, row.calendarRail)
                surface.focusRow()
            }
            onHover: (inside) => row.hovering = inside
            onRowFocus: (focused) => {
                row.rowFocused = focused
                if (focused)
                    AppModel.selection.selectedTask = row.taskID
                else
                    row.endPress()
            }
            onBoxFocus: (focused) => row.boxFocused = focused
            onTargeted: (targeted) => row.dropTargeted = targeted
            onAppeared: (inWindow) => { if (!inWindow) row.endPress() }
            onBecameCurrent: {
                if (!row.input.editing && AppModel.sidePane.openTask === "" && !AppModel.page.filtersPresented
                        && !AppModel.capturePalette.palettePresented)
                    surface.focusRow()
            }
            // Board columns and a list's section headings take the dragged
            // task from here, not from the drag's text; the end clears it
            // and any landing.
            onDragStarted: AppModel.boards.draggedBoardTask = row.taskID
            onDragEnded: AppModel.boards.draggedBoardTask = ""
            onOpen: AppModel.sidePane.openTaskInPane(row.taskID)
            onBoxActivate: AppModel.completion.completeTask(row.taskID)
            onMenuRequested: (x, y) => row.openMenu(x, y)
        }
    }

    // The tip and the menu are pop-ups made on first use: most rows are never
    // hovered long enough or right-clicked, and a pop-up (the menu's shadow
    // above all) costs more than the rest of the row.
    // No tip over a box that is held or whose robot is still up.
    readonly property bool showsToolTip: row.hovering && surface.toolTipText !== "" && !driver.active
    property KivToolTip toolTip: null
    // A TaskRowMenu, loaded at the first opening.
    property Item menu: null
    onShowsToolTipChanged: if (showsToolTip && !toolTip) toolTip = toolTipShape.createObject(row)

    function openMenu(x, y) {
        if (!row.menu)
            row.menu = KivOnUse.make(Qt.createComponent("TaskRowMenu.qml"), row, {
                objectName: "taskRowMenu",
                taskID: Qt.binding(() => row.taskID)
            })
        if (row.menu)
            row.menu.openAt(x, y)
    }

    Component {
        id: toolTipShape
        KivToolTip {
            objectName: "rowToolTip"
            parent: row
            visible: row.showsToolTip
            text: surface.toolTipText
            // Under the row, starting at the pointer: never over the row being read.
            centreX: surface.toolTipPoint.x + implicitWidth / 2
        }
    }

    // Everything the row draws, worked out once per change of the task, the
    // page, the selection or the request, not once per read. Declared last:
    // its bindings then run before the row's own while the row is made, so
    // the row's first reads already see the whole request.
    TaskRowFields {
        id: fields
        views: AppModel.pageViews
        taskID: row.taskID
        showProject: row.showProject
        title: row.title
        boardCard: row.boardCard
        calendarRail: row.calendarRail
        resting: !row.visible
    }
}
