import QtQuick
import QtQuick.Templates as T
import QiroDesign
import Qiro

// A task's title edited in place, in a row (`pane` false) or in the side
// pane. The title's own words stay title words; only added words can become
// fields. Focus begins the edit, losing it or Return commits one "Edit title"
// step, Escape restores the title it began with and is final for this view.
// A hidden copy of the title sizes the editor, at least as tall as the
// input last reported for its wrapped text; the input lies over it.
// A title too long to edit (pasted or imported whole, beyond the length the
// views lay out) is shown, not edited: its beginning wraps in the editor's
// width, with a line saying the whole title is kept.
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
    // The most the editor takes; a longer title scrolls inside it, the caret
    // kept in view, so it never runs over what lies below.
    property real maximumHeight: Number.POSITIVE_INFINITY
    // The height of the whole title, wrapped.
    readonly property real fullHeight: session.tooLong
                                       ? shown.implicitHeight + 2 * DetailStyle.titlePadding
                                       : Math.max(sizer.implicitHeight + 2 * DetailStyle.titlePadding, reportedHeight)
    readonly property real titleHeight: Math.min(fullHeight, Math.max(lineHeight + 2 * DetailStyle.titlePadding,
                                                                      maximumHeight))

    signal committed()
    signal cancelled()

    implicitHeight: titleHeight + (session.tooLong ? note.implicitHeight : 0)
    implicitWidth: 240

    // Keeps the caret's line in view when the title scrolls.
    function revealCaret() {
        const edit = input.textField.edit
        if (!edit || !scroller.interactive)
            return
        const caret = edit.mapToItem(scroller.contentItem, edit.cursorRectangle)
        if (caret.y - DetailStyle.titlePadding < scroller.contentY)
            scroller.contentY = Math.max(0, caret.y - DetailStyle.titlePadding)
        else if (caret.y + caret.height + DetailStyle.titlePadding > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height,
                                         caret.y + caret.height + DetailStyle.titlePadding - scroller.height)
    }
    Connections {
        target: input.textField.edit
        function onCursorRectangleChanged() { editor.revealCaret() }
    }

    TaskTitleSession {
        id: session
        store: AppModel.store
        taskDetail: AppModel.taskDetail
        pageEdits: AppModel.pageEdits
        delays: AppModel.delays
        taskID: editor.taskID
        pane: editor.pane
    }

    Flickable {
        id: scroller
        objectName: "titleScroller"
        width: parent.width
        height: editor.titleHeight
        contentWidth: width
        contentHeight: editor.fullHeight
        // Only a title taller than the editor scrolls (and is clipped).
        interactive: contentHeight > height + 0.5
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        T.ScrollIndicator.vertical: KivScrollIndicator { }

        Text {
            id: sizer
            objectName: "titleSizer"
            visible: false
            width: parent.width
            text: session.tooLong ? "" : session.text === "" ? "Task name" : session.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: editor.fontSize
            font.weight: editor.pane ? Font.Bold : Font.Normal
        }

        Text {
            id: shown
            objectName: "tooLongTitle"
            visible: session.tooLong
            y: DetailStyle.titlePadding
            width: parent.width
            text: session.tooLong ? session.shownText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: editor.fontSize
            font.weight: editor.pane ? Font.Bold : Font.Normal
            color: Tokens.ink
            // Only its beginning is laid out, as many lines as the editor holds.
            maximumLineCount: editor.pane
                              ? Math.max(1, Math.min(12, Math.floor((editor.maximumHeight - 2 * DetailStyle.titlePadding)
                                                                    / editor.lineHeight)))
                              : 3
            elide: Text.ElideRight
        }

        TaskInputField {
            id: input
            objectName: "taskTitleInput"
            visible: !session.tooLong
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: -DetailStyle.titleInputShift
            anchors.verticalCenter: parent.verticalCenter
            // A long title wraps in both forms and the editor grows with it.
            wraps: true
            height: Math.max(editor.lineHeight, implicitHeight)
            text: session.tooLong ? "" : session.text
            literal: session.tooLong ? [] : session.literal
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

    // More of the title below: its last visible line fades into the pane.
    Rectangle {
        width: scroller.width
        height: Math.min(editor.lineHeight, scroller.height / 3)
        y: scroller.height - height
        visible: scroller.interactive && scroller.contentY + scroller.height < scroller.contentHeight - 1
        gradient: Gradient {
            GradientStop { position: 0; color: Tokens.alpha(Tokens.background, 0) }
            GradientStop { position: 1; color: Tokens.background }
        }
    }

    Text {
        id: note
        objectName: "tooLongTitleNote"
        visible: session.tooLong
        y: editor.titleHeight
        width: parent.width
        topPadding: 2
        bottomPadding: DetailStyle.titlePadding
        text: session.tooLong ? "This title is too long to edit here. It is kept whole; only its beginning is shown." : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Tokens.fontSizeSmall * Tokens.textScale
        color: Tokens.secondaryInk
    }
}
