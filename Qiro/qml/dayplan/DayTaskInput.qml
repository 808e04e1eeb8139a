import QtQuick
import QiroDesign
import Qiro

// The inline input laid over a block being named: a task's line with its
// fields, or a placeholder's plain label. Return commits, Escape drops it;
// its context menu switches between task and placeholder.
Item {
    id: input

    required property DayTaskDraft draft
    required property bool asTask
    required property real fontSize

    objectName: "dayTaskInput"

    TaskInputField {
        id: field
        objectName: "dayTaskInputField"
        anchors.fill: parent
        text: input.draft.text
        literal: input.draft.literal
        fixedSchedule: input.asTask
        literalText: !input.asTask
        placeholder: input.asTask ? "Task name" : "Label this time"
        fontSize: input.fontSize
        autofocus: true
        onTextEdited: (text) => input.draft.text = text
        onLiteralEdited: (literal) => input.draft.literal = literal
        onSubmitted: grid.finishEditing(false)
        onCancelled: grid.finishEditing(true)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => canvas.showMenu(input.x + point.position.x, input.y + point.position.y,
                                             grid.inputMenuEntries())
    }
}
