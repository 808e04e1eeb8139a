import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// The "Add task" line at the foot of a list, a day or a section. A click
// opens the editor in place: Return adds the typed task with the line's
// defaults (one "Add task" step), empties the field and keeps the keyboard;
// Escape closes it and lets the keyboard go back to the page. A line of
// fields only keeps its text and says why.
// `editing` is kept by the page, so one line is open at a time.
Item {
    id: line

    // A TaskListModel, or a board column: anything with addTask(row, text).
    required property QtObject listModel
    required property int rowIndex
    // The line's project ("" for none): the preview's sections come from it.
    property string projectID
    property bool editing: false
    signal openRequested()
    signal closeRequested()
    // A task was added from the field (the field is empty again).
    signal added()

    objectName: "inlineAdd"
    implicitHeight: editing && editor.item ? editor.item.implicitHeight + ListStyle.editorTop : closed.implicitHeight

    T.AbstractButton {
        id: closed
        objectName: "inlineAddButton"
        visible: !line.editing
        width: parent.width
        implicitHeight: closedRow.implicitHeight + 2 * ListStyle.addPadV
        focusPolicy: Qt.TabFocus
        Accessible.name: "Add task"
        onClicked: line.openRequested()

        Row {
            id: closedRow
            y: ListStyle.addPadV
            leftPadding: ListStyle.addLeading
            spacing: ListStyle.addSpacing

            Item {
                width: ListStyle.addGlyphBox
                height: addText.implicitHeight
                Glyph {
                    anchors.centerIn: parent
                    name: "plus"
                    size: ListStyle.addGlyphSize
                    color: Tokens.accent
                }
            }

            Text {
                id: addText
                objectName: "inlineAddText"
                text: "Add task"
                color: Tokens.secondaryInk
                font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
                font.underline: closed.visualFocus
            }
        }
    }

    // The editor is made when the line first opens and kept after: most
    // add lines on screen (one under each board column) are never opened.
    PartOnUse {
        id: editor
        host: line
        keep: true
        active: line.editing
        sourceComponent: Item {
            readonly property alias field: field
            readonly property alias message: message
            visible: line.editing
            y: ListStyle.editorTop
            width: line.width
            implicitHeight: editorColumn.implicitHeight + 2 * ListStyle.editorPadding

            Rectangle {
                anchors.fill: parent
                radius: ListStyle.editorRadius
                color: "transparent"
                border.width: Tokens.hairlineWidth
                border.color: Tokens.hairline
            }

            Column {
                id: editorColumn
                x: ListStyle.editorPadding
                y: ListStyle.editorPadding
                width: parent.width - 2 * ListStyle.editorPadding
                spacing: ListStyle.editorSpacing

                T.TextField {
                    id: field
                    objectName: "inlineAddField"
                    width: parent.width
                    placeholderText: "Task name, e.g. Call Dad sunday 6pm p2"
                    placeholderTextColor: Tokens.faintInk
                    color: Tokens.ink
                    selectionColor: Tokens.selectionTint
                    selectedTextColor: Tokens.ink
                    font.pixelSize: ListStyle.bodyFontSize * Tokens.textScale
                    implicitHeight: contentHeight
                    // A typed line holds at most what the views lay out of a
                    // title: a longer paste goes in cut, and says so.
                    maximumLength: 2000
                    onTextEdited: message.text = length >= maximumLength
                                  ? "This field holds up to 2,000 characters, so the rest of the pasted text was left out."
                                  : ""
                    Keys.onReturnPressed: line.submit()
                    Keys.onEnterPressed: line.submit()
                    Keys.onEscapePressed: line.closeRequested()

                    Text {
                        visible: !field.length && !field.preeditText
                        text: field.placeholderText
                        color: field.placeholderTextColor
                        font: field.font
                        elide: Text.ElideRight
                        width: field.width
                    }
                }

                // The parsed fields of the typed line as chips (or the parser's examples).
                QuickAddPreview {
                    objectName: "inlineAddParsed"
                    width: parent.width
                    text: line.editing ? field.text : ""
                    projectID: line.projectID
                }

                Text {
                    id: message
                    objectName: "inlineAddMessage"
                    visible: text.length > 0
                    width: parent.width
                    textFormat: Text.PlainText
                    color: Tokens.secondaryInk
                    font.pixelSize: ListStyle.parsedFontSize * Tokens.textScale
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    function submit() {
        const field = editor.item.field
        const said = line.listModel.addTask(line.rowIndex, field.text)
        editor.item.message.text = said
        if (said.length === 0)
            line.emptyField()
        field.forceActiveFocus()
        if (said.length === 0)
            line.added()
    }

    // Setting the text, unlike clear(), also ends the field's undo history:
    // typing that became a task, or was closed away, is not the field's to
    // undo, so Ctrl+Z reaches the task just added.
    function emptyField() {
        if (editor.item)
            editor.item.field.text = ""
    }

    function focusField() {
        if (line.editing && editor.item)
            editor.item.field.forceActiveFocus()
    }

    onEditingChanged: {
        // A closed line's field lets the keyboard go: hidden, it would keep
        // it, and the list's keys and Ctrl+Z would go to it.
        if (!line.editing && editor.item)
            editor.item.field.focus = false
        line.emptyField()
        if (editor.item)
            editor.item.message.text = ""
        // After the field has become visible.
        KivLater.call(line, line.focusField)
    }
    Component.onCompleted: KivLater.call(line, line.focusField)
}
