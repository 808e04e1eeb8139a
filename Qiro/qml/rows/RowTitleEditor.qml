import QtQuick
import QiroDesign
import Qiro

// A task row's title edited in place, laid over the row's title: made in the
// row while the title is edited, and loaded with the first such edit (most
// rows never are).
TaskTitleEditor {
    id: editor

    // The row it is made in.
    readonly property TaskRow row: parent

    objectName: "rowTitleEditor"
    x: editor.row.titleLine.x
    y: editor.row.titleLine.y - DetailStyle.titlePadding
    width: editor.row.titleLine.width
    taskID: editor.row.taskID
    pane: false
    fontSize: 14 * editor.row.scale_
    onCommitted: editor.row.endTitleEdit(true)
    onCancelled: editor.row.endTitleEdit(true)
    // A click elsewhere ends the edit and leaves the keyboard where it went.
    Connections {
        target: editor.input
        function onFocusReported(focused) { if (!focused) editor.row.endTitleEdit(false) }
    }
}
