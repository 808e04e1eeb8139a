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
    required property DayGridView grid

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
        onSubmitted: input.grid.finishEditing(false)
        onCancelled: input.grid.finishEditing(true)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => input.grid.requestInputMenu(input.x + point.position.x, input.y + point.position.y)
    }
}
