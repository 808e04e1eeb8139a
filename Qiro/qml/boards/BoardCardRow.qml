import QtQuick
import QiroDesign
import Qiro

// The least board-card form of a task row: the card chrome (BoardCardSurface)
// behind the completion box, the title (two lines at most) and the due label,
// with the row surface for clicks, keys, the menu and the card drag. The
// card drag sets AppModel.draggedBoardTask when it starts and clears it when
// it ends. Everything it does goes through AppModel.
// (Stands in until TaskRow draws its own board-card form.)
Item {
    id: card

    required property string taskID
    property bool showProject: false
    property bool isSnapshot: false

    readonly property RowMark mark: AppModel.rowMark(taskID)
    readonly property taskRowInput input: {
        AppModel.rowRevision
        AppModel.rowFocusToken
        card.mark ? card.mark.current : false
        return AppModel.rowInputFor(card.taskID, card.showProject, "", true, true)
    }
    property bool rowFocused: false
    property bool boxFocused: false
    property bool hovering: false
    readonly property bool selected: input.marked || (!input.selecting && (input.current || rowFocused))
    readonly property bool keysBlocked: AppModel.openTask !== "" || AppModel.filtersPresented
    readonly property bool takesBack: !input.done && input.withOrlo
    readonly property real scale_: Tokens.textScale
    readonly property alias surface: surface

    objectName: "boardCard_" + taskID
    implicitHeight: Math.max(input.child ? BoardStyle.subtaskMinHeight : BoardStyle.cardMinHeight,
                             titleText.implicitHeight + 2 * BoardStyle.cardPadding)

    Accessible.role: Accessible.ListItem
    Accessible.name: input.summary
    Accessible.selected: input.marked

    BoardCardSurface {
        id: chrome
        anchors.fill: parent
        cardState: card.input.cardState
        selected: card.selected
        snapshot: card.isSnapshot

        RowBox {
            id: box
            objectName: "rowBox"
            x: BoardStyle.cardPadding
            y: (card.input.child ? BoardStyle.subtaskMinHeight : BoardStyle.cardMinHeight) / 2 - height / 2
            input: card.input
            pressing: driver.pressing
            focused: card.boxFocused
            takesBack: card.takesBack
            onActivate: AppModel.completeTask(card.taskID)
        }

        Text {
            id: titleText
            objectName: "cardTitle"
            x: box.x + BoardStyle.cardBox + BoardStyle.cardPadding
            y: BoardStyle.cardPadding
            width: trailing.x - x - BoardStyle.headerSpacing
            text: RowText.rich(card.input.shownTitle)
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: BoardStyle.cardTitleSize * card.scale_
            color: card.input.done ? Tokens.secondaryInk : Tokens.ink
            linkColor: Tokens.accent
            onLinkActivated: (link) => AppModel.openLink(link)
        }

        Row {
            id: trailing
            objectName: "cardTrailing"
            anchors.right: parent.right
            anchors.rightMargin: BoardStyle.cardPadding
            y: BoardStyle.cardPadding + 1
            spacing: BoardStyle.badgeSpacing

            ProjectDot {
                visible: card.showProject && card.input.hasProjectColor
                projectColor: card.input.projectColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "cardDueLabel"
                visible: card.input.dueLabel !== ""
                text: card.input.dueLabel
                textFormat: Text.PlainText
                font.pixelSize: BoardStyle.countSize * card.scale_
                color: card.input.overdue ? Tokens.cardOverdue : Tokens.secondaryInk
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    HoldPressDriver {
        id: driver
        onEffect: (kind) => {
            if (kind === "complete")
                AppModel.completeTask(card.taskID)
            else if (kind === "handOff") {
                if (!card.input.done)
                    AppModel.handOffTask(card.taskID, Tokens.reduceMotion, !card.isSnapshot, driver.clip)
            } else if (kind === "takeBack")
                AppModel.takeBackHandoff(card.taskID)
        }
    }

    function endPress() {
        driver.cancel()
        AppModel.endPress(card.taskID)
    }

    RowSurface {
        id: surface
        objectName: "rowSurface"
        anchors.fill: parent
        visible: !card.isSnapshot
        enabled: visible
        Accessible.ignored: true

        responses: RowResponses {
            taskID: card.input.taskID
            title: card.input.content
            done: card.input.done
            child: card.input.child
            boardCard: true
            current: card.input.current
            focusToken: card.input.focusToken
            drag: "lifted"
            hasLift: true
            liftDate: card.input.dueLabel
            dark: Tokens.dark
            boxTip: card.takesBack ? "Click to complete. Hold to take back from Kiv."
                                   : "Click to complete. Hold to hand to Kiv."
            projectTip: card.showProject ? card.input.projectName : ""
            trailingLabel: card.input.dueLabel
            hasEscape: true
            hasModifiedClick: true
            rowKeysEnabled: !card.keysBlocked
            boxKeysEnabled: !card.keysBlocked

            onBoxDown: {
                AppModel.beginPress(card.taskID)
                if (AppModel.openTask === "")
                    AppModel.selectedTask = card.taskID
                driver.begin(card.takesBack)
            }
            onBoxUp: {
                driver.release()
                AppModel.endPress(card.taskID)
            }
            onBoxCancel: card.endPress()
            onEscape: card.endPress()
            onModifiedClick: (modifiers) => {
                AppModel.rowClicked(card.taskID, modifiers, true)
                surface.focusRow()
            }
            onHover: (inside) => card.hovering = inside
            onRowFocus: (focused) => {
                card.rowFocused = focused
                if (focused)
                    AppModel.selectedTask = card.taskID
                else
                    card.endPress()
            }
            onBoxFocus: (focused) => card.boxFocused = focused
            onAppeared: (inWindow) => { if (!inWindow) card.endPress() }
            onBecameCurrent: {
                if (AppModel.openTask === "" && !AppModel.filtersPresented)
                    surface.focusRow()
            }
            onDragStarted: AppModel.draggedBoardTask = card.taskID
            onDragEnded: AppModel.draggedBoardTask = ""
            onOpen: AppModel.openTaskInPane(card.taskID)
            onBoxActivate: AppModel.completeTask(card.taskID)
            onMenuRequested: (x, y) => menu.openAt(x, y)
        }
    }

    KivToolTip {
        parent: card
        visible: card.hovering && surface.toolTipText !== ""
        text: surface.toolTipText
        x: Math.min(surface.toolTipPoint.x, card.width - implicitWidth)
        y: -implicitHeight - 4
    }

    TaskRowMenu {
        id: menu
        taskID: card.taskID
    }
}
