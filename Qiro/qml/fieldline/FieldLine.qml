import QtQuick
import QiroDesign
import Qiro

// The line of fields under a task. At rest: the task's chips with a faint
// "Ctrl+." hint and, when the last save left one, a note in the p1 colour.
// A click on the chips, or a field edit request for this task
// (AppModel.fieldEdits.editFieldsCommand), turns it into a bordered field of the task's
// field words with the suggestion panel hanging below it; Return saves the
// line as one "Edit Fields" step, Escape puts the chips back.
//
// Host API: set `taskID`; handle `addSubtask` (Shift+Enter or the "Add a
// subtask" row). The suggestion panel and the calendar hang below the line
// over whatever follows it, so the host must not clip the line.
Item {
    id: line

    property string taskID
    readonly property alias model: lineModel
    readonly property bool editing: lineModel.editing
    readonly property real scale: Tokens.textScale

    signal addSubtask()

    implicitWidth: 480
    implicitHeight: editing ? editor.implicitHeight : rest.implicitHeight

    FieldLineModel {
        id: lineModel
        edits: AppModel.fieldEdits
        taskID: line.taskID
        shown: line.visible
        onAddSubtask: line.addSubtask()
    }

    Column {
        id: rest
        objectName: "fieldLineRest"
        visible: !lineModel.editing
        x: FieldLineStyle.restLeading
        width: line.width - x
        spacing: FieldLineStyle.restSpacing

        FieldRestLine {
            objectName: "fieldRestLine"
            width: parent.width
            values: FieldRestModel { store: AppModel.store; taskID: line.taskID }
            hint: "Ctrl+."
            opens: true
            onOpen: (kind) => lineModel.beginEditing(kind)
        }
        Text {
            objectName: "fieldNote"
            visible: lineModel.restNote !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: lineModel.restNote
            textFormat: Text.PlainText
            font.pixelSize: FieldLineStyle.noteFontSize * line.scale
            color: Tokens.forPriority(1, Tokens.dark)
        }
    }

    Loader {
        id: editor
        objectName: "fieldLineEditing"
        active: lineModel.editing
        x: FieldLineStyle.editLeading
        width: line.width - x
        sourceComponent: Item {
            id: editing
            implicitHeight: column.implicitHeight
            readonly property FieldLineEditor lineEditor: lineModel.editor

            Column {
                id: column
                width: parent.width
                spacing: FieldLineStyle.lineSpacing

                Rectangle {
                    id: box
                    objectName: "fieldLineBox"
                    width: parent.width
                    height: FieldLineStyle.lineHeight * line.scale - 2
                    radius: FieldLineStyle.lineRadius
                    color: FieldLineStyle.lineFill
                    border.color: FieldLineStyle.lineOutline
                    border.width: Tokens.hairlineWidth

                    FieldLineTextField {
                        id: textField
                        objectName: "fieldLineField"
                        anchors.fill: parent
                        anchors.leftMargin: FieldLineStyle.linePadding
                        anchors.rightMargin: FieldLineStyle.linePadding
                        editor: editing.lineEditor
                        placeholder: "Date, priority, labels… just type"
                        onSubmitted: lineModel.submit()
                        onCancelled: lineModel.cancel()
                        onTaken: lineModel.takeChoice()
                        onMoved: (step) => lineModel.moveHighlight(step)
                        onSubtaskRequested: lineModel.addSubtaskFromLine()
                        onCalendarRequested: lineModel.openCalendar()
                    }

                    FieldCalendarSlot {
                        lineModel: line.model
                        popoverY: box.height + FieldLineStyle.panelOffset
                    }
                }
                Text {
                    objectName: "fieldLineNote"
                    visible: editing.lineEditor && editing.lineEditor.hasNote
                    x: Tokens.hairlineWidth * 2
                    width: parent.width - x
                    wrapMode: Text.Wrap
                    text: editing.lineEditor ? editing.lineEditor.note : ""
                    textFormat: Text.PlainText
                    font.pixelSize: FieldLineStyle.noteFontSize * line.scale
                    color: Tokens.secondaryInk
                }
            }

            // Made the first time there are choices (its shadow costs more
            // than the rest of the line), then kept.
            Loader {
                readonly property bool wanted: lineModel.choices !== null && lineModel.choices.count > 0
                z: 10
                y: FieldLineStyle.lineHeight * line.scale + FieldLineStyle.panelOffset
                   + (editing.lineEditor && editing.lineEditor.hasNote ? FieldLineStyle.noteOffset * line.scale : 0)
                active: false
                onWantedChanged: if (wanted) active = true
                Component.onCompleted: if (wanted) active = true
                sourceComponent: FieldChoicesList {
                    objectName: "fieldChoices"
                    choices: lineModel.choices
                    visible: choices.count > 0 && (!editing.lineEditor || editing.lineEditor.calendar === "")
                    onPicked: (row) => lineModel.perform(row)
                }
            }
        }
    }
}
