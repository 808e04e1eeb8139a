import QtQuick
import QiroDesign
import Qiro

// A task's title edited in place, in a row (`pane` false) or in the side
// pane. The title's own words stay title words; only added words can become
// fields. Focus begins the edit, losing it or Return commits one "Edit title"
// step, Escape restores the title it began with and is final for this view.
// A hidden copy of the title sizes the editor, at least as tall as the
// input last reported for its wrapped text; the input lies over it.
Item {
    id: editor

    property string taskID
    property bool pane: true
    property real fontSize: (pane ? DetailStyle.titleFontSize : DetailStyle.rowTitleFontSize) * Tokens.textScale
    // One line of the title; a wrapped title grows by lines of about this.
    readonly property real lineHeight: Math.ceil(editor.fontSize * DetailStyle.titleLineFactor)
    readonly property alias session: session
    readonly property alias input: input
    // The last height the input reported; changes of half a point or less are ignored.
    property real reportedHeight: 0

    signal committed()
    signal cancelled()

    implicitHeight: Math.max(sizer.implicitHeight + 2 * DetailStyle.titlePadding, reportedHeight)
    implicitWidth: 240

    TaskTitleSession {
        id: session
        appModel: AppModel
        taskID: editor.taskID
        pane: editor.pane
    }

    Text {
        id: sizer
        objectName: "titleSizer"
        visible: false
        width: parent.width
        text: session.text === "" ? "Task name" : session.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: editor.fontSize
        font.weight: editor.pane ? Font.Bold : Font.Normal
    }

    TaskInputField {
        id: input
        objectName: "taskTitleInput"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: -DetailStyle.titleInputShift
        anchors.verticalCenter: parent.verticalCenter
        // A long title wraps in both forms and the editor grows with it.
        wraps: true
        height: Math.max(editor.lineHeight, implicitHeight)
        text: session.text
        literal: session.literal
        projectID: session.projectID
        dueTaskID: editor.taskID
        placeholder: editor.pane ? "Task name" : "Task title"
        fontSize: editor.fontSize
        fontWeight: editor.pane ? Font.Bold : Font.Normal
        autofocus: !editor.pane
        focusEnabled: !session.cancelled
        onTextEdited: (text) => session.edit(text)
        onLiteralEdited: (literal) => session.literal = literal
        onFocusReported: (focused) => session.focusChanged(focused)
        onHeightReported: (height) => {
            if (Math.abs(height - editor.reportedHeight) > 0.5)
                editor.reportedHeight = height
        }
        onSubmitted: {
            session.commit()
            editor.committed()
        }
        onCancelled: {
            session.cancel()
            editor.cancelled()
        }
    }
}
