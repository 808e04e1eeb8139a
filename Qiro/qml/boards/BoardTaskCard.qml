import QtQuick
import QiroDesign
import Qiro

// One task on a board: its card, the subtasks the page shows (not while the
// task is collapsed or handed off) and, while it is the selected task, the
// line of its fields (made only then). The card being dragged stays in place
// at 0.22 with a dashed outline.
Item {
    id: card

    required property string taskID
    property bool dragging: false
    property bool showProject: false

    readonly property var subtasks: {
        AppModel.rowInputs.rowRevision
        return AppModel.boards.boardCardSubtasks(card.taskID)
    }
    readonly property bool detailShown: AppModel.selection.selectedTask === card.taskID
    // The card or one of its subtasks was asked to come into view.
    signal revealAsked()

    objectName: "boardTaskCard_" + taskID
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: parent.width
        spacing: BoardStyle.cardStackSpacing
        opacity: card.dragging ? BoardStyle.draggedOpacity : 1

        TaskRow {
            objectName: "boardCard_" + card.taskID
            width: parent.width
            taskID: card.taskID
            boardCard: true
            calendarRail: true
            showProject: card.showProject
            onRevealAsked: card.revealAsked()
        }

        // The subtasks, made for a card that shows some; their rows go
        // before the repeater, so before the fields line too.
        PartOnUse {
            host: stack
            before: detailLine.item
            active: card.subtasks.length > 0
            sourceComponent: Repeater {
                model: card.subtasks
                TaskRow {
                    required property string modelData
                    objectName: "boardCard_" + modelData
                    x: BoardStyle.subtaskIndent
                    width: stack.width - BoardStyle.subtaskIndent
                    taskID: modelData
                    boardCard: true
                    calendarRail: true
                    onRevealAsked: card.revealAsked()
                }
            }
        }

        // The selected card's fields line, made while it is selected.
        PartOnUse {
            id: detailLine
            host: stack
            active: card.detailShown
            sourceComponent: Item {
                visible: card.detailShown
                width: stack.width
                height: visible ? detail.implicitHeight + BoardStyle.detailBottom : 0
                Text {
                    id: detail
                    objectName: "cardDetail"
                    x: BoardStyle.detailIndent
                    width: parent.width - x
                    text: {
                        AppModel.rowInputs.rowRevision
                        return card.detailShown ? AppModel.boards.boardCardDetail(card.taskID) : ""
                    }
                    textFormat: Text.PlainText
                    // Read whole on a narrow column.
                    wrapMode: Text.Wrap
                    font.pixelSize: BoardStyle.detailSize * Tokens.textScale
                    color: Tokens.secondaryInk
                }
            }
        }
    }

    // The outline is made at the card's first drag and kept after.
    PartOnUse {
        host: card
        keep: true
        active: card.dragging
        sourceComponent: DashedOutline {
            objectName: "draggedOutline"
            visible: card.dragging
            anchors.fill: stack
            radius: BoardStyle.dragOutlineRadius
            color: Tokens.hairline
            dash: BoardStyle.dragDash
            gap: BoardStyle.dragDash
        }
    }
}
